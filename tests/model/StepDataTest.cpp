/*
 * Tests the binary form of the pattern state saved with each step. EncodeStepData writes
 * Converted, a three-byte palette code, a one-byte-length palette name, a 16-bit colour count and
 * then that many thread records, all little-endian. DecodeStepData reads the bytes back into an
 * existing PatternState and reports failure through a message. The tests pin the exact bytes, a
 * round trip, blanks in the code kept as stored, and a target left untouched by any damaged input.
 */
#include <gtest/gtest.h>

#include "model/pattern/StepData.h"

using namespace bw;

namespace {

// Two threads that reach the awkward cases: a negative Converted, a non-ASCII palette name, an
// empty thread name and a negative last field.
PatternState TwoThreads() {
    PatternState s;
    s.Converted = -1;
    s.PaletteCode = QStringLiteral("DMC");
    s.PaletteName = QStringLiteral(u"DMC Stranded Cotton é");
    s.ColourCount = 2;
    // The braces follow the thread record's member order: two 32-bit colours, three byte values, a
    // reference, a name and a 32-bit number, the same order the expected bytes list them in.
    s.Threads[0] = {0x00332211, 0x00030201, 1, 2, 3, QStringLiteral("310"), QStringLiteral("Black"), 1234};
    // The empty name is written as a zero length with no bytes ("0000"), and -7 as its two's
    // complement "f9ffffff".
    s.Threads[1] = {0x00FFFFFF, 0x00FEFEFE, 0xFE, 0xFE, 0xFE, QStringLiteral("B5200"), QString(), -7};
    return s;
}

}  // namespace

// Byte layouts are written field by field, several fields a line.
// clang-format off
TEST(StepData, LayoutByteForByte) {
    const QByteArray expected = QByteArray::fromHex(
        "ffff"                                      // Converted -1
        "444d43"                                    // "DMC"
        "15" "444d4320537472616e64656420436f74746f6e20e9"  // name, 21 bytes, é as 0xE9
        "0200"                                      // ColourCount 2
        "11223300" "01020300" "010203" "0300" "333130" "0500" "426c61636b" "d2040000"
        "ffffff00" "fefefe00" "fefefe" "0500" "4235323030" "0000" "f9ffffff");
    // Hex strings are compared so a mismatch prints readable bytes on both sides.
    EXPECT_EQ(EncodeStepData(TwoThreads()).toHex(), expected.toHex());
}

TEST(StepData, ReadsBackWhatItWrites) {
    PatternState read;
    // Threads[2] carries a marker name to prove that decoding writes only the first ColourCount
    // entries.
    read.Threads[2].Name = QStringLiteral("stale");
    QString error;
    ASSERT_TRUE(DecodeStepData(EncodeStepData(TwoThreads()), read, error)) << error.toStdString();
    const PatternState want = TwoThreads();
    EXPECT_EQ(read.Converted, want.Converted);
    EXPECT_EQ(read.PaletteCode, want.PaletteCode);
    EXPECT_EQ(read.PaletteName, want.PaletteName);
    EXPECT_EQ(read.ColourCount, 2);
    EXPECT_EQ(read.Threads[0], want.Threads[0]);
    EXPECT_EQ(read.Threads[1], want.Threads[1]);
    EXPECT_EQ(read.Threads[2].Name, QStringLiteral("stale"));  // past the count: left alone

    // An empty palette name is a single length byte 0; a short code is padded with blanks.
    PatternState plain;
    plain.PaletteCode = QStringLiteral("AB");
    const QByteArray bytes = EncodeStepData(plain);
    EXPECT_EQ(bytes.toHex(), QByteArray("0000" "414220" "00" "0000"));
    // back starts as a full state, so each decoded field has to overwrite a non-default value,
    // including ColourCount and Converted dropping to 0.
    PatternState back = TwoThreads();
    ASSERT_TRUE(DecodeStepData(bytes, back, error));
    EXPECT_TRUE(back.PaletteName.isEmpty());
    EXPECT_EQ(back.PaletteCode, QStringLiteral("AB "));
    EXPECT_EQ(back.ColourCount, 0);
    EXPECT_EQ(back.Converted, 0);
}
// clang-format on

TEST(StepData, ThePaletteCodeComesBackAsStoredBlanksAndAll) {
    // Leading, inner and all-blank codes: decoding must not trim the three stored bytes.
    for (const char* code : {"DMC", "AB ", " AB", "A B", "   "}) {
        PatternState s;
        s.PaletteCode = QLatin1String(code);
        PatternState back;
        QString error;
        ASSERT_TRUE(DecodeStepData(EncodeStepData(s), back, error)) << code;
        EXPECT_EQ(back.PaletteCode, QString::fromLatin1(code)) << '"' << code << '"';
    }
}

TEST(StepData, DamagedFilesLeaveTheStateAlone) {
    const QByteArray good = EncodeStepData(TwoThreads());
    auto withCount = [&](int count) {
        QByteArray b = good;
        // ColourCount's offset: 2 bytes of Converted, 3 of code, 1 name length and 21 name bytes
        // give 27.
        const int at = 2 + 3 + 1 + 21;
        b[at] = static_cast<char>(count & 0xFF);
        b[at + 1] = static_cast<char>((count >> 8) & 0xFF);
        return b;
    };
    QByteArray longReference = good;
    // The first thread's reference length sits 11 bytes into its record (4 + 4 + 3), after the two
    // count bytes.
    longReference[2 + 3 + 1 + 21 + 2 + 11] = '\x7f';  // first Reference claims 127 bytes
    std::vector<std::pair<std::string, QByteArray>> cases = {
        {"empty", {}},
        {"count 256", withCount(256)},
        {"count -1", withCount(0xFFFF)},
        {"count 200, two entries", withCount(200)},
        {"reference past the end", longReference},
        {"name length past the end", QByteArray::fromHex("0000444d43ff4142")},
    };
    // Every third prefix of a valid encoding, so the cut falls inside each kind of field at some
    // point.
    for (qsizetype cut = 1; cut < good.size(); cut += 3)
        cases.push_back({"cut at " + std::to_string(cut), good.left(cut)});
    for (const auto& [name, bytes] : cases) {
        // Each case starts from a full state with a marker name; after the failed decode both the
        // name and the count of 2 must still be there, so decoding must check everything before
        // writing.
        PatternState s = TwoThreads();
        s.PaletteName = QStringLiteral("kept");
        QString error;
        EXPECT_FALSE(DecodeStepData(bytes, s, error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_EQ(s.PaletteName, QStringLiteral("kept")) << name;
        EXPECT_EQ(s.ColourCount, 2) << name;
    }
}
