/*
 * Tests TextCatalog, which loads a language file of four-hex-digit tag lines each followed by text
 * lines, and LookupText, which returns a tag's text with %n values inserted, @n(singular,plural)
 * choices made and ampersands handled. An unknown tag gives its digits followed by "?". Load cases
 * go through helpers that flatten entries into pairs and print them, and lookup cases store a
 * single entry under tag 0100. PluralsAsWritten is a reference version of the plural rule that
 * random texts are checked against. ListLanguages is tested on a folder of mixed files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "base/Shared.h"
#include "model/text/TextCatalog.h"

using namespace bw;

namespace {

using Entries = std::vector<std::pair<std::uint16_t, QString>>;

// A fresh catalogue per call, so entries from one case cannot leak into the next.
Entries Load(const QByteArray& bytes) {
    TextCatalog catalog;
    catalog.Load(bytes);
    Entries out;
    // The pairs keep the order Entries() gives, so the expected lists also check the sort.
    for (const auto& e : catalog.Entries()) out.emplace_back(e.tag, e.text);
    return out;
}

std::string Show(const Entries& entries) {
    std::string s;
    for (const auto& [tag, text] : entries)
        s += QString::number(tag, 16).toStdString() + ":[" +
             QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n")).toStdString() + "] ";
    return s;
}

QString Q(const char16_t* s) { return QString::fromUtf16(s); }

struct LoadCase {
    const char* name;
    QByteArray file;
    Entries expected;
};

// Literals holding NUL bytes.
template <std::size_t N>
QByteArray Bytes(const char (&s)[N]) {
    // N - 1 drops the literal's closing NUL but keeps embedded ones, which a plain const char*
    // constructor would stop at.
    return QByteArray(s, N - 1);
}
template <std::size_t N>
QString Text(const char16_t (&s)[N]) {
    return QString(reinterpret_cast<const QChar*>(s), N - 1);
}

TEST(TextCatalogLoad, LineRules) {
    // 255 and 256 bytes sit on either side of the line length limit.
    const QByteArray b255(255, 'x'), b256(256, 'x');
    // Every file ends with a tag line because an entry is stored only when the next tag line is
    // read; that last tag has no following tag line, so it does not become an entry.
    const LoadCase cases[] = {
        {"an entry is stored when the next tag arrives",
         "0102\nOpen\n0103\nPaste\n0104\n",
         {{0x0102, Q(u"Open")}, {0x0103, Q(u"Paste")}}},
        {"a last line without a line feed is lost, so its tag does not close the entry before it",
         "0102\nOpen\n0103\nPaste\n0104",
         {{0x0102, Q(u"Open")}}},
        {"CR LF line ends", "0102\r\nOpen\r\n0103\r\n", {{0x0102, Q(u"Open")}}},
        {"a CR not before the line feed stays", "0102\r\nA\rB\r\r\n0103\r\n", {{0x0102, Q(u"A\rB\r")}}},
        {"lines are joined by one line feed", "0001\nFirst\nSecond\n0002\n", {{1, Q(u"First\nSecond")}}},
        {"\\N after a text line gives an empty line", "0001\nFirst\n\\N\nSecond\n0002\n", {{1, Q(u"First\n\nSecond")}}},
        {"\\n in lower case too, also at the start", "0001\n \\n \nSecond\n\\N\n0002\n", {{1, Q(u"\n\nSecond\n")}}},
        {"spaces are trimmed, tabs are not", "  0001  \n   Text  \n\tTab\n0002\n", {{1, Q(u"Text\n\tTab")}}},
        {"empty and comment lines are skipped", "0001\n\n; note\n   ;note\nA\n\n;\nB\n0002\n", {{1, Q(u"A\nB")}}},
        {"text before the first tag is dropped", "Title\n\\N\n0001\nA\n0002\n", {{1, Q(u"A")}}},
        {"a tag with no text is stored empty", "0001\n0002\nB\n0003\n", {{1, QString()}, {2, Q(u"B")}}},
        {"only four upper-case hexadecimal digits make a tag",
         "0001\n0a01\n7f01\n001\n00010\n0G01\n0001\n",
         {{1, Q(u"0a01\n7f01\n001\n00010\n0G01")}}},
        {"no tags at all", "Just text\nand more\n", {}},
        {"empty file", "", {}},
        {"tags sort numerically; duplicates stay",
         "7FFF\nLast\n0A00\nTen\n0100\nOne\n0A00\nAlso ten\n0000\n",
         {{0x0100, Q(u"One")}, {0x0A00, Q(u"Also ten")}, {0x0A00, Q(u"Ten")}, {0x7FFF, Q(u"Last")}}},
        {"Windows-1252 text",
         "0001\n\xC9t\xE9 \x80 \x93q\x94\n0002\n",
         {{1, Q(u"\u00C9t\u00E9 \u20AC \u201Cq\u201D")}}},
        {"NUL bytes stay in the text", Bytes("0001\nA\0B\n\0\n0002\n"), {{1, Text(u"A\0B\n\0")}}},
        // A line counts only when its line feed lies within its first 256 bytes.
        {"255 bytes fit", "0001\n" + b255 + "\n0002\n", {{1, QString::fromLatin1(b255)}}},
        {"256 bytes are lost", "0001\nA\n" + b256 + "\nB\n0002\n", {{1, Q(u"A\nB")}}},
        {"255 bytes and CR: the CR is the 256th byte", "0001\n" + b255 + "\r\nB\n0002\n", {{1, Q(u"B")}}},
        {"the rest after each 256-byte piece is read as the next line",
         "0001\n" + b256 + b256 + "tail\n0002\n",
         {{1, Q(u"tail")}}},
        {"that rest can be a tag line", "0001\nA\n" + b256 + "0002\nB\n0003\n", {{1, Q(u"A")}, {2, Q(u"B")}}},
        {"a long last line without a line feed is lost whole",
         "0001\nA\n0002\n" + b256 + b256 + "0003",
         {{1, Q(u"A")}}},
    };
    for (const auto& c : cases) {
        const Entries actual = Load(c.file);
        EXPECT_EQ(actual, c.expected) << c.name << "\n  got " << Show(actual) << "\n  want " << Show(c.expected);
    }
}

TEST(TextCatalogLoad, EveryLoadReplacesTheWholeCatalogue) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Test.lng"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // CR LF line ends, and only one entry, 0FFF, since the closing 0001 has no tag after it.
    file.write("0FFF\r\nfr\r\n0001\r\n");
    file.close();

    TextCatalog catalog;
    // Entries loaded beforehand, which the file load must discard rather than merge.
    catalog.Load("0100\nOld\n0FFF\nen\n0101\n");
    ASSERT_TRUE(catalog.LoadFile(path));
    EXPECT_EQ(catalog.Entries().size(), 1u);
    EXPECT_EQ(catalog.LookupText(0x0FFF), QStringLiteral("fr"));
    EXPECT_EQ(catalog.LookupText(0x0100), QStringLiteral("0100?"));

    EXPECT_FALSE(catalog.LoadFile(dir.filePath(QStringLiteral("Missing.lng"))));
    // A failed load still empties the catalogue.
    EXPECT_TRUE(catalog.Entries().empty());
    EXPECT_EQ(catalog.LookupText(0x0FFF), QStringLiteral("0FFF?"));
}

// texts fills %1, %2 and so on, showHotKeys is set on the catalogue and doubleAmpersands is passed
// to LookupText.
struct LookupCase {
    const char16_t* text;  // the entry's text under tag 0100
    QStringList texts;
    bool showHotKeys;
    bool doubleAmpersands;
    const char16_t* expected;
};

TEST(TextCatalogLookup, SubstitutionPluralsAndAmpersands) {
    auto L = [](std::initializer_list<const char16_t*> l) {
        QStringList out;
        for (auto s : l) out += QString::fromUtf16(s);
        return out;
    };
    // The cases show that values are trimmed, that an empty, blank or absent value leaves the
    // whole text as it is, that 12, 2, 1.5 and &H2 choose the plural while 1, -5 and a word choose
    // the singular, that the first comma splits the choices, and that an inserted value is not
    // scanned again for markers.
    const LookupCase cases[] = {
        {u"%1 @1(colour,colours) left", L({u"1"}), false, false, u"1 colour left"},
        {u"%1 @1(colour,colours) left", L({u"12"}), false, false, u"12 colours left"},
        {u"%1 @1(colour,colours) left", L({u""}), false, false, u"%1 @1(colour,colours) left"},
        {u"%1 @1(colour,colours) left", L({u"   "}), false, false, u"%1 @1(colour,colours) left"},
        {u"%1 @1(colour,colours) left", {}, false, false, u"%1 @1(colour,colours) left"},
        {u"@2(file,files) in @1(folder,folders)", L({u"1", u"3"}), false, false, u"files in folder"},
        {u"%1|%2|%3|%4|%1", L({u" a ", u"b", u"c", u"d", u"e"}), false, false, u"a|b|c|d|a"},
        {u"%1 @1(stitch,stitches), @1(stitch,stitches)!", L({u"2"}), false, false, u"2 stitches, stitches!"},
        {u"@1(one,many) @1(x,y)", L({u"1.5"}), false, false, u"many y"},
        {u"@1(one,many)", L({u"&H2"}), false, false, u"many"},
        {u"@1(one,many)", L({u"many"}), false, false, u"one"},
        {u"@1(one,many)", L({u"-5"}), false, false, u"one"},
        {u"@1(a,b,c) x", L({u"2"}), false, false, u"b,c x"},
        {u"@1(,s)", L({u"2"}), false, false, u"s"},
        // Not markers: no ")" at all, or no "," before the first ")".
        {u"@1(open", L({u"2"}), false, false, u"@1(open"},
        {u"@1(no comma) @1(a,b)", L({u"2"}), false, false, u"@1(no comma) b"},
        {u"@1(x) y, z)", L({u"2"}), false, false, u"@1(x) y, z)"},
        {u"%1 items", L({u"%1"}), false, false, u"%1 items"},  // continues after the inserted text
        // Ampersands.
        {u"Save && &Quit", {}, true, false, u"Save & &Quit"},
        {u"Save && &Quit", {}, false, false, u"Save & Quit"},
        {u"Save && &Quit", {}, false, true, u"Save &&&& &&Quit"},
        {u"Save && &Quit", {}, true, true, u"Save &&&& &&Quit"},
        {u"&&&", {}, false, false, u"&"},
        {u"&&&", {}, true, false, u"&&"},
        {u"%1 &Open", L({u"A&&B"}), false, false, u"A&B Open"},
    };
    for (const auto& c : cases) {
        TextCatalog catalog;
        // The text is framed by tag 0100 and the closing tag 0101 so that the entry is stored.
        const QString file = QStringLiteral("0100\n") + QString::fromUtf16(c.text) + QStringLiteral("\n0101\n");
        catalog.Load(file.toUtf8());
        // Ampersands, going by the cases: without hot keys a single & is dropped and && becomes &;
        // with them a single & stays and && still becomes &; doubling turns every & of the text
        // into &&, whatever showHotKeys says. Inserted values go through the same handling, as
        // A&&B becoming A&B shows.
        catalog.showHotKeys = c.showHotKeys;
        const QString actual = catalog.LookupText(0x0100, c.texts, c.doubleAmpersands);
        EXPECT_EQ(actual, QString::fromUtf16(c.expected)) << "text " << QString::fromUtf16(c.text).toStdString()
                                                          << " with " << c.texts.join(QLatin1Char('|')).toStdString();
    }
}

TEST(TextCatalogLookup, MissingTagsShowTheirDigits) {
    TextCatalog empty;
    // Arguments are ignored for a missing tag; the digits are upper case and four wide.
    EXPECT_EQ(empty.LookupText(0x4001, {QStringLiteral("1")}), QStringLiteral("4001?"));
    EXPECT_EQ(empty.LookupText(0x7F01), QStringLiteral("7F01?"));
    EXPECT_EQ(empty.LookupText(0x00AB, {}, true), QStringLiteral("00AB?"));
    EXPECT_EQ(empty.Find(0x4001), nullptr);
}

TEST(TextCatalogLookup, BinarySearchFindsEveryTag) {
    // Tags with gaps, written in descending order.
    QByteArray file;
    // Tags 37 apart, from 0x7FFF down to 22, written as four upper-case digits.
    for (int tag = 0x7FFF; tag >= 0; tag -= 37)
        file += QByteArray::number(tag, 16).toUpper().rightJustified(4, '0') + "\nT" + QByteArray::number(tag) + '\n';
    // Closes the last entry; 0000 is not one of the written tags, since the loop stops at 22.
    file += "0000\n";
    TextCatalog catalog;
    catalog.Load(file);
    for (int tag = 0x7FFF; tag >= 0; tag -= 37) {
        const QString* text = catalog.Find(static_cast<std::uint16_t>(tag));
        ASSERT_NE(text, nullptr) << tag;
        EXPECT_EQ(*text, QStringLiteral("T%1").arg(tag));
        // Tags are 37 apart, so tag + 1 never exists; 0x7FFF + 1 still fits in 16 bits.
        EXPECT_EQ(catalog.Find(static_cast<std::uint16_t>(tag + 1)), nullptr) << tag + 1;
    }
}

// Only regular files ending in lower-case .lng are listed, without that last extension and sorted
// regardless of case: Upper.LNG, Old.lng.bak, Notes.txt and the Folder.lng directory are left out,
// while Br.pt.lng gives Br.pt.
TEST(ListLanguages, LngFilesByNameIgnoringCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name :
         {"French.lng", "english.lng", "Deutsch.lng", "Notes.txt", "Old.lng.bak", "Upper.LNG", "Br.pt.lng"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.lng")));
    const QStringList expected = {QStringLiteral("Br.pt"), QStringLiteral("Deutsch"), QStringLiteral("english"),
                                  QStringLiteral("French")};
    EXPECT_EQ(ListLanguages(dir.path()), expected);
    // A folder that does not exist gives an empty list.
    EXPECT_EQ(ListLanguages(dir.filePath(QStringLiteral("none"))), QStringList());
}

}  // namespace

// The plural markers as first written: the first marker found from the start of the text each
// time, replaced everywhere. The lookup must give what this gives, whatever the text.
namespace {
// Searches for the opener from `from`; ')' is the first after the '(' and the comma the first
// after it; without a comma before that ')' the search moves on one character, otherwise every
// copy of the marker text is replaced by the chosen part and the search starts over at 0, since
// the replacement can form a new marker.
QString PluralsAsWritten(QString text, QChar digit, bool plural) {
    const QString opener = QLatin1Char('@') + QString(digit) + QLatin1Char('(');
    qsizetype from = 0;
    for (;;) {
        const auto start = text.indexOf(opener, from);
        if (start < 0) break;
        // The opener is three characters, so the '(' is at start + 2.
        const auto open = start + 2;
        const auto close = text.indexOf(QLatin1Char(')'), open + 1);
        // With no ')' after this opener, no later opener can have one either, so the search ends.
        if (close < 0) break;
        const auto comma = text.indexOf(QLatin1Char(','), open + 1);
        if (comma < 0 || comma > close) {
            from = start + 1;
            continue;
        }
        const QString marker = text.mid(start, close - start + 1);
        text = ReplaceAll(marker,
                          plural ? text.mid(comma + 1, close - comma - 1) : text.mid(open + 1, comma - open - 1), text);
        from = 0;
    }
    return text;
}
}  // namespace

TEST(TextCatalogLookup, PluralMarkersMatchTheirDefinitionOnEveryShapeOfText) {
    // Texts of the characters that make markers, where markers nest, repeat, share their ")"
    // and form anew around a replacement ("@@1(1(,z)q,w)" becomes "@1(q,w)").
    std::mt19937 random(16);
    // Nine characters, picked by indices 0 to 8.
    const char16_t alphabet[] = u"@1((),,ab";
    TextCatalog catalog;
    for (int round = 0; round < 4000; ++round) {
        // Round 0 uses the example above, where a replacement forms a new marker.
        QString text = round == 0 ? QStringLiteral("@@1(1(,z)q,w)") : QString();
        const int length = std::uniform_int_distribution<int>(1, 24)(random);
        for (int i = 0; round > 0 && i < length; ++i)
            text += QChar(alphabet[std::uniform_int_distribution<int>(0, 8)(random)]);
        if (text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('&'))) continue;
        catalog.Load((QStringLiteral("0100\n") + text + QStringLiteral("\n0101\n")).toUtf8());
        for (const char* value : {"1", "2"}) {
            // Value 2 takes the plural part and value 1 the singular.
            const QString expected = PluralsAsWritten(text, QLatin1Char('1'), std::string(value) == "2");
            EXPECT_EQ(catalog.LookupText(0x0100, {QLatin1String(value)}), expected) << text.toStdString();
        }
    }
}

TEST(TextCatalogLookup, ManyPluralMarkersInALongText) {
    // Thousands of markers, alike and distinct, and openers without a comma: every one replaced.
    QString file = QStringLiteral("0100\n");
    // Each line holds one of 50 numbered markers, a marker repeated on every line and openers
    // whose comma lies beyond their ')', so they stay as they are.
    for (int i = 0; i < 4000; ++i) file += QStringLiteral("@1(a%1,b%1) @1(stitch,stitches) @1(@1(@1(x) \n").arg(i % 50);
    TextCatalog catalog;
    catalog.Load((file + QStringLiteral("0101\n")).toUtf8());
    ASSERT_NE(catalog.Find(0x0100), nullptr);
    // The reference runs on the stored text, with its lines already joined and trimmed by Load.
    const QString text = *catalog.Find(0x0100);
    const QString looked = catalog.LookupText(0x0100, {QStringLiteral("3")});
    EXPECT_EQ(looked, PluralsAsWritten(text, QLatin1Char('1'), true));
    // Value 3 takes the plural, so no singular "stitch " may remain anywhere.
    EXPECT_FALSE(looked.contains(QLatin1String("stitch ")));
}
