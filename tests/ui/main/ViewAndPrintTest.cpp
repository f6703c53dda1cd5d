/*
 * Tests the View and Print command: it writes the shown pattern as BrindlewaxPic.uxs in the
 * working folder, then starts a companion Brindlewax.exe found through an HKLM.ini under
 * XDG_CONFIG_DIRS or beside the program. Each test writes Brindlewax.exe as a shell script that
 * prints its arguments one per line into args.txt. So the file's existence shows whether it was
 * started, and its lines show the arguments. The prompter's message ids and the written pattern
 * are checked for each setup.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>

#include "model/pattern/PatternFile.h"
#include "model/text/Messages.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/FileCommands.h"
#include "ui/main/Main.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainView.h"
#include "ui/main/StepCommands.h"

using namespace bw;
using namespace bw::test;

TEST(ViewAndPrint, FindsTheCompanionAndHandsThePatternOver) {
    // Each case holds the ini text (nullptr writes no file), the message ids expected in order,
    // and the arguments expected before the pattern path.
    struct Case {
        const char* ini;
        std::vector<int> messages;
        QStringList args;
    };
    // The hand-off switch is expected for versions 1.07.23 and 1.07.3. A version of 1.07.22, or no
    // version at all, gives the too-old message and a start without the switch.
    const QString code = QStringLiteral("/GB7E51A");
    const Case cases[] = {
        {nullptr, {MsgCompanionMissing}, {}},
        {"Version=1.07.23\n", {MsgCompanionMissing}, {}},
        {"InstDir=@\nVersion=1.07.23\n", {MsgCompanionStarting}, {code}},
        {"InstDir=@\nVersion=1.07.3\n", {MsgCompanionStarting}, {code}},
        {"InstDir=@\nVersion=1.07.22\n", {MsgCompanionTooOld, MsgCompanionStarting}, {}},
        {"InstDir=@\n", {MsgCompanionTooOld, MsgCompanionStarting}, {}},
    };
    // Kept so that the machine's own value is restored after the loop.
    const QByteArray machine = qgetenv("XDG_CONFIG_DIRS");
    for (const Case& c : cases) {
        WindowEnvironment env;
        // Points the ini lookup at this case's temporary root, so no case sees another's file or
        // the machine's.
        qputenv("XDG_CONFIG_DIRS", (env.Root() + QStringLiteral("/etc")).toUtf8());
        // The space in the folder name makes the companion's path contain a space.
        const QString instDir = env.Root() + QStringLiteral("/companion dir");
        const QString record = env.Root() + QStringLiteral("/args.txt");
        WriteFile(instDir + QStringLiteral("/Brindlewax.exe"),
                  QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(record).toUtf8());
        QFile::setPermissions(instDir + QStringLiteral("/Brindlewax.exe"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Each '@' in the case's ini text becomes the companion folder.
        if (c.ini)
            WriteFile(env.Root() + QStringLiteral("/etc/Brindlewax/HKLM.ini"),
                      "[Software\\Brindlewax]\n" + QByteArray(c.ini).replace('@', instDir.toUtf8()));
        auto main = env.StartMain();
        ShowTwoThreadPattern(env, *main);
        // Kept to check that starting the companion leaves the window state unchanged.
        const Qt::WindowStates before = main->windowState();

        Choose(*main, FileOp::ViewAndPrint);
        std::vector<int> ids;
        for (const auto& a : env.prompter.asked) ids.push_back(a.id);
        EXPECT_EQ(ids, c.messages) << (c.ini ? c.ini : "no file");
        // The pattern is written in the working folder in every case.
        const QString pattern = env.state.folders.Work(QStringLiteral("BrindlewaxPic.uxs"));
        PatternFileContents f;
        ASSERT_TRUE(ParsePatternFile(ReadFile(pattern), f));
        EXPECT_EQ(f.threads.size(), 3u);
        // Only cases whose last message is MsgCompanionStarting run the script; the too-old cases
        // run it too, without the switch.
        const bool started = c.messages.back() == MsgCompanionStarting;
        EXPECT_EQ(QFile::exists(record), started);
        if (started) {
            // SkipEmptyParts drops the empty piece after the script's final newline.
            const QStringList args = QString::fromUtf8(ReadFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // The pattern path is always the last argument, after the switch when one is expected.
            EXPECT_EQ(args, c.args + QStringList{pattern}) << c.ini;
        }
        EXPECT_EQ(main->windowState(), before);
    }
    qputenv("XDG_CONFIG_DIRS", machine);
}

TEST(ViewAndPrint, TheViewerBesideTheProgramIsFoundWithoutRegistration) {
    // A fresh home with no registration anywhere: the viewer that came with the program, in its
    // folder (as built) or in its Companion folder (as installed), is started with the hand-off
    // switch. A registered one elsewhere comes after it.
    const QByteArray machine = qgetenv("XDG_CONFIG_DIRS");
    for (const char* sub : {"", "/Companion"}) {
        SCOPED_TRACE(sub);
        WindowEnvironment env;
        qputenv("XDG_CONFIG_DIRS", (env.Root() + QStringLiteral("/etc")).toUtf8());
        const QString record = env.Root() + QStringLiteral("/args.txt");
        // An empty sub puts the viewer in the program folder itself.
        const QString viewer = env.program + QLatin1String(sub) + QStringLiteral("/Brindlewax.exe");
        WriteFile(viewer, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(record).toUtf8());
        QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The registered folder holds no viewer, so only the one beside the program can produce
        // the record.
        const QString other = env.Root() + QStringLiteral("/registered");
        WriteFile(env.Root() + QStringLiteral("/etc/Brindlewax/HKLM.ini"),
                  "[Software\\Brindlewax]\nInstDir=" + other.toUtf8() + "\nVersion=1.07.23\n");
        auto main = env.StartMain();
        ShowTwoThreadPattern(env, *main);
        Choose(*main, FileOp::ViewAndPrint);
        // Exactly one message: neither the missing nor the too-old message is asked.
        ASSERT_EQ(env.prompter.asked.size(), 1u);
        EXPECT_EQ(env.prompter.asked[0].id, MsgCompanionStarting);
        const QStringList args = QString::fromUtf8(ReadFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(args, (QStringList{QStringLiteral("/GB7E51A"),
                                     env.state.folders.Work(QStringLiteral("BrindlewaxPic.uxs"))}));
    }
    qputenv("XDG_CONFIG_DIRS", machine);
}

TEST(ViewAndPrint, AFailedPatternWriteIsToldAndNothingStarts) {
    WindowEnvironment env;
    auto main = env.StartMain();
    ShowTwoThreadPattern(env, *main);
    // A path inside a folder that does not exist makes the write fail.
    env.state.work.patternPath = env.Root() + QStringLiteral("/no such folder/rose.uxs");
    main->Files().WritePatternFile();
    ASSERT_EQ(env.prompter.asked.size(), 1u);
    EXPECT_EQ(env.prompter.asked[0].id, MsgPatternNotWritten);
    // The message text names the file that could not be written.
    EXPECT_TRUE(env.prompter.asked[0].text.contains(QStringLiteral("rose.uxs")));
}
