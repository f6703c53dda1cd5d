#include <gtest/gtest.h>

#include "base/Shared.h"

using namespace bw;

TEST(LeadingNumber, HexadecimalRuns) {
    struct Row {
        const char16_t* text;
        double expected;
    };
    const Row rows[] = {
        {u"&H1F", 31},
        {u"&hff", 255},
        {u"&H7FFF", 32767},
        {u"&HFFFF", -1},  // four digits: signed 16-bit
        {u"&H10000", 65536},
        {u"&HFFFFFFFF", -1},              // eight digits: signed 32-bit
        {u"&HFFFFFFFFFFFFFFFF", -1},      // sixteen digits wrap to 64 bits
        {u"&HFFFFFFFFFFFFFFFFFFFF", -1},  // digits past the sixteenth are not read
        {u"&H12G4", 18},
        {u"&H\u0663", 0},  // only ASCII digits count
        {u"&H", 0},
    };
    for (const auto& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(LeadingNumber(text), row.expected) << text.toStdString();
    }
}
