/*
 * Drives the main window's File menu commands (open picture, clipboard copy and paste, save
 * picture, save pattern, framed saves and blank projects) through a FileMenu fixture whose
 * environment answers file dialogs and prompts from queued lists and records each request.
 * SetPreviousWork plants a converted, titled, project-backed picture plus three step files in the
 * work folder. Each test can then tell whether a command replaced the work, with its steps deleted
 * and its fields reset, or left it untouched. MakePicture writes input pictures, MessagesShown
 * counts the plain messages shown with a given id, and LastSoundWasFinished checks the last sound
 * played.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPixmap>

#include "image/BmpFile.h"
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

// Coordinates run from 1 to w and 1 to h as passed to At; red follows x, green follows y and blue
// follows x + y, with seed shifting red and green. For example (1, 1) with seed 0 gives red 30,
// green 40 and blue 20.
PixelBuffer Sample(int w, int h, int seed = 0) {
    PixelBuffer p(w, h);
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x)
            p.At(x, y) = ((x * 30 + seed) % 256) << 16 | ((y * 40 + seed) % 256) << 8 | ((x + y) * 10 % 256);
    return p;
}

// The main window with a picture folder and the step files a previous picture left.
struct FileMenu {
    // env must be built before main is started from it, and s refers into env.state.
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    AppState& s = env.state;
    // The folder name contains a space, so every path the tests pass on has one.
    QString pictures = env.Root() + QStringLiteral("/My Pictures");
    // Only the existence of these files is checked: a command that replaces the work deletes them,
    // one that stops leaves them.
    const QStringList stepFiles = {QStringLiteral("BrindlewaxPic1.bmp"), QStringLiteral("BrindlewaxPic1.dat"),
                                   QStringLiteral("BrindlewaxPic2.bmp")};

    FileMenu() {
        QDir().mkpath(pictures);
        // Sounds are switched on so that env.sound records them for LastSoundWasFinished.
        s.settings.playSounds = true;
    }

    QString Work(const QString& name) const { return s.folders.workFolder + QLatin1Char('/') + name; }

    // A picture being worked on: converted, from a project, three steps, a title.
    void SetPreviousWork() {
        s.work.picture = Sample(3, 3, 99);
        // The later IsConverted checks see this value as converted, so a reset pattern shows up as
        // not converted.
        s.work.pattern.Converted = -1;
        s.work.picturePath = QStringLiteral("<fil>");
        s.work.projectPath = QStringLiteral("/projects/rose.bwp");
        s.work.projectFlags = 1;
        // stepCounter 2 lets the tests tell a reset (0) from untouched work (2).
        s.work.stepCounter = 2;
        s.work.info.Title = QStringLiteral("Rose");
        s.work.infoDefaults = false;
        for (const QString& f : stepFiles) WriteFile(Work(f), "step");
    }

    // Writes the picture in the format the name asks for, through the program's own writers.
    QString MakePicture(const QString& name, const PixelBuffer& p) {
        const QString path = pictures + QLatin1Char('/') + name;
        // These four formats go through QImageWriter; the remaining ones, BMP and GIF here, go
        // through the program's own WritePictureFile.
        if (name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".png")) ||
            name.endsWith(QLatin1String(".webp")) || name.endsWith(QLatin1String(".tif"))) {
            // JPEG at 95; PNG and TIFF are lossless, and so is WebP at 100.
            QImageWriter writer(path);
            // Only the JPEG case loses detail, which is why its case is marked not exact and only
            // its size is compared.
            writer.setQuality(name.endsWith(QLatin1String(".jpg")) ? 95 : 100);
            EXPECT_TRUE(writer.write(PixelsToImage(p))) << name.toStdString();
        } else {
            EXPECT_EQ(WritePictureFile(p, path, {s.folders.workFolder, {}}), PictureSave::Written)
                << name.toStdString();
        }
        return path;
    }

    int MessagesShown(int id) const {
        int n = 0;
        // Questions are skipped, so only plain messages with the given id are counted.
        for (const auto& a : env.prompter.asked) n += !a.question && a.id == id;
        return n;
    }
    bool LastSoundWasFinished() const {
        // The last sound must be BrindlewaxPic2.wav with its second member false.
        return !env.sound.played.empty() &&
               env.sound.played.back().first.endsWith(QLatin1String("BrindlewaxPic2.wav")) &&
               !env.sound.played.back().second;
    }
};

}  // namespace

TEST(MainFileMenu, OpenPictureBringsInEachFormatAtItsOwnSize) {
    struct Case {
        const char* name;
        bool exact;
    };
    // One fresh fixture per format, so no state carries over between cases.
    for (const Case c : {Case{"cat.bmp", true}, Case{"cat.gif", true}, Case{"cat.jpg", false}, Case{"cat.png", true},
                         Case{"cat.webp", true}, Case{"cat.tif", true}}) {
        FileMenu f;
        // 15 × 11 is 165 pixels, so there are at most 165 colours.
        const PixelBuffer picture = Sample(15, 11);  // under 256 colours: the GIF keeps them all
        const QString path = f.MakePicture(QLatin1String(c.name), picture);
        f.SetPreviousWork();
        // The start folder is read before the command, which is expected to replace it with the
        // picture's folder.
        const QString startFolder = f.s.settings.openPictureFolder;
        f.env.files.answers = {path};
        Choose(*f.main, FileOp::OpenPicture);

        // A single dialog request and, below, an empty prompter show no save question was asked
        // for this previous work.
        ASSERT_EQ(f.env.files.asked.size(), 1u);
        const FileRequest& r = f.env.files.asked[0];
        EXPECT_FALSE(r.save);
        EXPECT_TRUE(r.refuseReadOnly);
        EXPECT_EQ(r.title, QStringLiteral("Open picture"));
        EXPECT_EQ(r.folder, startFolder);
        EXPECT_TRUE(r.fileName.isEmpty());
        // The first filter joins all formats and extensions; each later filter covers one format,
        // with JPEG and TIFF listing their extra extensions.
        EXPECT_EQ(
            r.filters,
            QStringList({QStringLiteral("*.bmp, *.gif, *.jpg, *.png, *.webp, *.tif (*.bmp *.gif *.jpg *.jpeg *.jpe "
                                        "*.png *.webp *.tif *.tiff)"),
                         QStringLiteral("*.bmp (*.bmp)"), QStringLiteral("*.gif (*.gif)"),
                         QStringLiteral("*.jpg, *.jpeg, *.jpe (*.jpg *.jpeg *.jpe)"), QStringLiteral("*.png (*.png)"),
                         QStringLiteral("*.webp (*.webp)"), QStringLiteral("*.tif, *.tiff (*.tif *.tiff)")}));

        // ASSERT stops this case on a wrong size, so the pixel comparison never runs on mismatched
        // buffers.
        ASSERT_EQ(f.s.work.picture.width, 15) << c.name;
        ASSERT_EQ(f.s.work.picture.height, 11) << c.name;
        if (c.exact) {
            EXPECT_EQ(f.s.work.picture, picture) << c.name;
        }
        EXPECT_EQ(f.s.work.picturePath, QStringLiteral("<fil>"));
        EXPECT_TRUE(f.s.work.projectPath.isEmpty());
        EXPECT_EQ(f.s.work.projectFlags, 0u);
        EXPECT_FALSE(f.s.work.saved);
        EXPECT_TRUE(f.s.work.infoDefaults);
        EXPECT_FALSE(f.s.work.pattern.IsConverted());
        EXPECT_EQ(f.s.work.stepCounter, 0);
        EXPECT_TRUE(f.s.work.info.Title.isEmpty());
        // The step files of the previous picture are removed when the new picture comes in.
        for (const QString& step : f.stepFiles) EXPECT_FALSE(QFileInfo::exists(f.Work(step))) << step.toStdString();
        EXPECT_EQ(f.s.settings.openPictureFolder, f.pictures);
        EXPECT_FALSE(Label(*f.main, "cD0Lgo")->isVisibleTo(f.main.get()));
        EXPECT_TRUE(f.LastSoundWasFinished());
        EXPECT_TRUE(f.env.prompter.asked.empty());
    }
}

TEST(MainFileMenu, APictureCutShortOpensAndSaysPartOfItCouldNotBeRead) {
    FileMenu f;
    const QString whole = f.MakePicture(QStringLiteral("whole.jpg"), Sample(60, 40));
    const QByteArray bytes = ReadFile(whole);
    // FF DA is the JPEG start-of-scan marker; everything before it is the header.
    const qsizetype scan = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    const QString cut = f.pictures + QStringLiteral("/cut.jpg");
    // Keeps the header and half the scan data: with 3000 bytes and the marker at 600, the cut file
    // is 600 + 1200 = 1800 bytes.
    WriteFile(cut, bytes.left(scan + (bytes.size() - scan) / 2));

    f.env.files.answers = {cut};
    Choose(*f.main, FileOp::OpenPicture);
    EXPECT_EQ(f.s.work.picture.width, 60);
    EXPECT_EQ(f.s.work.picture.height, 40);
    EXPECT_EQ(f.s.work.picturePath, QStringLiteral("<fil>"));
    // The cut picture still opens at full size, and exactly one partial-read message is shown.
    ASSERT_EQ(f.MessagesShown(MsgPicturePartial), 1);
    EXPECT_TRUE(f.env.prompter.asked.back().text.contains(QStringLiteral("could not be read")))
        << f.env.prompter.asked.back().text.toStdString();

    // A whole file says nothing.
    f.env.files.answers = {whole};
    Choose(*f.main, FileOp::OpenPicture);
    EXPECT_EQ(f.MessagesShown(MsgPicturePartial), 1);
}

TEST(MainFileMenu, AFileThatIsNoPictureChangesNothing) {
    FileMenu f;
    const QString letter = f.pictures + QStringLiteral("/holiday.jpg");
    // Text with a .jpg name must be refused by its content, not by its extension.
    WriteFile(letter, "Dear aunt, the weather is fine.\n");
    f.SetPreviousWork();
    const QString openFolder = f.s.settings.openPictureFolder;
    f.env.files.answers = {letter};
    Choose(*f.main, FileOp::OpenPicture);
    EXPECT_EQ(f.MessagesShown(MsgNotAPicture), 1);
    // The failed open leaves every part of the previous work, the remembered folder and the label
    // as they were.
    EXPECT_EQ(f.s.work.picture, Sample(3, 3, 99));
    EXPECT_EQ(f.s.work.picturePath, QStringLiteral("<fil>"));
    EXPECT_EQ(f.s.work.projectPath, QStringLiteral("/projects/rose.bwp"));
    EXPECT_EQ(f.s.work.stepCounter, 2);
    EXPECT_EQ(f.s.settings.openPictureFolder, openFolder);
    EXPECT_TRUE(f.s.work.pattern.IsConverted());
    EXPECT_EQ(f.s.work.info.Title, QStringLiteral("Rose"));
    for (const QString& step : f.stepFiles) EXPECT_TRUE(QFileInfo::exists(f.Work(step))) << step.toStdString();
    EXPECT_TRUE(Label(*f.main, "cD0Lgo")->isVisibleTo(f.main.get()));
}

TEST(MainFileMenu, TheSaveQuestionComesFirstAndCancelStopsTheCommand) {
    // A picture on the clipboard ensures Get from clipboard would otherwise go ahead.
    QGuiApplication::clipboard()->setImage(PixelsToImage(Sample(4, 4)));
    // Open picture, Get from clipboard and a blank project replace the work.
    const std::function<void(Main&)> commands[] = {[](Main& m) { Choose(m, FileOp::OpenPicture); },
                                                   [](Main& m) { Choose(m, FileOp::GetFromClipboard); },
                                                   [](Main& m) { Choose(m, QStringLiteral("m_Blank(1)")); }};
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        FileMenu f;
        f.SetPreviousWork();
        f.s.work.saved = false;
        // The checks below treat this answer to the save question as Cancel.
        f.env.prompter.answers = {2};
        commands[i](*f.main);
        ASSERT_EQ(f.env.prompter.asked.size(), 1u) << i;
        EXPECT_TRUE(f.env.prompter.asked[0].question);
        EXPECT_EQ(f.env.prompter.asked[0].id, AskSaveWork);
        // Cancel stops the command before any file dialog opens.
        EXPECT_TRUE(f.env.files.asked.empty()) << i;
        EXPECT_EQ(f.s.work.picture, Sample(3, 3, 99)) << i;
        EXPECT_EQ(f.s.work.stepCounter, 2) << i;
        EXPECT_EQ(f.s.work.projectPath, QStringLiteral("/projects/rose.bwp")) << i;
        for (const QString& step : f.stepFiles) EXPECT_TRUE(QFileInfo::exists(f.Work(step))) << i;
    }
    // No goes on to the dialog; cancelling it changes nothing.
    for (int answer : {1}) {
        FileMenu f;
        f.SetPreviousWork();
        f.s.work.saved = false;
        f.env.prompter.answers = {answer};
        Choose(*f.main, FileOp::OpenPicture);
        EXPECT_EQ(f.env.files.asked.size(), 1u) << answer;
        EXPECT_EQ(f.s.work.picture, Sample(3, 3, 99));
        EXPECT_FALSE(f.s.work.saved);
    }
}

// Yes to the save question, and then the save dialog cancelled or the project not written: the
// command that would replace the work, or end the program, stops and the work stays.
TEST(MainFileMenu, ASaveThatDidNotHappenKeepsTheWork) {
    // The clipboard needs a picture, or Get from clipboard would stop before asking anything.
    QGuiApplication::clipboard()->setImage(PixelsToImage(Sample(4, 4)));
    const std::pair<const char*, std::function<void(Main&)>> commands[] = {
        {"Quit", [](Main& m) { Choose(m, FileOp::Quit); }},
        {"Open picture", [](Main& m) { Choose(m, FileOp::OpenPicture); }},
        {"Get from clipboard", [](Main& m) { Choose(m, FileOp::GetFromClipboard); }},
        {"Blank project", [](Main& m) { Choose(m, QStringLiteral("m_Blank(1)")); }},
        {"Reload project", [](Main& m) { Choose(m, FileOp::ReloadProject); }},
    };
    for (const auto& [name, command] : commands) {
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(name) + (cancel ? ", save dialog cancelled" : ", project not written"));
            FileMenu f;
            f.SetPreviousWork();
            f.s.work.saved = false;
            // Cancelled: an unnamed project asks for a name, and none is given. Not written: the
            // project's folder does not exist.
            f.s.work.projectPath = cancel ? QStringLiteral("<prj>") : f.env.Root() + QStringLiteral("/gone/rose.bwp");
            // This answer is the Yes of the comment above; the empty file answer cancels the save
            // dialog.
            f.env.prompter.answers = {0};
            f.env.files.answers = {QString()};
            command(*f.main);
            ASSERT_GE(f.env.prompter.asked.size(), 1u);
            EXPECT_EQ(f.env.prompter.asked[0].id, AskSaveWork);
            // Only the save dialog was shown (when cancelled), no file dialog of the command.
            EXPECT_EQ(f.env.files.asked.size(), cancel ? 1u : 0u);
            if (!cancel) {
                ASSERT_EQ(f.env.prompter.asked.size(), 2u);
                EXPECT_EQ(f.env.prompter.asked[1].id, MsgProjectNotSaved);
            }
            // For Quit this shows the program did not start to shut down.
            EXPECT_FALSE(f.s.shuttingDown);
            EXPECT_FALSE(f.s.work.saved);
            EXPECT_EQ(f.s.work.picture, Sample(3, 3, 99));
            EXPECT_EQ(f.s.work.stepCounter, 2);
            EXPECT_TRUE(f.s.work.pattern.IsConverted());
            for (const QString& step : f.stepFiles) EXPECT_TRUE(QFileInfo::exists(f.Work(step))) << step.toStdString();
        }
    }
}

TEST(MainFileMenu, SavePictureAsWritesByTheExtension) {
    struct Case {
        const char* name;
        const char* format;  // nullptr: nothing is written
    };
    // Both nullptr cases expect no file; OUT2.JPG is written as JPEG all the same.
    const Case cases[] = {{"out.bmp", "bmp"},   {"out.gif", "gif"},    {"out.jpg", "jpeg"},
                          {"OUT2.JPG", "jpeg"}, {"out.jpeg", nullptr}, {"out", nullptr}};
    // One fixture serves every case, so asked.back() is the request of the case just run.
    FileMenu f;
    f.SetPreviousWork();
    f.s.work.picture = Sample(17, 9);
    f.s.work.saved = false;
    for (const Case& c : cases) {
        const QString path = f.pictures + QLatin1Char('/') + QLatin1String(c.name);
        f.env.files.answers = {path};
        Choose(*f.main, FileOp::SavePictureAs);
        const FileRequest& r = f.env.files.asked.back();
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.title, QStringLiteral("Save picture as"));
        EXPECT_EQ(r.filters, QStringList({QStringLiteral("*.bmp (*.bmp)"), QStringLiteral("*.gif (*.gif)"),
                                          QStringLiteral("*.jpg (*.jpg)")}));
        // The chosen path is kept even in the cases where nothing is written.
        EXPECT_EQ(f.s.work.picturePath, path);
        EXPECT_EQ(f.s.settings.savePictureFolder, f.pictures);
        if (!c.format) {
            EXPECT_FALSE(QFileInfo::exists(path)) << c.name;
            continue;
        }
        // QImageReader finds the format from the file's content, so this checks what was written,
        // not the name.
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        EXPECT_EQ(reader.size(), QSize(17, 9)) << c.name;
    }
    // Saving a picture is not saving the work, and asks the user nothing.
    EXPECT_FALSE(f.s.work.saved);
    EXPECT_EQ(f.s.work.stepCounter, 2);
    EXPECT_EQ(f.s.work.projectPath, QStringLiteral("/projects/rose.bwp"));
    EXPECT_TRUE(f.env.prompter.asked.empty());

    // Save picture writes to the path chosen last; the start folder is the one stored.
    PixelBuffer back;
    // SavePicture gets no queued file answer; it is expected to write to this path, and the
    // picture read back must match.
    f.s.work.picturePath = f.pictures + QStringLiteral("/again.bmp");
    Choose(*f.main, FileOp::SavePicture);
    ASSERT_TRUE(LoadPicture(f.s.work.picturePath, back));
    EXPECT_EQ(back, f.s.work.picture);
    // An empty answer cancels Save picture as, which leaves both the start folder and picturePath
    // as they were.
    f.env.files.answers = {QString()};
    Choose(*f.main, FileOp::SavePictureAs);
    EXPECT_EQ(f.env.files.asked.back().folder, f.pictures);
    EXPECT_EQ(f.s.work.picturePath, f.pictures + QStringLiteral("/again.bmp"));
}

TEST(MainFileMenu, ClipboardRoundTripAndTheProposedPictureName) {
    FileMenu f;
    f.s.work.picture = Sample(12, 7, 5);
    // The picture is copied before SetPreviousWork replaces the work, so the clipboard still holds
    // Sample(12, 7, 5) when it is read back.
    Choose(*f.main, FileOp::CopyToClipboard);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(12, 7));
    f.SetPreviousWork();
    Choose(*f.main, FileOp::GetFromClipboard);
    EXPECT_EQ(f.s.work.picture, Sample(12, 7, 5));
    EXPECT_EQ(f.s.work.picturePath, QStringLiteral("<clp>"));
    EXPECT_TRUE(f.s.work.projectPath.isEmpty());
    EXPECT_FALSE(f.s.work.saved);
    EXPECT_TRUE(f.s.work.infoDefaults);
    EXPECT_FALSE(f.s.work.pattern.IsConverted());
    EXPECT_EQ(f.s.work.stepCounter, 0);
    for (const QString& step : f.stepFiles) EXPECT_FALSE(QFileInfo::exists(f.Work(step)));
    EXPECT_TRUE(f.LastSoundWasFinished());

    // "Picture" after the clipboard; nothing after Open picture.
    Choose(*f.main, FileOp::SavePictureAs);
    EXPECT_EQ(f.env.files.asked.back().fileName, QStringLiteral("Picture"));
    // MakePicture supplies the answer for Open picture, which must clear the proposed name again.
    f.env.files.answers = {f.MakePicture(QStringLiteral("a.bmp"), Sample(2, 2))};
    Choose(*f.main, FileOp::OpenPicture);
    Choose(*f.main, FileOp::SavePictureAs);
    EXPECT_TRUE(f.env.files.asked.back().fileName.isEmpty());

    // A clipboard without a picture: nothing is asked and nothing changes.
    QGuiApplication::clipboard()->setText(QStringLiteral("just words"));
    // Although the work is unsaved, no save question is asked when the clipboard has no picture.
    f.s.work.saved = false;
    f.env.prompter.asked.clear();
    const PixelBuffer before = f.s.work.picture;
    Choose(*f.main, FileOp::GetFromClipboard);
    EXPECT_TRUE(f.env.prompter.asked.empty());
    EXPECT_EQ(f.s.work.picture, before);
    // The path is still the one set by the earlier Open picture.
    EXPECT_EQ(f.s.work.picturePath, QStringLiteral("<fil>"));
}

TEST(MainFileMenu, SavePatternAsProposesTheProjectsName) {
    struct Case {
        const char* projectPath;
        const char* proposed;
    };
    // An empty or "<prj>" project path proposes "Pattern"; with a real project the proposal is
    // /stitching/rose.uxs.
    const Case cases[] = {{"", "Pattern"}, {"<prj>", "Pattern"}, {"/stitching/rose.bwp", "/stitching/rose.uxs"}};
    for (const Case& c : cases) {
        FileMenu f;
        f.s.work.projectPath = QLatin1String(c.projectPath);
        f.s.work.patternPath = QStringLiteral("/stitching/rose.uxs");
        // The pattern dialog starts in the stored project folder.
        const QString start = f.s.settings.saveProjectFolder;
        f.env.files.answers = {QString()};
        Choose(*f.main, FileOp::SavePatternAs);
        ASSERT_EQ(f.env.files.asked.size(), 1u);
        const FileRequest& r = f.env.files.asked[0];
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.title, QStringLiteral("Save pattern as"));
        EXPECT_EQ(r.folder, start);
        EXPECT_EQ(r.filters, QStringList{QStringLiteral("*.uxs (*.uxs)")});
        EXPECT_EQ(r.fileName, QLatin1String(c.proposed)) << c.projectPath;
        EXPECT_EQ(f.s.work.patternPath, QStringLiteral("/stitching/rose.uxs"));  // cancelled
    }
    // A fresh fixture: a chosen file sets the pattern path and moves the stored folder to the
    // file's folder.
    FileMenu f;
    f.env.files.answers = {f.pictures + QStringLiteral("/tulip.uxs")};
    Choose(*f.main, FileOp::SavePatternAs);
    EXPECT_EQ(f.s.work.patternPath, f.pictures + QStringLiteral("/tulip.uxs"));
    EXPECT_EQ(f.s.settings.saveProjectFolder, f.pictures);
}

TEST(MainFileMenu, SaveFramedSavesAndCopiesTheViewAsDrawn) {
    FileMenu f;
    f.s.work.picture = Sample(8, 6);
    f.s.work.picturePath = f.pictures + QStringLiteral("/framed.bmp");
    // A solid 30×20 pixmap on cD0Prv1 stands for the drawn view, so a framed save can be told from
    // the 8×6 picture by its size.
    QPixmap view(30, 20);
    view.fill(QColor(200, 10, 20));
    Label(*f.main, "cD0Prv1")->setPixmap(view);

    struct Case {
        bool framed;
        QSize size;
    };
    for (const Case c : {Case{false, QSize(8, 6)}, Case{true, QSize(30, 20)}}) {
        f.s.settings.saveFramed = c.framed;
        // With saveFramed set, SourceImage is the view; without it, the picture. Save and copy
        // both follow it.
        EXPECT_EQ(f.main->Files().SourceImage().size(), c.size);
        Choose(*f.main, FileOp::SavePicture);
        EXPECT_EQ(QImageReader(f.s.work.picturePath).size(), c.size);
        Choose(*f.main, FileOp::CopyToClipboard);
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), c.size);
    }
    // The pixel at (15, 10) is inside the view, so the framed image carries the view's colour.
    EXPECT_EQ(f.main->Files().SourceImage().pixel(15, 10), qRgb(200, 10, 20));
    // Before the view is drawn the picture itself serves.
    Label(*f.main, "cD0Prv1")->setPixmap(QPixmap());
    EXPECT_EQ(f.main->Files().SourceImage().size(), QSize(8, 6));
}

TEST(MainFileMenu, AFailedSaveSaysSoAndLeavesNoFile) {
    FileMenu f;
    f.s.work.picture = Sample(5, 5);
    // A plain file with this name means no path below it can be created.
    const QString blocker = f.pictures + QStringLiteral("/not a folder");
    WriteFile(blocker, "x");
    for (const char* name : {"a.bmp", "a.gif", "a.jpg"}) {
        f.env.prompter.asked.clear();
        f.env.files.answers = {blocker + QLatin1Char('/') + QLatin1String(name)};
        Choose(*f.main, FileOp::SavePictureAs);
        ASSERT_EQ(f.MessagesShown(MsgPictureNotSaved), 1) << name;
        // Each failure gives one message that names the file.
        EXPECT_TRUE(f.env.prompter.asked[0].text.contains(QLatin1String(name)))
            << f.env.prompter.asked[0].text.toStdString();
    }
    // Only the blocking file remains, so no partial output was left in the folder.
    EXPECT_EQ(QDir(f.pictures).entryList(QDir::Files), QStringList{QStringLiteral("not a folder")});
}

TEST(MainFileMenu, TheConverterRunsFromTablesWhenItsCopyCannotRun) {
    FileMenu f;
    f.s.work.picture = Sample(10, 10);
    const QString copy = f.Work(QStringLiteral("IO.exe"));
    // The converter copy in the work folder keeps read and write permission but is no longer
    // executable.
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    f.env.files.answers = {f.pictures + QStringLiteral("/a.gif")};
    Choose(*f.main, FileOp::SavePictureAs);
    // The GIF is still written at full size and no failure is reported.
    EXPECT_EQ(QImageReader(f.pictures + QStringLiteral("/a.gif")).size(), QSize(10, 10));
    EXPECT_EQ(f.MessagesShown(MsgPictureNotSaved), 0);

    // With no converter that can run at all, the save says it failed.
    ASSERT_TRUE(QFile::remove(f.s.folders.Sub(QStringLiteral("Tables")) + QStringLiteral("/PictOut.tbl")));
    f.env.files.answers = {f.pictures + QStringLiteral("/b.jpg")};
    Choose(*f.main, FileOp::SavePictureAs);
    EXPECT_FALSE(QFileInfo::exists(f.pictures + QStringLiteral("/b.jpg")));
    EXPECT_EQ(f.MessagesShown(MsgPictureNotSaved), 1);
}

TEST(MainFileMenu, PathsWithShellCharactersAreSavedAndOpenedAsTheyStand) {
    FileMenu f;
    // The folder and file names hold quotes, $, ;, & and leading dashes; each must be used
    // literally.
    const QString folder = f.pictures + QStringLiteral("/Tom's \"best\" $HOME; rm -rf");
    QDir().mkpath(folder);
    f.s.work.picture = Sample(6, 4);
    for (const char* name : {"-g --o stolen.gif", "$(touch owned);x.jpg", "a b&c.bmp"}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        f.env.files.answers = {path};
        Choose(*f.main, FileOp::SavePictureAs);
        // Each file is saved and read back at its size, then opened as the work.
        EXPECT_EQ(QImageReader(path).size(), QSize(6, 4)) << name;
        f.env.files.answers = {path};
        Choose(*f.main, FileOp::OpenPicture);
        EXPECT_EQ(f.s.work.picture.width, 6) << name;
    }
    // Exactly the three chosen files exist, so no name was split or turned into another file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(f.MessagesShown(MsgNotAPicture) + f.MessagesShown(MsgPictureNotSaved), 0);
}

TEST(MainFileMenu, ABlankProjectThatCannotBeUnpackedLeavesThePicture) {
    FileMenu f;
    f.SetPreviousWork();
    // With the template 100.bwp removed, choosing m_Blank(2) leaves the previous picture, its
    // project path, its converted pattern and the label as they were.
    QFile::remove(f.s.folders.Sub(QStringLiteral("Templates")) + QStringLiteral("/100.bwp"));
    Choose(*f.main, QStringLiteral("m_Blank(2)"));
    EXPECT_EQ(f.s.work.picture, Sample(3, 3, 99));
    EXPECT_EQ(f.s.work.picturePath, QStringLiteral("<fil>"));
    EXPECT_EQ(f.s.work.projectPath, QStringLiteral("/projects/rose.bwp"));
    EXPECT_TRUE(f.s.work.pattern.IsConverted());
    EXPECT_TRUE(Label(*f.main, "cD0Lgo")->isVisibleTo(f.main.get()));
}
