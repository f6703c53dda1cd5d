/*
 * Applies the fabric rules to whole pictures: finding marker pixels, turning them white on import,
 * and restoring fabric after an in-place operation.
 */
#include "image/Fabric.h"

#include <algorithm>

namespace bw {

bool HasFabric(const PixelBuffer& picture) {
    return std::find(picture.pixels.begin(), picture.pixels.end(), BackgroundMarker) != picture.pixels.end();
}

void MarkerToWhite(PixelBuffer& picture) {
    std::replace(picture.pixels.begin(), picture.pixels.end(), BackgroundMarker, PixelColour{0x00FFFFFF});
}

void KeepFabric(const PixelBuffer& before, PixelBuffer& after) {
    const std::size_t n = std::min(before.pixels.size(), after.pixels.size());
    const PixelColour* b = before.pixels.data();
    PixelColour* a = after.pixels.data();
    // Fabric comes only from `before`; a computed marker colour becomes a stitch through
    // NotFabric.
    for (std::size_t i = 0; i < n; ++i) a[i] = IsFabric(b[i]) ? BackgroundMarker : NotFabric(a[i]);
}

}  // namespace bw
