/*
 * Moves pixels between QImage surfaces and the 24-bit PixelBuffer, with helpers that replace one
 * colour and that stretch a buffer into a target rectangle. In a buffer each pixel is 0x00RRGGBB,
 * with the alpha byte cleared. Every pixel written to a surface is opaque.
 */
#include "ui/main/PixelTransfer.h"

#include <algorithm>
#include <vector>

namespace bw {

PixelBuffer ReadPixels(const QImage& surface) {
    // A null image gives an empty buffer.
    if (surface.isNull()) return {};
    const QImage rgb =
        surface.format() == QImage::Format_RGB32 ? surface : surface.convertToFormat(QImage::Format_RGB32);
    PixelBuffer out(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        PixelColour* dst = &out.pixels[static_cast<std::size_t>(y) * out.width];
        // The mask drops the alpha byte, so colours compare equal whatever their alpha was.
        for (int x = 0; x < rgb.width(); ++x) dst[x] = src[x] & 0x00FFFFFF;
    }
    return out;
}

void WritePixels(QImage& surface, const PixelBuffer& pixels) {
    if (pixels.Empty()) {
        // An empty buffer leaves the surface null.
        surface = QImage();
        return;
    }
    if (surface.size() != QSize(pixels.width, pixels.height) || surface.format() != QImage::Format_RGB32)
        surface = QImage(pixels.width, pixels.height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height; ++y) {
        const PixelColour* src = &pixels.pixels[static_cast<std::size_t>(y) * pixels.width];
        auto* dst = reinterpret_cast<std::uint32_t*>(surface.scanLine(y));
        for (int x = 0; x < pixels.width; ++x) dst[x] = 0xFF000000u | src[x];
    }
}

void ReplaceColour(PixelBuffer& pixels, PixelColour oldColour, WindowColour newColour, const ProgressFn& progress) {
    // The window colour has red and blue swapped relative to the buffer's order, so they are
    // swapped back before the compare-and-replace.
    const PixelColour replacement = SwapRedBlue(newColour) & 0x00FFFFFF;
    for (int y = 0; y < pixels.height; ++y) {
        PixelColour* row = &pixels.pixels[static_cast<std::size_t>(y) * pixels.width];
        for (int x = 0; x < pixels.width; ++x)
            if (row[x] == oldColour) row[x] = replacement;
        // Progress is the fraction of rows done and reaches 1.0 after the last row.
        if (progress) progress(static_cast<float>(y + 1) / static_cast<float>(pixels.height));
    }
}

void ReplaceColour(QImage& surface, PixelColour oldColour, WindowColour newColour, const ProgressFn& progress) {
    PixelBuffer pixels = ReadPixels(surface);
    ReplaceColour(pixels, oldColour, newColour, progress);
    // The surface ends in RGB32 format, whatever format it had before.
    WritePixels(surface, pixels);
}

void StretchInto(QImage& dest, const QRect& target, const PixelBuffer& picture) {
    // Nothing is drawn for an empty picture, an empty target or a null destination. Surfaces that
    // are not 32-bit are also skipped.
    if (picture.Empty() || target.width() <= 0 || target.height() <= 0 || dest.isNull()) return;
    if (dest.depth() != 32) return;
    // Only the part of the target inside the destination is drawn. Source positions still count
    // from the target's own origin.
    const QRect visible = target.intersected(dest.rect());
    if (visible.isEmpty()) return;
    const std::int64_t tw = target.width(), th = target.height();
    std::vector<int> columns(static_cast<std::size_t>(visible.width()));
    for (int i = 0; i < visible.width(); ++i) {
        const std::int64_t dx = visible.x() + i - target.x();
        // Nearest-neighbour sampling at pixel centres, in 64-bit to avoid overflow. Example:
        // picture width 2, target width 4: dx 0..3 gives (1, 3, 5, 7) × 2 / 8 = 0, 0, 1, 1.
        columns[i] = static_cast<int>(((2 * dx + 1) * picture.width) / (2 * tw));
    }
    for (int dy = visible.top(); dy <= visible.bottom(); ++dy) {
        // Rows use the same centre rule; columns are computed once and reused for every row.
        const std::int64_t sy = ((2 * std::int64_t(dy - target.y()) + 1) * picture.height) / (2 * th);
        const PixelColour* src = &picture.pixels[static_cast<std::size_t>(sy) * picture.width];
        auto* dst = reinterpret_cast<std::uint32_t*>(dest.scanLine(dy)) + visible.x();
        const int* col = columns.data();
        for (int i = 0, n = visible.width(); i < n; ++i) dst[i] = 0xFF000000u | src[col[i]];
    }
}

}  // namespace bw
