/*
 * Checks that LoadTexture fills a LookState with a picture and its description, and sets the
 * inColour flag, from a picture file and the ".txt" file beside it. The files are built in a
 * temporary folder before the calls, and one LookState is reused across every call. Each later
 * call must therefore clear whatever the previous one left.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/look/LookState.h"

namespace bw {
namespace {

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open skips the write but
// lets the calling test go on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A BMP header that claims a picture of w x h pixels, without the pixels.
QByteArray BmpHeader(int w, int h) {
    // The 54 bytes are the 14-byte file header plus the 40-byte info header. The lambda writes
    // little-endian words at the fixed offsets for file size, pixel offset, info size, width and
    // height, then sets planes to 1 and depth to 24. At 20000 x 20000 the header claims about 1.2
    // GB of pixels that the file never holds.
    QByteArray b(54, '\0');
    auto put = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, 54);
    put(10, 54);
    put(14, 40);
    put(18, static_cast<std::uint32_t>(w));
    put(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    return b;
}

TEST(LookState, LoadsTexturesAndRefusesBadOnes) {
    QTemporaryDir dir;
    QImage good(16, 8, QImage::Format_RGB32);
    good.fill(Qt::darkCyan);
    ASSERT_TRUE(good.save(dir.filePath(QStringLiteral("Good.bmp"))));
    Write(dir.filePath(QStringLiteral("Good.bmp.txt")), "GREYCOLOR=808080\nMETHOD=2");
    Write(dir.filePath(QStringLiteral("Text.jpg")), "no picture here");
    Write(dir.filePath(QStringLiteral("Text.jpg.txt")), "METHOD=1");
    Write(dir.filePath(QStringLiteral("Huge.bmp")), BmpHeader(20000, 20000));

    LookState look;
    // inColour is an out-flag; resetting it before a call keeps a true left by an earlier call
    // from passing the check.
    bool inColour = false;
    LoadTexture(look, dir.path(), QStringLiteral("Good.bmp"), inColour);
    EXPECT_EQ(look.texture.size(), QSize(16, 8));
    EXPECT_EQ(look.description.method, PaintMethod::StretchAll);
    EXPECT_TRUE(inColour);

    // Each failure clears the picture; the description is still read.
    inColour = false;
    LoadTexture(look, dir.path(), QStringLiteral("Text.jpg"), inColour);
    EXPECT_TRUE(look.texture.isNull());
    EXPECT_EQ(look.description.method, PaintMethod::StretchCutOut);
    EXPECT_FALSE(inColour);
    // None of these three has a description file beside it: an impossible header, a file that is
    // not there and an empty name. Each must leave both the picture and the description at their
    // defaults.
    for (const char* name : {"Huge.bmp", "Missing.jpg", ""}) {
        LoadTexture(look, dir.path(), QLatin1String(name), inColour);
        EXPECT_TRUE(look.texture.isNull()) << name;
        EXPECT_EQ(look.description, TextureDescription()) << name;
    }
}

}  // namespace
}  // namespace bw
