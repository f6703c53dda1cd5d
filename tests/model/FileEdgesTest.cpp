// The file system's edges: every writer of the user's files on a full disk and on a read-only
// target (the tests run as the administrator too, whose writes the file's rights do not stop),
// and every reader of outside files handed a pipe and an endless device.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/exchange/Chart.h"
#include "model/exchange/ChartPrint.h"
#include "model/exchange/Oxs.h"
#include "model/extras/Shapes.h"
#include "model/look/LookState.h"
#include "model/look/TextureDescription.h"
#include "model/palette/Palette.h"
#include "model/pattern/CompanionRegistration.h"
#include "model/pattern/PatternFile.h"
#include "model/pattern/ProjectFile.h"
#include "model/picture/ScaledLoad.h"
#include "model/work/Operations.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// Builds a 12 by 9 chart whose 108 cells take the values 0, 1, 2 in turn by index, so every writer
// under test has real content to put out.
Chart SmallChart() {
    Chart c;
    c.width = 12;
    c.height = 9;
    c.threads = {{QStringLiteral("DMC"), QStringLiteral("310"), QStringLiteral("Black"), 0x000000, 2},
                 {QStringLiteral("DMC"), QStringLiteral("666"), QStringLiteral("Bright Red"), 0xE31D42, 2}};
    c.cells.assign(std::size_t(c.width * c.height), 0);
    for (std::size_t i = 0; i < c.cells.size(); ++i) c.cells[i] = std::uint8_t(i % 3);
    c.info.Title = QStringLiteral("Rose");
    return c;
}

// A 3 by 2 model with two thread slots: only the second gets a reference and colours, and the
// three cells of the first row are all given thread 1.
PatternModel SmallModel() {
    PatternModel m;
    m.PatternWidth = 3;
    m.PatternHeight = 2;
    m.Threads.resize(2);
    m.Threads[1].References[0] = QStringLiteral("310");
    m.Threads[1].Colours = {0x000000, -1};
    for (int x = 1; x <= 3; ++x) m.Cell(x, 1).b = {1, 1, 1, 1, 0};
    return m;
}

// The encoded project carries a 3000-byte archive, so any rewrite of it has far more to write than
// the 64-byte limit the full-disk test sets.
QByteArray SmallProject() {
    ProjectFile project;
    project.stepCounter = 2;
    project.hasInfo = true;
    project.info.Title = QStringLiteral("Rose");
    project.archive = QByteArray(3000, 'a');
    return EncodeProjectFile(project);
}

// Files can grow to `bytes` at most while it lives, as on a disk that is nearly full: a write
// past it fails with EFBIG, which the writers name as a full disk.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ first matters: by default a write past the limit raises that signal and
    // ends the process, while ignored it makes the write fail with EFBIG. Only the soft limit is
    // changed; the hard limit stays as it was.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts the saved limit and the saved signal handler back, so the writes after this object's
    // scope run with the room the process had before.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    // The whole limit pair as read at construction, restored unchanged by the destructor.
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

// Ends the test program when a reader blocks, so that a hang shows as a failure at once.
class Watchdog {
public:
    // SIGALRM's default action ends the process; a process has one pending alarm, so a second
    // watchdog would replace the first, and the destructor cancels it.
    explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
    ~Watchdog() { ::alarm(0); }
};

// One writer under test: name labels each failure message, and an empty existing means no file is
// placed before the write.
struct Writer {
    const char* name;
    const char* file;  // in the test folder; an existing file of known bytes is put there first
    QByteArray existing;
    // Writes the file; false with a message.
    std::function<bool(const QString& path, QString& why)> write;
};

// folder is needed only by the shape writer, which ignores the path it is given and saves into
// folder/Shapes under a name SaveShape picks.
std::vector<Writer> Writers(const QString& folder) {
    WorkEnv env;
    env.defaultTitle = QStringLiteral("My pattern");
    // Shared by the pattern-file and project entries; the 200-character title gives the rewrite
    // more than 64 bytes of text, and the OpResult's error is copied out as the message.
    const auto info = [env](const QString& path, QString& why) {
        InfoChanges changes;
        changes.title = QString(200, QLatin1Char('t'));
        const OpResult r = SetFileInformation(env, path, changes);
        why = r.error;
        return r.Ok();
    };
    std::vector<QPoint> points;
    // Sixty points spread over a 50 by 40 area by the multipliers 7 and 13, taken modulo the
    // sides.
    for (int i = 0; i < 60; ++i) points.emplace_back(i * 7 % 50, i * 13 % 40);
    return {
        {"oxs", "chart.oxs", "old oxs", [](const QString& p, QString& why) { return WriteOxs(p, SmallChart(), &why); }},
        {"chart pdf", "chart.pdf", "old pdf",
         [](const QString& p, QString& why) { return WriteChartPdf(p, SmallChart(), {}, {}, &why); }},
        {"pattern file", "rose.uxs", "old",
         [](const QString& p, QString& why) { return WritePatternFile(p, SmallModel(), {}, {}, &why); }},
        {"info of a pattern file", "info.uxs", EncodePatternFile(SmallModel(), {}, {}), info},
        {"info of a project", "info.bwp", SmallProject(), info},
        {"saved shape",
         "Shapes/@001.txt",
         {},
         [points, folder](const QString&, QString& why) {
             // A negative result from SaveShape counts as failure, any other value as success.
             return SaveShape(folder + QStringLiteral("/Shapes"), points, &why) >= 0;
         }},
        {"companion registration", "companion.ini", "[Other]\nKey=1\n",
         [](const QString& p, QString& why) {
             // The 300-character value makes the content to write longer than the 64-byte limit
             // that the full-disk test sets.
             return RegisterCompanion(p, QString(300, QLatin1Char('d')), QStringLiteral("1.0"), &why);
         }},
    };
}

}  // namespace

// For each writer: place known bytes, write under a 64-byte limit and expect a full-disk message
// with the old file untouched and nothing new in its folder, then write again with room and expect
// success.
TEST(FileEdges, AFullDiskLeavesEveryFileAsItWas) {
    TestEnvironment env;
    for (const Writer& w : Writers(env.Root())) {
        const QString path = env.Root() + QLatin1Char('/') + QLatin1String(w.file);
        // The shape writer's file sits in a Shapes subfolder, which has to exist before the folder
        // can be listed.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!w.existing.isEmpty()) WriteFile(path, w.existing);
        QString why;
        bool written;
        {
            // The braces end the limit before the checks, so the retry further down runs with the
            // process's own limit.
            const FileSizeLimit nearlyFull(64);
            written = w.write(path, why);
        }
        EXPECT_FALSE(written) << w.name;
        EXPECT_TRUE(why.contains(QLatin1String("the disk is full"))) << w.name << ": " << why.toStdString();
        // A writer with no file there before must not leave a partial file behind.
        EXPECT_EQ(QFile::exists(path), !w.existing.isEmpty()) << w.name;
        if (!w.existing.isEmpty()) {
            EXPECT_EQ(ReadFile(path), w.existing) << w.name;
        }
        // No temporary stays behind.
        const QStringList left = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        // Hidden files are listed too, so a dot-named temporary would show; the folder must hold
        // just the original file, or nothing at all when none was placed.
        EXPECT_EQ(left, w.existing.isEmpty() ? QStringList() : QStringList{QFileInfo(path).fileName()}) << w.name;
        // With room, the same write goes through.
        EXPECT_TRUE(w.write(path, why)) << w.name << ": " << why.toStdString();
        // The bytes now differ from the placed ones, showing the retry really wrote.
        EXPECT_NE(ReadFile(path), w.existing) << w.name;
        // All writers but the shape one share the root folder, so a file left here would appear in
        // the next writer's folder listing.
        QFile::remove(path);
    }
}

// Mode 0444 alone does not stop the administrator, so the writers must refuse on the file's mode
// themselves; the test expects a read-only message, the old bytes kept and the mode unchanged.
TEST(FileEdges, AReadOnlyFileIsRefusedEvenForTheAdministrator) {
    TestEnvironment env;
    for (const Writer& w : Writers(env.Root())) {
        // Only writers that replace an existing file are checked here.
        if (w.existing.isEmpty()) continue;  // a shape is always saved as a new file
        const QString path = env.Root() + QLatin1Char('/') + QLatin1String(w.file);
        WriteFile(path, w.existing);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        QString why;
        EXPECT_FALSE(w.write(path, why)) << w.name;
        EXPECT_TRUE(why.contains(QLatin1String("read-only"))) << w.name << ": " << why.toStdString();
        EXPECT_EQ(ReadFile(path), w.existing) << w.name;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mode stays 0444, so a writer does not get through by changing the file's rights and
        // leaving them changed.
        EXPECT_EQ(st.st_mode & 0777, 0444u) << w.name;
    }
}

// Each reader is given a FIFO and then a link to /dev/zero; opening a FIFO blocks until a writer
// comes and /dev/zero never ends, so a reader that does not refuse them would hang until the
// watchdog ends the run.
TEST(FileEdges, ReadersRefusePipesAndEndlessDevices) {
    TestEnvironment env;
    const QString folder = env.Root() + QStringLiteral("/odd");
    QDir().mkpath(folder);
    // A pipe and /dev/zero under every name a reader expects.
    const auto place = [&](const QString& name, bool pipe) {
        const QString path = folder + QLatin1Char('/') + name;
        QFile::remove(path);
        if (pipe) EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        return path;
    };
    WorkEnv workEnv;
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "/dev/zero");
        // A fresh 60-second alarm for each round; its destructor cancels it at the end of the
        // round.
        const Watchdog watchdog(60);
        Chart chart;
        QString error;
        EXPECT_FALSE(ReadChartFile(place(QStringLiteral("c.uxs"), pipe), chart, nullptr, &error));
        EXPECT_FALSE(ReadChartFile(place(QStringLiteral("c.oxs"), pipe), chart, nullptr, &error));
        // Only the .oxs reader's message is checked, as the second call overwrites error.
        EXPECT_TRUE(error.contains(QLatin1String("not a regular file"))) << error.toStdString();
        InfoChanges changes;
        changes.title = QStringLiteral("x");
        EXPECT_FALSE(SetFileInformation(workEnv, place(QStringLiteral("p.uxs"), pipe), changes).Ok());
        EXPECT_FALSE(SetFileInformation(workEnv, place(QStringLiteral("p.bwp"), pipe), changes).Ok());
        PixelBuffer picture;
        EXPECT_FALSE(LoadPictureFitted(place(QStringLiteral("photo.jpg"), pipe), 100, picture, &error));
        EXPECT_EQ(error, QStringLiteral("it is not a regular file"));
        // The texture picture and its description file are both placed by name, because
        // LoadTexture and ReadTextureDescriptionFile are handed the folder and the name rather
        // than a path.
        place(QStringLiteral("Linen.bmp"), pipe);
        place(QStringLiteral("Linen.bmp.txt"), pipe);
        LookState look;
        bool inColour = false;
        LoadTexture(look, folder, QStringLiteral("Linen.bmp"), inColour);
        EXPECT_TRUE(look.texture.isNull());
        // AnyOverride false means nothing was taken from the odd description file.
        EXPECT_FALSE(ReadTextureDescriptionFile(folder, QStringLiteral("Linen.bmp")).AnyOverride());
        EXPECT_TRUE(ReadPaletteName(place(QStringLiteral("DMC.plx"), pipe)).isEmpty());
        LoadedShape shape;
        EXPECT_FALSE(LoadShape(place(QStringLiteral("Heart.shp"), pipe), 10, 10, shape));
        EXPECT_FALSE(RegisterCompanion(place(QStringLiteral("companion.ini"), pipe), QStringLiteral("/x"),
                                       QStringLiteral("1"), &error));
    }
}
