/*
 * Tests how a pattern's text information is cleaned and stored. CleanPatternInfo trims each field,
 * joins the one-line fields onto one line, cuts them to 255 characters, puts a default title in
 * for a blank one and maps text to a single-byte set. SetInformation applies it to the open work
 * and marks it unsaved only on a real change. SetFileInformation rewrites the texts inside a
 * pattern file or a project file and keeps everything else; damaged, missing or unknown files fail
 * with a message and are left as they were.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/pattern/PatternFile.h"
#include "model/pattern/ProjectFile.h"
#include "model/work/Operations.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

const QString DefaultTitle = QStringLiteral("My pattern");

// creatorLine is the line that SetFileInformation puts before newly written notes, as the last
// check of the pattern-file test shows.
WorkEnv Env() {
    WorkEnv env;
    env.defaultTitle = DefaultTitle;
    env.creatorLine = QStringLiteral("Made with this\r\n");
    return env;
}

// A 3 by 2 model with two usable threads: the first row uses thread 1 and cell (2,2) uses thread
// 2, and the fabric texts give the file something to keep.
PatternModel SmallModel() {
    PatternModel m;
    m.PatternWidth = 3;
    m.PatternHeight = 2;
    m.Threads.resize(3);
    m.Threads[1].References[0] = QStringLiteral("310");
    m.Threads[1].Colours = {0x000000, -1};
    m.Threads[2].References[0] = QStringLiteral("321");
    m.Threads[2].Colours = {0x2020C0, -1};
    m.FabricColour = QStringLiteral("Bright White");
    m.Fabric = QStringLiteral("Aida");
    for (int x = 1; x <= 3; ++x) m.Cell(x, 1).b = {1, 1, 1, 1, 0};
    m.Cell(2, 2).b = {2, 2, 2, 2, 0};
    return m;
}

}  // namespace

// A blank title becomes the default, a line break inside a one-line field becomes one space, and
// 302 characters are cut to 255.
TEST(PatternInformation, KeptTrimmedOnOneLineCutAndInTheSingleByteSet) {
    PatternInfo typed;
    typed.Title = QStringLiteral("  ");
    typed.Author = QStringLiteral("  Anne\r\nSmith\n ");
    typed.RightsNotice = QString(300, QLatin1Char('x')) + QStringLiteral("yz");
    typed.WebSite = QStringLiteral(u"caf\u00e9 \u20ac \u0142\u00f3d\u017a \U0001F600");
    typed.Notes = QStringLiteral("\n  first line\r\n second line  \n\n");
    const PatternInfo kept = CleanPatternInfo(typed, DefaultTitle);
    EXPECT_EQ(kept.Title, DefaultTitle);
    EXPECT_EQ(kept.Author, QStringLiteral("Anne Smith"));
    EXPECT_EQ(kept.RightsNotice, QString(255, QLatin1Char('x')));
    // Accented Latin letters and the euro sign have a single-byte form; the rest become "?".
    EXPECT_EQ(kept.WebSite, QStringLiteral(u"caf\u00e9 \u20ac ?\u00f3d? ?"));
    // The notes lose their leading line break and trailing blanks as a whole, but keep their inner
    // "\r\n" and the blank that starts the second line.
    EXPECT_EQ(kept.Notes, QStringLiteral("first line\r\n second line"));
    // A cut that ends on a blank is trimmed again; a given title is kept.
    typed.Title = QStringLiteral("Rose");
    // 254 x's and " tail" cut to 255 characters end in a blank, which the second trim drops,
    // leaving 254 x's.
    typed.RightsNotice = QString(254, QLatin1Char('x')) + QStringLiteral(" tail");
    EXPECT_EQ(CleanPatternInfo(typed, DefaultTitle).RightsNotice, QString(254, QLatin1Char('x')));
    EXPECT_EQ(CleanPatternInfo(typed, DefaultTitle).Title, QStringLiteral("Rose"));
}

// SetInformation compares the cleaned text: " Rose " and "Ann  " clean to the stored values, so
// the work stays saved; the second call changes the author and notes and also turns the empty
// title into the default.
TEST(PatternInformation, SettingTheWorksInformationMarksItUnsavedOnlyWhenItChanges) {
    Work work;
    work.info = {QStringLiteral("Rose"), QStringLiteral("Ann"), {}, {}, {}};
    SetInformation(work, Env(), {QStringLiteral(" Rose "), QStringLiteral("Ann  "), {}, {}, {}});
    EXPECT_TRUE(work.saved);
    SetInformation(work, Env(), {{}, QStringLiteral("Bea"), {}, {}, QStringLiteral("n")});
    EXPECT_FALSE(work.saved);
    EXPECT_EQ(work.info, (PatternInfo{DefaultTitle, QStringLiteral("Bea"), {}, {}, QStringLiteral("n")}));
}

// In the parsed texts the title is index 2, the author 0, the rights notice 1, the fabric colour
// 3, the notes 5 and the web site 8, as the checks below show.
TEST(PatternInformation, APatternFileGetsNewTextsAndKeepsItsStitches) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rose.uxs"));
    const PatternModel model = SmallModel();
    ASSERT_TRUE(WritePatternFile(path, model,
                                 {QStringLiteral("Rose"), QStringLiteral("Ann"), QStringLiteral("(c)"),
                                  QStringLiteral("w.org"), QStringLiteral("old notes")},
                                 QStringLiteral("Old writer\r\n")));
    PatternFileContents before;
    ASSERT_TRUE(ParsePatternFile(ReadFile(path), before));

    InfoChanges changes;
    changes.title = QStringLiteral("  Red rose ");
    // An empty string clears the stored web site; fields left unset in changes keep the texts the
    // file already has.
    changes.webSite = QStringLiteral("");
    PatternInfo stored;
    ASSERT_TRUE(SetFileInformation(Env(), path, changes, &stored).Ok());
    PatternFileContents after;
    ASSERT_TRUE(ParsePatternFile(ReadFile(path), after));
    EXPECT_EQ(after.texts[2], QStringLiteral("Red rose"));
    EXPECT_EQ(after.texts[0], QStringLiteral("Ann"));
    EXPECT_EQ(after.texts[1], QStringLiteral("(c)"));
    EXPECT_EQ(after.texts[8], QString());
    // Notes that were not part of the changes stay exactly as written, old creator line included.
    EXPECT_EQ(after.texts[5], QStringLiteral("Old writer\r\nold notes"));  // the notes untouched
    EXPECT_EQ(stored.Notes, after.texts[5]);
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.width, 3);
    EXPECT_EQ(after.texts[3], QStringLiteral("Bright White"));

    // New notes get this program's line.
    changes = {};
    // Changed notes get their "\n" turned into "\r\n" and Env's creator line put in front.
    changes.notes = QStringLiteral("one\ntwo");
    ASSERT_TRUE(SetFileInformation(Env(), path, changes).Ok());
    ASSERT_TRUE(ParsePatternFile(ReadFile(path), after));
    EXPECT_EQ(after.texts[5], QStringLiteral("Made with this\r\none\r\ntwo"));
}

// Only the three changed texts may differ: the author's line break becomes a blank, the accented
// letter is kept, the rights notice is cut to 255, and the archive, step counter, flags and frame
// come back as written.
TEST(PatternInformation, AProjectGetsNewTextsAndKeepsItsArchive) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rose.bwp"));
    ProjectFile project;
    project.stepCounter = 4;
    project.flags = 1;
    project.frame = 7;
    project.hasInfo = true;
    project.info = {QStringLiteral("Rose"), QStringLiteral("Ann"), {}, {}, QStringLiteral("n")};
    project.archive = QByteArray("PK\x03\x04 not really an archive", 28);
    WriteFile(path, EncodeProjectFile(project));

    InfoChanges changes;
    changes.author = QStringLiteral("B\u00e9a\nJones");
    changes.rightsNotice = QString(400, QLatin1Char('c'));
    ASSERT_TRUE(SetFileInformation(Env(), path, changes).Ok());
    ProjectFile after;
    QString error;
    ASSERT_TRUE(DecodeProjectFile(ReadFile(path), after, error)) << error.toStdString();
    EXPECT_EQ(after.info, (PatternInfo{QStringLiteral("Rose"),
                                       QStringLiteral(u"B\u00e9a Jones"),
                                       QString(255, QLatin1Char('c')),
                                       {},
                                       QStringLiteral("n")}));
    EXPECT_EQ(after.archive, project.archive);
    EXPECT_EQ(after.stepCounter, 4);
    EXPECT_EQ(after.flags, 1u);
    EXPECT_EQ(after.frame, 7);
}

// The four paths are a pattern file cut short, a four-byte project, a file that does not exist and
// a file whose kind is not handled; each must fail with a message, and the files that exist must
// keep their bytes.
TEST(PatternInformation, FilesThatCannotBeChangedAreLeftAlone) {
    QTemporaryDir dir;
    InfoChanges changes;
    changes.title = QStringLiteral("x");
    const QString damaged = dir.filePath(QStringLiteral("cut.uxs"));
    const PatternModel model = SmallModel();
    // The first 60 bytes of a valid pattern file make one that is cut short.
    WriteFile(damaged, EncodePatternFile(model, {}, {}).left(60));
    const QString project = dir.filePath(QStringLiteral("cut.bwp"));
    WriteFile(project, QByteArray("\x10\x27\0\0", 4));
    for (const QString& path :
         {damaged, project, dir.filePath(QStringLiteral("none.uxs")), dir.filePath(QStringLiteral("picture.bmp"))}) {
        const QByteArray before = QFile::exists(path) ? ReadFile(path) : QByteArray();
        const OpResult r = SetFileInformation(Env(), path, changes);
        EXPECT_EQ(r.status, OpResult::Failed) << path.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
        if (!before.isEmpty()) {
            EXPECT_EQ(ReadFile(path), before);
        }
    }
}
