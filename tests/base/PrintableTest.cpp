// Texts from files shown on a terminal: control characters and direction overrides are shown as
// escapes, never obeyed; everything else, accents and tabs included, stays.
#include <gtest/gtest.h>

#include "base/Printable.h"

namespace bw {
namespace {

TEST(Printable, ControlsAndOverridesAreEscaped) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Rose\tRed é"), QStringLiteral("Rose\tRed é")},
        {QStringLiteral("\x1b[2Jgone"), QStringLiteral("\\x1b[2Jgone")},
        {QStringLiteral("a\rb\nc"), QStringLiteral("a\\x0db\\x0ac")},
        {QString(QChar(0x9B)) + QStringLiteral("31m"), QStringLiteral("\\x9b31m")},
        {QStringLiteral("x") + QChar(0x202E) + QStringLiteral("fdp.exe"), QStringLiteral("x\\u{202e}fdp.exe")},
        {QStringLiteral("del") + QChar(0x7F), QStringLiteral("del\\x7f")},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Printable(text), shown) << shown.toStdString();
}

}  // namespace
}  // namespace bw
