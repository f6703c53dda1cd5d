/*
 * Converts between BMP file bytes and PixelBuffer pictures, where each pixel is packed as 0xRRGGBB
 * and the file stores blue, green, red. DecodeBmp reads little-endian header fields and accepts
 * only uncompressed 24-bit files, or 32-bit files with the standard bit masks, whose rows may run
 * bottom-up or top-down. EncodeBmp always writes a 24-bit bottom-up file with a 54-byte header.
 * ReadBmpFile and WriteBmpFile wrap these with a whole-file read and an atomic write; a decode
 * error gets the path put in front.
 */
#include "image/BmpFile.h"


namespace bw {
namespace {

// Reads a little-endian value. The top byte is widened to 32 bits before the shift, so bytes 0x80
// and above cannot overflow a signed int. For example, bytes 36 00 00 00 give 54.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}

}  // namespace

bool DecodeBmp(std::span<const std::uint8_t> b, PixelBuffer& out, std::string& error) {
    // 26 bytes reach the end of the height field at offsets 22..25. Fields from offset 26 on rely
    // on the header-size check below, since 14 + 40 covers offsets up to 53.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    const std::uint32_t dataOffset = Le32(b, 10);
    const std::uint32_t headerSize = Le32(b, 14);
    // The header must be at least 40 bytes and lie wholly inside the data.
    if (headerSize < 40 || 14 + std::size_t(headerSize) > b.size()) {
        error = "unsupported or truncated BMP header";
        return false;
    }
    const std::int32_t w = static_cast<std::int32_t>(Le32(b, 18));
    const std::int32_t hRaw = static_cast<std::int32_t>(Le32(b, 22));
    const std::uint16_t planes = Le16(b, 26);
    const std::uint16_t bits = Le16(b, 28);
    const std::uint32_t compression = Le32(b, 30);
    if (planes != 1 || (bits != 24 && bits != 32)) {
        error = "only 24-bit and 32-bit BMP files are read";
        return false;
    }
    // 0 = BI_RGB; 3 = BI_BITFIELDS (32-bit only, with the usual masks).
    if (compression != 0 && !(compression == 3 && bits == 32)) {
        error = "compressed BMP files are not read";
        return false;
    }
    if (compression == 3) {
        // With bit fields, the three 4-byte masks follow the 40-byte header at offsets 54, 58 and
        // 62.
        if (14 + 40 + 12 > b.size()) {
            error = "truncated BMP header";
            return false;
        }
        const std::uint32_t rm = Le32(b, 54), gm = Le32(b, 58), bm = Le32(b, 62);
        if (rm != 0x00FF0000 || gm != 0x0000FF00 || bm != 0x000000FF) {
            error = "unsupported BMP colour masks";
            return false;
        }
    }
    // A negative height marks top-down rows; zero height or a width of zero or less is refused.
    if (w <= 0 || hRaw == 0 || hRaw == INT32_MIN) {
        error = "BMP has no pixels";
        return false;
    }
    const bool topDown = hRaw < 0;
    // The height is negated in 64 bits, so the area check below cannot overflow.
    const std::int64_t h = topDown ? -static_cast<std::int64_t>(hRaw) : hRaw;
    if (std::int64_t(w) * h > MaxPicturePixels) {
        error = "BMP is too large";
        return false;
    }
    const std::size_t bpp = bits / 8;
    // Rows are padded to a multiple of 4 bytes. For example, width 3 at 24 bits needs 9 bytes,
    // which rounds up to 12.
    const std::size_t stride = (std::size_t(w) * bpp + 3) & ~std::size_t(3);
    // If the fully padded data does not fit, the last row may still end right after its pixels.
    // For example, width 3 and height 2 at 24 bits need 12 + 9 = 21 bytes instead of 24.
    if (dataOffset > b.size() || stride * std::size_t(h) > b.size() - dataOffset) {
        // The last row may lack its padding in files some programs write.
        const std::size_t need = stride * std::size_t(h - 1) + std::size_t(w) * bpp;
        if (dataOffset > b.size() || need > b.size() - dataOffset) {
            error = "BMP pixel data is truncated";
            return false;
        }
    }
    PixelBuffer pic(w, static_cast<int>(h));
    for (std::int64_t row = 0; row < h; ++row) {
        // In a bottom-up file the first stored row is the picture's last, y = h - 1.
        const std::int64_t y = topDown ? row : h - 1 - row;
        const std::uint8_t* src = b.data() + dataOffset + stride * std::size_t(row);
        PixelColour* dst = pic.pixels.data() + std::size_t(y) * w;
        for (std::int32_t x = 0; x < w; ++x, src += bpp)
            dst[x] = (PixelColour(src[2]) << 16) | (PixelColour(src[1]) << 8) | src[0];
    }
    // out is only replaced on success, so a failed decode leaves the caller's picture as it was.
    out = std::move(pic);
    return true;
}

std::vector<std::uint8_t> EncodeBmp(const PixelBuffer& p) {
    // This is the same 4-byte row padding as when reading, for 3 bytes per pixel.
    const std::size_t stride = (std::size_t(p.width) * 3 + 3) & ~std::size_t(3);
    const std::size_t dataSize = stride * std::size_t(p.height);
    std::vector<std::uint8_t> v;
    v.reserve(54 + dataSize);
    v.push_back('B');
    v.push_back('M');
    // The file size is the 54-byte header plus the padded pixel rows.
    Put32(v, static_cast<std::uint32_t>(54 + dataSize));
    Put32(v, 0);
    Put32(v, 54);
    Put32(v, 40);
    Put32(v, static_cast<std::uint32_t>(p.width));
    Put32(v, static_cast<std::uint32_t>(p.height));
    Put16(v, 1);
    Put16(v, 24);
    Put32(v, 0);
    Put32(v, static_cast<std::uint32_t>(dataSize));
    // The resolution field counts pixels per metre; 3780 is about 96 per inch.
    Put32(v, 3780);  // 96 dots per inch
    Put32(v, 3780);
    Put32(v, 0);
    Put32(v, 0);
    // Resizing fills the pixel area with zeros, so the padding bytes at the end of each row are
    // already zero.
    v.resize(54 + dataSize, 0);
    for (int row = 0; row < p.height; ++row) {
        // Rows are written bottom-up, to match the positive height in the header.
        const PixelColour* src = p.pixels.data() + std::size_t(p.height - 1 - row) * p.width;
        std::uint8_t* dst = v.data() + 54 + stride * std::size_t(row);
        for (int x = 0; x < p.width; ++x) {
            const PixelColour c = src[x];
            *dst++ = static_cast<std::uint8_t>(c);
            *dst++ = static_cast<std::uint8_t>(c >> 8);
            *dst++ = static_cast<std::uint8_t>(c >> 16);
        }
    }
    return v;
}

bool ReadBmpFile(const std::filesystem::path& path, PixelBuffer& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    if (!DecodeBmp(bytes, out, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

bool WriteBmpFile(const std::filesystem::path& path, const PixelBuffer& picture, std::string& error, bool durable) {
    const auto bytes = EncodeBmp(picture);
    // Encoding happens fully in memory first. The file is then written in one atomic step, and
    // durable is passed on unchanged.
    return WriteFileAtomically(path, bytes, error, durable);
}

}  // namespace bw
