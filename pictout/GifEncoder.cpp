/*
 * Encodes a PixelBuffer as a one-image GIF in memory through giflib. The distinct colours are
 * collected in sorted order. When there are more than 256, a copy of the picture is reduced with
 * ReduceColours and the colours are collected again. The sorted list becomes the colour table, and
 * each pixel's table index is found by binary search in that list. giflib writes through
 * AppendBytes into a local vector, which is moved into out only on success, so out is left as it
 * was on any failure.
 */
#include <algorithm>
#include <memory>

#include <gif_lib.h>

#include "pictout/PictureEncoders.h"
#include "pictout/Quantize.h"

namespace bw {
namespace {

// GIF stores width and height in 16 bits.
constexpr int MaxGifSide = 65535;

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    // UserData is the vector handed to EGifOpen. Returning the full length tells giflib that every
    // byte was taken.
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// The sorted distinct colours, or an empty list when there are more than `limit`.
std::vector<PixelColour> DistinctColours(const PixelBuffer& picture, std::size_t limit) {
    std::vector<PixelColour> colours;
    // No masked colour equals this value, so the first pixel is always looked up.
    PixelColour last = 0xFFFFFFFF;
    for (PixelColour c : picture.pixels) {
        c &= 0x00FFFFFF;
        if (c == last) continue;
        last = c;
        const auto it = std::lower_bound(colours.begin(), colours.end(), c);
        if (it != colours.end() && *it == c) continue;
        // Adding this colour would exceed the limit; for example, the 257th distinct colour ends
        // the scan with an empty result.
        if (colours.size() == limit) return {};
        colours.insert(it, c);
    }
    return colours;
}

struct MapDeleter {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

}  // namespace

bool EncodeGif(const PixelBuffer& source, std::vector<std::uint8_t>& out, std::string& error) {
    if (source.Empty() || source.width > MaxGifSide || source.height > MaxGifSide) {
        error = "picture size not possible in a GIF";
        return false;
    }
    const PixelBuffer* picture = &source;
    std::vector<PixelColour> colours = DistinctColours(source, 256);
    PixelBuffer reduced;
    if (colours.empty()) {
        reduced = source;
        const bool hasMarker = std::any_of(source.pixels.begin(), source.pixels.end(),
                                           [](PixelColour c) { return (c & 0x00FFFFFF) == BackgroundMarker; });
        // ReduceColours keeps the marker pixels and does not count them, so with the marker
        // present only 255 places go to other colours, keeping the total at 256.
        if (!ReduceColours(reduced, hasMarker ? 255 : 256, error)) return false;
        picture = &reduced;
        colours = DistinctColours(reduced, 256);
        if (colours.empty()) {
            error = "colour reduction left more than 256 colours";
            return false;
        }
    }

    // GIF colour tables hold a power of two entries, at least two.
    const int tableSize = 1 << std::max(1, GifBitSize(static_cast<int>(colours.size())));
    // Entries past the real colours stay black. For example, 5 colours give a bit size of 3 and a
    // table of 8 entries, 3 of them padding; a single colour still gets 2 entries.
    std::vector<GifColorType> table(tableSize, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours.size(); ++i)
        table[i] = GifColorType{static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                                static_cast<GifByteType>(colours[i])};
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(tableSize, table.data()));
    if (!map) {
        error = "out of memory";
        return false;
    }

    std::vector<std::uint8_t> bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendBytes, &code);
    if (!gif) {
        error = std::string("GIF encoder: ") + GifErrorString(code);
        return false;
    }
    const int w = picture->width, h = picture->height;
    // The screen's background index is 0, and the image is not interlaced.
    bool ok = EGifPutScreenDesc(gif, w, h, map->BitsPerPixel, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(w);
    for (int y = 0; ok && y < h; ++y) {
        const PixelColour* row = picture->pixels.data() + std::size_t(y) * w;
        // Runs of one colour reuse the last index. lower_bound finds an exact match because every
        // masked pixel colour is in the list.
        PixelColour lastColour = 0xFFFFFFFF;
        GifPixelType lastIndex = 0;
        for (int x = 0; x < w; ++x) {
            const PixelColour c = row[x] & 0x00FFFFFF;
            if (c != lastColour) {
                lastColour = c;
                lastIndex =
                    static_cast<GifPixelType>(std::lower_bound(colours.begin(), colours.end(), c) - colours.begin());
            }
            line[x] = lastIndex;
        }
        ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
    }
    // The handle's error is read before EGifCloseFile frees it.
    if (!ok) code = gif->Error;
    // The file is always closed to release the handle; a close failure also fails the encode.
    if (EGifCloseFile(gif, &code) != GIF_OK) ok = false;
    if (!ok) {
        error = std::string("GIF encoder: ") + GifErrorString(code);
        return false;
    }
    out = std::move(bytes);
    return true;
}

}  // namespace bw
