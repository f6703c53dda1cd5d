/*
 * Checks that the Warn dialog sizes itself from its text and mode, places its one to three
 * buttons, takes its captions from the loaded catalog, and turns each button or Escape into the
 * result of `exec`. Each test builds a fresh `WindowEnvironment` and a parentless `Warn`. The
 * tests that call `exec` queue their input with a zero-delay `QTimer`, so it runs inside the modal
 * loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "support/ui/WindowSupport.h"
#include "ui/dialogs/Warn.h"

using namespace bw;
using namespace bw::test;

namespace {

WarnText Text(const char* text, WarnMode mode) { return {QString::fromUtf8(text), mode}; }

}  // namespace

TEST(Warn, ShortQuestionIsAtItsMinimumWidthWithButtonsCentred) {
    WindowEnvironment env;
    struct Case {
        WarnMode mode;
        int width;
        std::vector<int> buttonLefts;
    };
    // Sizes are given as units divided by 15. Message: width 1800/15 = 120 and a button left of
    // 600/2/15 = 20. YesNo: width 220 with lefts 20 and 120. YesNoCancel: width 320 with lefts 20,
    // 120 and 220. So buttons 80 wide sit 100 apart.
    const Case cases[] = {
        {WarnMode::Message, 1800 / 15, {(1800 - 1200) / 2 / 15}},
        {WarnMode::YesNo, 3300 / 15, {(1650 - 1350) / 15, (1650 + 150) / 15}},
        {WarnMode::YesNoCancel, 4800 / 15, {300 / 15, 1800 / 15, 3300 / 15}},
    };
    for (const Case& c : cases) {
        Warn w(env.ctx, nullptr, Text("Hi", c.mode));
        EXPECT_EQ(w.width(), c.width);
        for (std::size_t i = 0; i < 3; ++i) {
            const bool shown = i < c.buttonLefts.size();
            EXPECT_EQ(w.cBtn[i]->isVisibleTo(&w), shown) << i;
            if (!shown) continue;
            EXPECT_EQ(w.cBtn[i]->x(), c.buttonLefts[i]) << i;
            EXPECT_EQ(w.cBtn[i]->width(), 80);
            // Every shown button sits 28 pixels above the bottom edge.
            EXPECT_EQ(w.cBtn[i]->y(), w.height() - 28);
        }
    }
}

TEST(Warn, LongerTextsMakeTheDialogWiderAndTaller) {
    WindowEnvironment env;
    Warn one(env.ctx, nullptr, Text("A line", WarnMode::Message));
    Warn three(env.ctx, nullptr,
               Text("A line\nA much, much longer second line of the message\nthird", WarnMode::Message));
    const QFontMetrics fm(three.cLgd->font());
    // Two extra lines add exactly two line spacings. The width is (longest·15 + 600)/15, that is
    // the longest line plus 40.
    EXPECT_EQ(three.height() - one.height(), 2 * fm.lineSpacing());
    const int longest = fm.horizontalAdvance(QStringLiteral("A much, much longer second line of the message"));
    EXPECT_EQ(three.width(), (longest * 15 + 600) / 15);
    EXPECT_TRUE(three.cLgd->alignment() & Qt::AlignHCenter);
    // The label is centred horizontally. A tolerance of 1 allows for the integer halving.
    EXPECT_NEAR(three.cLgd->x(), (three.width() - longest) / 2, 1);
}

TEST(Warn, CaptionsComeFromTheLanguage) {
    WindowEnvironment env;
    env.state.catalog.LoadFile(env.program + QStringLiteral("/Languages/English.lng"));
    Warn msg(env.ctx, nullptr, Text("x", WarnMode::Message));
    Warn ask(env.ctx, nullptr, Text("x", WarnMode::YesNoCancel));
    // Each caption is compared with the catalog's own lookup, so the test holds for any loaded
    // wording.
    EXPECT_EQ(msg.windowTitle(), env.state.catalog.LookupText(0x7000));
    EXPECT_EQ(ask.windowTitle(), env.state.catalog.LookupText(0x7F00));
    EXPECT_EQ(msg.cBtn[0]->text(), env.state.catalog.LookupText(0x4001));
    EXPECT_EQ(ask.cBtn[0]->text(), env.state.catalog.LookupText(0x7F01));
    EXPECT_EQ(ask.cBtn[1]->text(), env.state.catalog.LookupText(0x7F02));
    EXPECT_EQ(ask.cBtn[2]->text(), env.state.catalog.LookupText(0x7F03));
}

TEST(Warn, AButtonAnswersAndTheEscapeKeyNeverSaysYes) {
    WindowEnvironment env;
    env.state.settings.playSounds = true;
    for (int button = 0; button < 3; ++button) {
        Warn w(env.ctx, nullptr, Text("Save?", WarnMode::YesNoCancel));
        // The flag and the sound log are reset for each button, so each check sees only this
        // dialog's effects.
        env.state.skipNextActivation = false;
        env.sound.played.clear();
        QTimer::singleShot(0, &w, [&w, button] { w.cBtn[button]->click(); });
        EXPECT_EQ(w.exec(), button);
        EXPECT_TRUE(env.state.skipNextActivation);
        // The click sound, waited for (the activation's sound 2 may come first).
        const auto click = std::find_if(env.sound.played.begin(), env.sound.played.end(), [](const auto& p) {
            return p.first.endsWith(QStringLiteral("BrindlewaxPic1.wav"));
        });
        ASSERT_NE(click, env.sound.played.end());
        // The click sound's flag must be true.
        EXPECT_TRUE(click->second);
    }
    const std::pair<WarnMode, int> escapes[] = {
        {WarnMode::Message, 0}, {WarnMode::YesNo, 1}, {WarnMode::YesNoCancel, 2}};
    for (auto [mode, expected] : escapes) {
        Warn w(env.ctx, nullptr, Text("?", mode));
        QTimer::singleShot(0, &w, [&w] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&w, &esc);
        });
        EXPECT_EQ(w.exec(), expected);
    }
}
