#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "image/ColourSpace.h"
#include "model/look/ThreadTexture.h"

namespace bw {
namespace {

// An 8-bit palette BMP of w x h pixels whose pixel (x, y) holds index (x + y) % 8, with a grey
// ramp in its colour table.
QByteArray Template(int w = 12, int h = 5) {
    const int stride = (w + 3) / 4 * 4;
    const int table = 256 * 4;
    const int pixelsAt = 54 + table;
    QByteArray b(pixelsAt + stride * h, '\0');
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, pixelsAt);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 8;
    for (int k = 0; k < 256; ++k)
        for (int i = 0; i < 3; ++i) b[54 + 4 * k + i] = static_cast<char>(k < 7 ? 60 + 30 * k : 200);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b[pixelsAt + (h - 1 - y) * stride + x] = static_cast<char>((x + y) % 8);
    return b;
}

TEST(ThreadTexture, ShadingFactorsFollowTheTable) {
    // Texture 0 at contrast 0.5: f = base − 0.5 × slope, f3 fixed at 1.
    const auto f = ShadingFactors(0, 0.5);
    const float expected[7] = {static_cast<float>(.75 - .5 * .33), static_cast<float>(.90 - .5 * .13),
                               static_cast<float>(.83 - .5 * .28), 1.0f,
                               static_cast<float>(.78 - .5 * .33), static_cast<float>(.94 - .5 * .11),
                               static_cast<float>(.87 - .5 * .21)};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(f[k], expected[k]) << k;
    EXPECT_EQ(ShadingFactors(10, 1.0)[0], static_cast<float>(.54 - 1.0 * .12));
    EXPECT_EQ(ShadingFactors(6, 0.7)[6], 1.0f);
    // Every texture has exactly one entry fixed at 1, and contrast only darkens.
    for (int t = 0; t < ThreadTextureCount; ++t) {
        const auto lo = ShadingFactors(t, 0.0), hi = ShadingFactors(t, 1.0);
        EXPECT_EQ(std::count(lo.begin(), lo.end(), 1.0f), 1) << t;
        for (int k = 0; k < 7; ++k) EXPECT_LE(hi[k], lo[k]) << t << " " << k;
    }
}

TEST(ThreadTexture, RecoloursOnlyTheSevenTableEntries) {
    QByteArray bytes = Template();
    const QByteArray before = bytes;
    const WindowColour colour = 0x3080C0;  // red C0, green 80, blue 30
    const auto factors = ShadingFactors(3, 0.5);
    ASSERT_TRUE(RecolourThreadTemplate(bytes, colour, factors));
    const jfif::Components c = jfif::FromRgb(0xC0, 0x80, 0x30);
    for (int k = 0; k < 7; ++k) {
        int r, g, b;
        jfif::ToRgb(static_cast<int>(std::nearbyint(c.y * static_cast<double>(factors[k]))), c.cb, c.cr, r, g, b);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[54 + 4 * k]), b) << k;
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[55 + 4 * k]), g) << k;
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[56 + 4 * k]), r) << k;
        EXPECT_EQ(bytes[57 + 4 * k], before[57 + 4 * k]) << k;
    }
    // The entry fixed at 1 (f2 of texture 3) is the colour itself, up to the round trip.
    EXPECT_NEAR(static_cast<std::uint8_t>(bytes[56 + 8]), 0xC0, 2);
    EXPECT_EQ(bytes.mid(54 + 28), before.mid(54 + 28));
    EXPECT_EQ(bytes.left(54), before.left(54));
}

TEST(ThreadTexture, RefusesWhatIsNoTemplate) {
    auto changed = [](auto change) {
        QByteArray b = Template();
        change(b);
        return b;
    };
    const QByteArray bad[] = {
        QByteArray(),
        QByteArray("BM"),
        Template().left(60),
        changed([](QByteArray& b) { b[0] = 'X'; }),
        changed([](QByteArray& b) { b[14] = 108; }),  // a larger info header moves the table
        changed([](QByteArray& b) { b[28] = 24; }),   // no colour table
        changed([](QByteArray& b) { b[28] = 1; }),    // two colours only
        changed([](QByteArray& b) { b[30] = 1; }),    // compressed
        changed([](QByteArray& b) { b[46] = 5; }),    // five colours used
        changed([](QByteArray& b) {
            b[10] = 60;
            b[11] = 0;
        }),  // pixels inside the table
    };
    for (const QByteArray& b : bad) {
        QByteArray copy = b;
        EXPECT_FALSE(RecolourThreadTemplate(copy, 0x808080, ShadingFactors(0, 0.5)));
        EXPECT_EQ(copy, b);
    }
}

TEST(ThreadTexture, RendererPreparesLazilyAndFailsWithoutTemplate) {
    QTemporaryDir dir;
    QFile f(ThreadTemplatePath(dir.path(), 2));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Template());
    f.close();
    ThreadSwatchRenderer renderer;
    const QString copy = dir.filePath(QStringLiteral("_Thread.bmp"));
    const QImage swatch = renderer.Render(0x0000FF, dir.path(), 2, 0.5, copy);
    ASSERT_FALSE(swatch.isNull());
    EXPECT_EQ(swatch.size(), QSize(12, 5));
    EXPECT_TRUE(QFile::exists(copy));
    const auto e = ShadeEntries(0x0000FF, ShadingFactors(2, 0.5));
    // Pixel (3, 0) holds index 3; (7, 0) index 7 keeps its own colour.
    EXPECT_EQ(swatch.pixel(3, 0), qRgb(e[3][2], e[3][1], e[3][0]));
    EXPECT_EQ(swatch.pixel(7, 0), qRgb(200, 200, 200));
    // Another colour reuses the prepared template: the working copy is not read again.
    QFile::remove(ThreadTemplatePath(dir.path(), 2));
    EXPECT_FALSE(renderer.Render(0x00FF00, dir.path(), 2, 0.5, copy).isNull());
    EXPECT_FALSE(swatch.isNull());
    EXPECT_NE(swatch.pixel(3, 0), renderer.Render(0x00FF00, dir.path(), 2, 0.5).pixel(3, 0));
    // A new contrast prepares again, and the template is gone.
    EXPECT_TRUE(renderer.Render(0x00FF00, dir.path(), 2, 0.6, copy).isNull());
    EXPECT_TRUE(renderer.Render(0x00FF00, dir.path(), 5, 0.5).isNull());
    // Not a picture at all.
    QFile g(ThreadTemplatePath(dir.path(), 4));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("BM this is text");
    g.close();
    EXPECT_TRUE(renderer.Render(0x00FF00, dir.path(), 4, 0.5).isNull());
}

}  // namespace
}  // namespace bw
