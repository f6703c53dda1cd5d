#include "model/picture/PictureFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "base/Shared.h"
#include "image/BmpFile.h"
#include "image/Fabric.h"

namespace bw {
namespace {

bool Fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

PictureSave Failed(QString* error, const QString& why) {
    Fail(error, why);
    return PictureSave::Failed;
}

std::filesystem::path NativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Qt refuses images above its allocation limit (256 MB by default) while decoding; ours is
// the pixel limit, so the toolkit's limit is raised to match it once.
void RaiseAllocationLimit() {
    static const bool raised = [] {
        const int megabytes = static_cast<int>((MaxLoadPixels * 4) >> 20) + 16;
        if (QImageReader::allocationLimit() < megabytes) QImageReader::setAllocationLimit(megabytes);
        return true;
    }();
    (void)raised;
}

// The whole of an opened-here file, mapped, or read into `copy` where it cannot be mapped; null
// when it cannot be opened.
const uchar* MapOrRead(QFile& file, QByteArray& copy, qsizetype& n) {
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    n = qsizetype(file.size());
    const uchar* data = n > 0 ? file.map(0, n) : nullptr;
    if (data) return data;
    copy = file.readAll();
    n = copy.size();
    return reinterpret_cast<const uchar*>(copy.constData());
}

// A JPEG decoder that meets the end of the file in the middle of the picture only warns and
// fills the rest with grey, so a cut-off file would look whole. A complete file ends its
// picture with an end-of-image marker after the first scan; the markers before that scan are
// walked by their lengths, because an embedded thumbnail carries scan and end markers of its
// own. Inside a scan a 0xFF data byte is always followed by 0x00, so 0xFF 0xD9 there is the
// real end. The file is read through a handle of its own, so the decoder's reading is left alone.
bool JpegEndsEarly(const QString& path) {
    QFile file(path);
    QByteArray copy;
    qsizetype n = 0;
    const uchar* data = MapOrRead(file, copy, n);
    if (!data) return false;
    return JpegDataEndsEarly(data, n);
}

// A GIF decoder shows what it has of a picture whose data stops early. The blocks before the
// first picture are walked by their lengths, then the picture's data blocks: the file must hold
// them all, up to the empty block that closes them.
bool GifEndsEarly(const QString& path) {
    QFile file(path);
    QByteArray copy;
    qsizetype n = 0;
    const uchar* data = MapOrRead(file, copy, n);
    if (!data) return false;
    if (n < 13) return true;
    qsizetype i = 13;
    if (data[10] & 0x80) i += qsizetype(3) << ((data[10] & 7) + 1);
    // Data blocks: a length byte and that many bytes, until a length of 0.
    const auto skipBlocks = [&](qsizetype at) {
        while (at < n && data[at] != 0) at += 1 + data[at];
        return at < n ? at + 1 : -1;
    };
    while (i < n) {
        const uchar kind = data[i];
        if (kind == 0x21) {  // an extension: its label, then data blocks
            if (i + 2 > n) return true;
            i = skipBlocks(i + 2);
            if (i < 0) return true;
        } else if (kind == 0x2C) {  // the first picture
            if (i + 10 > n) return true;
            const uchar flags = data[i + 9];
            i += 10;
            if (flags & 0x80) i += qsizetype(3) << ((flags & 7) + 1);
            if (i + 1 > n) return true;
            return skipBlocks(i + 1) < 0;  // after the code size byte
        } else {
            return false;  // the trailer or something we do not know: trust the decoder
        }
    }
    return true;
}

}  // namespace

bool JpegDataEndsEarly(const uchar* data, qsizetype n) {
    const auto byte = [&](qsizetype i) { return data[i]; };
    if (n < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return false;
    qsizetype i = 2;
    while (true) {
        while (i < n && byte(i) != 0xFF) ++i;  // tolerate stray bytes between segments
        while (i < n && byte(i) == 0xFF) ++i;  // fill bytes
        if (i >= n) return true;
        const unsigned char marker = byte(i++);
        if (marker == 0xD9) return true;                                     // ends before any scan
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (i + 2 > n) return true;
        const qsizetype length = (qsizetype(byte(i)) << 8) | byte(i + 1);
        if (length < 2) return false;  // not a structure we understand: trust the decoder
        i += length;
        if (marker == 0xDA) break;
    }
    for (; i + 1 < n; ++i)
        if (byte(i) == 0xFF && byte(i + 1) == 0xD9) return false;
    return true;
}

namespace {

// An uncompressed BMP (BI_RGB or BI_BITFIELDS) whose file ends before its last row: the
// decoder would fill the missing rows itself, so a file of a hundred bytes could claim millions
// of pixels and open as a picture. Compressed BMPs are left to the decoder.
bool BmpEndsEarly(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(54);
    if (head.size() < 30 || !head.startsWith("BM")) return false;
    const auto u32 = [&](int at) {
        return quint32(quint8(head[at])) | quint32(quint8(head[at + 1])) << 8 | quint32(quint8(head[at + 2])) << 16 |
               quint32(quint8(head[at + 3])) << 24;
    };
    const quint32 offset = u32(10), headerSize = u32(14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (headerSize == 12) {  // the old core header: 16-bit sizes, never compressed
        width = quint16(u32(18));
        height = quint16(u32(20));
        bits = quint16(u32(24));
    } else {
        if (head.size() < 34) return false;
        width = qint32(u32(18));
        height = qint32(u32(22));
        bits = quint16(u32(28));
        compression = u32(30);
    }
    if (compression != 0 && compression != 3) return false;
    if (width <= 0 || height == 0 || bits <= 0 || bits > 32) return false;
    height = height < 0 ? -height : height;
    // Larger pictures are refused by their size anyway.
    if (width * height > MaxLoadPixels) return false;
    const qint64 stride = ((width * bits + 31) / 32) * 4;
    const qint64 lastRow = (width * bits + 7) / 8;
    return file.size() < qint64(offset) + stride * (height - 1) + lastRow;
}

}  // namespace

bool LoadPicture(const QString& path, PixelBuffer& out, QString* error, bool* partial, PictureIntake intake) {
    if (partial) *partial = false;
    QFile file(path);
    if (!QFileInfo(path).isFile()) return Fail(error, QStringLiteral("no such file"));
    if (!file.open(QIODevice::ReadOnly)) return Fail(error, file.errorString());
    RaiseAllocationLimit();
    // The content decides, so a JPEG named ".gif" opens and a text named ".jpg" does not.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty()) return Fail(error, QStringLiteral("not a picture in a format that can be read"));
    if (format == "bmp" && BmpEndsEarly(path)) return Fail(error, QStringLiteral("the picture file is cut short"));
    const QSize size = reader.size();
    if (size.isValid()) {
        if (size.width() <= 0 || size.height() <= 0) return Fail(error, QStringLiteral("the picture has no pixels"));
        if (std::int64_t(size.width()) * size.height() > MaxLoadPixels)
            return Fail(error,
                        QStringLiteral("the picture is too large (%1 x %2 pixels; at most %3 megapixels are read)")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(MaxLoadPixels / 1'000'000));
    }
    // Fresh memory is slow to touch the first time, and a photo is tens of megabytes: the
    // decoder is handed the PixelBuffer's own memory as its image. Decoders that produce
    // another format allocate their own image, which is then converted into the same buffer.
    PixelBuffer pixels;
    QImage image;
    if (size.isValid()) {
        pixels = PixelBuffer(size.width(), size.height());
        image = QImage(reinterpret_cast<uchar*>(pixels.pixels.data()), size.width(), size.height(),
                       qsizetype(size.width()) * 4, QImage::Format_RGB32);
    }
    const bool endsEarly = (format == "jpeg" && JpegEndsEarly(path)) || (format == "gif" && GifEndsEarly(path));
    if (!reader.read(&image) || image.isNull())
        return Fail(error, QStringLiteral("the picture cannot be decoded (%1)").arg(reader.errorString()));
    if (std::int64_t(image.width()) * image.height() > MaxLoadPixels)
        return Fail(error, QStringLiteral("the picture is too large"));
    const bool decodedInPlace = !pixels.Empty() && image.format() == QImage::Format_RGB32 &&
                                image.size() == QSize(pixels.width, pixels.height) &&
                                image.constBits() == reinterpret_cast<const uchar*>(pixels.pixels.data());
    if (decodedInPlace) {
        for (PixelColour& c : pixels.pixels) c &= 0x00FFFFFF;
        if (intake == PictureIntake::Photo) MarkerToWhite(pixels);
    } else {
        ImageToPixels(image, pixels, intake);
    }
    if (pixels.Empty()) return Fail(error, QStringLiteral("the picture has no pixels"));
    out = std::move(pixels);
    if (partial) *partial = endsEarly;
    return true;
}

void ImageToPixels(const QImage& image, PixelBuffer& out, PictureIntake intake) {
    if (image.isNull() || std::int64_t(image.width()) * image.height() > MaxLoadPixels) {
        out = PixelBuffer();
        return;
    }
    const bool alpha = image.hasAlphaChannel();
    const QImage src = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    out.width = src.width();
    out.height = src.height();
    out.pixels.resize(std::size_t(out.width) * out.height);
    const int w = out.width;
    for (int y = 0; y < out.height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y));
        PixelColour* dst = out.pixels.data() + std::size_t(y) * w;
        if (!alpha) {
            for (int x = 0; x < w; ++x) dst[x] = in[x] & 0x00FFFFFF;
            continue;
        }
        // With transparency, fabric is exactly what is transparent: every other pixel is picture.
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = in[x];
            const std::uint32_t a = p >> 24;
            if (a < 128) {
                dst[x] = BackgroundMarker;
                continue;
            }
            if (a == 255) {
                dst[x] = (p & 0x00FFFFFF) == BackgroundMarker ? 0x00FFFFFF : p & 0x00FFFFFF;
                continue;
            }
            // Over white: c * a + 255 * (255 - a), divided by 255 and rounded.
            const std::uint32_t white = 255 * (255 - a);
            const std::uint32_t r = (((p >> 16) & 0xFF) * a + white + 127) / 255;
            const std::uint32_t g = (((p >> 8) & 0xFF) * a + white + 127) / 255;
            const std::uint32_t b = ((p & 0xFF) * a + white + 127) / 255;
            const PixelColour c = (r << 16) | (g << 8) | b;
            dst[x] = c == BackgroundMarker ? 0x00FFFFFF : c;
        }
    }
    if (!alpha && intake == PictureIntake::Photo) MarkerToWhite(out);
}

PixelBuffer ImageToPixels(const QImage& image, PictureIntake intake) {
    PixelBuffer out;
    ImageToPixels(image, out, intake);
    return out;
}

QImage PixelsToImage(const PixelBuffer& picture) {
    if (picture.Empty()) return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    const int w = picture.width;
    for (int y = 0; y < picture.height; ++y) {
        auto* dst = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const PixelColour* src = picture.pixels.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
    }
    return image;
}

ConverterPaths ConverterPathsOf(const Folders& folders) {
    return {folders.workFolder, ConverterProgramIn(folders.program)};
}

PictureSave WritePictureFile(const PixelBuffer& picture, const QString& path, const ConverterPaths& converter,
                             QString* error) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot + 1).toLower() : QString();
    const bool bmp = extension == QLatin1String("bmp");
    const bool gif = extension == QLatin1String("gif");
    if (!bmp && !gif && extension != QLatin1String("jpg")) return PictureSave::NotWritten;
    if (picture.Empty()) return Failed(error, QStringLiteral("there is no picture to save"));
    const QString target = info.absoluteFilePath();

    std::string why;
    if (bmp) {
        if (!WriteBmpFile(NativePath(target), picture, why)) return Failed(error, QString::fromStdString(why));
        return PictureSave::Written;
    }

    // The copy in the working folder first; the original when the copy cannot be run.
    QStringList programs;
    const QString copy = converter.workFolder + QLatin1Char('/') + QLatin1String(ConverterCopyName);
    if (FileExists(copy, true) && QFileInfo(copy).isExecutable()) programs << copy;
    if (!converter.fallback.isEmpty() && QFileInfo(converter.fallback).isExecutable()) programs << converter.fallback;
    if (programs.isEmpty()) return Failed(error, QStringLiteral("the image converter is missing"));

    const QString input = converter.workFolder + QLatin1Char('/') + QLatin1String(ConverterInputName);
    if (!WriteBmpFile(NativePath(input), picture, why)) return Failed(error, QString::fromStdString(why));
    // Every path is one argument: nothing in a file name can reach a shell or become a switch
    // (the paths are absolute, so none starts with "-").
    const QStringList arguments =
        gif ? QStringList{input, QStringLiteral("-g"), QStringLiteral("--o"), target}
            : QStringList{input, QStringLiteral("-j"), QStringLiteral("--jq90"), QStringLiteral("--o"), target};
    int code = -1;
    for (const QString& program : programs) {
        code = RunAndWait(program, arguments);
        if (code != -1) break;
    }
    // The converter writes beside the target and renames, so a failed run leaves what stood
    // there before; only its exit status tells a fresh file from an old one.
    if (code == -1) return Failed(error, QStringLiteral("the image converter could not be run"));
    if (code != 0 || !QFileInfo(target).isFile()) return Failed(error, QStringLiteral("the image converter failed"));
    return PictureSave::Written;
}

}  // namespace bw
