// Bare fabric all the way: what the user removes is never stitched. A photo cut out by an
// ellipse, sized, reduced and converted leaves no stitch where it was removed, a stitch on every
// cell that lies mostly inside, and edge stitches coloured by the inside alone, in the pattern
// file, its chart and the interchange file; bwpic gives the same. Every picture operation keeps
// fabric where it is and never makes any of a picture pixel; an old project's grey stays grey.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <functional>

#include "image/BmpFile.h"
#include "image/Fabric.h"
#include "image/IsolatedStitches.h"
#include "model/exchange/Chart.h"
#include "model/exchange/Oxs.h"
#include "model/files/SafeFiles.h"
#include "model/picture/PictureFiles.h"
#include "model/text/TextCatalog.h"
#include "model/work/Operations.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace bw::test {
namespace {

struct Road {
    TestEnvironment environment;
    PaletteKeys keys;
    TextCatalog english;
    WorkEnv env;
    QString root;
    Work work;

    Road() {
        keys.Load(environment.program + QStringLiteral("/Tables"));
        english.LoadFile(environment.program + QStringLiteral("/Languages/English.lng"));
        env = WorkEnvFor(QStringLiteral(BW_PROGRAM_FOLDER), keys, english);
        root = environment.Root();
        work.folder = root + QStringLiteral("/work");
        QDir().mkpath(work.folder);
    }
};

// A photo in dark colours only (every channel 20..120), so that a pale stitch can only come from
// the fabric.
PixelBuffer DarkPhoto(int w, int h) {
    PixelBuffer p = Photo(w, h);
    for (PixelColour& c : p.pixels) {
        const auto dark = [](PixelColour v) { return 20 + v * 100 / 255; };
        c = dark(c >> 16) << 16 | dark((c >> 8) & 0xFF) << 8 | dark(c & 0xFF);
    }
    return p;
}

std::vector<std::uint8_t> Cells(const Chart& chart) { return chart.cells; }

TEST(FabricRoad, ACutOutPhotoIsStitchedInsideOnlyAllTheWayToThePatternAndTheBatchAgrees) {
    Road r;
    const QString photo = r.root + QStringLiteral("/photo.bmp");
    std::string why;
    ASSERT_TRUE(WriteBmpFile(NativePath(photo), DarkPhoto(160, 120), why)) << why;
    PixelBuffer opened;
    ASSERT_TRUE(LoadPicture(photo, opened, nullptr, nullptr, PictureIntake::Photo));
    TakeNewPicture(r.work, opened, PictureSource::File);

    const Region ellipse = Region::Ellipse({10, 8}, {150, 112});
    ASSERT_TRUE(RemoveBackground(r.work, ellipse, BackgroundMode::Outside, RemovedFill::Fabric).Ok());
    const PixelBuffer cut = r.work.picture;
    ASSERT_TRUE(AdjustSize(r.work, 25).Ok());
    const PixelBuffer sized = r.work.picture;
    ASSERT_EQ(sized.width, 40);
    ASSERT_EQ(sized.height, 30);
    const ReduceOutcome reduced = ReduceColours(r.work, r.env, 20, false, RemoveSingles | RemoveDoubles);
    ASSERT_TRUE(reduced.op.Ok()) << reduced.op.error.toStdString();
    const PixelBuffer reducedPicture = r.work.picture;
    ASSERT_EQ(CountForConversion(r.work), Convertible::Yes);
    r.work.pattern.PaletteCode = QStringLiteral("DMC");
    ColourLookup lookup;
    ASSERT_TRUE(ConvertColours(r.work.pattern, Dmc(), lookup));
    ASSERT_TRUE(ConvertToThreads(r.work, r.env, std::move(lookup)).Ok());

    // Each stitch is 4 x 4 pixels of the cut-out: bare exactly when at least half of them are
    // fabric, at every step and in the model.
    int bare = 0;
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 40; ++i) {
            int fabric = 0;
            for (int y = 4 * j; y < 4 * j + 4; ++y)
                for (int x = 4 * i; x < 4 * i + 4; ++x) fabric += IsFabric(cut.At0(x, y));
            const bool expectBare = fabric >= 8;
            bare += expectBare;
            EXPECT_EQ(IsFabric(sized.At0(i, j)), expectBare) << i << "," << j;
            EXPECT_EQ(IsFabric(reducedPicture.At0(i, j)), expectBare) << i << "," << j;
            EXPECT_EQ(r.work.model.Cell(i + 1, j + 1).b[0] == 0, expectBare) << i << "," << j;
        }
    ASSERT_GT(bare, 100);
    ASSERT_LT(bare, 600);
    // No pale thread: the edge stitches took the dark inside alone.
    for (int t = 1; t <= r.work.model.ThreadCount(); ++t) {
        const WindowColour c = static_cast<WindowColour>(r.work.model.Threads[std::size_t(t)].Colours[0]);
        const int most = std::max({int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)});
        EXPECT_LE(most, 170) << "thread " << t << " is pale: " << std::hex << c;
    }

    // The pattern file, its chart (what the viewer shows and prints) and the interchange file.
    const QString pattern = r.root + QStringLiteral("/cut.uxs"), oxs = r.root + QStringLiteral("/cut.oxs");
    ASSERT_TRUE(WritePattern(r.work, r.env, pattern).Ok());
    Chart chart;
    ASSERT_TRUE(ChartFromPatternFile(ReadFile(pattern), chart));
    ASSERT_EQ(chart.width, 40);
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(chart.At(i, j) == 0, IsFabric(reducedPicture.At0(i, j))) << i << "," << j;
    EXPECT_EQ(chart.StitchCounts()[0], bare);
    ASSERT_TRUE(ExportPatternOxs(r.work, oxs).Ok());
    Chart exchanged;
    ASSERT_TRUE(ParseOxs(ReadFile(oxs), QString(), exchanged));
    EXPECT_EQ(Cells(exchanged), Cells(chart));

    // The batch road, a subcommand a step, gives the same pictures and the same stitches.
    const QString cutBmp = r.root + QStringLiteral("/cut.bmp"), sizedBmp = r.root + QStringLiteral("/sized.bmp"),
                  reducedBmp = r.root + QStringLiteral("/reduced.bmp"), batch = r.root + QStringLiteral("/batch.uxs");
    CommandResult run = RunBwpic({QStringLiteral("background"), QStringLiteral("outside"), QStringLiteral("ellipse"),
                                  QStringLiteral("10,8,150,112"), photo, cutBmp});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(SamePicture(ReadBmp(cutBmp), cut));
    run = RunBwpic({QStringLiteral("size"), QStringLiteral("25"), cutBmp, sizedBmp});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(SamePicture(ReadBmp(sizedBmp), sized));
    run = RunBwpic({QStringLiteral("reduce"), QStringLiteral("20"), sizedBmp, reducedBmp, QStringLiteral("--singles"),
                    QStringLiteral("--doubles")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(SamePicture(ReadBmp(reducedBmp), reducedPicture));
    run = RunBwpic({QStringLiteral("convert"), reducedBmp, batch});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    Chart batchChart;
    ASSERT_TRUE(ChartFromPatternFile(ReadFile(batch), batchChart));
    EXPECT_EQ(Cells(batchChart), Cells(chart));
}

// Near-white noise (the marker's neighbourhood), with or without fabric: after any operation the
// fabric is exactly where the same operation puts the fabric of a plain mask of it, so no
// operation moves fabric differently from the picture, changes it, or makes a picture pixel
// into it.
TEST(FabricRoad, EveryPictureOperationKeepsFabricAndMakesNone) {
    struct Operation {
        const char* name;
        std::function<OpResult(Work&, const WorkEnv&)> run;
    };
    std::vector<Operation> operations;
    for (int i = 0; i <= 32; ++i)
        if (IsPictureEffect(i))
            operations.push_back(
                {"effect", [i](Work& w, const WorkEnv&) { return ApplyEffect(w, static_cast<PictureEffect>(i)); }});
    const Region ellipse = Region::Ellipse({6, 5}, {20, 16});
    const std::vector<Operation> others = {
        {"quarter cw", [](Work& w, const WorkEnv&) { return RotateQuarter(w, Turn::Clockwise); }},
        {"quarter ccw", [](Work& w, const WorkEnv&) { return RotateQuarter(w, Turn::CounterClockwise); }},
        {"mirror hor", [](Work& w, const WorkEnv&) { return MirrorPicture(w, false); }},
        {"mirror ver", [](Work& w, const WorkEnv&) { return MirrorPicture(w, true); }},
        {"angle 30, fabric corners", [](Work& w, const WorkEnv&) { return RotateByAngle(w, 30, RemovedFill::Fabric); }},
        {"angle -45, grey corners", [](Work& w, const WorkEnv&) { return RotateByAngle(w, -45, RemovedFill::Grey); }},
        {"adjust size 53 %", [](Work& w, const WorkEnv&) { return AdjustSize(w, 53); }},
        {"resize to 29 x 30", [](Work& w, const WorkEnv&) { return ResizeTo(w, 29, 30); }},
        {"isolated stitches",
         [](Work& w, const WorkEnv&) { return RemoveIsolatedStitches(w, RemoveSingles | RemoveDoubles); }},
        {"reduce to 12", [](Work& w, const WorkEnv& e) { return ReduceColours(w, e, 12, false, 3).op; }},
        {"reduce to 12 greys", [](Work& w, const WorkEnv& e) { return ReduceColours(w, e, 12, true, 0).op; }},
        {"remove the inside",
         [=](Work& w, const WorkEnv&) {
             return RemoveBackground(w, ellipse, BackgroundMode::Inside, RemovedFill::Fabric);
         }},
        {"remove the outside and crop",
         [=](Work& w, const WorkEnv&) {
             return RemoveBackground(w, ellipse, BackgroundMode::OutsideAndCrop, RemovedFill::Fabric);
         }},
    };
    operations.insert(operations.end(), others.begin(), others.end());

    // Every channel 250..255, never the marker itself.
    PixelBuffer pale(27, 21);
    std::uint32_t seed = 7;
    for (PixelColour& c : pale.pixels) {
        seed = seed * 1664525u + 1013904223u;
        c = NotFabric(0xFAFAFA + (((seed >> 8) % 6) << 16) + (((seed >> 16) % 6) << 8) + ((seed >> 24) % 6));
    }
    for (bool withFabric : {false, true}) {
        PixelBuffer picture = pale, mask(27, 21, 0);
        if (withFabric)
            for (int y = 0; y < 21; ++y)
                for (int x = 0; x < 27; ++x) {
                    const bool bare = (x + y) % 9 == 0 || x < 3 || y > 17;
                    if (bare) picture.At0(x, y) = mask.At0(x, y) = BackgroundMarker;
                }
        Road r, m;
        for (const Operation& op : operations) {
            TakeNewPicture(r.work, picture, PictureSource::File);
            ASSERT_TRUE(op.run(r.work, r.env).Ok()) << op.name;
            TakeNewPicture(m.work, mask, PictureSource::File);
            ASSERT_TRUE(op.run(m.work, m.env).Ok()) << op.name;
            ASSERT_EQ(r.work.picture.width, m.work.picture.width) << op.name;
            ASSERT_EQ(r.work.picture.height, m.work.picture.height) << op.name;
            int wrong = 0;
            for (std::size_t i = 0; i < r.work.picture.pixels.size(); ++i)
                wrong += IsFabric(r.work.picture.pixels[i]) != IsFabric(m.work.picture.pixels[i]);
            EXPECT_EQ(wrong, 0) << op.name << (withFabric ? " with fabric" : " without fabric");
        }
    }
}

// Steps are snapshots: a project whose steps hold grey (the removal before fabric existed) opens
// and replays exactly, grey included, and fabric as well.
TEST(FabricRoad, AnOldProjectsGreyStepsStayGrey) {
    Road r;
    TakeNewPicture(r.work, DarkPhoto(40, 30), PictureSource::File);
    std::vector<PixelBuffer> shown{r.work.picture};
    ASSERT_TRUE(
        RemoveBackground(r.work, Region::Ellipse({2, 2}, {38, 28}), BackgroundMode::Outside, RemovedFill::Grey).Ok());
    shown.push_back(r.work.picture);
    ASSERT_TRUE(RotateByAngle(r.work, 15, RemovedFill::Grey).Ok());
    shown.push_back(r.work.picture);
    ASSERT_TRUE(RotateByAngle(r.work, -15, RemovedFill::Fabric).Ok());
    shown.push_back(r.work.picture);
    const QString project = r.root + QStringLiteral("/old.bwp");
    ASSERT_TRUE(SaveProject(r.work, r.env, ProjectSaveOptions{}, project).Ok());

    Road again;
    ASSERT_TRUE(OpenProject(again.work, again.env, project, ProjectNaming::Keep).op.Ok());
    EXPECT_TRUE(SamePicture(again.work.picture, shown.back()));
    for (int k = 2; k >= 0; --k) {
        ASSERT_EQ(Undo(again.work, again.env), StepMove::Moved) << k;
        EXPECT_TRUE(SamePicture(again.work.picture, shown[std::size_t(k)])) << "step " << k;
    }
    for (int k = 1; k <= 3; ++k) {
        ASSERT_EQ(Redo(again.work, again.env), StepMove::Moved) << k;
        EXPECT_TRUE(SamePicture(again.work.picture, shown[std::size_t(k)])) << "step " << k;
    }
    EXPECT_NE(std::count(shown[1].pixels.begin(), shown[1].pixels.end(), FillGrey), 0);
}

}  // namespace
}  // namespace bw::test
