// Lossless BMP reading and writing. Reads 24- and 32-bit uncompressed files (top-down or
// bottom-up; BI_BITFIELDS with the usual masks for 32 bits); writes 24-bit bottom-up files,
// committed whole through a temporary file and a rename.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "image/PixelBuffer.h"
#include "image/WholeFile.h"

namespace bw {

// Largest picture the readers accept, in pixels; larger headers are refused before allocating.
inline constexpr std::int64_t MaxPicturePixels = 200'000'000;

// Decodes BMP bytes. Returns false with a reason in `error` when they are no BMP we read.
bool DecodeBmp(std::span<const std::uint8_t> bytes, PixelBuffer& out, std::string& error);
// Encodes a 24-bit bottom-up BMP (rows padded to four bytes, as the format asks).
std::vector<std::uint8_t> EncodeBmp(const PixelBuffer& picture);

bool ReadBmpFile(const std::filesystem::path& path, PixelBuffer& out, std::string& error);
// Writes beside the target and renames; on failure the target is untouched. `durable` flushes
// the file to disk before the rename (scratch files of the working folder can skip it).
bool WriteBmpFile(const std::filesystem::path& path, const PixelBuffer& picture, std::string& error,
                  bool durable = true);

}  // namespace bw
