/*
 * Builds the shortcut dialog's list of actions and maps between action codes, list rows, slot
 * labels and the slot a modified click selects.
 */
#include "model/extras/Shortcuts.h"

#include <cmath>

#include "base/Shared.h"
#include "model/text/TextCatalog.h"

namespace bw {
namespace {

// Row i of every list carries Codes[i]; the items array in ShortcutChoices must stay in the same
// order and of the same length.
constexpr int Codes[] = {0, 1, 2, 3, 10, 11, 12, 13, 21, 22, 31, 41, 51, 61, 62, 63, 64, 71, 72, 81, 82};

// Every "&" and every "..." removed.
QString Bare(QString text) { return text.remove(QLatin1Char('&')).remove(QStringLiteral("...")); }

}  // namespace

std::vector<ShortcutChoice> ShortcutChoices(const TextCatalog& c) {
    auto text = [&](int tag) { return c.LookupText(static_cast<std::uint16_t>(tag)); };
    auto sub = [&](int menu, int item) { return text(menu) + QStringLiteral(": ") + text(item).toLower(); };
    const QString ninety = QStringLiteral("90");
    // One text per entry of Codes, in the same order: plain menu texts, "menu: item" pairs via
    // sub, and two rotation texts filled with "90".
    const QString items[] = {
        text(0x6806),
        sub(0x0202, 0x0203),
        sub(0x0202, 0x0204),
        sub(0x0202, 0x0205),
        sub(0x0202, 0x020E),
        text(0x0218) + QStringLiteral(": ") + c.LookupText(0x0210, {ninety}),
        text(0x0218) + QStringLiteral(": ") + c.LookupText(0x0211, {ninety}),
        sub(0x0218, 0x0219),
        text(0x0212),
        text(0x0213),
        text(0x0214),
        text(0x0215),
        text(0x0217),
        text(0x0310),
        text(0x0311),
        text(0x0312),
        text(0x0313),
        text(0x6807),
        text(0x6808),
        text(0x0243),
        text(0x0246),
    };
    std::vector<ShortcutChoice> out;
    for (std::size_t i = 0; i < std::size(Codes); ++i) out.push_back({Bare(items[i]), Codes[i]});
    return out;
}

int ShortcutRow(int code) {
    for (std::size_t i = 0; i < std::size(Codes); ++i)
        if (Codes[i] == code) return static_cast<int>(i);
    return 0;
}

QString ShortcutLabel(const TextCatalog& c, int slot) {
    if (slot < 1 || slot > 6) return {};
    // Odd slots are the left button and even slots the right, two slots per modifier key. Slot 3
    // gives the key text 0x6802 and the button text 0x6804.
    const int key = 0x6801 + (slot - 1) / 2, button = 0x6804 + (slot - 1) % 2;
    return c.LookupText(static_cast<std::uint16_t>(key)) + QStringLiteral(" + ") +
           c.LookupText(static_cast<std::uint16_t>(button));
}

int ShortcutSlot(int shiftState, int button) {
    if (shiftState <= 0 || button <= 0) return 0;
    // Shift (1) gives log2 = 0, so slots 1 and 2. Ctrl (2) gives 2 + button, so 3 and 4. Alt (4)
    // gives 4 + button, so 5 and 6. Shift and Ctrl together (3) give 2 × 1.585 + 1 ≈ 4.17, which
    // rounds to slot 4. A middle click (4) with Alt gives 8, which is outside 1..6 and so 0.
    const long long slot = RoundHalfEven(2 * std::log2(static_cast<double>(shiftState)) + button);
    return slot >= 1 && slot <= 6 ? static_cast<int>(slot) : 0;
}

}  // namespace bw
