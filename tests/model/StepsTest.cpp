/*
 * Tests the undo and redo steps that are kept as numbered pairs of picture and state files in a
 * working folder. Work bundles a temporary folder with the live picture, pattern and step counter,
 * and builds the StepWork that SaveStep, UndoStep, RedoStep and RestoreStep act on. The counter
 * names the latest saved step, and redo is possible while the picture two steps beyond it exists.
 * The tests cover numbering and pruning, data-only saves, a full undo and redo cycle, restoring
 * damaged halves, failing writes, file names and resetting.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ArchiveFixtures.h"
#include "model/pattern/StepData.h"
#include "model/pattern/Steps.h"
#include "support/Pictures.h"

using namespace bw;
using namespace bw::test;

namespace {

// A working folder with the working state the steps act on.
struct Work {
    QTemporaryDir dir;
    PixelBuffer picture{4, 3, 0x00102030};
    PatternState pattern;
    int counter = 0;
    // Declared last so the members it is built from already exist; the tests change picture,
    // pattern and counter directly and expect the step functions to see and update those same
    // objects.
    StepWork steps{dir.path(), picture, pattern, counter};

    QString Pic(int n) const { return StepPicturePath(dir.path(), n); }
    QString Dat(int n) const { return StepDataPath(dir.path(), n); }
    // A step counts as present only when both of its files exist.
    bool Has(int n) const { return QFile::exists(Pic(n)) && QFile::exists(Dat(n)); }
    // One change of the picture and the pattern, made the way commands make them.
    void Change(PixelColour colour, int colours) {
        // The current state is saved as a step before anything changes, so step n holds the state
        // from before the n-th change.
        ASSERT_TRUE(SaveStep(steps, false, true));
        // The width grows by one with each change, so every saved picture differs from the others.
        picture = PixelBuffer(picture.width + 1, 3, colour);
        pattern.ColourCount = static_cast<std::int16_t>(colours);
        pattern.Threads[0].Name = QStringLiteral("thread %1").arg(colours);
        // Converted alternates with the parity of the colour count, so it also differs between
        // neighbouring states.
        pattern.Converted = colours % 2 ? -1 : 0;
    }
};

struct Snapshot {
    PixelBuffer picture;
    QByteArray data;
};
// The state is compared by its encoded bytes, so a difference in any field shows.
Snapshot Take(const Work& w) { return {w.picture, EncodeStepData(w.pattern)}; }

::testing::AssertionResult SameSnapshot(const Snapshot& actual, const Snapshot& expected) {
    if (auto picture = SamePicture(actual.picture, expected.picture); !picture) return picture << " in the picture";
    if (actual.data != expected.data)
        return ::testing::AssertionFailure()
               << "state " << actual.data.toHex().toStdString() << ", expected " << expected.data.toHex().toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Steps, SaveStepNumbersTheFilesAndDropsLaterStepsUpTo99) {
    struct Case {
        int counter;
        std::vector<int> dropped, kept;
    };
    // With counter 40 the new step is 41, the stale 42, 60 and 99 are removed and 100 and 120
    // stay; with counter 105 the new step is 106 and nothing is removed, not even 107.
    const Case cases[] = {
        {40, {42, 60, 99}, {120, 100, 40}},
        {105, {}, {107, 120, 99}},
    };
    for (const Case& c : cases) {
        Work w;
        for (int n : {c.counter, 42, 60, 99, 100, 107, 120}) {
            WriteFile(w.Pic(n), "old");
            WriteFile(w.Dat(n), "old");
        }
        w.counter = c.counter;
        ASSERT_TRUE(SaveStep(w.steps, false, true));
        EXPECT_EQ(w.counter, c.counter + 1);
        EXPECT_TRUE(w.Has(c.counter + 1));
        EXPECT_TRUE(SamePicture(ReadBmp(w.Pic(c.counter + 1)), w.picture)) << c.counter;
        for (int n : c.dropped)
            EXPECT_FALSE(QFile::exists(w.Pic(n)) || QFile::exists(w.Dat(n))) << c.counter << " " << n;
        for (int n : c.kept) EXPECT_TRUE(w.Has(n)) << c.counter << " " << n;
    }
}

// A save with the first argument true rewrites only the state file of the current step: the
// counter stays at 1, the picture file keeps its bytes and no step 2 appears.
TEST(Steps, DataOnlyRewritesJustTheStateOfTheSameStep) {
    Work w;
    ASSERT_TRUE(SaveStep(w.steps, false, true));
    const QByteArray picture = ReadFile(w.Pic(1));
    w.picture = PixelBuffer(9, 9, 0);
    w.pattern.Converted = -1;
    w.pattern.PaletteName = QStringLiteral("Anchor");
    ASSERT_TRUE(SaveStep(w.steps, true, false));
    EXPECT_EQ(w.counter, 1);
    EXPECT_EQ(ReadFile(w.Pic(1)), picture);
    EXPECT_EQ(ReadFile(w.Dat(1)), EncodeStepData(w.pattern));
    EXPECT_FALSE(QFile::exists(w.Pic(2)));
}

TEST(Steps, ThreeChangesUndoneAndRedoneGiveBackEveryState) {
    Work w;
    std::vector<Snapshot> states{Take(w)};
    for (int i = 1; i <= 3; ++i) {
        w.Change(0x00010101u * static_cast<unsigned>(i * 40), i);
        states.push_back(Take(w));
    }
    EXPECT_EQ(w.counter, 3);
    // After three changes steps 1 to 3 exist but not step 5, the one two beyond the counter, so
    // there is nothing to redo.
    EXPECT_FALSE(CanRedo(w.dir.path(), w.counter));

    for (int i = 2; i >= 0; --i) {
        ASSERT_EQ(UndoStep(w.steps), StepMove::Moved);
        EXPECT_EQ(w.counter, i);
        EXPECT_TRUE(SameSnapshot(Take(w), states[static_cast<std::size_t>(i)])) << "undo to " << i;
        // Step i+1 holds the state from before change i+1, which is state i; it must still hold it
        // after being restored.
        EXPECT_EQ(ReadFile(w.Dat(i + 1)), states[static_cast<std::size_t>(i)].data);
    }
    // At counter 0 Undo reports None and leaves the counter at 0.
    EXPECT_FALSE(CanUndo(w.counter));
    EXPECT_EQ(UndoStep(w.steps), StepMove::None);
    EXPECT_EQ(w.counter, 0);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(RedoStep(w.steps), StepMove::Moved);
        EXPECT_EQ(w.counter, i);
        EXPECT_TRUE(SameSnapshot(Take(w), states[static_cast<std::size_t>(i)])) << "redo to " << i;
    }
    EXPECT_EQ(RedoStep(w.steps), StepMove::None);
    EXPECT_EQ(w.counter, 3);

    // Undo, Redo and Undo again leave the screen and the files as the first Undo did.
    ASSERT_EQ(UndoStep(w.steps), StepMove::Moved);
    // Reads both files of steps 1 to 5, covering the step files that Undo and Redo write.
    auto files = [&] {
        std::vector<QByteArray> all;
        for (int n = 1; n <= 5; ++n) all.push_back(ReadFile(w.Pic(n)) + ReadFile(w.Dat(n)));
        return all;
    };
    const auto afterUndo = files();
    const Snapshot screen = Take(w);
    ASSERT_EQ(RedoStep(w.steps), StepMove::Moved);
    ASSERT_EQ(UndoStep(w.steps), StepMove::Moved);
    EXPECT_EQ(files(), afterUndo);
    EXPECT_TRUE(SameSnapshot(Take(w), screen));

    // A new change after an Undo drops the state Redo could reach.
    w.Change(0x00ABCDEF, 9);
    // Undo had left the counter at 2; the save inside Change wrote step 3 and removed step 4, the
    // state Redo would have restored.
    EXPECT_EQ(w.counter, 3);
    EXPECT_FALSE(QFile::exists(w.Pic(4)));
    EXPECT_FALSE(CanRedo(w.dir.path(), w.counter));
}

// RestoreStep reads each half of a step on its own and reports which half it applied; a half that
// is missing or unreadable leaves the live value alone.
TEST(Steps, DamagedOrMissingHalvesLeaveThatHalfAlone) {
    Work w;
    w.pattern.PaletteName = QStringLiteral("step one");
    ASSERT_TRUE(SaveStep(w.steps, false, false));
    const QByteArray bmp = ReadFile(w.Pic(1)), dat = ReadFile(w.Dat(1));
    // stored is the picture saved in step 1; screen is a distinct 7 by 7 picture placed before
    // each restore so that an untouched half shows as the screen value.
    const PixelBuffer stored = w.picture, screen(7, 7, 0x00FF0000);
    struct Case {
        const char* name;
        QByteArray bmp, dat;  // null: the file is missing
        bool picture, data;
    };
    // Converted 2, code 3 and name length 1, followed by the eight bytes of "step one", put
    // ColourCount at byte 14, so byte 15 is its high byte.
    QByteArray hugeCount = dat;
    hugeCount[2 + 3 + 1 + 8 + 1] = '\x7f';  // ColourCount 0x7F00 with nothing behind it
    const Case cases[] = {
        {"both whole", bmp, dat, true, true},
        {"no picture", QByteArray(), dat, false, true},
        {"no state", bmp, QByteArray(), true, false},
        {"picture cut short", bmp.left(bmp.size() - 5), dat, false, true},
        {"picture header only", bmp.left(30), dat, false, true},
        {"state cut short", bmp, dat.left(7), true, false},
        {"count beyond the data", bmp, hugeCount, true, false},
    };
    for (const Case& c : cases) {
        // Both files are removed first, so a case with a null half really lacks that file.
        QFile::remove(w.Pic(1));
        QFile::remove(w.Dat(1));
        if (!c.bmp.isNull()) WriteFile(w.Pic(1), c.bmp);
        if (!c.dat.isNull()) WriteFile(w.Dat(1), c.dat);
        w.picture = screen;
        w.pattern.PaletteName = QStringLiteral("screen");
        const RestoredStep r = RestoreStep(w.steps, 1);
        EXPECT_EQ(r.picture, c.picture) << c.name;
        EXPECT_EQ(r.data, c.data) << c.name;
        EXPECT_TRUE(SamePicture(w.picture, c.picture ? stored : screen)) << c.name;
        EXPECT_EQ(w.pattern.PaletteName, c.data ? QStringLiteral("step one") : QStringLiteral("screen")) << c.name;
    }
}

// Two changes and one Undo leave the counter at 1 with steps 1 to 3 on disk.
TEST(Steps, AStepThatCannotBeWrittenChangesNothing) {
    Work w;
    w.Change(0x00111111, 1);
    w.Change(0x00222222, 2);
    ASSERT_EQ(UndoStep(w.steps), StepMove::Moved);
    const Snapshot screen = Take(w);
    // The working folder is gone (a full or removed disk gives the same failure).
    w.steps.folder = w.dir.path() + QStringLiteral("/gone");
    QString error;
    EXPECT_FALSE(SaveStep(w.steps, false, true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(w.counter, 1);
    // Undo writes the live state before restoring, so with the folder gone it fails as well and
    // leaves counter and screen unchanged.
    EXPECT_EQ(UndoStep(w.steps, &error), StepMove::Failed);
    EXPECT_EQ(w.counter, 1);
    EXPECT_TRUE(SameSnapshot(Take(w), screen));
    w.steps.folder = w.dir.path();
    // With the folder back, step 3 is still there, two beyond counter 1, so redo stays possible.
    EXPECT_TRUE(CanRedo(w.dir.path(), w.counter));
}

// The names are built in one place; Redo looks for the picture two steps on.
TEST(Steps, FileNamesAndTheRedoSnapshot) {
    EXPECT_EQ(StepPictureName(9), QStringLiteral("BrindlewaxPic9.bmp"));
    EXPECT_EQ(StepDataName(0), QStringLiteral("BrindlewaxPic0.dat"));
    QTemporaryDir dir;
    WriteFile(StepPicturePath(dir.path(), 9), "x");
    // CanRedo(7) looks for step 9; CanRedo(8) would need step 10.
    EXPECT_TRUE(CanRedo(dir.path(), 7));
    EXPECT_FALSE(CanRedo(dir.path(), 8));
}

TEST(Steps, ResetDeletesEveryStepFileAndEmptiesTheInformation) {
    Work w;
    // The step names, one with extra text before its extension and one in lower case must all go;
    // the two unrelated files must stay.
    for (const char* name : {"BrindlewaxPic1.bmp", "BrindlewaxPic1.dat", "BrindlewaxPic120.bmp", "BrindlewaxPic0.bmp",
                             "BrindlewaxPic1-sv.dat", "IO.exe", "Project.7z", "brindlewaxpic2.bmp"})
        WriteFile(w.dir.filePath(QLatin1String(name)), "x");
    PatternInfo info{QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("w"),
                     QStringLiteral("n")};
    w.counter = 7;
    ResetSteps(w.dir.path(), w.counter, info);
    EXPECT_EQ(w.counter, 0);
    EXPECT_EQ(info, PatternInfo());
    QStringList left = QDir(w.dir.path()).entryList(QDir::Files);
    left.sort();
    // The names match whatever their case, as the program's wildcards always have.
    EXPECT_EQ(left, QStringList({QStringLiteral("IO.exe"), QStringLiteral("Project.7z")}));
}
