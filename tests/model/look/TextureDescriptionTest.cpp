#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/look/TextureDescription.h"

namespace bw {
namespace {

struct Case {
    const char* text;
    TextureDescription expected;
};

TextureDescription With(std::optional<std::uint32_t> back, std::optional<std::uint32_t> fore,
                        std::optional<std::uint32_t> grey, PaintMethod m) {
    TextureDescription d;
    d.backColour = back;
    d.foreColour = fore;
    d.greyColour = grey;
    d.method = m;
    return d;
}

TEST(TextureDescription, ReadsEntriesCommentsCommasAndQuotes) {
    const std::optional<std::uint32_t> none;
    const Case cases[] = {
        {"; my colours\r\nbackcolor = c0c0c0\r\nMethod=1\r\n", With(0xC0C0C0, none, none, PaintMethod::StretchCutOut)},
        {"FORECOLOR=zz", With(none, 0, none, PaintMethod::Tile)},
        {"METHOD=7", With(none, none, none, PaintMethod::StretchAll)},
        {"METHOD=-1", With(none, none, none, PaintMethod::Tile)},
        {"METHOD=1.5", With(none, none, none, PaintMethod::StretchAll)},
        {"METHOD=0.5", With(none, none, none, PaintMethod::Tile)},
        {"METHOD=", With(none, none, none, PaintMethod::Tile)},
        // A comma ends an entry like a line end; a quoted field is taken without its quotes.
        {"BACKCOLOR=ff,FORECOLOR=ffffff\n\"GREYCOLOR = 808080\", METHOD=2",
         With(0xFF, 0xFFFFFF, 0x808080, PaintMethod::StretchAll)},
        {"\"backcolor=1, ignored part\"", With(1, none, none, PaintMethod::Tile)},
        // Leading digits only; case of the value does not matter.
        {"greycolor = 12abXYZ", With(none, none, 0x12AB, PaintMethod::Tile)},
        // A later entry wins; other keys and entries without "=" are skipped.
        {"BACKCOLOR=1\nBACKCOLOR=2\nCOLOUR=5\njust text\n=\n", With(2, none, none, PaintMethod::Tile)},
        // A comment is skipped even when it looks like an entry; one that does not start the
        // field is not a comment.
        {";BACKCOLOR=1\n  ;FORECOLOR=2", With(none, none, none, PaintMethod::Tile)},
        // Nine digits do not fit a colour: the entry is skipped, the others stay.
        {"BACKCOLOR=123456789\nFORECOLOR=00000000ff", With(none, 0xFF, none, PaintMethod::Tile)},
        {"", With(none, none, none, PaintMethod::Tile)},
        {"\"unterminated = 5", With(none, none, none, PaintMethod::Tile)},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadTextureDescription(QByteArray(c.text)), c.expected) << c.text;
}

TEST(TextureDescription, ToleratesBinaryGarbage) {
    QByteArray junk;
    for (int i = 0; i < 4096; ++i) junk.append(static_cast<char>((i * 131 + 7) & 0xFF));
    junk.append("\nMETHOD=2");
    EXPECT_EQ(ReadTextureDescription(junk).method, PaintMethod::StretchAll);
}

TEST(TextureDescription, FileBesideThePicture) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("Linen.jpg.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; my colours\nbackcolor = c0c0c0\nMethod=1\n");
    f.close();
    const TextureDescription d = ReadTextureDescriptionFile(dir.path(), QStringLiteral("Linen.jpg"));
    EXPECT_EQ(d.backColour, 0xC0C0C0u);
    EXPECT_EQ(d.method, PaintMethod::StretchCutOut);
    EXPECT_TRUE(d.AnyOverride());
    EXPECT_EQ(ReadTextureDescriptionFile(dir.path(), QStringLiteral("Missing.jpg")), TextureDescription());
    EXPECT_EQ(ReadTextureDescriptionFile(dir.path(), QString()), TextureDescription());
}

}  // namespace
}  // namespace bw
