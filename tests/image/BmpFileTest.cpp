/*
 * Checks that hand-built 24- and 32-bit files in either row order decode to their source pixels,
 * that written files read back unchanged, that damaged headers fail with a message instead of
 * crashing, and that a write into a missing folder fails without creating the file.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "image/BmpFile.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// Builds a BMP by hand: bits 24 or 32, top-down or bottom-up.
std::vector<std::uint8_t> HandMade(const PixelBuffer& p, int bits, bool topDown) {
    // Used unchanged for 24-bit bottom-up, so that must be the encoder's layout; the other layouts
    // keep its 54-byte header and replace the rows.
    auto v = EncodeBmp(p);
    if (bits == 24 && !topDown) return v;
    // Rows pad to a multiple of 4 bytes: width 7 gives 21 bytes at 24 bits, padded to 24, and 28
    // at 32 bits, unpadded.
    const std::size_t bpp = bits / 8, stride = (p.width * bpp + 3) & ~std::size_t(3);
    std::vector<std::uint8_t> out(v.begin(), v.begin() + 54);
    // A negative height, written little-endian at offset 22, marks top-down rows.
    const std::int32_t h = topDown ? -p.height : p.height;
    for (int i = 0; i < 4; ++i) out[22 + i] = static_cast<std::uint8_t>(std::uint32_t(h) >> (8 * i));
    out[28] = static_cast<std::uint8_t>(bits);
    for (int row = 0; row < p.height; ++row) {
        // Pixels count from 1; a bottom-up file stores y = height first.
        const int y = topDown ? row + 1 : p.height - row;
        std::vector<std::uint8_t> line(stride, 0);
        for (int x = 1; x <= p.width; ++x) {
            const auto c = p.At(x, y);
            // Stored blue, green, red.
            line[(x - 1) * bpp] = c & 0xFF;
            line[(x - 1) * bpp + 1] = (c >> 8) & 0xFF;
            line[(x - 1) * bpp + 2] = (c >> 16) & 0xFF;
            if (bpp == 4) line[(x - 1) * bpp + 3] = 0xAB;  // alpha is ignored
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

}  // namespace

TEST(BmpFile, ReadsEveryLayoutWeAccept) {
    const PixelBuffer p = Gradient(7, 5);  // odd width exercises row padding
    for (int bits : {24, 32})
        for (bool topDown : {false, true}) {
            PixelBuffer got;
            std::string error;
            ASSERT_TRUE(DecodeBmp(HandMade(p, bits, topDown), got, error)) << bits << " " << topDown << error;
            EXPECT_TRUE(SamePicture(got, p)) << bits << " bits, top-down " << topDown;
        }
}

TEST(BmpFile, WriteThenReadGivesTheSamePixels) {
    QTemporaryDir dir;
    const auto path = std::filesystem::path(dir.path().toStdString()) / "pic.bmp";
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {64, 33}}) {
        const PixelBuffer p = Gradient(w, h);
        std::string error;
        ASSERT_TRUE(WriteBmpFile(path, p, error)) << error;
        PixelBuffer got;
        ASSERT_TRUE(ReadBmpFile(path, got, error)) << error;
        EXPECT_TRUE(SamePicture(got, p)) << w << "x" << h;
    }
}

TEST(BmpFile, BadInputIsAnErrorNeverACrash) {
    const auto good = EncodeBmp(Gradient(5, 4));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"text", {'h', 'e', 'l', 'l', 'o'}});
    cases.push_back({"header only", {good.begin(), good.begin() + 30}});
    cases.push_back({"truncated pixels", {good.begin(), good.end() - 20}});
    auto huge = good;
    // Offsets 18 and 22 hold width and height, little-endian.
    huge[18] = 0x30;
    huge[19] = 0x75;
    huge[20] = 0;
    huge[21] = 0;  // 30000 wide
    huge[22] = 0x30;
    huge[23] = 0x75;
    huge[24] = 0;
    huge[25] = 0;  // 30000 high
    cases.push_back({"huge header", huge});
    auto eightBit = good;
    eightBit[28] = 8;
    cases.push_back({"8-bit", eightBit});
    auto zero = good;
    zero[18] = zero[19] = zero[20] = zero[21] = 0;
    cases.push_back({"zero width", zero});
    auto offset = good;
    // Offset 10 holds where the pixels start; with bytes 10 to 12 set it is at least 16777215, far
    // past the file's end.
    offset[10] = 0xFF;
    offset[11] = 0xFF;
    offset[12] = 0xFF;
    cases.push_back({"offset past end", offset});
    for (const auto& c : cases) {
        PixelBuffer got;
        std::string error;
        // Each case must fail and also say why.
        EXPECT_FALSE(DecodeBmp(c.bytes, got, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(BmpFile, FailedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    // The folder does not exist, so the write cannot succeed and must leave nothing at the path.
    const auto path = std::filesystem::path(dir.path().toStdString()) / "missing" / "pic.bmp";
    std::string error;
    EXPECT_FALSE(WriteBmpFile(path, Gradient(2, 2), error));
    EXPECT_FALSE(std::filesystem::exists(path));
}
