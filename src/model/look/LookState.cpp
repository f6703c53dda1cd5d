#include "model/look/LookState.h"

#include <QBuffer>
#include <QImageReader>

#include "model/files/SafeFiles.h"

namespace bw {

void LoadTexture(LookState& look, const QString& texturesFolder, const QString& name, bool& inColour) {
    look.texture = QImage();
    QByteArray bytes;
    // Read whole first: a texture named by the configuration may be a pipe or a device.
    if (!name.isEmpty() && ReadFileBytes(texturesFolder + QLatin1Char('/') + name, MaxTextureFileBytes, bytes)) {
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        reader.setAutoTransform(false);
        const QSize size = reader.size();
        // The size is known before decoding; refuse a picture too large to paint windows with.
        if (!size.isValid() || static_cast<qint64>(size.width()) * size.height() <= MaxTexturePixels) {
            QImage picture;
            if (reader.read(&picture) && static_cast<qint64>(picture.width()) * picture.height() <= MaxTexturePixels)
                look.texture = picture.convertToFormat(QImage::Format_RGB32);
        }
    }
    look.description = ReadTextureDescriptionFile(texturesFolder, name);
    if (look.description.AnyOverride()) inColour = true;
}

}  // namespace bw
