// The language files of the program folder: every language defines every English text with
// the same fill-in markers and one access key where English has one, in Windows-1252 lines
// that the reader keeps; each language names every program shape and has its whole help page.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

#include "model/extras/HelpFiles.h"
#include "model/extras/Shapes.h"
#include "model/text/TextCatalog.h"

using namespace bw;

namespace {

// The program folder named at build time; the language, shape and help files are read from there.
const QString Program = QStringLiteral(BW_PROGRAM_FOLDER);

// name is the stem of the .lng file and the English name in failure messages; code must equal the
// text under tag 0x0FFF.
struct Language {
    const char* name;
    const char* code;
};

// The languages the program ships; English is the reference of every other.
const Language Languages[] = {
    {"English", "en"}, {"French", "fr"}, {"German", "de"}, {"Italian", "it"}, {"Spanish", "es"}};

QString LanguageFile(const char* name) {
    return Program + QStringLiteral("/Languages/") + QLatin1String(name) + QStringLiteral(".lng");
}

// An unreadable file gives empty bytes, which the tests catch with isEmpty.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The digits k of the "%k" markers, or of the "@k(" plural markers, in order.
QString Markers(const QString& text, QChar sign) {
    QSet<QChar> found;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == sign && text[i + 1] >= QLatin1Char('1') && text[i + 1] <= QLatin1Char('4') &&
            (sign == QLatin1Char('%') || (i + 2 < text.size() && text[i + 2] == QLatin1Char('('))))
            found.insert(text[i + 1]);
    QString s;
    for (QChar c : found) s += c;
    std::sort(s.begin(), s.end());
    return s;
}

// The positions of the single ampersands of a text ("&&" is a literal one).
QList<qsizetype> AccessKeys(const QString& text) {
    QList<qsizetype> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        out << i;
    }
    return out;
}

// A plural marker the lookup cannot take apart would stay on screen as it is.
bool PluralMarkersAreWhole(const QString& text) {
    // Static, so the pattern is compiled once for all texts.
    static const QRegularExpression opener(QStringLiteral("@[1-4]\\("));
    for (auto it = opener.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const qsizetype close = text.indexOf(QLatin1Char(')'), m.capturedEnd());
        const qsizetype comma = text.indexOf(QLatin1Char(','), m.capturedEnd());
        // After each opener a comma must come before the first ")": "@1(file,files)" passes,
        // "@1(files)" fails.
        if (close < 0 || comma < 0 || comma > close) return false;
    }
    return true;
}

// Line feeds are shown as "\n" so each failure message stays on one line.
std::string Quoted(const QString& text) {
    return '"' + QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n")).toStdString() + '"';
}

// A tag as four upper-case hex digits, for example 0x0FFF gives "0FFF".
std::string TagText(std::uint16_t tag) {
    return QStringLiteral("%1").arg(tag, 4, 16, QLatin1Char('0')).toUpper().toStdString();
}

}  // namespace

// English is loaded as the reference; each language must have every English tag with a non-blank
// text, the same % and @ markers and at most one access key, and no tag that English lacks.
TEST(LanguageFiles, EveryLanguageDefinesEveryEnglishTextWithItsMarkersAndAccessKey) {
    TextCatalog english;
    ASSERT_TRUE(english.LoadFile(LanguageFile("English")));
    // More than 200 entries rules out an English file that loaded but came out nearly empty.
    ASSERT_GT(english.Entries().size(), 200u);
    for (const Language& language : Languages) {
        TextCatalog catalog;
        ASSERT_TRUE(catalog.LoadFile(LanguageFile(language.name))) << language.name;
        const QString* code = catalog.Find(0x0FFF);
        ASSERT_NE(code, nullptr) << language.name;
        EXPECT_EQ(*code, QLatin1String(language.code));

        for (const TextCatalog::Entry& e : english.Entries()) {
            const QString* text = catalog.Find(e.tag);
            if (!text) {
                ADD_FAILURE() << language.name << ".lng: tag " << TagText(e.tag)
                              << " is missing (English: " << Quoted(e.text) << ")";
                continue;
            }
            const std::string where = std::string(language.name) + ".lng, tag " + TagText(e.tag) + " " + Quoted(*text) +
                                      " (English: " + Quoted(e.text) + ")";
            EXPECT_FALSE(text->trimmed().isEmpty()) << where << ": empty";
            EXPECT_EQ(Markers(*text, QLatin1Char('%')), Markers(e.text, QLatin1Char('%')))
                << where << ": the %n markers differ";
            EXPECT_EQ(Markers(*text, QLatin1Char('@')), Markers(e.text, QLatin1Char('@')))
                << where << ": the @n(singular,plural) markers differ";
            EXPECT_TRUE(PluralMarkersAreWhole(*text)) << where << ": a plural marker lacks its \",\" or \")\"";
            const QList<qsizetype> keys = AccessKeys(*text);
            // The minimum with 1 means an English text with two ampersands still asks for exactly
            // one key in the translation.
            EXPECT_EQ(keys.size(), std::min<qsizetype>(AccessKeys(e.text).size(), 1))
                << where << ": one \"&\" where English has one, none where it has none";
            for (qsizetype k : keys) {
                const QChar next = k + 1 < text->size() ? (*text)[k + 1] : QChar();
                // "%" is allowed after "&" so that the key can sit on a fill-in value.
                EXPECT_TRUE(next.isLetterOrNumber() || next == QLatin1Char('%'))
                    << where << ": the \"&\" is not on a letter";
            }
        }
        // A tag English lacks is a mistyped tag: its text would never be shown.
        for (const TextCatalog::Entry& e : catalog.Entries())
            EXPECT_NE(english.Find(e.tag), nullptr)
                << language.name << ".lng: tag " << TagText(e.tag) << " is not an English tag";
    }
}

TEST(LanguageFiles, AreWindows1252LinesTheReaderKeeps) {
    for (const Language& language : Languages) {
        const QByteArray bytes = ReadBytes(LanguageFile(language.name));
        ASSERT_FALSE(bytes.isEmpty()) << language.name;
        // Saved as UTF-8 by mistake, every accented letter would show as two wrong ones.
        if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = utf8(bytes);
            // Windows-1252 accented letters in these files must not decode as UTF-8, so the
            // decoder has to report an error.
            EXPECT_TRUE(utf8.hasError()) << language.name << ".lng is UTF-8, not Windows-1252";
        }
        const QList<QByteArray> lines = bytes.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_LT(lines[i].size() + 1, 256)
                << language.name << ".lng, line " << i + 1 << ": 256 bytes or more, which the reader drops";
        EXPECT_TRUE(bytes.endsWith('\n')) << language.name << ".lng: a last line without a line feed is lost";
    }
}

// Each language must list fifteen program shapes, none of them with a name in brackets, and its
// help page must have English's eleven sections and the same five pictures in the same order.
TEST(LanguageFiles, EveryLanguageNamesEveryProgramShapeAndHasItsWholeHelpPage) {
    const QString shapes = Program + QStringLiteral("/Shapes");
    const QString help = Program + QStringLiteral("/Help");
    for (const Language& language : Languages) {
        const QString code = QLatin1String(language.code);
        const std::vector<ShapeEntry> listed = ListShapes(shapes, ShapeSet::Program, code);
        // A name starting with "(" marks a shape that has no name in this language.
        EXPECT_EQ(listed.size(), 15u) << language.name;
        for (const ShapeEntry& shape : listed)
            EXPECT_FALSE(shape.displayName.startsWith(QLatin1Char('(')))
                << language.name << ": " << shape.fileName.toStdString() << " has no " << language.code << " name";

        const QString page = HelpFilePath(help, code);
        ASSERT_EQ(page, help + QStringLiteral("/BrindlewaxPic-%1.html").arg(code));
        // English's eleven sections and five pictures, which are in the help folder.
        const QString html = QString::fromUtf8(ReadBytes(page));
        static const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
        QStringList images;
        for (auto it = image.globalMatch(html); it.hasNext();) {
            images << it.next().captured(1);
            EXPECT_TRUE(QFile::exists(help + QLatin1Char('/') + images.back()))
                << page.toStdString() << ": " << images.back().toStdString();
        }
        // Joining the sources checks both the set of pictures and their order.
        EXPECT_EQ(images.join(QLatin1Char(' ')).toStdString(),
                  "open-picture.png pattern.png help-menu.png demo-mode.png about.png")
            << page.toStdString();
        EXPECT_EQ(html.count(QStringLiteral("<h2 id=")), 11) << page.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\">").arg(code))) << page.toStdString();
    }
}
