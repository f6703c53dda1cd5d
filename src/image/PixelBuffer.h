// A picture's pixels as 32-bit values 0x00RRGGBB, row by row from the top, no padding.
// Picture operations address pixels 1-based (x, y); At0 is the 0-based form for hot loops.
#pragma once

#include <cstdint>
#include <vector>

namespace bw {

// Colour inside a PixelBuffer: 0x00RRGGBB.
using PixelColour = std::uint32_t;
// Colour of drawing calls and records: 0x00BBGGRR (red in the lowest byte).
using WindowColour = std::uint32_t;

// Fabric without a stitch: red 255, green 254, blue 255.
inline constexpr PixelColour BackgroundMarker = 0x00FFFEFF;
// Painted into removed background and uncovered rotation corners.
inline constexpr PixelColour FillGrey = 0x00808080;

// Swaps red and blue: PixelColour <-> WindowColour.
constexpr std::uint32_t SwapRedBlue(std::uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<PixelColour> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h, PixelColour fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    PixelColour& At(int x, int y) { return pixels[static_cast<std::size_t>(y - 1) * width + (x - 1)]; }
    PixelColour At(int x, int y) const { return pixels[static_cast<std::size_t>(y - 1) * width + (x - 1)]; }
    PixelColour& At0(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    PixelColour At0(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    bool operator==(const PixelBuffer&) const = default;
};

}  // namespace bw
