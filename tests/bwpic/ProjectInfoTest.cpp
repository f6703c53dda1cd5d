/*
 * Checks the "info" command of the bwpic tool by running it with RunBwpic and comparing its exit
 * code, standard output and standard error. The first test saves a project of two steps with known
 * threads and details, then compares the whole listing. The other tests expect exit code 1 and a
 * single error line naming the path for several inputs: truncated, missing, pipe, device and
 * damaged-step projects. A missing path is a usage error with exit code 2.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "model/pattern/Archive.h"
#include "model/pattern/ProjectFile.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

TEST(BwpicInfo, DescribesAProject) {
    QTemporaryDir dir;
    PixelBuffer picture(12, 7, 0x00FF0000);
    PatternState pattern;
    // A Converted value of -1 shows in the listing as "Converted: yes".
    pattern.Converted = -1;
    pattern.PaletteCode = QStringLiteral("DMC");
    pattern.PaletteName = QStringLiteral("DMC Stranded Cotton");
    pattern.ColourCount = 2;
    // The listing prints this thread's colour as FE0000, built from the 254, 0, 0 fields, and its
    // last field as "80 stitches".
    pattern.Threads[0] = {0x0000FF, 0x0000FE, 254, 0, 0, QStringLiteral("321"), QStringLiteral("Red"), 80};
    pattern.Threads[1] = {0xFFFFFF, 0xFFFFFF, 255, 255, 255, QStringLiteral("B5200"), QStringLiteral("Snow White"), 4};
    int counter = 0;
    StepWork steps{dir.path(), picture, pattern, counter};
    // Saving twice gives two steps, hence "Steps: 2" in the expected listing.
    ASSERT_TRUE(SaveStep(steps, false, true));
    ASSERT_TRUE(SaveStep(steps, false, true));
    ProjectSaveOptions options;
    options.sevenZip = true;
    options.frame = 3;
    // The notes hold a CRLF break. The listing splits them into lines under "Notes:", each
    // indented by two spaces.
    options.info = {QStringLiteral("Rose"), QStringLiteral("Ann"), QStringLiteral("(c)"), QStringLiteral("w.org"),
                    QStringLiteral("one\r\ntwo")};
    const QString path = dir.filePath(QStringLiteral("rose.bwp"));
    QString error;
    // The sevenZip and frame options come back as "Archive: 7z" and "Frame: 3".
    ASSERT_TRUE(SaveProject(steps, FindArchiver(QStringLiteral(BW_PROGRAM_FOLDER)), options, path, error));

    const CommandResult r = RunBwpic({QStringLiteral("info"), path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The listing is compared byte for byte, so any change to the order, the labels or the tabs of
    // the thread rows fails here.
    EXPECT_EQ(r.out.toStdString(),
              std::string("Project: rose.bwp\nSteps: 2\nArchive: 7z\nFrame: 3\nSize: 12 x 7 stitches\n"
                          "Converted: yes\nPalette: DMC DMC Stranded Cotton\nThreads: 2\n"
                          "1\t321\tRed\tFE0000\t80 stitches\n2\tB5200\tSnow White\tFFFFFF\t4 stitches\n"
                          "Title: Rose\nAuthor: Ann\nRights notice: (c)\nWeb site: w.org\nNotes:\n  one\n  two\n"));

    // The samples that come with the program.
    const CommandResult sample =
        RunBwpic({QStringLiteral("info"), QStringLiteral(BW_PROGRAM_FOLDER "/Samples/Heart.bwp")});
    EXPECT_EQ(sample.code, 0) << sample.err.toStdString();
    // The shipped sample is checked only by fragments, so changes to its other fields do not
    // matter.
    EXPECT_TRUE(sample.out.contains(QStringLiteral("\nSteps: 1\n"))) << sample.out.toStdString();
    EXPECT_TRUE(sample.out.contains(QStringLiteral("\nTitle: Heart\n")));
}

TEST(BwpicInfo, DamagedProjectsFailWithOneLine) {
    QTemporaryDir dir;
    const QString truncated = dir.filePath(QStringLiteral("cut.bwp"));
    // The first 100 bytes of a real project make a file that is cut short.
    WriteFile(truncated, ReadFile(QStringLiteral(BW_PROGRAM_FOLDER "/Samples/Heart.bwp")).left(100));
    const QString missing = dir.filePath(QStringLiteral("missing.bwp"));
    for (const QString& path : {truncated, missing}) {
        const CommandResult r = RunBwpic({QStringLiteral("info"), path});
        EXPECT_EQ(r.code, 1) << path.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("bwpic: ") + path)) << r.err.toStdString();
        // Exactly one newline means the message is a single line.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
    }
    // Without a path, info exits with 2, the usage error code, instead of 1 for a file that cannot
    // be read.
    EXPECT_EQ(RunBwpic({QStringLiteral("info")}).code, 2);
}

TEST(BwpicInfo, PipesDevicesAndDamagedStepsFailAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.bwp")), zero = dir.filePath(QStringLiteral("zero.bwp"));
    // A named pipe would block a reader until a writer appears, so info must reject it before
    // reading.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    // A link to an endless device: reading it to the end would never finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));

    // A project whose current step keeps a damaged pattern state.
    PixelBuffer picture(6, 4, 0x00FF0000);
    PatternState pattern;
    int counter = 0;
    const QString steps = dir.filePath(QStringLiteral("steps"));
    QDir().mkpath(steps);
    StepWork work{steps, picture, pattern, counter};
    ASSERT_TRUE(SaveStep(work, false, true));
    // Overwrites the data of step 1 with a single byte, so the current step's pattern state cannot
    // be read.
    WriteFile(StepDataPath(steps, 1), "\x01");
    QString error;
    // Only the step files matching BrindlewaxPic1.* go into the zip archive.
    ASSERT_TRUE(ArchiveAdd(FindArchiver(QStringLiteral(BW_PROGRAM_FOLDER)), steps + QStringLiteral("/a.zip"),
                           steps + QStringLiteral("/BrindlewaxPic1.*"), error));
    ProjectFile project;
    project.archive = ReadFile(steps + QStringLiteral("/a.zip"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.bwp"));
    // The project holds nothing but that archive.
    WriteFile(damaged, EncodeProjectFile(project));

    struct Case {
        QString path;
        const char* said;
    };
    const Case cases[] = {{fifo, "not a regular file"}, {zero, "not a regular file"}, {damaged, "damaged"}};
    for (const Case& c : cases) {
        const CommandResult r = RunBwpic({QStringLiteral("info"), c.path});
        EXPECT_EQ(r.code, 1) << c.path.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("bwpic: ") + c.path)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.said))) << r.err.toStdString();
    }
}
