// The operations on the open work, as the window and bwpic run them: each records its step
// first, changes the work or refuses without touching it, and Undo/Redo move between the steps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <set>

#include "image/ColourDifference.h"
#include "image/IsolatedStitches.h"
#include "model/convert/ColourCount.h"
#include "model/convert/PatternSize.h"
#include "model/text/TextCatalog.h"
#include "model/work/Operations.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace bw::test {
namespace {

std::set<PixelColour> Colours(const PixelBuffer& p) { return {p.pixels.begin(), p.pixels.end()}; }

// A work with its own working folder, and the environment of the built program folder.
struct Bench {
    TestEnvironment env;
    PaletteKeys keys;
    TextCatalog english;
    WorkEnv workEnv;
    Work work;

    Bench() {
        keys.Load(env.program + QStringLiteral("/Tables"));
        english.LoadFile(env.program + QStringLiteral("/Languages/English.lng"));
        workEnv = WorkEnvFor(QStringLiteral(BW_PROGRAM_FOLDER), keys, english);
        work.folder = env.Root() + QStringLiteral("/work");
        QDir().mkpath(work.folder);
    }
    void Open(PixelBuffer picture) { TakeNewPicture(work, std::move(picture), PictureSource::File); }
    bool StepExists(int n) const { return QFile::exists(StepPicturePath(work.folder, n)); }
    // Counts, maps to DMC and converts, as the conversion dialog's Apply does.
    OpResult Convert() {
        EXPECT_EQ(CountForConversion(work), Convertible::Yes);
        const LoadedPalette& palette = Dmc();
        EXPECT_GT(palette.Count(), 0);
        work.pattern.PaletteCode = QStringLiteral("DMC");
        ColourLookup lookup;
        ConvertColours(work.pattern, palette, lookup);
        return ConvertToThreads(work, workEnv, lookup);
    }
};

TEST(WorkOperations, AdjustSizeRecordsTheStepOrRefusesASizeWithoutPixels) {
    struct Case {
        int w, h, percent;
        bool done;
        int newW, newH;
    };
    const Case cases[] = {
        {100, 80, 50, true, 50, 40},
        {1000, 5, 1, false, 1000, 5},  // 10 x 0: nothing would be left
        {3, 3, 10, false, 3, 3},
        {40, 30, 0, false, 40, 30},
    };
    for (const Case& c : cases) {
        Bench b;
        b.Open(Bands(c.w, c.h, 4));
        b.work.saved = true;
        const PixelBuffer before = b.work.picture;
        const OpResult r = AdjustSize(b.work, c.percent);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.percent << "%");
        EXPECT_EQ(r.Ok(), c.done);
        EXPECT_EQ(b.work.picture.width, c.newW);
        EXPECT_EQ(b.work.picture.height, c.newH);
        // A refused size leaves no step and no unsaved mark behind.
        EXPECT_EQ(b.work.stepCounter, c.done ? 1 : 0);
        EXPECT_EQ(b.StepExists(1), c.done);
        EXPECT_EQ(b.work.saved, !c.done);
        if (!c.done) {
            EXPECT_EQ(b.work.picture, before);
        }
        if (c.done) {
            EXPECT_TRUE(r.error.isEmpty());
        }
    }
}

TEST(WorkOperations, ReduceColoursWritesTheConverterInputItself) {
    Bench b;
    b.Open(Bands(60, 40, 40));
    const ReduceOutcome out = ReduceColours(b.work, b.workEnv, 6, false, 0);
    ASSERT_TRUE(out.op.Ok()) << out.op.error.toStdString();
    EXPECT_TRUE(out.result.reduced);
    EXPECT_LE(Colours(b.work.picture).size(), 6u);
    EXPECT_EQ(b.work.pattern.ColourCount, 6);
    // The step holds the picture as it was before the reduction.
    EXPECT_EQ(b.work.stepCounter, 1);
    Work restored;
    restored.folder = b.work.folder;
    StepWork steps = restored.Steps();
    ASSERT_TRUE(RestoreStep(steps, 1).picture);
    EXPECT_EQ(Colours(restored.picture).size(), 40u);
}

TEST(WorkOperations, AWorkWithoutAFolderKeepsNoSteps) {
    Work work;
    work.picture = Bands(30, 20, 5);
    int singles = -1;
    EXPECT_TRUE(RemoveIsolatedStitches(work, RemoveSingles, &singles).Ok());
    EXPECT_EQ(singles, 0);
    EXPECT_EQ(work.stepCounter, 0);
    EXPECT_FALSE(work.saved);
    // The converter program needs a folder for its snapshot.
    Bench b;
    EXPECT_EQ(ReduceColours(work, b.workEnv, 3, false, 0).op.status, OpResult::Failed);
}

TEST(WorkOperations, CountForConversionRefusesLargePicturesAndTooManyColours) {
    Work work;
    work.picture = PixelBuffer(MaxPatternSide + 1, 2, 0x123456);
    EXPECT_EQ(CountForConversion(work), Convertible::TooLarge);
    work.picture = Bands(300, 4, 300);
    EXPECT_EQ(CountForConversion(work), Convertible::TooManyColours);
    EXPECT_EQ(work.pattern.ColourCount, 0);
    work.picture = Bands(40, 4, 7);
    EXPECT_EQ(CountForConversion(work), Convertible::Yes);
    EXPECT_EQ(work.pattern.ColourCount, 7);
}

TEST(WorkOperations, ConvertThenUndoAndRedoRebuildTheModel) {
    Bench b;
    const PixelBuffer picture = Bands(50, 30, 5);
    b.Open(picture);
    ASSERT_TRUE(b.Convert().Ok());
    EXPECT_TRUE(b.work.pattern.IsConverted());
    EXPECT_EQ(b.work.stepCounter, 1);
    EXPECT_EQ(b.work.model.PatternWidth, 50);
    EXPECT_GE(b.work.model.ThreadCount(), 1);
    EXPECT_FALSE(b.work.info.Title.isEmpty());  // the default title
    const PixelBuffer converted = b.work.picture;
    EXPECT_NE(converted, picture);

    EXPECT_EQ(Undo(b.work, b.workEnv), StepMove::Moved);
    EXPECT_EQ(b.work.picture, picture);
    EXPECT_FALSE(b.work.pattern.IsConverted());
    EXPECT_EQ(b.work.stepCounter, 0);

    b.work.model = PatternModel();
    EXPECT_EQ(Redo(b.work, b.workEnv), StepMove::Moved);
    EXPECT_EQ(b.work.picture, converted);
    EXPECT_TRUE(b.work.pattern.IsConverted());
    EXPECT_GE(b.work.model.ThreadCount(), 1);
    EXPECT_EQ(Redo(b.work, b.workEnv), StepMove::None);

    // A move while another runs is refused.
    b.work.stepBusy = true;
    EXPECT_EQ(Undo(b.work, b.workEnv), StepMove::None);
}

// The road of the conversion dialog with distinct threads: the reduction to threads leaves the
// pattern state ready, ConvertToThreads finishes, and Undo goes back step by step.
TEST(WorkOperations, ReduceToThreadsThenConvertGivesExactlyNThreads) {
    Bench b;
    PixelBuffer picture = Bands(60, 40, 40);
    for (PixelColour& c : picture.pixels) c &= 0xFFFFFF;  // as the step files keep it
    b.Open(picture);
    float progress = 0;
    ThreadsOutcome out = ReduceToThreads(b.work, Dmc(), 12, 0, [&](float f) { progress = f; });
    ASSERT_TRUE(out.op.Ok()) << out.op.error.toStdString();
    EXPECT_EQ(progress, 1.0f);
    EXPECT_EQ(out.threads, 12);
    EXPECT_EQ(out.pictureColours, 40);
    EXPECT_EQ(b.work.stepCounter, 1);
    EXPECT_EQ(b.work.pattern.ColourCount, 12);
    EXPECT_EQ(b.work.pattern.PaletteCode, QStringLiteral("DMC"));
    EXPECT_FALSE(b.work.pattern.IsConverted());
    for (int i = 0; i < 12; ++i) {
        const ThreadRecord& e = b.work.pattern.Threads[std::size_t(i)];
        EXPECT_EQ(e.ThreadColour, e.SourceColour) << "entry " << i + 1;
        EXPECT_EQ(out.lookup.FindColour(e.SourceColour), i + 1);
    }
    const PixelBuffer reduced = b.work.picture;

    ASSERT_TRUE(ConvertToThreads(b.work, b.workEnv, out.lookup).Ok());
    EXPECT_TRUE(b.work.pattern.IsConverted());
    EXPECT_EQ(b.work.model.ThreadCount(), 12);
    EXPECT_EQ(b.work.picture, reduced);
    EXPECT_EQ(Undo(b.work, b.workEnv), StepMove::Moved);
    EXPECT_EQ(b.work.picture, reduced);
    EXPECT_EQ(Undo(b.work, b.workEnv), StepMove::Moved);
    EXPECT_EQ(b.work.stepCounter, 0);
    EXPECT_EQ(b.work.picture, picture);
}

// Mean CIEDE2000 of the stitches of `a` against `b`, fabric left out.
double MeanDifference(const PixelBuffer& a, const PixelBuffer& b) {
    double sum = 0;
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] == BackgroundMarker) continue;
        sum += Ciede2000(PixelToLab(a.pixels[i]), PixelToLab(b.pixels[i]));
        ++n;
    }
    return n ? sum / n : 0;
}

// Reduce colours, then exactly as many threads as colours: while the picture is the reduced one,
// the threads are chosen against the picture before the reduction, and come nearer to it than
// one thread a reduced colour does; once the picture changed, the reduced colours are mapped.
TEST(WorkOperations, ExactThreadsAfterAReductionChooseAgainstThePictureBeforeIt) {
    Bench b;
    PixelBuffer photo = Photo(90, 60);
    for (PixelColour& c : photo.pixels) c &= 0xFFFFFF;
    b.Open(photo);
    ASSERT_TRUE(ReduceColours(b.work, b.workEnv, 10, false, 0).op.Ok());
    const PixelBuffer reduced = b.work.picture;
    ASSERT_EQ(CountColours(reduced), 10);

    // The reduced colours alone, each to its own thread (a work that did not reduce them).
    Work plain;
    plain.picture = reduced;
    ThreadsOutcome mapped = ReduceToThreads(plain, Dmc(), 10, 0);
    ASSERT_TRUE(mapped.op.Ok());
    ASSERT_TRUE(ConvertToThreads(plain, b.workEnv, mapped.lookup).Ok());

    const int step = b.work.stepCounter;
    ThreadsOutcome chosen = ReduceToThreads(b.work, Dmc(), 10, 0);
    ASSERT_TRUE(chosen.op.Ok()) << chosen.op.error.toStdString();
    EXPECT_EQ(chosen.threads, 10);
    EXPECT_EQ(b.work.stepCounter, step + 1);  // the picture was repainted: a step of its own
    EXPECT_NE(b.work.picture, reduced);
    ASSERT_TRUE(ConvertToThreads(b.work, b.workEnv, chosen.lookup).Ok());
    EXPECT_EQ(b.work.model.ThreadCount(), 10);
    EXPECT_LT(MeanDifference(b.work.picture, photo), MeanDifference(plain.picture, photo));

    // A reduced picture changed since (mirrored) is mapped colour by colour.
    Bench c;
    c.Open(photo);
    ASSERT_TRUE(ReduceColours(c.work, c.workEnv, 10, false, 0).op.Ok());
    ASSERT_TRUE(MirrorPicture(c.work, false).Ok());
    const PixelBuffer mirrored = c.work.picture;
    const int before = c.work.stepCounter;
    ASSERT_TRUE(ReduceToThreads(c.work, Dmc(), 10, 0).op.Ok());
    EXPECT_EQ(c.work.stepCounter, before);  // only mapped: the conversion repaints
    EXPECT_EQ(c.work.picture, mirrored);
}

// A thread for every colour: the choice only maps the colours, and the conversion is one step.
TEST(WorkOperations, ReduceToThreadsOfEveryColourLeavesThePictureToTheConversion) {
    Bench b;
    PixelBuffer picture = Bands(48, 8, 12);
    for (PixelColour& c : picture.pixels) c &= 0xFFFFFF;
    picture.At0(0, 0) = BackgroundMarker;
    b.Open(picture);
    ThreadsOutcome out = ReduceToThreads(b.work, Dmc(), 12, 0);
    ASSERT_TRUE(out.op.Ok()) << out.op.error.toStdString();
    EXPECT_EQ(b.work.stepCounter, 0);
    EXPECT_EQ(b.work.picture, picture);
    EXPECT_EQ(b.work.pattern.ColourCount, 12);
    std::set<WindowColour> threads;
    for (int i = 0; i < 12; ++i) threads.insert(b.work.pattern.Threads[std::size_t(i)].ThreadColour);
    EXPECT_EQ(threads.size(), 12u);

    ASSERT_TRUE(ConvertToThreads(b.work, b.workEnv, out.lookup).Ok());
    EXPECT_EQ(b.work.model.ThreadCount(), 12);
    EXPECT_EQ(b.work.picture.At0(0, 0), BackgroundMarker);
    EXPECT_EQ(Colours(b.work.picture).size(), 13u);  // twelve threads and the background
    EXPECT_EQ(Undo(b.work, b.workEnv), StepMove::Moved);
    EXPECT_EQ(b.work.picture, picture);
}

TEST(WorkOperations, ReduceToThreadsRefusesWithoutAStep) {
    struct Case {
        const char* what;
        PixelBuffer p;
        int n;
    };
    const Case cases[] = {
        {"fewer colours than threads", Bands(60, 40, 40), 41},
        {"no thread", Bands(60, 40, 40), 0},
        {"too large", Bands(MaxPatternSide + 1, 2, 40), 10},
    };
    for (const Case& c : cases) {
        Bench b;
        b.Open(c.p);
        const ThreadsOutcome out = ReduceToThreads(b.work, Dmc(), c.n, 0);
        EXPECT_EQ(out.op.status, OpResult::Unchanged) << c.what;
        EXPECT_FALSE(out.op.error.isEmpty()) << c.what;
        EXPECT_EQ(b.work.stepCounter, 0) << c.what;
        EXPECT_EQ(b.work.picture, c.p) << c.what;
    }
}

// The isolated stitch removal runs after the choice and can take a thread's only stitch.
TEST(WorkOperations, ReduceToThreadsRemovesIsolatedStitchesAfterwards) {
    Bench b;
    PixelBuffer picture(9, 9, 0x8090A0);
    picture.At0(4, 4) = 0x202020;
    b.Open(picture);
    const ThreadsOutcome out = ReduceToThreads(b.work, Dmc(), 2, RemoveSingles);
    ASSERT_TRUE(out.op.Ok()) << out.op.error.toStdString();
    EXPECT_EQ(out.singlesReplaced, 1);
    EXPECT_EQ(out.threads, 1);
    EXPECT_EQ(b.work.pattern.ColourCount, 1);
}

// Fold rare threads on a converted work: the rare thread's stitches go to the nearest thread,
// the model loses its record, and Undo brings it back; refusals touch nothing.
TEST(WorkOperations, FoldRareThreadsIsOneStepThatUndoTakesBack) {
    Bench b;
    PixelBuffer picture(40, 30, 0xC81E1E);  // red
    for (int y = 16; y <= 30; ++y)
        for (int x = 1; x <= 40; ++x) picture.At(x, y) = 0x1E1EC8;       // blue, the lower half
    picture.At(5, 5) = picture.At(6, 5) = picture.At(20, 8) = 0x701010;  // three dark red stitches
    picture.At(1, 1) = BackgroundMarker;                                 // fabric is no thread
    b.Open(picture);
    EXPECT_EQ(FoldRareThreads(b.work, b.workEnv, 5).status, OpResult::Unchanged);  // not converted
    ASSERT_TRUE(b.Convert().Ok());
    ASSERT_EQ(b.work.model.ThreadCount(), 3);
    const int step = b.work.stepCounter;
    const PixelBuffer converted = b.work.picture;
    const std::vector<std::int64_t> before = StitchCounts(b.work.model);

    for (int k : {0, 101}) EXPECT_EQ(FoldRareThreads(b.work, b.workEnv, k).status, OpResult::Unchanged) << k;
    EXPECT_EQ(FoldRareThreads(b.work, b.workEnv, 3).status, OpResult::Unchanged);  // none has fewer than 3
    EXPECT_EQ(b.work.stepCounter, step);

    const std::vector<FoldedThread> going = RareThreads(b.work.model, 4);
    ASSERT_EQ(going.size(), 1u);
    EXPECT_EQ(going[0].stitches, 3);
    const int red = going[0].into;
    const WindowColour redColour = static_cast<WindowColour>(b.work.model.Threads[std::size_t(red)].Colours[0]);
    EXPECT_EQ(before[std::size_t(red)], 40 * 15 - 4);  // the red half less the dark stitches and the fabric

    b.work.saved = true;
    std::vector<FoldedThread> folded;
    ASSERT_TRUE(FoldRareThreads(b.work, b.workEnv, 4, &folded).Ok());
    EXPECT_EQ(folded.size(), 1u);
    EXPECT_EQ(b.work.stepCounter, step + 1);
    EXPECT_FALSE(b.work.saved);
    ASSERT_EQ(b.work.model.ThreadCount(), 2);
    const std::vector<std::int64_t> after = StitchCounts(b.work.model);
    EXPECT_EQ(after[0], 1);  // the fabric stays fabric
    const std::int64_t redAfter =
        b.work.model.Threads[1].Colours[0] == static_cast<std::int32_t>(redColour) ? after[1] : after[2];
    EXPECT_EQ(redAfter, 40 * 15 - 1);
    EXPECT_EQ(b.work.picture.At(5, 5), SwapRedBlue(redColour));
    EXPECT_EQ(b.work.picture.At(1, 1), BackgroundMarker);
    EXPECT_EQ(ThreadListItems(b.work.pattern).size(), 2u);

    EXPECT_EQ(Undo(b.work, b.workEnv), StepMove::Moved);
    EXPECT_EQ(b.work.picture, converted);
    EXPECT_EQ(b.work.model.ThreadCount(), 3);
    EXPECT_EQ(StitchCounts(b.work.model), before);
}

TEST(WorkOperations, ProjectSavedAndOpenedAgainOrAnUnreadableOneLeavesTheWork) {
    Bench b;
    if (b.workEnv.archiver.isEmpty()) GTEST_SKIP() << "no archiver";
    b.Open(Bands(40, 20, 4));
    ASSERT_TRUE(b.Convert().Ok());
    b.work.info.Author = QStringLiteral("Ada");
    const QString project = b.env.Root() + QStringLiteral("/rose.bwp");
    ASSERT_TRUE(SaveProject(b.work, b.workEnv, ProjectSaveOptions{}, project).Ok());
    EXPECT_TRUE(b.work.saved);

    // Another run opens it.
    Bench other;
    other.Open(Bands(10, 10, 2));
    const ProjectOpened opened = OpenProject(other.work, other.workEnv, project, ProjectNaming::WithPattern);
    ASSERT_TRUE(opened.op.Ok()) << opened.op.error.toStdString();
    EXPECT_EQ(other.work.picture, b.work.picture);
    EXPECT_EQ(other.work.stepCounter, b.work.stepCounter);
    EXPECT_TRUE(other.work.pattern.IsConverted());
    EXPECT_EQ(other.work.info.Author, QStringLiteral("Ada"));
    EXPECT_EQ(other.work.projectPath, project);
    EXPECT_EQ(other.work.patternPath, b.env.Root() + QStringLiteral("/rose.uxs"));
    EXPECT_EQ(other.work.model.ThreadCount(), b.work.model.ThreadCount());
    EXPECT_TRUE(other.work.saved);

    // A damaged project changes nothing of what is on screen.
    const QString bad = b.env.Root() + QStringLiteral("/bad.bwp");
    WriteFile(bad, ReadFile(project).left(40));
    const PixelBuffer picture = other.work.picture;
    const PatternState pattern = other.work.pattern;
    other.work.saved = false;
    const ProjectOpened failed = OpenProject(other.work, other.workEnv, bad, ProjectNaming::Unnamed);
    EXPECT_EQ(failed.op.status, OpResult::Failed);
    EXPECT_FALSE(failed.op.error.isEmpty());
    EXPECT_EQ(other.work.picture, picture);
    EXPECT_EQ(other.work.pattern.Converted, pattern.Converted);
    EXPECT_EQ(other.work.pattern.ColourCount, pattern.ColourCount);
    EXPECT_EQ(other.work.projectPath, project);
    EXPECT_FALSE(other.work.saved);
}

TEST(WorkOperations, PathsAndMarkers) {
    EXPECT_TRUE(IsRealPicturePath(QStringLiteral("/a/b.bmp")));
    for (const QString& p : {QString(), QString(FromFileMarker), QString(FromClipboardMarker)})
        EXPECT_FALSE(IsRealPicturePath(p));
    EXPECT_FALSE(IsRealProjectPath(QString(UnnamedProjectMarker)));
    EXPECT_EQ(PatternPathFor(QStringLiteral("/x.y/rose.bwp")), QStringLiteral("/x.y/rose.uxs"));
    EXPECT_EQ(PatternPathFor(QStringLiteral("/x.y/rose")), QStringLiteral("/x.y/rose.uxs"));
}

}  // namespace
}  // namespace bw::test
