// The whole road a user walks, on the Work operations the windows call and through bwpic: a
// photo opened, its size adjusted, its colours reduced with isolated stitches removed, converted
// to threads, saved as a project and a pattern file, the project opened again and every step
// undone and redone. The two roads must agree, and the reopened project must give back the same
// pictures and the same pattern file.
#include <gtest/gtest.h>

#include <QDir>

#include "image/BmpFile.h"
#include "image/IsolatedStitches.h"
#include "model/files/SafeFiles.h"
#include "model/pattern/PatternFile.h"
#include "model/picture/PictureFiles.h"
#include "model/text/TextCatalog.h"
#include "model/work/Operations.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace bw::test {
namespace {

PatternFileContents ReadPattern(const QString& path) {
    PatternFileContents contents;
    QString error;
    EXPECT_TRUE(ParsePatternFile(ReadFile(path), contents, &error))
        << path.toStdString() << ": " << error.toStdString();
    return contents;
}

TEST(WholeRoad, PictureToPatternAndBackAgreesWithTheBatchRoad) {
    TestEnvironment environment;
    PaletteKeys keys;
    keys.Load(environment.program + QStringLiteral("/Tables"));
    TextCatalog english;
    english.LoadFile(environment.program + QStringLiteral("/Languages/English.lng"));
    const WorkEnv env = WorkEnvFor(QStringLiteral(BW_PROGRAM_FOLDER), keys, english);
    const QString root = environment.Root();
    const QString photo = root + QStringLiteral("/photo.bmp");
    std::string why;
    ASSERT_TRUE(WriteBmpFile(NativePath(photo), Photo(160, 120), why)) << why;

    // The window road.
    Work work;
    work.folder = root + QStringLiteral("/work");
    QDir().mkpath(work.folder);
    PixelBuffer opened;
    ASSERT_TRUE(LoadPicture(photo, opened));
    TakeNewPicture(work, opened, PictureSource::File);
    std::vector<PixelBuffer> shown{work.picture};
    ASSERT_TRUE(AdjustSize(work, 50).Ok());
    shown.push_back(work.picture);
    const ReduceOutcome reduced = ReduceColours(work, env, 8, false, RemoveSingles);
    ASSERT_TRUE(reduced.op.Ok()) << reduced.op.error.toStdString();
    shown.push_back(work.picture);
    ASSERT_EQ(CountForConversion(work), Convertible::Yes);
    work.pattern.PaletteCode = QStringLiteral("DMC");
    ColourLookup lookup;
    ASSERT_TRUE(ConvertColours(work.pattern, Dmc(), lookup));
    ASSERT_TRUE(ConvertToThreads(work, env, std::move(lookup)).Ok());
    shown.push_back(work.picture);
    work.info.Title = QStringLiteral("Road");
    const QString pattern = root + QStringLiteral("/road.uxs"), project = root + QStringLiteral("/road.bwp");
    ASSERT_TRUE(WritePattern(work, env, pattern).Ok());
    ASSERT_TRUE(SaveProject(work, env, ProjectSaveOptions{}, project).Ok());
    const int steps = work.stepCounter;
    EXPECT_EQ(steps, 3);

    // The batch road, one subcommand a step, gives the same pictures and the same stitches.
    const QString sized = root + QStringLiteral("/sized.bmp"), cut = root + QStringLiteral("/reduced.bmp"),
                  batchPattern = root + QStringLiteral("/batch.uxs");
    ASSERT_EQ(RunBwpic({QStringLiteral("size"), QStringLiteral("50"), photo, sized}).code, 0);
    EXPECT_TRUE(SamePicture(ReadBmp(sized), shown[1]));
    const CommandResult r =
        RunBwpic({QStringLiteral("reduce"), QStringLiteral("8"), sized, cut, QStringLiteral("--singles")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(SamePicture(ReadBmp(cut), shown[2]));
    ASSERT_EQ(
        RunBwpic({QStringLiteral("convert"), cut, batchPattern, QStringLiteral("--title"), QStringLiteral("Road")})
            .code,
        0);
    const PatternFileContents ours = ReadPattern(pattern), batch = ReadPattern(batchPattern);
    EXPECT_EQ(ours.width, batch.width);
    EXPECT_EQ(ours.height, batch.height);
    EXPECT_TRUE(ours.cells == batch.cells);
    ASSERT_EQ(ours.threads.size(), batch.threads.size());
    const CommandResult info = RunBwpic({QStringLiteral("info"), project});
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Size: 80 x 60 stitches"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Title: Road")));

    // Start again with the project: the same picture, the same pattern file, every step back.
    Work again;
    again.folder = root + QStringLiteral("/again");
    QDir().mkpath(again.folder);
    const ProjectOpened reopened = OpenProject(again, env, project, ProjectNaming::Keep);
    ASSERT_TRUE(reopened.op.Ok()) << reopened.op.error.toStdString();
    EXPECT_TRUE(reopened.stepDataRead);
    EXPECT_EQ(again.stepCounter, steps);
    EXPECT_TRUE(SamePicture(again.picture, shown.back()));
    const QString rewritten = root + QStringLiteral("/again.uxs");
    ASSERT_TRUE(WritePattern(again, env, rewritten).Ok());
    EXPECT_EQ(ReadFile(rewritten), ReadFile(pattern));
    for (int k = steps - 1; k >= 0; --k) {
        ASSERT_EQ(Undo(again, env), StepMove::Moved) << "undo to step " << k;
        EXPECT_TRUE(SamePicture(again.picture, shown[std::size_t(k)])) << "step " << k;
    }
    EXPECT_EQ(Undo(again, env), StepMove::None);
    for (int k = 1; k <= steps; ++k) {
        ASSERT_EQ(Redo(again, env), StepMove::Moved) << "redo to step " << k;
        EXPECT_TRUE(SamePicture(again.picture, shown[std::size_t(k)])) << "step " << k;
    }
    EXPECT_TRUE(again.pattern.IsConverted());
    ASSERT_TRUE(WritePattern(again, env, rewritten).Ok());
    EXPECT_EQ(ReadFile(rewritten), ReadFile(pattern));
}

}  // namespace
}  // namespace bw::test
