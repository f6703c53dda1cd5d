/*
 * Tests the main window's step history, thread list, project saving and reloading, blank
 * templates, samples, unreadable projects and files named on the command line, all driven through
 * its menus. Window starts a main window in a test environment and gives it an unsaved picture.
 * Change then records a step before altering the picture and pattern, so each test can keep a list
 * of States to compare Undo, Redo and Reload against. The environment's prompter and file-dialog
 * fakes record every request and hand back answers queued beforehand, so each test sets those
 * answers before it chooses a menu item.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include "model/pattern/Archive.h"
#include "model/pattern/ProjectFile.h"
#include "model/pattern/StepData.h"
#include "model/pattern/Steps.h"
#include "model/picture/PictureFiles.h"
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

namespace {

// Builds a picture that depends only on its size and seed. Red comes from x, green from y, and
// blue is the seed itself, so two calls with different seeds or sizes never compare equal. Seed 1
// at (0,0) gives (1<<16)|(1<<8)|1 = 0x010101, and at (1,0) red becomes 38. All the seeds used here
// are below 256.
PixelBuffer Picture(int w, int h, int seed) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.At0(x, y) = static_cast<PixelColour>(((x * 37 + seed) % 256) << 16 | ((y * 11 + seed) % 256) << 8 | seed);
    return p;
}

// Holds the work as a project or step file keeps it, and the defaulted == compares both members.
// This lets one EXPECT_EQ check a whole undo, redo or reload.
struct State {
    PixelBuffer picture;
    QByteArray data;  // the pattern state as its step file holds it
    bool operator==(const State&) const = default;
};

// The main window with work going on in it: changes are made the way every command makes them,
// a step first, then the new picture and pattern state.
struct Window {
    // Members initialise in declaration order, so env must come first: main, s and projects are
    // all built from it.
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    AppState& s = env.state;
    QString projects = env.Root() + QStringLiteral("/projects");

    // Sounds are switched on so that Sounds() has plays to count. The work starts unsaved with a
    // 6x5 picture, so the first Change already has something to record as a step.
    Window() {
        QDir().mkpath(projects);
        s.settings.playSounds = true;
        s.muteNextSound = false;  // the start-up's silence is over
        s.work.picture = Picture(6, 5, 1);
        s.work.picturePath = QStringLiteral("<fil>");
        s.work.pattern.PaletteCode = QStringLiteral("DMC");
        s.work.saved = false;
    }
    // The pattern is compared in its step-file encoding, so a reload is checked against exactly
    // what a step stores.
    State Now() const { return {s.work.picture, EncodeStepData(s.work.pattern)}; }
    // The current work is stored as a step before anything changes, so stepCounter rises by one
    // per call. Each seed gives a different picture width (6 + seed) and seed filled threads, so
    // Change(3) leaves three threads and Change(5) leaves an 11x5 picture. A failing ASSERT here
    // returns only from Change, not from the calling test.
    void Change(int seed, bool converted = false) {
        ASSERT_TRUE(main->Frame().SaveStep(false, true));
        s.work.picture = Picture(6 + seed, 5, seed);
        s.work.pattern.Converted = converted ? -1 : 0;
        s.work.pattern.ColourCount = static_cast<std::int16_t>(seed);
        for (int i = 0; i < seed; ++i)
            s.work.pattern.Threads[static_cast<std::size_t>(i)] = {
                static_cast<WindowColour>(i),      static_cast<WindowColour>(0x10 * i), 1,     2, 3,
                QStringLiteral("%1").arg(300 + i), QStringLiteral("Thread %1").arg(i),  i * 10};
        s.work.saved = false;
    }
    // Counts the prompts with this id, split between questions and plain messages.
    int Shown(int id, bool question) const {
        int n = 0;
        for (const auto& a : env.prompter.asked) n += a.id == id && a.question == question;
        return n;
    }
    // Counts the played sound files whose names end in the given sound number.
    int Sounds(int number) const {
        int n = 0;
        for (const auto& [file, wait] : env.sound.played)
            n += file.endsWith(QStringLiteral("BrindlewaxPic%1.wav").arg(number));
        return n;
    }
    // Queues the path as the file dialog's answer before choosing Save project as, so the dialog
    // returns it without user input.
    QString SaveAs(const QString& name) {
        const QString path = projects + QLatin1Char('/') + name;
        env.files.answers = {path};
        Choose(*main, FileOp::SaveProjectAs);
        return path;
    }
};

}  // namespace

// states[i] is the work after i changes, and the second change is a converted one. Undo must walk
// back through every state and Redo must walk forward again.
TEST(MainSteps, UndoAndRedoThroughTheToolsMenu) {
    Window w;
    std::vector<State> states{w.Now()};
    for (int i = 1; i <= 3; ++i) {
        w.Change(i, i == 2);
        states.push_back(w.Now());
    }
    EXPECT_EQ(w.s.work.stepCounter, 3);
    for (int i = 2; i >= 0; --i) {
        Item(*w.main, ToolsOp::Undo)->trigger();
        EXPECT_EQ(w.s.work.stepCounter, i);
        EXPECT_EQ(w.Now(), states[static_cast<std::size_t>(i)]) << "undo to " << i;
    }
    // Each of the three Undos played sound 3.
    EXPECT_EQ(w.Sounds(3), 3);
    Item(*w.main, ToolsOp::Undo)->trigger();  // nothing left: nothing happens, not even a sound
    EXPECT_EQ(w.Sounds(3), 3);
    // Sound 1 was never played.
    EXPECT_EQ(w.Sounds(1), 0);
    for (int i = 1; i <= 3; ++i) {
        Item(*w.main, ToolsOp::Redo)->trigger();
        EXPECT_EQ(w.s.work.stepCounter, i);
        EXPECT_EQ(w.Now(), states[static_cast<std::size_t>(i)]) << "redo to " << i;
    }
    // Redo at the newest step changes nothing.
    Item(*w.main, ToolsOp::Redo)->trigger();
    EXPECT_EQ(w.s.work.stepCounter, 3);
    // The three Redos added three plays of sound 3, and the extra Redo added none.
    EXPECT_EQ(w.Sounds(3), 6);

    // While an Undo or Redo runs, another request is ignored.
    w.s.work.stepBusy = true;
    // Undo is called directly so that the busy flag is the only thing that can stop it. The flag
    // is cleared afterwards so the window closes normally.
    w.main->Steps().Undo();
    EXPECT_EQ(w.s.work.stepCounter, 3);
    w.s.work.stepBusy = false;
}

// Threads 0 and 1 share a code and a name but differ in colour, so they must appear as one row.
// Thread 3 lies past ColourCount and must not appear at all.
TEST(MainSteps, TheThreadListShowsEachThreadOnce) {
    Window w;
    PatternState& p = w.s.work.pattern;
    p.ColourCount = 3;
    p.Threads[0] = {0x0000FF, 0x0000F0, 240, 0, 0, QStringLiteral("321"), QStringLiteral("Red"), 5};
    p.Threads[1] = {0x0000FE, 0x0000F0, 240, 0, 0, QStringLiteral("321"), QStringLiteral("Red"), 7};
    p.Threads[2] = {0xFFFFFF, 0xFEFEFE, 254, 254, 254, QStringLiteral("B5200"), QStringLiteral("Snow White"), 1};
    p.Threads[3] = {0x00FF00, 0x00FF00, 0, 255, 0, QStringLiteral("stale"), QStringLiteral("past the count"), 1};
    w.main->View().ShowThreadList();
    ASSERT_EQ(List(*w.main, "cD0Pal")->count(), 2);
    EXPECT_EQ(List(*w.main, "cD0Pal")->item(0)->text(), QStringLiteral("321\tRed"));
    // The row's data holds the first duplicate's second colour field (0xF0), not the second
    // duplicate's.
    EXPECT_EQ(List(*w.main, "cD0Pal")->item(0)->data(Qt::UserRole).toLongLong(), 0xF0);
    EXPECT_EQ(List(*w.main, "cD0Pal")->item(1)->text(), QStringLiteral("B5200\tSnow White"));
    EXPECT_EQ(List(*w.main, "cD0Pal")->currentRow(), 0);
    // With no colours the list empties.
    p.ColourCount = 0;
    w.main->View().ShowThreadList();
    EXPECT_EQ(List(*w.main, "cD0Pal")->count(), 0);
}

// All four combinations of one-step/all-steps and zip/7z must reload to the same work. The long
// title and notes, the non-ASCII name and frame 7 check that the project file keeps length,
// encoding and frame.
TEST(MainProjects, SavedProjectsReloadToTheSameWork) {
    for (bool oneStep : {false, true}) {
        for (bool sevenZip : {false, true}) {
            const std::string label = std::string(oneStep ? "one step, " : "all steps, ") + (sevenZip ? "7z" : "zip");
            Window w;
            w.s.settings.oneStep = oneStep;
            w.s.settings.archive7z = sevenZip;
            w.s.settings.currentFrame = 7;
            w.s.work.info = {QString(255, QLatin1Char('T')), QStringLiteral(u"Zoë"), QStringLiteral("(c)"),
                             QStringLiteral("w.org"), QString(300, QLatin1Char('n'))};
            std::vector<State> states{w.Now()};
            for (int i = 1; i <= 3; ++i) {
                w.Change(i, i == 3);
                states.push_back(w.Now());
            }
            const PatternInfo info = w.s.work.info;
            const QString path = w.SaveAs(QStringLiteral("rose.bwp"));
            // Exactly one save dialog is asked for, with this title, default name and filter.
            ASSERT_EQ(w.env.files.asked.size(), 1u) << label;
            const FileRequest& asked = w.env.files.asked[0];
            EXPECT_TRUE(asked.save);
            EXPECT_EQ(asked.title, QStringLiteral("Save project as"));
            EXPECT_EQ(asked.fileName, QStringLiteral("Project"));
            EXPECT_EQ(asked.filters, QStringList{QStringLiteral("*.bwp (*.bwp)")});
            ASSERT_TRUE(QFileInfo::exists(path)) << label;
            EXPECT_EQ(w.s.work.projectPath, path);
            EXPECT_EQ(w.s.settings.saveProjectFolder, w.projects);
            EXPECT_TRUE(w.s.work.saved);
            EXPECT_EQ(w.s.work.stepCounter, 3);

            // Another picture comes in; the project is reloaded over it.
            w.s.work.picture = Picture(2, 2, 77);
            w.s.work.pattern = {};
            w.s.work.info = {};
            w.s.settings.currentFrame = 0;
            ResetSteps(w.s.folders.workFolder, w.s.work.stepCounter, w.s.work.info);
            w.s.work.saved = true;
            w.env.files.answers = {path};
            Choose(*w.main, FileOp::ReloadProject);
            EXPECT_EQ(w.env.files.asked.back().title, QStringLiteral("Reload project")) << label;
            EXPECT_FALSE(w.env.files.asked.back().save);
            EXPECT_EQ(w.Now(), states[3]) << label;
            EXPECT_EQ(w.s.work.info, info) << label;
            EXPECT_EQ(w.s.settings.currentFrame, 7) << label;
            EXPECT_EQ(w.s.work.projectPath, path);
            // The pattern path is derived from the project's folder and base name.
            EXPECT_EQ(w.s.work.patternPath, w.projects + QStringLiteral("/rose.uxs"));
            EXPECT_EQ(w.s.work.picturePath, QStringLiteral("<fil>"));
            EXPECT_EQ(w.s.settings.openProjectFolder, w.projects);
            EXPECT_TRUE(w.s.work.saved);
            EXPECT_FALSE(w.s.work.infoDefaults);
            EXPECT_FALSE(Label(*w.main, "cD0Lgo")->isVisibleTo(w.main.get()));
            // Three rows, because Change(3) filled three distinct threads.
            EXPECT_EQ(List(*w.main, "cD0Pal")->count(), 3) << label;
            // A one-step project keeps only the current state, so no Undo is possible after
            // reloading it.
            if (oneStep) {
                EXPECT_EQ(w.s.work.stepCounter, 0) << label;
                EXPECT_FALSE(CanUndo(w.s.work.stepCounter));
                continue;
            }
            EXPECT_EQ(w.s.work.stepCounter, 3) << label;
            // An all-steps project brings its whole history back, so Undo reaches every earlier
            // state.
            for (int i = 2; i >= 0; --i) {
                w.main->Steps().Undo();
                EXPECT_EQ(w.Now(), states[static_cast<std::size_t>(i)]) << label << " undo to " << i;
            }
        }
    }
}

// After two changes and one Undo, stepCounter is 1 and a Redo state exists. One-step saving would
// leave that Redo state out, so the save asks first.
TEST(MainProjects, OneStepAsksBeforeDroppingRedoStates) {
    Window w;
    w.Change(1);
    w.Change(2);
    w.main->Steps().Undo();  // a state Redo could reach
    w.s.settings.oneStep = true;
    const QString path = w.projects + QStringLiteral("/kept.bwp");
    WriteFile(path, "the old project");
    w.s.work.projectPath = path;

    // With No, the existing file keeps its old bytes and the work stays unsaved.
    w.env.prompter.answers = {1};  // No
    Choose(*w.main, FileOp::SaveProject);
    EXPECT_EQ(w.Shown(AskOneStep, true), 1);
    EXPECT_EQ(ReadFile(path), QByteArray("the old project"));
    EXPECT_FALSE(w.s.work.saved);
    EXPECT_EQ(w.s.work.stepCounter, 1);

    // With Yes, the project is written, but the work folder's Redo state and the counter are left
    // alone.
    w.env.prompter.answers = {0};  // Yes
    const State screen = w.Now();
    Choose(*w.main, FileOp::SaveProject);
    EXPECT_EQ(w.Shown(AskOneStep, true), 2);
    EXPECT_TRUE(w.s.work.saved);
    EXPECT_EQ(w.s.work.stepCounter, 1);
    EXPECT_TRUE(CanRedo(w.s.folders.workFolder, w.s.work.stepCounter));  // the work folder is as it was
    ProjectFile saved;
    QString error;
    ASSERT_TRUE(DecodeProjectFile(ReadFile(path), saved, error));
    // The written project holds only the current state as step 0.
    EXPECT_EQ(saved.stepCounter, 0);

    // Without a Redo state (after a new change) nothing is asked.
    w.Change(5);
    Choose(*w.main, FileOp::SaveProject);
    EXPECT_EQ(w.Shown(AskOneStep, true), 2);
    EXPECT_TRUE(w.s.work.saved);
    // The picture is emptied so the reload must restore the last save, Change(5)'s 11x5 picture,
    // not the earlier screen.
    w.s.work.picture = {};
    w.env.files.answers = {path};
    Choose(*w.main, FileOp::ReloadProject);
    EXPECT_NE(w.Now(), screen);
    EXPECT_EQ(w.s.work.picture, Picture(11, 5, 5));
}

// Each case makes the project save fail. In the first, the archiver is removed from the program
// folder and PATH is emptied so none can be found. In the second, the target's folder does not
// exist.
TEST(MainProjects, AFailedSaveLeavesTheOldFileAndSaysSo) {
    struct Case {
        const char* name;
        bool noArchiver;
        const char* path;  // under the projects folder
    };
    const Case cases[] = {
        {"no archiver", true, "kept.bwp"},
        {"missing folder", false, "gone/kept.bwp"},
    };
    for (const Case& c : cases) {
        Window w;
        w.Change(1);
        const QString path = w.projects + QLatin1Char('/') + QLatin1String(c.path);
        // Old contents are written only where the folder exists. In the missing-folder case,
        // before is whatever ReadFile gives for an absent file.
        if (QFileInfo(path).dir().exists()) WriteFile(path, "the old project");
        const QByteArray before = ReadFile(path);
        const QByteArray oldPath = qgetenv("PATH");
        if (c.noArchiver) {
            QFile::remove(w.s.folders.program + QStringLiteral("/7z.exe"));
            qputenv("PATH", "");
        }
        w.s.work.projectPath = path;
        Choose(*w.main, FileOp::SaveProject);
        // PATH is restored straight after the save, before any expectation can fail, so later
        // cases and tests see the real PATH.
        qputenv("PATH", oldPath);
        EXPECT_EQ(w.Shown(MsgProjectNotSaved, false), 1) << c.name;
        // The message names the file that could not be saved.
        EXPECT_TRUE(w.env.prompter.asked.back().text.contains(QStringLiteral("kept.bwp"))) << c.name;
        EXPECT_EQ(ReadFile(path), before) << c.name;
        EXPECT_FALSE(w.s.work.saved) << c.name;
        EXPECT_EQ(w.s.work.stepCounter, 1) << c.name;
    }
}

// Each Blank item gives an opaque white square, with sides 50, 100 and 200 for items 1 to 3. The
// work is marked saved first so no save question comes before it.
TEST(MainProjects, BlankTemplateGivesAWhiteCanvas) {
    for (int item : {1, 2, 3}) {
        Window w;
        w.s.work.saved = true;
        Choose(*w.main, QStringLiteral("m_Blank(%1)").arg(item));
        const int side = item == 1 ? 50 : item == 2 ? 100 : 200;
        ASSERT_EQ(w.s.work.picture, PixelBuffer(side, side, 0x00FFFFFF)) << item;
        EXPECT_EQ(w.s.work.stepCounter, 0);
        EXPECT_FALSE(w.s.work.pattern.IsConverted());
        EXPECT_EQ(w.s.work.projectPath, QStringLiteral("<prj>"));
        EXPECT_EQ(w.s.work.picturePath, QStringLiteral("<fil>"));
        EXPECT_TRUE(w.s.work.saved);
        EXPECT_EQ(w.Shown(MsgProjectUnreadable, false), 0);
    }
}

// The samples folder is expected as the Reload dialog's starting folder.
TEST(MainProjects, AReloadedSampleIsSavedUnderANewName) {
    Window w;
    w.s.work.saved = true;
    const QString samples = w.s.folders.Sub(QStringLiteral("Samples"));
    w.env.files.answers = {samples + QStringLiteral("/Heart.bwp")};
    Choose(*w.main, FileOp::ReloadProject);
    EXPECT_EQ(w.env.files.asked.back().folder, samples);  // the samples are where Reload starts
    // A reloaded sample does not take the sample's path as its project path, so a later save must
    // ask for a name instead of overwriting the sample.
    EXPECT_EQ(w.s.work.projectPath, QStringLiteral("<prj>"));
    EXPECT_EQ(w.s.work.info.Title, QStringLiteral("Heart"));
    // The sample carries one earlier step, and Undo reaches its 128-wide picture.
    EXPECT_EQ(w.s.work.stepCounter, 1);
    w.main->Steps().Undo();
    EXPECT_EQ(w.s.work.picture.width, 128);

    // The change makes the work unsaved; the save question's Yes asks for a name.
    w.s.work.saved = false;
    // Yes to the save question, then the save-as dialog's answer, both queued before Open picture
    // runs.
    w.env.prompter.answers = {0};
    w.env.files.answers = {w.projects + QStringLiteral("/my heart.bwp")};
    Choose(*w.main, FileOp::OpenPicture);  // Open picture asks to save first
    ASSERT_GE(w.env.files.asked.size(), 2u);
    // The second file request, after the Reload dialog, is the save dialog.
    EXPECT_TRUE(w.env.files.asked[1].save);
    EXPECT_EQ(w.env.files.asked[1].fileName, QStringLiteral("Project"));
    EXPECT_TRUE(QFileInfo::exists(w.projects + QStringLiteral("/my heart.bwp")));
    // The sample in the program folder is still byte-for-byte its source.
    EXPECT_EQ(ReadFile(samples + QStringLiteral("/Heart.bwp")),
              ReadFile(QStringLiteral(BW_PROGRAM_FOLDER "/Samples/Heart.bwp")));
}

// Each case is a project file that cannot be loaded. After each one, the picture must stay as it
// was with no steps, and the earlier project path, saved flag and frame must be left alone.
TEST(MainProjects, AProjectThatCannotBeReadLeavesThePictureWithoutSteps) {
    Window w;
    w.Change(1);
    const State screen = w.Now();
    w.s.work.projectPath = QStringLiteral("/earlier/project.bwp");
    w.s.work.saved = true;
    const QByteArray sample = ReadFile(QStringLiteral(BW_PROGRAM_FOLDER "/Samples/Heart.bwp"));
    ProjectFile heart;
    QString error;
    ASSERT_TRUE(DecodeProjectFile(sample, heart, error));
    // Overwrites 60 bytes of the archive while leaving the project wrapper decodable.
    heart.archive.replace(40, 60, QByteArray(60, 'x'));
    // A whole archive whose current picture is no picture, with a converted state and a frame.
    QTemporaryDir scratch;
    // The archive holds a converted step state and a bitmap file without a valid picture, and the
    // project gives frame 9. Neither the conversion nor the frame may be taken over when the
    // picture fails.
    PatternState converted;
    converted.Converted = -1;
    WriteFile(scratch.filePath(QStringLiteral("BrindlewaxPic1.bmp")), "BM but no picture");
    WriteFile(scratch.filePath(QStringLiteral("BrindlewaxPic1.dat")), EncodeStepData(converted));
    ProjectFile noPicture;
    noPicture.frame = 9;
    const QString archive = scratch.filePath(QStringLiteral("a.zip"));
    // The wildcard adds both the .bmp and the .dat file to one zip.
    ASSERT_TRUE(ArchiveAdd(FindArchiver(w.s.folders.program), archive,
                           scratch.filePath(QStringLiteral("BrindlewaxPic1.*")), error));
    noPicture.archive = ReadFile(archive);
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut short", sample.left(sample.size() - 100)},
        {"archive damaged", EncodeProjectFile(heart)},
        {"not a project", "hello"},
        {"current picture damaged", EncodeProjectFile(noPicture)},
    };
    int messages = 0;
    for (const auto& [name, bytes] : cases) {
        const QString path = w.projects + QStringLiteral("/bad.bwp");
        WriteFile(path, bytes);
        w.env.files.answers = {path};
        Choose(*w.main, FileOp::ReloadProject);
        // Each case adds exactly one unreadable-project message.
        EXPECT_EQ(w.Shown(MsgProjectUnreadable, false), ++messages) << name;
        EXPECT_TRUE(w.env.prompter.asked.back().text.contains(QStringLiteral("bad.bwp")));
        EXPECT_EQ(w.Now(), screen) << name;
        EXPECT_EQ(w.s.work.stepCounter, 0) << name;
        EXPECT_EQ(w.s.work.projectPath, QStringLiteral("/earlier/project.bwp")) << name;
        EXPECT_EQ(w.s.settings.currentFrame, 0) << name;
        EXPECT_TRUE(w.s.work.saved) << name;
        // No step files or Project entries are left behind in the work folder.
        EXPECT_TRUE(QDir(w.s.folders.workFolder).entryList({QStringLiteral("BrindlewaxPic*")}, QDir::Files).isEmpty())
            << name;
        EXPECT_TRUE(QDir(w.s.folders.workFolder).entryList({QStringLiteral("Project*")}, QDir::AllEntries).isEmpty())
            << name;
    }
}

// A project saved by one window and copied to a folder with a space in its name is given, quoted,
// on a second window's command line. It must load at the first activation without any dialog.
TEST(MainProjects, AProjectNamedOnTheCommandLineIsReloadedAtTheFirstActivation) {
    QTemporaryDir keep;
    const QString copy = keep.path() + QStringLiteral("/My Projects/with space.bwp");
    State expected;
    {
        // The block scope destroys this window and its environment before the second window
        // starts.
        Window maker;
        maker.Change(3, true);
        maker.s.work.info.Title = QStringLiteral("From the command line");
        QDir().mkpath(QFileInfo(copy).path());
        ASSERT_TRUE(QFile::copy(maker.SaveAs(QStringLiteral("with space.bwp")), copy));
        expected = maker.Now();
    }
    {
        WindowEnvironment env;
        auto main = env.StartMain({QLatin1Char('"') + copy + QLatin1Char('"')});
        main->show();
        QApplication::setActiveWindow(main.get());
        // Activating the window and running the event loop is what triggers the load.
        QApplication::processEvents();
        EXPECT_TRUE(env.files.asked.empty());  // no dialog, no question
        EXPECT_TRUE(env.prompter.asked.empty());
        EXPECT_EQ(env.state.work.picture, expected.picture);
        EXPECT_EQ(EncodeStepData(env.state.work.pattern), expected.data);
        EXPECT_EQ(env.state.work.info.Title, QStringLiteral("From the command line"));
        EXPECT_EQ(env.state.work.projectPath, copy);
        // One step, from the single Change made before saving.
        EXPECT_EQ(env.state.work.stepCounter, 1);
        // The command-line request is cleared once it has been handled.
        EXPECT_EQ(env.state.request.kind, CommandLineRequest::None);
        EXPECT_FALSE(Label(*main, "cD0Lgo")->isVisibleTo(main.get()));
    }
    // A project on the command line that cannot be read says so and leaves an empty start.
    WindowEnvironment env;
    auto main = env.StartMain({keep.path() + QStringLiteral("/missing.bwp")});
    main->show();
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
    // Only the unreadable-project message is shown, and the start-up panel stays.
    ASSERT_EQ(env.prompter.asked.size(), 1u);
    EXPECT_EQ(env.prompter.asked[0].id, MsgProjectUnreadable);
    EXPECT_TRUE(env.state.work.projectPath.isEmpty());
    EXPECT_TRUE(Label(*main, "cD0Lgo")->isVisibleTo(main.get()));
}

// A picture written to a folder with a space in its name is opened from the command line at the
// first activation. Its folder becomes the open-picture folder.
TEST(MainProjects, APictureNamedOnTheCommandLineIsOpenedAtTheFirstActivation) {
    QTemporaryDir keep;
    const QString path = keep.path() + QStringLiteral("/My Pictures/a cat.png");
    QDir().mkpath(QFileInfo(path).path());
    const PixelBuffer picture = Picture(9, 7, 5);
    ASSERT_TRUE(QImageWriter(path).write(PixelsToImage(picture)));

    WindowEnvironment env;
    auto main = env.StartMain({QLatin1Char('"') + path + QLatin1Char('"')});
    main->show();
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
    EXPECT_TRUE(env.files.asked.empty());  // no dialog, no question
    EXPECT_TRUE(env.prompter.asked.empty());
    EXPECT_EQ(env.state.work.picture, picture);
    EXPECT_EQ(env.state.work.picturePath, QStringLiteral("<fil>"));
    EXPECT_TRUE(env.state.work.projectPath.isEmpty());
    EXPECT_EQ(env.state.request.kind, CommandLineRequest::None);
    EXPECT_EQ(env.state.settings.openPictureFolder, QFileInfo(path).path());
    EXPECT_FALSE(Label(*main, "cD0Lgo")->isVisibleTo(main.get()));
}
