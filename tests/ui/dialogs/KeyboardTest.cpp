// Every dialog driven by the keyboard alone: keys go to the widget that has the focus, as they
// would from a real keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include "support/ui/WindowSupport.h"
#include "ui/common/Captions.h"
#include "ui/dialogs/PtnColors.h"
#include "ui/dialogs/PtnSize.h"
#include "ui/dialogs/Warn.h"
#include "ui/main/Main.h"

using namespace bw;
using namespace bw::test;

namespace {

// Sends the press and its release straight to the widget with the focus, as a keyboard would. It
// falls back to the window itself when nothing has the focus or the focused widget belongs to
// another window, so a stray focus elsewhere cannot swallow the key.
void Press(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != &window) target = &window;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &release);
}

// Shows the dialog as its command does and waits until it has the focus on its Quit button.
void Open(QWidget& d) {
    d.show();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    // Activation can arrive through the event loop, so events are pumped up to 50 times until the
    // dialog reports itself active.
    for (int i = 0; i < 50 && !d.isActiveWindow(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(d.isActiveWindow());
}

// The focus chain from the widget that has the focus, `count` steps of Tab.
std::vector<QString> TabChain(QWidget& window, int count) {
    std::vector<QString> names;
    for (int i = 0; i < count; ++i) {
        Press(window, Qt::Key_Tab);
        // An empty name is recorded when no widget has the focus, so a focus that drops out of the
        // window shows up as a mismatch in the compared chain.
        names.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return names;
}

}  // namespace

TEST(Keyboard, SizeIsSetWithKeysAndAppliedWithEnter) {
    WindowEnvironment env;
    PtnSize d(env.ctx, nullptr, 400, 300);  // 3..100 %, starting at 52
    Open(d);
    EXPECT_EQ(QApplication::focusWidget(), d.cBtn[0]);
    Press(d, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), d.cSld);
    struct Step {
        int key;
        int value;
    };
    // Right and Left move by 1, PageUp and PageDown by 10, and End and Home jump to 100 and 3. The
    // last PageUp goes from 3 to 13, the value applied below.
    for (const Step s :
         {Step{Qt::Key_Right, 53}, Step{Qt::Key_Left, 52}, Step{Qt::Key_PageUp, 62}, Step{Qt::Key_PageDown, 52},
          Step{Qt::Key_End, 100}, Step{Qt::Key_Home, 3}, Step{Qt::Key_PageUp, 13}}) {
        Press(d, s.key);
        EXPECT_EQ(d.cSld->value(), s.value) << s.key;
    }
    Press(d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Percent(), 13);
    EXPECT_EQ(d.Size().width, 52);  // 13 % of 400 x 300
    EXPECT_EQ(d.Size().height, 39);
}

// A size typed in the width box and Enter: the exact size is applied.
TEST(Keyboard, ATypedWidthIsAppliedWithEnter) {
    WindowEnvironment env;
    PtnSize d(env.ctx, nullptr, 400, 300);
    Open(d);
    Press(d, Qt::Key_Tab);
    Press(d, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.cTxt[0]));
    d.cTxt[0]->selectAll();
    for (const char digit : {'1', '2', '3'}) {
        // The event carries the digit as its text, which the line edit inserts; after selectAll
        // the first digit replaces the old width. Qt::Key_0 to Qt::Key_9 are consecutive, so '2'
        // maps to Qt::Key_2.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (digit - '0'), Qt::NoModifier, QString(QLatin1Char(digit)));
        QCoreApplication::sendEvent(d.cTxt[0], &press);
    }
    Press(d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    // The height follows the 400 x 300 proportions: 123 * 300 / 400 = 92.25, which becomes 92.
    EXPECT_EQ(d.Size().width, 123);
    EXPECT_EQ(d.Size().height, 92);  // 92.25
}

TEST(Keyboard, EnterOnTheFocusedQuitButtonAndEscapeLeaveWithoutChange) {
    WindowEnvironment env;
    // Each key gets a fresh dialog whose focus starts on the Quit button; a Percent of 0 means
    // nothing was applied.
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        PtnSize d(env.ctx, nullptr, 400, 300);
        Open(d);
        EXPECT_EQ(QApplication::focusWidget(), d.cBtn[0]);
        Press(d, key);
        EXPECT_FALSE(d.isVisible()) << key;
        EXPECT_EQ(d.Percent(), 0) << key;
    }
    // Escape from the slider after a move still quits.
    PtnColors c(env.ctx, nullptr, 40);
    Open(c);
    c.cSld->setFocus();
    Press(c, Qt::Key_End);
    Press(c, Qt::Key_Escape);
    EXPECT_FALSE(c.isVisible());
    // The slider was moved to its end at 40, yet Target stays 0 because Escape discards the move.
    EXPECT_EQ(c.Target(), 0);
}

// At 100 % the Apply button is disabled, so keypad Enter is ignored and the dialog stays open. One
// step Left to 99 enables Apply, and the same key then applies 99.
TEST(Keyboard, EnterAt100PercentDoesNothingWhileApplyIsDisabled) {
    WindowEnvironment env;
    PtnSize d(env.ctx, nullptr, 400, 300);
    Open(d);
    d.cSld->setFocus();
    Press(d, Qt::Key_End);
    ASSERT_FALSE(d.cBtn[1]->isEnabled());
    Press(d, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(d.isVisible());
    Press(d, Qt::Key_Left);
    Press(d, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Percent(), 99);
}

// Home gives 3, and PageUp adds 10 to make 13. At the end of 40, PageUp is clamped and the value
// stays 40.
TEST(Keyboard, ColourSliderAndBoxesFromTheKeyboard) {
    WindowEnvironment env;
    PtnColors d(env.ctx, nullptr, 40);  // 3..40, starting at 22
    Open(d);
    Press(d, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), d.cSld);
    Press(d, Qt::Key_Home);
    EXPECT_EQ(d.cSld->value(), 3);
    Press(d, Qt::Key_PageUp);
    EXPECT_EQ(d.cSld->value(), 13);
    Press(d, Qt::Key_End);
    EXPECT_EQ(d.cSld->value(), 40);
    Press(d, Qt::Key_PageUp);  // stays at the end
    EXPECT_EQ(d.cSld->value(), 40);
    Press(d, Qt::Key_Tab);  // the number box
    Press(d, Qt::Key_Tab);
    Press(d, Qt::Key_Tab);  // the single stitches' box
    ASSERT_EQ(QApplication::focusWidget(), d.cOpt[1]);
    // Space toggles the focused check box; the flags and the grey state below are read back after
    // Return applies.
    Press(d, Qt::Key_Space);
    Press(d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Target(), 40);
    EXPECT_EQ(d.RemovalFlags(), 1);
    EXPECT_FALSE(d.Grey());
}

TEST(Keyboard, TabRunsThroughTheControlsAsTheyAreLaidOut) {
    WindowEnvironment env;
    {
        PtnSize d(env.ctx, nullptr, 400, 300);
        Open(d);
        // The chain starts from the Quit button, which has the focus on opening. It wraps from
        // cBtn0 back to cSld, so ten steps cover the whole cycle plus one.
        const std::vector<QString> expected{u"cSld"_qs,  u"cTxt0"_qs, u"cTxt1"_qs, u"cTxt2"_qs, u"cTxt3"_qs,
                                            u"cCmb0"_qs, u"cCmb1"_qs, u"cBtn1"_qs, u"cBtn0"_qs, u"cSld"_qs};
        EXPECT_EQ(TabChain(d, 10), expected);
    }
    {
        PtnColors d(env.ctx, nullptr, 40);
        Open(d);
        const std::vector<QString> expected{u"cSld"_qs,  u"cNum"_qs,  u"cOpt0"_qs, u"cOpt1"_qs,
                                            u"cOpt2"_qs, u"cBtn1"_qs, u"cBtn0"_qs, u"cSld"_qs};
        EXPECT_EQ(TabChain(d, 8), expected);
        // Backtab from cSld steps back to the last control in the chain, the Quit button.
        Press(d, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), d.cBtn[0]);
    }
}

TEST(Keyboard, WarnAnswersEnterWithItsFirstButtonAndEscapeWithItsLast) {
    WindowEnvironment env;
    struct Case {
        WarnMode mode;
        int key;
        int result;
    };
    // The result is the index of the answering button. A Message has a single button, so Enter and
    // Escape both give 0. Escape gives 1 for YesNo and 2 for YesNoCancel.
    for (const Case c : {Case{WarnMode::Message, Qt::Key_Return, 0}, Case{WarnMode::Message, Qt::Key_Escape, 0},
                         Case{WarnMode::YesNo, Qt::Key_Return, 0}, Case{WarnMode::YesNo, Qt::Key_Escape, 1},
                         Case{WarnMode::YesNoCancel, Qt::Key_Escape, 2}}) {
        Warn w(env.ctx, nullptr, {QStringLiteral("Sure?"), c.mode});
        Open(w);
        EXPECT_EQ(QApplication::focusWidget(), w.cBtn[0]);
        Press(w, c.key);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), c.result) << c.key;
    }
    // Tab walks Yes, No, Cancel from left to right; Enter presses the focused one.
    Warn w(env.ctx, nullptr, {QStringLiteral("Sure?"), WarnMode::YesNoCancel});
    Open(w);
    // From the focused cBtn0, three Tabs run through cBtn1 and cBtn2 and come back to cBtn0. One
    // more Tab reaches cBtn1, so Return then answers 1.
    const std::vector<QString> expected{u"cBtn1"_qs, u"cBtn2"_qs, u"cBtn0"_qs};
    EXPECT_EQ(TabChain(w, 3), expected);
    Press(w, Qt::Key_Tab);
    Press(w, Qt::Key_Return);
    EXPECT_EQ(w.result(), 1);
}

TEST(Keyboard, CaptionsNeverDrawTheirAccessKeyMarks) {
    WindowEnvironment env;
    // Each tag line is followed by its caption. In a caption, "&&" is a literal ampersand and "&"
    // before a letter marks an access key.
    env.state.catalog.Load(QByteArray("4005\n&Apply\n5000\nColours && threads\n5005\nGrey && &white\n7FFF\n"));
    struct Case {
        bool hotKeys;
        const char* button;  // as Qt reads it: "&&" literal, "&x" access key
    };
    for (const Case c : {Case{false, "Apply"}, Case{true, "&Apply"}}) {
        env.state.catalog.showHotKeys = c.hotKeys;
        PtnColors d(env.ctx, nullptr, 40);
        // With hot keys shown, the "&A" mark is kept for Qt to use; without them, it is removed
        // from the button text.
        EXPECT_EQ(d.cBtn[1]->text(), QLatin1String(c.button));
        // Labels and titles get the shown form: "&&" becomes one ampersand and the access mark is
        // dropped.
        EXPECT_EQ(d.eOpt[0]->text(), u"Grey & white"_qs);
        EXPECT_EQ(d.windowTitle(), u"Colours & threads"_qs);
    }
    env.state.catalog.showHotKeys = false;
    QPushButton button;
    SetTag(&button, QStringLiteral("5005"));
    ApplyCaptions(&button, env.state.catalog);
    // A push button keeps "&&" because Qt reads it as a single ampersand; only the lone mark
    // before "w" is removed.
    EXPECT_EQ(button.text(), u"Grey && white"_qs);
}

TEST(Keyboard, AltAloneAndF10OpenTheFirstMenuWithOrWithoutHotKeys) {
    // The style of the Linux desktops, which leaves Alt to the window.
    struct StyleScope {
        // The current style is saved and restored in the destructor, so later tests get the
        // original style back even when an ASSERT ends this test early.
        QString before = QApplication::style()->name();
        StyleScope() { QApplication::setStyle(QStringLiteral("Fusion")); }
        ~StyleScope() { QApplication::setStyle(before); }
    } fusion;
    for (const bool hotKeys : {false, true}) {
        WindowEnvironment env;
        env.state.settings.showHotKeys = hotKeys;
        std::unique_ptr<Main> main = env.StartMain();
        // StartMain copies the setting into the catalog, and the assert checks that it did.
        ASSERT_EQ(env.state.catalog.showHotKeys, hotKeys);
        Open(*main);
        QMenuBar* bar = main->menuBar();
        QAction* first = bar->actions().front();
        for (const int key : {Qt::Key_F10, Qt::Key_Alt}) {
            ASSERT_EQ(bar->activeAction(), nullptr);
            Press(*main, key, key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier);
            EXPECT_EQ(bar->activeAction(), first) << key << hotKeys;
            ASSERT_TRUE(first->menu());
            EXPECT_TRUE(first->menu()->isVisible()) << key << hotKeys;
            // The menu is closed, Escape is sent, the active action is cleared and the focus is
            // reset, so the next key starts from an idle menu bar as the ASSERT above requires.
            first->menu()->close();
            Press(*main, Qt::Key_Escape);
            bar->setActiveAction(nullptr);
            main->setFocus();
        }
        // Alt as part of a shortcut is not a menu key.
        QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(main.get(), &altDown);
        Press(*main, Qt::Key_X, Qt::AltModifier);
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(main.get(), &altUp);
        EXPECT_EQ(bar->activeAction(), nullptr);
    }
}
