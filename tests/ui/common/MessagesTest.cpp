/*
 * Checks how message and question texts are built from a text catalog and when a sound plays. Each
 * text test loads a catalog from raw text with `Catalog`, then calls `ComposeQuestion` or
 * `ComposeMessage` and compares the resulting `WarnText` text and mode. The test texts are written
 * as pairs of a tag line and a text line, closed by a `7FFF` line. The sound test reuses one
 * `WindowEnvironment` for every case, so it resets the recorded sounds before each one.
 */
#include <gtest/gtest.h>

#include "base/Version.h"
#include "model/text/Messages.h"
#include "model/text/TextCatalog.h"
#include "support/ui/WindowSupport.h"
#include "ui/common/Shell.h"

using namespace bw;
using namespace bw::test;

namespace {

// Returns the catalog by value once `Load` has read the bytes, so each test gets a catalog of its
// own.
TextCatalog Catalog(const char* text) {
    TextCatalog c;
    c.Load(QByteArray(text));
    return c;
}

}  // namespace

TEST(Messages, SaveQuestionNamesTheCancelButtonWithoutItsAccessKey) {
    // The expected text is the same whether access keys are shown or hidden, so the `&` marker
    // never reaches the question.
    for (bool hotKeys : {false, true}) {
        // The `%1` in the question text receives the Cancel button's caption.
        TextCatalog c = Catalog("7F03\n&Cancel\n7F10\nSave first? %1 goes back.\n7FFF\n");
        c.showHotKeys = hotKeys;
        const WarnText w = ComposeQuestion(c, AskSaveWork);
        EXPECT_EQ(w.text, QStringLiteral("Save first? Cancel goes back."));
        EXPECT_EQ(w.mode, WarnMode::YesNoCancel);
    }
}

TEST(Messages, RecipesJoinTheirTexts) {
    const TextCatalog c = Catalog(
        "7004\nNo viewer.\n7006\nSee %1\n7008\nEight\n7009\nNine\n700A\nTen\n700B\n%1 eleven\n700C\n%1 twelve\n"
        "7103\nWelcome to %1\n7106\nNo picture\n7FFF\n");
    // The expected text keeps an order of its own rather than the tag order, with blank lines
    // between groups, and each `%1` filled in.
    EXPECT_EQ(ComposeMessage(c, MsgCompanionMissing).text,
              QStringLiteral("No viewer.\nSee https://www.brindlewax.org\n\nEight\n\nNine\nBrindlewax twelve\n\nTen\n"
                             "Brindlewax eleven"));
    EXPECT_EQ(ComposeMessage(c, MsgGreeting).text, QStringLiteral("Welcome to Brindlewax Pic"));
    EXPECT_EQ(ComposeMessage(c, MsgNotAPicture).mode, WarnMode::Message);
    EXPECT_EQ(ComposeMessage(c, MsgPictureTooLarge).text, QStringLiteral("7001?"));  // missing text shows its tag
}

TEST(Messages, UpdateQuestionPicksTheReleaseNotesOfTheLanguage) {
    // Prints the four arguments separated by `|`, so a single comparison checks all of them.
    const char* base = "7F11\n%1|%2|%3|%4\n7FFF\n";
    struct Case {
        const char* code;
        const char* notes;
    };
    const Case cases[] = {
        {"en", "https://www.brindlewax.org\r\n\r\nnew"},
        {"fr", "https://www.brindlewax.org\r\n\r\nnouveau"},
        {"de", "https://www.brindlewax.org\r\n\r\nnew\r\n\r\nnouveau"},
    };
    for (const Case& k : cases) {
        // The leading `0FFF` pair carries the language code that the release notes are chosen by.
        const TextCatalog c = Catalog((QByteArray("0FFF\n") + k.code + "\n" + base).constData());
        // For the two known codes the matching note is picked, with its surrounding line breaks
        // trimmed; any other code gets both notes, separated by a blank line.
        const WarnText w = ComposeQuestion(c, AskUpdate, QStringLiteral("1.14.00"), QStringLiteral("setup.exe"),
                                           {QStringLiteral("\r\nnew\r\n"), QStringLiteral("nouveau")});
        // `%1` takes the program's own version text, not the `1.14.00` that is passed in, and the
        // file name comes back wrapped in guillemets.
        EXPECT_EQ(w.text, QLatin1String(ProgramVersionText) + QStringLiteral("|1.14.00|") + QString::fromUtf8(k.notes) +
                              QStringLiteral(u"|«setup.exe»"))
            << k.code;
    }
}

TEST(Sounds, PlayOnlyWhenOnAndNotMutedAndAlwaysClearTheMute) {
    WindowEnvironment env;
    struct Case {
        bool on;
        bool muted;
        bool plays;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        // The environment is shared by all cases, so sounds recorded by the previous case are
        // cleared first.
        env.sound.played.clear();
        env.state.settings.playSounds = c.on;
        env.state.muteNextSound = c.muted;
        PlaySound(env.ctx, 2, false);
        EXPECT_EQ(env.sound.played.size(), c.plays ? 1u : 0u);
        // The mute applies to one sound only: it is reset whether or not the sound played.
        EXPECT_FALSE(env.state.muteNextSound);
    }
}
