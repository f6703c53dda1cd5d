// GIF and JPEG encoders of the image converter: a PixelBuffer turned into file bytes in memory,
// so that the caller can commit the file whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/PixelBuffer.h"

namespace bw {

// A GIF with one image. Up to 256 colours are kept exactly; a picture with more is reduced to
// 256 first (BackgroundMarker pixels stay as they are and hold one of the 256 places).
bool EncodeGif(const PixelBuffer& picture, std::vector<std::uint8_t>& out, std::string& error);

// A baseline JPEG of the given quality (clamped to 1..100), colour subsampled 4:2:0.
bool EncodeJpeg(const PixelBuffer& picture, int quality, std::vector<std::uint8_t>& out, std::string& error);

}  // namespace bw
