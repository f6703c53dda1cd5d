// --language: the texts bwpic writes into a pattern file (its default title, the heading of
// the program's note) come from the language named by code or name, else the configuration's.
#include <gtest/gtest.h>

#include <QDir>

#include "image/BmpFile.h"
#include "model/settings/Settings.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// The title and notes of a pattern converted from a small picture with the options given.
QString Converted(const QString& folder, const QStringList& options) {
    // Writes a 12 by 8 two-band BMP the first time and reuses it afterwards. Each call overwrites
    // out.uxs. section(..., 1) keeps everything after the first "Title:", so the result begins
    // with the title line and still holds the notes further down.
    const QString bmp = folder + QStringLiteral("/in.bmp");
    if (!QFile::exists(bmp)) {
        EXPECT_TRUE(WriteBmp(bmp, Bands(12, 8, 2)));
    }
    const QString uxs = folder + QStringLiteral("/out.uxs");
    const CommandResult r = RunBwpic(QStringList{QStringLiteral("convert"), bmp, uxs} + options);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const CommandResult info = RunBwpic({QStringLiteral("info"), uxs});
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    return info.out.section(QStringLiteral("Title:"), 1);
}

}  // namespace

TEST(BwpicLanguage, ACodeOrANameChoosesTheTextsWrittenIntoThePattern) {
    TestEnvironment env;
    const QString d = env.Root();
    const struct {
        QStringList options;
        const char16_t* title;
        const char16_t* note;
    } cases[] = {
        {{}, u" My cross-stitch pattern\n", u"Pattern made with"},
        {{QStringLiteral("--language"), QStringLiteral("de")},
         u" Meine Kreuzstich-Vorlage\n",
         u"Stickvorlage erstellt mit"},
        {{QStringLiteral("--language=IT")}, u" Il mio schema a punto croce\n", u"Schema realizzato con"},
        {{QStringLiteral("--language"), QStringLiteral("spanish")},
         u" Mi patrón de punto de cruz\n",
         u"Patrón creado con"},
        {{QStringLiteral("--language"), QStringLiteral("fr")},
         u" Ma grille de point de croix\n",
         u"Grille réalisée avec"},
    };
    // The options cover a code as a separate value, --language=value, the upper-case code "IT" and
    // a full lower-case name. Each case checks the start of the title line and that the note text
    // appears somewhere after it.
    for (const auto& c : cases) {
        const QString described = Converted(d, c.options);
        EXPECT_TRUE(described.startsWith(QString::fromUtf16(c.title))) << described.toStdString();
        EXPECT_TRUE(described.contains(QString::fromUtf16(c.note))) << described.toStdString();
    }

    // Here --language comes before the command name. The unknown code "xx" is a usage error with
    // status 2, whose message quotes the value and lists the five languages in alphabetical order.
    const CommandResult unknown = RunBwpic(
        {QStringLiteral("--language"), QStringLiteral("xx"), QStringLiteral("count"), d + QStringLiteral("/in.bmp")});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("\"xx\""))) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("English, French, German, Italian, Spanish")))
        << unknown.err.toStdString();
}

TEST(BwpicLanguage, WithoutTheOptionTheConfigurationsLanguageServes) {
    TestEnvironment env;
    // The configuration is read from .local/share/BrindlewaxPic under env.home, which serves as
    // the home folder of the runs.
    const QString data = env.home + QStringLiteral("/.local/share/BrindlewaxPic");
    ASSERT_TRUE(QDir().mkpath(data));
    Settings settings;
    settings.language = QStringLiteral("Italian");
    ASSERT_TRUE(WriteConfiguration(data + QStringLiteral("/BrindlewaxPic.cfg"), settings, false, settings.window));
    // With no option given, the configured Italian gives the Italian default title.
    EXPECT_TRUE(Converted(env.Root(), {}).startsWith(QStringLiteral(" Il mio schema a punto croce\n")));
    // The option wins over the configuration.
    EXPECT_TRUE(Converted(env.Root(), {QStringLiteral("--language"), QStringLiteral("en")})
                    .startsWith(QStringLiteral(" My cross-stitch pattern\n")));

    // A configured language whose file is gone falls back to English.
    settings.language = QStringLiteral("Klingon");
    // The same configuration file is overwritten, now naming a language that has no file of its
    // own.
    ASSERT_TRUE(WriteConfiguration(data + QStringLiteral("/BrindlewaxPic.cfg"), settings, false, settings.window));
    EXPECT_TRUE(Converted(env.Root(), {}).startsWith(QStringLiteral(" My cross-stitch pattern\n")));
}
