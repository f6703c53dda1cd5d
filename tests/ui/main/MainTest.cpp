/*
 * Tests the main window's start-up state, captions, shortcuts, language switching, hot-key
 * display, configuration saved at exit, closing and quitting, window position, greeting, and
 * start-up with bad or missing files. Each test starts Main through a WindowEnvironment, then
 * looks up menu items by op or tag and controls by name, and reads the fake prompter's record of
 * what was shown. Two tests build a second Main from a fresh AppState that shares the program
 * folder and services, so it reads what the first window wrote when it quit.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/common/Captions.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/FileCommands.h"
#include "ui/main/Main.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainView.h"
#include "ui/main/StepCommands.h"

using namespace bw;
using namespace bw::test;

namespace {

// Every menu item whose caption comes from the language file.
std::vector<QAction*> TaggedActions(Main& main) {
    // Actions without a tag, or whose tag contains '*', are left out, so the caption checks cover
    // only the rest.
    std::vector<QAction*> out;
    for (QAction* a : main.findChildren<QAction*>()) {
        const QString tag = Tag(a);
        if (!tag.isEmpty() && !tag.contains(QLatin1Char('*'))) out.push_back(a);
    }
    return out;
}

// Returns the position of the language in the language menu, matched by caption, or -1 if it is
// absent. The m_Lang(i) tags use this position.
int LanguageIndex(Main& main, const char* name) {
    const QList<QAction*> languages = Menu(main, "m_Lang")->actions();
    for (int i = 0; i < languages.size(); ++i)
        if (languages[i]->text() == QLatin1String(name)) return i;
    return -1;
}

}  // namespace

TEST(Main, StartsWithEnglishCaptionsAndTheStartUpPanel) {
    WindowEnvironment env;
    auto main = env.StartMain();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Brindlewax Pic"));
    EXPECT_EQ(Item(*main, FileOp::OpenPicture)->text(), QStringLiteral("Open picture"));
    EXPECT_EQ(Item(*main, FileOp::Quit)->text(), QStringLiteral("Quit"));
    EXPECT_TRUE(Item(*main, QStringLiteral("m_Blank(2)"))->text().contains(QStringLiteral("100")));
    EXPECT_EQ(Item(*main, QStringLiteral("m_ToolsRot(1)"))->text(), QStringLiteral(u"90° ccw"));
    EXPECT_EQ(Item(*main, QStringLiteral("m_ToolsRot(8)"))->text(), QStringLiteral(u"15° cw"));
    // A caption with no text in the language file ends in '?' (see "0102?" below), so this checks
    // that every tagged item found its text.
    for (QAction* a : TaggedActions(*main)) EXPECT_FALSE(a->text().endsWith(QLatin1Char('?'))) << Tag(a).toStdString();
    EXPECT_TRUE(Label(*main, "cD0Lgo")->isVisibleTo(main.get()));
    EXPECT_FALSE(Menu(*main, "m_Tools")->menuAction()->isVisible());  // no picture yet
    EXPECT_EQ(List(*main, "cD0GLF")->count(), 9);
    EXPECT_EQ(List(*main, "cD0GLF")->item(0)->text(), QStringLiteral("2x"));
    // The second list starts at its third row.
    EXPECT_EQ(List(*main, "cD0GLF")->currentRow(), 2);  // factor index 3
    EXPECT_EQ(main->minimumSize(), QSize(640, 480));
    // The five languages are offered, sorted, English ticked.
    QStringList languages;
    for (QAction* a : Menu(*main, "m_Lang")->actions()) languages << a->text();
    EXPECT_EQ(languages.join(QLatin1Char(' ')), QStringLiteral("English French German Italian Spanish"));
    EXPECT_TRUE(Item(*main, QStringLiteral("m_Lang(%1)").arg(LanguageIndex(*main, "English")))->isChecked());
    EXPECT_TRUE(QDir(env.state.folders.workFolder).exists());
    EXPECT_TRUE(env.state.work.saved);
    // The start-up sets the mute flag, so its own sound is skipped.
    EXPECT_TRUE(env.state.muteNextSound);
}

TEST(Main, MenuItemsHaveTheirShortcuts) {
    WindowEnvironment env;
    auto main = env.StartMain();
    const std::pair<QAction*, const char*> keys[] = {
        {Item(*main, FileOp::OpenPicture), "Ctrl+O"}, {Item(*main, FileOp::GetFromClipboard), "Ctrl+V"},
        {Item(*main, FileOp::SavePicture), "Ctrl+S"}, {Item(*main, FileOp::CopyToClipboard), "Ctrl+C"},
        {Item(*main, ToolsOp::Undo), "Ctrl+Z"},       {Item(*main, ToolsOp::Redo), "Ctrl+R"}};
    for (auto [action, key] : keys) EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(key))) << key;
    // These FileOp values name separator entries in the file menu.
    for (int i : {3, 7, 11, 70, 98}) EXPECT_TRUE(Item(*main, static_cast<FileOp>(i))->isSeparator()) << i;
    EXPECT_EQ(Menu(*main, "m_Effect")->actions().size(), 19);
    EXPECT_EQ(Menu(*main, "m_ToolsRot")->actions().size(), 15);
}

// Each language is tried in a fresh window. Every tagged caption must then match the catalog text
// for its tag, read as a hexadecimal id.
TEST(Main, ChoosingALanguageRenamesEveryCaption) {
    const std::pair<const char*, const char16_t*> languages[] = {{"French", u"Ouvrir une image"},
                                                                 {"German", u"Bild öffnen"},
                                                                 {"Italian", u"Apri immagine"},
                                                                 {"Spanish", u"Abrir imagen"}};
    for (const auto& [language, openPicture] : languages) {
        SCOPED_TRACE(language);
        WindowEnvironment env;
        auto main = env.StartMain();
        std::map<QAction*, QString> english;
        for (QAction* a : TaggedActions(*main)) english[a] = a->text();
        Choose(*main, QStringLiteral("m_Lang(%1)").arg(LanguageIndex(*main, language)));
        EXPECT_EQ(env.state.settings.language, QLatin1String(language));
        EXPECT_TRUE(Item(*main, QStringLiteral("m_Lang(%1)").arg(LanguageIndex(*main, language)))->isChecked());
        EXPECT_FALSE(Item(*main, QStringLiteral("m_Lang(%1)").arg(LanguageIndex(*main, "English")))->isChecked());
        int renamed = 0;
        for (auto& [a, before] : english) {
            const QString tag = Tag(a);
            // The tag is parsed as hexadecimal to get the catalog id.
            EXPECT_EQ(a->text(), env.state.catalog.LookupText(static_cast<std::uint16_t>(tag.toUInt(nullptr, 16))));
            EXPECT_FALSE(a->text().endsWith(QLatin1Char('?'))) << tag.toStdString();
            renamed += a->text() != before;
        }
        // Captions that read the same in both languages ("Zip", "7z", "100%") may stay.
        EXPECT_GT(renamed, static_cast<int>(english.size()) - 8);
        EXPECT_EQ(Item(*main, FileOp::OpenPicture)->text(), QString::fromUtf16(openPicture));
        // This rotate item's caption is the catalog text 0x0211 filled in with "90".
        EXPECT_EQ(Item(*main, QStringLiteral("m_ToolsRot(13)"))->text(),
                  env.state.catalog.LookupText(0x0211, {QStringLiteral("90")}));
    }
}

TEST(Main, HotKeysOptionShowsTheAccessKeys) {
    WindowEnvironment env;
    auto main = env.StartMain();
    // Choosing the option a second time turns it off again, so it works as a toggle.
    Choose(*main, OptionOpt::HotKeys);
    EXPECT_TRUE(Item(*main, OptionOpt::HotKeys)->isChecked());
    EXPECT_EQ(Item(*main, FileOp::OpenPicture)->text(), QStringLiteral("&Open picture"));
    EXPECT_TRUE(Item(*main, QStringLiteral("m_Blank(1)"))->text().contains(QLatin1Char('&')));
    Choose(*main, OptionOpt::HotKeys);
    EXPECT_EQ(Item(*main, FileOp::OpenPicture)->text(), QStringLiteral("Open picture"));
}

TEST(Main, TheConfigurationWrittenAtExitReadsBackToTheSameSettings) {
    WindowEnvironment env;
    Settings changed;
    {
        auto main = env.StartMain();
        // These options are toggled away from their defaults, and several menu choices are made.
        // The default info gets non-ASCII characters and an '&' so its writing and reading are
        // checked too.
        for (int i : {6, 7, 9, 10, 12, 21}) Choose(*main, static_cast<OptionOpt>(i));
        Choose(*main, QStringLiteral("m_Zoom(2)"));
        Choose(*main, QStringLiteral("m_ProjCmp(1)"));
        Choose(*main, QStringLiteral("m_ProjCmp(3)"));
        Choose(*main, QStringLiteral("m_ProjCmp(5)"));
        Choose(*main, QStringLiteral("m_Lang(%1)").arg(LanguageIndex(*main, "French")));
        Choose(*main, QStringLiteral("m_Tex(0)"));
        env.state.settings.defaultInfo[0] = QStringLiteral(u"Élodie Crémieux, Smith & Co");
        // The geometry is read before the quit, while the window still exists.
        const QRect windowAtExit = main->GeometryTwips();
        EXPECT_TRUE(main->QuitRequest());
        changed = env.state.settings;
        changed.window = windowAtExit;
        // A successful quit removes the work folder.
        EXPECT_FALSE(QDir(env.state.folders.workFolder).exists());
    }
    ASSERT_TRUE(QFile::exists(env.state.folders.configFile));
    Settings readBack;
    ReadConfiguration(env.state.folders.configFile, readBack, env.state.screen);
    // Folders that the start-up fills in by default are copied across so that only written
    // settings are compared.
    readBack.openPictureFolder = changed.openPictureFolder;  // folders defaulted by the start-up
    EXPECT_EQ(readBack.language, QStringLiteral("French"));
    EXPECT_EQ(readBack.defaultInfo[0], QStringLiteral(u"Élodie Crémieux, Smith & Co"));
    EXPECT_TRUE(readBack.showHotKeys && readBack.playSounds && readBack.stayOpen && readBack.archive7z);
    EXPECT_FALSE(readBack.crossHair || readBack.magnifyingGlass || readBack.showGrid);
    readBack.savePictureFolder = changed.savePictureFolder;
    // The formatted configurations are compared as strings first, which shows a readable
    // difference if the final check fails.
    EXPECT_EQ(QString::fromLatin1(FormatConfiguration(readBack, false, readBack.window)).toStdString(),
              QString::fromLatin1(FormatConfiguration(changed, false, changed.window)).toStdString());
    EXPECT_EQ(readBack, changed);

    // A second start reads them.
    AppState fresh;
    fresh.folders.program = env.program;
    AppContext ctx{fresh, env.services};
    Main again(ctx, {});
    // The French caption carries '&' because hot keys were among the options turned on.
    EXPECT_EQ(Item(again, FileOp::OpenPicture)->text(), QStringLiteral("&Ouvrir une image"));
    EXPECT_TRUE(Item(again, QStringLiteral("m_ProjCmp(1)"))->isChecked());
    EXPECT_TRUE(Item(again, QStringLiteral("m_Zoom(2)"))->isChecked());
    EXPECT_FALSE(Item(again, OptionOpt::CrossHair)->isChecked());
}

TEST(Main, ClosingWithUnsavedWorkAsksEveryTimeUntilAnswered) {
    WindowEnvironment env;
    auto main = env.StartMain();
    main->show();
    env.state.work.saved = false;
    // Answers are used in order: Cancel, Cancel, then No.
    env.prompter.answers = {2, 2, 1};  // Cancel, Cancel, No
    EXPECT_FALSE(main->close());
    EXPECT_FALSE(main->close());
    // A cancelled close neither starts the shutdown nor removes the work folder.
    EXPECT_FALSE(env.state.shuttingDown);
    EXPECT_TRUE(QDir(env.state.folders.workFolder).exists());
    EXPECT_TRUE(main->close());
    ASSERT_EQ(env.prompter.asked.size(), 3u);
    for (const auto& a : env.prompter.asked) {
        EXPECT_EQ(a.id, AskSaveWork);
        EXPECT_TRUE(a.question);
        EXPECT_EQ(a.mode, WarnMode::YesNoCancel);
    }
    EXPECT_TRUE(env.state.shuttingDown);
    EXPECT_FALSE(QDir(env.state.folders.workFolder).exists());
}

TEST(Main, ACloseRequestDuringTheFadeOutDoesNotStartTheShutdownAgain) {
    WindowEnvironment env;
    auto main = env.StartMain();
    main->show();
    env.state.work.saved = false;
    env.prompter.answers = {1, 1};  // No
    // Quit fades the window out, handing control to the event loop; the user closes the window
    // meanwhile.
    bool again = true;
    // Fires while Quit's fade-out is running the event loop. The close it requests must be
    // refused.
    QTimer::singleShot(20, main.get(), [&] { again = main->close(); });
    Item(*main, FileOp::Quit)->trigger();
    EXPECT_FALSE(again);
    // Only one question is asked, even though a second answer was queued.
    EXPECT_EQ(env.prompter.asked.size(), 1u);
    EXPECT_TRUE(env.state.shuttingDown);
    EXPECT_FALSE(QDir(env.state.folders.workFolder).exists());
}

TEST(Main, TheWindowReopensWhereItWasClosed) {
    WindowEnvironment env;
    QRect atExit;
    {
        auto main = env.StartMain();
        main->show();
        // Events are processed after showing and after moving, so the frame geometry read reflects
        // the move.
        QApplication::processEvents();
        main->move(main->pos() + QPoint(30, 40));
        QApplication::processEvents();
        atExit = main->frameGeometry();
        EXPECT_TRUE(main->QuitRequest());
    }
    AppState fresh;
    fresh.folders.program = env.program;
    AppContext ctx{fresh, env.services};
    Main again(ctx, {});
    again.show();
    QApplication::processEvents();
    // A second window started from the written configuration must open at the same frame geometry.
    EXPECT_EQ(again.frameGeometry(), atExit);
}

TEST(Main, SavedWorkClosesWithoutAQuestion) {
    WindowEnvironment env;
    auto main = env.StartMain();
    main->show();
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(env.prompter.asked.empty());
}

TEST(Main, TheGreetingIsShownAtTheFirstActivationOnly) {
    WindowEnvironment env;
    // The "/i" argument leads to the greeting at the first activation.
    auto main = env.StartMain({QStringLiteral("/i")});
    main->show();
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
    ASSERT_EQ(env.prompter.asked.size(), 1u);
    EXPECT_EQ(env.prompter.asked[0].id, MsgGreeting);
    EXPECT_FALSE(env.prompter.asked[0].question);
    EXPECT_TRUE(env.prompter.asked[0].text.contains(QStringLiteral("Brindlewax Pic")));
    // A dialog closing sets the skip flag: the next activation only clears it.
    env.state.skipNextActivation = true;
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
    EXPECT_EQ(env.prompter.asked.size(), 1u);
}

// Each case spoils a file or folder before start-up. The window must still start, toggle sounds
// and quit, removing its work folder.
TEST(Main, BadOrMissingFilesStillStartAndEndNormally) {
    struct Case {
        const char* name;
        std::function<void(WindowEnvironment&)> spoil;
    };
    const Case cases[] = {
        {"missing language",
         [](WindowEnvironment& e) {
             WriteFile(e.home + QStringLiteral("/.local/share/BrindlewaxPic/BrindlewaxPic.cfg"),
                       "Language=\"Klingon\"\r\n");
         }},
        {"garbage configuration",
         [](WindowEnvironment& e) {
             WriteFile(e.home + QStringLiteral("/.local/share/BrindlewaxPic/BrindlewaxPic.cfg"),
                       QByteArray("\x00\x01garbage\r\n=\r\nMagnifyX=99999999999\r\nWindowSz=\"-99999;-99999;1;1\r\n"
                                  "DsplZoom=&HFFFFFFFF\r\nLanguage=English\r\nShortCut=a;b;;;;;;;;\r\n",
                                  111));
         }},
        {"unwritable data folder",
         [](WindowEnvironment& e) {
             // A plain file where the data folders should go stops them from being created.
             WriteFile(e.home + QStringLiteral("/.local"), "a file where the folders should be");
         }},
        {"no sounds or tables",
         [](WindowEnvironment& e) {
             QDir(e.program + QStringLiteral("/Sounds")).removeRecursively();
             QDir(e.program + QStringLiteral("/Tables")).removeRecursively();
             e.state.settings.playSounds = true;
         }},
    };
    for (const Case& c : cases) {
        WindowEnvironment env;
        c.spoil(env);
        auto main = env.StartMain();
        main->show();
        Choose(*main, OptionOpt::Sounds);
        EXPECT_TRUE(main->QuitRequest()) << c.name;
        EXPECT_FALSE(QDir(env.state.folders.workFolder).exists()) << c.name;
        if (QString::fromUtf8(c.name) == QStringLiteral("missing language")) {
            // With no language file, captions show their tag followed by '?'.
            EXPECT_EQ(Item(*main, FileOp::OpenPicture)->text(), QStringLiteral("0102?"));
        }
        if (QString::fromUtf8(c.name) == QStringLiteral("garbage configuration")) {
            // Out-of-range values fall back to these, and the window is moved back inside the work
            // area.
            EXPECT_EQ(env.state.settings.magnifyIndex, 9);
            EXPECT_EQ(env.state.settings.displayZoom, 0);
            const QRect wa = env.state.screen.workArea;
            EXPECT_TRUE(wa.contains(env.state.settings.window.topLeft())) << c.name;
        }
    }
}
