// The mouse shortcut table: the slots of modifier clicks, the list texts and the rows of codes.
#include <gtest/gtest.h>

#include "model/extras/Shortcuts.h"
#include "model/text/TextCatalog.h"

using namespace bw;

// The first six pairs are the table's exact slots. The next six combine other shift or button
// values and still land on a slot, e.g. shift 3 with button 2 gives slot 5. The last five give 0,
// meaning no slot.
TEST(Shortcuts, AModifierClickGivesItsSlot) {
    struct Case {
        int shift, button, slot;
    };
    const Case cases[] = {
        {1, 1, 1}, {1, 2, 2}, {2, 1, 3}, {2, 2, 4}, {4, 1, 5}, {4, 2, 6},  // the six of the table
        {1, 4, 4}, {2, 4, 6}, {3, 1, 4}, {3, 2, 5}, {5, 1, 6}, {6, 1, 6},  // others that land on them
        {4, 4, 0}, {7, 2, 0}, {6, 2, 0}, {0, 1, 0}, {1, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortcutSlot(c.shift, c.button), c.slot) << c.shift << " " << c.button;
}

TEST(Shortcuts, TheListsHoldTwentyOneCommandsWithoutAccessKeysOrDots) {
    TextCatalog c;
    c.LoadFile(QStringLiteral(BW_PROGRAM_FOLDER "/Languages/English.lng"));
    const std::vector<ShortcutChoice> items = ShortcutChoices(c);
    ASSERT_EQ(items.size(), 21u);
    // The code list is ordered, and ShortcutRow gives a code's position in it, e.g. code 21 is row
    // 8.
    const int codes[] = {0, 1, 2, 3, 10, 11, 12, 13, 21, 22, 31, 41, 51, 61, 62, 63, 64, 71, 72, 81, 82};
    for (std::size_t i = 0; i < 21; ++i) {
        EXPECT_EQ(items[i].code, codes[i]);
        EXPECT_FALSE(items[i].text.contains(QLatin1Char('&'))) << items[i].text.toStdString();
        EXPECT_FALSE(items[i].text.contains(QStringLiteral("..."))) << items[i].text.toStdString();
        EXPECT_EQ(ShortcutRow(codes[i]), static_cast<int>(i));
    }
    // Item 1's text joins two catalog texts, both with their '&' removed, as "first: second", and
    // lowercases the second.
    EXPECT_EQ(items[1].text, c.LookupText(0x0202).remove(QLatin1Char('&')) + QStringLiteral(": ") +
                                 c.LookupText(0x0203).remove(QLatin1Char('&')).toLower());
    EXPECT_EQ(items[4].text, QStringLiteral("Remove background: shape selection"));
    EXPECT_TRUE(items[5].text.contains(QStringLiteral("90"))) << items[5].text.toStdString();
    // A code the lists do not hold shows as no command.
    EXPECT_EQ(ShortcutRow(5), 0);
    // A label joins a modifier text and a button text with " + ". Slot 4 pairs 0x6802 with 0x6805,
    // and slot 6 keeps that button text with 0x6803.
    EXPECT_EQ(ShortcutLabel(c, 1), c.LookupText(0x6801) + QStringLiteral(" + ") + c.LookupText(0x6804));
    EXPECT_EQ(ShortcutLabel(c, 4), c.LookupText(0x6802) + QStringLiteral(" + ") + c.LookupText(0x6805));
    EXPECT_EQ(ShortcutLabel(c, 6), c.LookupText(0x6803) + QStringLiteral(" + ") + c.LookupText(0x6805));
}
