#include "model/convert/ColourCount.h"

#include <array>
#include <cstdint>

namespace bw {

int CountColours(const PixelBuffer& picture, PatternState* record, const std::function<void(float)>& progress) {
    // A small open-addressed set: 256 colours at most in 1024 tableSize; a slot holds colour + 1.
    constexpr std::uint32_t tableSize = 1024;
    std::array<std::uint32_t, tableSize> seen{};
    int count = 0;
    const int w = picture.width, h = picture.height;
    const PixelColour* row = picture.pixels.data();
    // Runs of one colour are common: the last colour checked needs no lookup.
    PixelColour last = BackgroundMarker;
    for (int y = 0; y < h; ++y, row += w) {
        for (int x = 0; x < w; ++x) {
            const PixelColour c = row[x] & 0x00FFFFFF;
            if (c == last) continue;
            last = c;
            if (c == BackgroundMarker) continue;
            std::uint32_t i = (c * 2654435761u) >> 22;
            while (seen[i] != 0 && seen[i] != c + 1) i = (i + 1) & (tableSize - 1);
            if (seen[i] != 0) continue;
            seen[i] = c + 1;
            if (++count > MaxThreads) {
                if (progress) progress(1.0f);
                return TooManyColours;
            }
            if (record) record->Threads[count - 1].SourceColour = SwapRedBlue(c);
        }
        if (progress) progress(float(y + 1) / float(h));
    }
    return count;
}

}  // namespace bw
