#include "model/look/WindowBackground.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace bw {

QRect CutOutSource(int tw, int th, int w, int h) {
    if (w <= 0 || h <= 0) return QRect(0, 0, tw, th);
    const float a = static_cast<float>(w) / static_cast<float>(h);
    const double width = a >= 1 ? tw : tw * static_cast<double>(a);
    const double height = a >= 1 ? th / static_cast<double>(a) : th;
    return QRect(0, 0, std::max(1, static_cast<int>(std::nearbyint(width))),
                 std::max(1, static_cast<int>(std::nearbyint(height))));
}

QImage PaintBackground(const QImage& texture, PaintMethod method, QSize size, QColor plain) {
    QImage out(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    out.fill(plain);
    if (texture.isNull()) return out;
    const int w = out.width(), h = out.height();
    QPainter p(&out);
    switch (method) {
        case PaintMethod::Tile: {
            // Copies at its natural size from the top left corner; a brush repeats even a
            // one-pixel texture quickly.
            p.fillRect(out.rect(), QBrush(texture.convertToFormat(QImage::Format_RGB32)));
            break;
        }
        case PaintMethod::StretchCutOut:
        case PaintMethod::StretchAll: {
            const QRect source = method == PaintMethod::StretchAll
                                     ? texture.rect()
                                     : CutOutSource(texture.width(), texture.height(), w, h) & texture.rect();
            // Stretching the whole picture covers one pixel less in each direction.
            const QSize target =
                method == PaintMethod::StretchAll ? QSize(std::max(1, w - 1), std::max(1, h - 1)) : QSize(w, h);
            if (source.width() > 2 * target.width() || source.height() > 2 * target.height()) {
                // Shrinking a large picture: averaged over the area each pixel covers.
                p.drawImage(QPoint(0, 0),
                            texture.copy(source).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            } else {
                // Enlarging: smoothed in one pass over the target.
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRect(QPoint(0, 0), target), texture, source);
            }
            break;
        }
    }
    return out;
}

QColor TextureAverage(const QImage& background, QColor plain) {
    double r = 0, g = 0, b = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const QColor c = background.valid(x, y) ? QColor(background.pixel(x, y)) : plain;
            r = std::nearbyint((r + c.red()) * 0.5);
            g = std::nearbyint((g + c.green()) * 0.5);
            b = std::nearbyint((b + c.blue()) * 0.5);
        }
    return QColor(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

int Luma(QColor c) { return static_cast<int>(std::nearbyint(0.222 * c.red() + 0.707 * c.green() + 0.071 * c.blue())); }

QColor FromWindowValue(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

LookColours ComputeWindowColours(const LookInputs& in) {
    LookColours c;
    const auto& d = in.description;
    c.background = in.inColour ? in.average : in.systemBackground;
    c.setBackground = in.inColour;
    if (d.backColour) {
        c.background = FromWindowValue(*d.backColour);
        c.setBackground = true;
    }
    c.text = in.inColour ? (Luma(in.average) < 128 ? QColor(255, 255, 255) : QColor(0, 0, 0)) : in.systemText;
    c.setText = in.inColour;
    if (d.foreColour) {
        c.text = FromWindowValue(*d.foreColour);
        c.setText = true;
    }
    c.grey = d.greyColour ? FromWindowValue(*d.greyColour) : in.systemGrey;
    return c;
}

}  // namespace bw
