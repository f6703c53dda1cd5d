// The picture preparation operations on the open work: every effect, rotation, mirror and
// background removal records its step, changes the picture, and Undo brings it back exactly;
// Redo steps that existed before are gone.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "model/text/TextCatalog.h"
#include "model/work/Operations.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace bw::test {
namespace {

// Each test builds its own Bench, so every command starts with a fresh work folder, a step counter
// of zero and the same 37 x 23 noise picture; the unmoved 37 x 23 results expected in the
// background cases depend on that size.
struct Bench {
    TestEnvironment env;
    PaletteKeys keys;
    TextCatalog english;
    WorkEnv workEnv;
    Work work;

    Bench() {
        // The folder is made before the picture is taken in, so the operations have somewhere to
        // write their step pictures; the stepCounter and Undo checks below rely on that.
        workEnv = WorkEnvFor(QStringLiteral(BW_PROGRAM_FOLDER), keys, english);
        work.folder = env.Root() + QStringLiteral("/work");
        QDir().mkpath(work.folder);
        TakeNewPicture(work, Noise(37, 23), PictureSource::File);
    }
};

// The name only labels a failure: every effect is called "effect" and every angle "angle", so the
// running index in the trace tells them apart.
struct Command {
    const char* name;
    std::function<OpResult(Work&)> run;
};

std::vector<Command> Commands() {
    std::vector<Command> out;
    for (int i = 0; i <= 32; ++i)
        if (IsPictureEffect(i))
            out.push_back({"effect", [i](Work& w) { return ApplyEffect(w, static_cast<PictureEffect>(i)); }});
    out.push_back({"quarter cw", [](Work& w) { return RotateQuarter(w, Turn::Clockwise); }});
    out.push_back({"quarter ccw", [](Work& w) { return RotateQuarter(w, Turn::CounterClockwise); }});
    // Angles from -90 to 90 with no zero, including the odd 7 and both quarter turns; the refusal
    // test below shows 0, 91 and -91 being turned down.
    for (int a : {75, 60, 45, 30, 15, -15, -30, -45, -60, -75, 7, -90, 90})
        out.push_back({"angle", [a](Work& w) { return RotateByAngle(w, a, RemovedFill::Fabric); }});
    out.push_back({"mirror hor", [](Work& w) { return MirrorPicture(w, false); }});
    out.push_back({"mirror ver", [](Work& w) { return MirrorPicture(w, true); }});
    // A rectangle spanning x 3 to 20 and y 2 to 15, and an ellipse bounded by (5,5) and (30,20);
    // both lie partly inside the 37 x 23 picture.
    const Region box = Region::Polygon({{3, 2}, {20, 2}, {20, 15}, {3, 15}});
    const Region ellipse = Region::Ellipse({5, 5}, {30, 20});
    // Three modes times two shapes give six commands. The lambdas capture by value because box,
    // ellipse and m go out of scope when Commands returns.
    for (BackgroundMode m : {BackgroundMode::OutsideAndCrop, BackgroundMode::Outside, BackgroundMode::Inside}) {
        out.push_back({"background rect", [=](Work& w) { return RemoveBackground(w, box, m, RemovedFill::Fabric); }});
        out.push_back(
            {"background ellipse", [=](Work& w) { return RemoveBackground(w, ellipse, m, RemovedFill::Fabric); }});
    }
    return out;
}

}  // namespace

TEST(Preparation, EveryCommandIsOneStepThatUndoTakesBackExactly) {
    int index = 0;
    for (const Command& c : Commands()) {
        SCOPED_TRACE(testing::Message() << c.name << " #" << index++);
        Bench b;
        const PixelBuffer before = b.work.picture;
        // saved is set first so the check after the run shows that the command itself cleared it.
        b.work.saved = true;
        const OpResult r = c.run(b.work);
        ASSERT_TRUE(r.Ok()) << r.error.toStdString();
        EXPECT_EQ(b.work.stepCounter, 1);
        EXPECT_FALSE(b.work.saved);
        // Requiring a visible change keeps the Undo and Redo comparisons from passing on a command
        // that did nothing.
        EXPECT_FALSE(b.work.picture == before) << "the picture changed";
        const PixelBuffer after = b.work.picture;
        ASSERT_EQ(Undo(b.work, b.workEnv), StepMove::Moved);
        EXPECT_TRUE(SamePicture(b.work.picture, before));
        ASSERT_EQ(Redo(b.work, b.workEnv), StepMove::Moved);
        EXPECT_TRUE(SamePicture(b.work.picture, after));
    }
}

TEST(Preparation, ACommandAfterUndoDropsTheRedoSteps) {
    Bench b;
    ASSERT_TRUE(MirrorPicture(b.work, false).Ok());
    ASSERT_TRUE(RotateQuarter(b.work, Turn::Clockwise).Ok());
    ASSERT_EQ(Undo(b.work, b.workEnv), StepMove::Moved);
    // Undoing the rotation leaves its step ahead of the counter, so Redo is possible until a new
    // command is recorded.
    ASSERT_TRUE(CanRedo(b.work.folder, b.work.stepCounter));
    ASSERT_TRUE(ApplyEffect(b.work, PictureEffect::Sepia).Ok());
    EXPECT_FALSE(CanRedo(b.work.folder, b.work.stepCounter));
}

TEST(Preparation, OutOfRangeArgumentsAndAnEmptyWorkAreRefusedWithoutAStep) {
    const std::vector<Command> refused = {
        {"angle 0", [](Work& w) { return RotateByAngle(w, 0, RemovedFill::Fabric); }},
        {"angle 91", [](Work& w) { return RotateByAngle(w, 91, RemovedFill::Fabric); }},
        {"angle -91", [](Work& w) { return RotateByAngle(w, -91, RemovedFill::Fabric); }},
        {"separator 10", [](Work& w) { return ApplyEffect(w, static_cast<PictureEffect>(10)); }},
        {"contour 6", [](Work& w) { return ContourEffect(w, 6); }},
        {"tint 0", [](Work& w) { return TintPicture(w, 0); }},
        {"tone 3", [](Work& w) { return ToneStep(w, 3); }},
    };
    for (const Command& c : refused) {
        Bench b;
        const PixelBuffer before = b.work.picture;
        b.work.saved = true;
        // A refused command must report Unchanged, not Failed, and leave the counter, the saved
        // mark and the picture exactly as they were.
        EXPECT_EQ(c.run(b.work).status, OpResult::Unchanged) << c.name;
        EXPECT_EQ(b.work.stepCounter, 0) << c.name;
        EXPECT_TRUE(b.work.saved) << c.name;
        EXPECT_TRUE(SamePicture(b.work.picture, before)) << c.name;
    }
    // A default Work has no picture and no folder, and mirroring it is refused the same way.
    Work empty;
    EXPECT_EQ(MirrorPicture(empty, true).status, OpResult::Unchanged);
}

TEST(Preparation, BackgroundRemovalFillsCropsOrLeavesTheSize) {
    struct Case {
        const char* what;
        Region area;
        BackgroundMode mode;
        int w, h;
        bool cropped;
    };
    // In the first case the corners span x 2 to 12 and y 2 to 10, given in a different order, so
    // the crop is 12 - 2 = 10 by 10 - 2 = 8. In the second, clipping -10..5 and -10..6 to the
    // picture leaves 0..5 by 0..6, which is 5 x 6.
    const Case cases[] = {
        {"a 10 x 8 rectangle cropped", Region::Polygon({{12, 10}, {2, 10}, {2, 2}, {12, 2}}),
         BackgroundMode::OutsideAndCrop, 10, 8, true},
        {"partly outside", Region::Polygon({{-10, -10}, {5, -10}, {5, 6}, {-10, 6}}), BackgroundMode::OutsideAndCrop, 5,
         6, true},
        {"wholly outside: filled, not cropped", Region::Ellipse({100, 100}, {120, 140}), BackgroundMode::OutsideAndCrop,
         37, 23, false},
        {"collinear points: filled, not cropped", Region::Polygon({{1, 1}, {5, 5}, {9, 9}}),
         BackgroundMode::OutsideAndCrop, 37, 23, false},
        {"outside keeps the size", Region::Ellipse({0, 0}, {10, 10}), BackgroundMode::Outside, 37, 23, false},
    };
    for (const Case& c : cases) {
        Bench b;
        const PixelBuffer before = b.work.picture;
        // cropped starts as the opposite of the expected value, so the check proves that
        // RemoveBackground wrote it.
        bool cropped = !c.cropped;
        ASSERT_TRUE(RemoveBackground(b.work, c.area, c.mode, RemovedFill::Fabric, {}, &cropped).Ok()) << c.what;
        EXPECT_EQ(cropped, c.cropped) << c.what;
        EXPECT_EQ(b.work.picture.width, c.w) << c.what;
        EXPECT_EQ(b.work.picture.height, c.h) << c.what;
        // Without a crop, every pixel inside the region keeps its old colour and every pixel
        // outside becomes BackgroundMarker; box.left only enriches the failure message.
        if (!c.cropped && c.mode != BackgroundMode::Inside) {
            const RegionBox box = c.area.Box();
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    EXPECT_EQ(b.work.picture.At0(x, y), c.area.Contains(x, y) ? before.At0(x, y) : BackgroundMarker)
                        << c.what << " at " << x << "," << y << " box " << box.left;
        }
    }
    // Inside on an ellipse leaves everything outside it as it was.
    Bench b;
    const PixelBuffer before = b.work.picture;
    const Region e = Region::Ellipse({4, 3}, {30, 19});
    // With the Grey fill, the inside of the ellipse becomes FillGrey instead of fabric.
    ASSERT_TRUE(RemoveBackground(b.work, e, BackgroundMode::Inside, RemovedFill::Grey).Ok());
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            EXPECT_EQ(b.work.picture.At0(x, y), e.Contains(x, y) ? FillGrey : before.At0(x, y)) << x << "," << y;
}

}  // namespace bw::test
