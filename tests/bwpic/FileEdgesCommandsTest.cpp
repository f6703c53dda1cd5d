// The batch command at the file system's edges: a full disk, read-only targets, pipes and
// endless devices in place of files, pictures cut short, pattern files the viewer refuses,
// names that carry terminal escapes, and the scratch folders of killed runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <sys/stat.h>

#include "model/pattern/PatternFile.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// Absolute paths under the build's program folder. Bwpic is run directly where a shell script or a
// time limit is needed, and Converter makes the JPEG and GIF pictures that are later cut short.
const QString Bwpic = QStringLiteral(BW_PROGRAM_FOLDER "/bwpic");
const QString Converter = QStringLiteral(BW_PROGRAM_FOLDER "/Tables/PictOut.tbl");

// A pattern file and a project of a small picture, made by bwpic itself.
struct Made {
    // uxs is the pattern file and bwp the project that one auto run wrote side by side.
    QString uxs, bwp;
};
// Writes a 40 by 30 photo as photo.bmp and runs auto with 6 colours into good.uxs, also saving
// P.bwp through --project. A non-zero exit is only recorded, so the paths come back even when the
// files were not made.
Made MakePattern(const QString& folder) {
    const QString in = folder + QStringLiteral("/photo.bmp");
    EXPECT_TRUE(WriteBmp(in, Photo(40, 30)));
    Made m{folder + QStringLiteral("/good.uxs"), folder + QStringLiteral("/P.bwp")};
    const CommandResult r = RunBwpic({QStringLiteral("auto"), in, m.uxs, QStringLiteral("--colours"),
                                      QStringLiteral("6"), QStringLiteral("--project"), m.bwp});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return m;
}

// Runs a shell script in a mount namespace of its own, with a small file system mounted at
// $D; empty when this machine cannot make one.
QString InSmallDisk(const QString& script) {
    // The probe first tries unshare -m, a mount namespace with the caller's own rights. If that
    // fails, -rm also maps the caller to root in a new user namespace, which lets an unprivileged
    // user mount. If both fail, the result is empty and the test skips.
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0) {
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0) return {};
    }
    // arguments() belong to the last start, so mode is whichever flag passed, "-m" or "-rm", and
    // the real run uses the same one.
    const QString mode = probe.arguments().constFirst();
    QTemporaryDir mount;
    const QString full =
        QStringLiteral("set -u; D=%1; mount -t tmpfs -o size=8m none \"$D\" || exit 90; %2").arg(mount.path(), script);
    const CommandResult r =
        RunProgram(QStringLiteral("unshare"), {mode, QStringLiteral("sh"), QStringLiteral("-c"), full});
    // Any other status is ignored; the caller judges only the lines the script echoed.
    if (r.code == 90) return {};
    return r.out;
}

}  // namespace

TEST(BwpicFileEdges, AFullDiskNeverLeavesADamagedOrEmptyFile) {
    TestEnvironment env;
    const Made made = MakePattern(env.Root());
    // The project and an old export go onto the small disk, which is then filled to the brim.
    const QString script = QStringLiteral(
                               "B=%1; cp %2 \"$D/P.bwp\"; printf 'old export' > \"$D/out.oxs\"; "
                               "dd if=/dev/zero of=\"$D/fill\" bs=4k >/dev/null 2>&1; "
                               "\"$B\" info \"$D/P.bwp\" --title X >/dev/null 2>\"$D/../info.err\"; echo info=$?; "
                               "cmp -s %2 \"$D/P.bwp\" && echo project=same; "
                               "\"$B\" oxs %3 \"$D/out.oxs\" 2>/dev/null; echo oxs=$?; "
                               "echo out=$(cat \"$D/out.oxs\"); "
                               "\"$B\" chart %3 \"$D/out.pdf\" 2>/dev/null; echo chart=$?; "
                               "LC_ALL=C ls -A \"$D\" | tr '\\n' ' '; echo; cat \"$D/../info.err\"")
                               .arg(Bwpic, made.bwp, made.uxs);
    // The script copies the project and an old export onto the small disk and fills the rest with
    // dd. It then runs info with a new title, oxs and chart, echoing each exit status, whether the
    // project is byte for byte unchanged and what the old export now holds. Last it lists the disk
    // and prints info's message, which was written to the mount point's parent, off the full disk.
    const QString out = InSmallDisk(script);
    if (out.isEmpty()) GTEST_SKIP() << "no small file system can be mounted here";
    // Status 1 marks a failed command. Each of the three must fail outright rather than report
    // success with partial output.
    EXPECT_TRUE(out.contains(QStringLiteral("info=1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("project=same"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("oxs=1"))) << out.toStdString();
    // The failed oxs export must not have replaced or truncated the file already at its target.
    EXPECT_TRUE(out.contains(QStringLiteral("out=old export"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("chart=1"))) << out.toStdString();
    // Nothing but what was there: no temporary, no partial chart.
    EXPECT_TRUE(out.contains(QStringLiteral("P.bwp fill out.oxs \n"))) << out.toStdString();
    // info's message must say why the write failed, not just that it did.
    EXPECT_TRUE(out.contains(QStringLiteral("the disk is full"))) << out.toStdString();
}

TEST(BwpicFileEdges, AReadOnlyTargetIsRefusedAndKeepsItsRights) {
    TestEnvironment env;
    const Made made = MakePattern(env.Root());
    const QString oxs = env.Root() + QStringLiteral("/locked.oxs"), pdf = env.Root() + QStringLiteral("/locked.pdf");
    WriteFile(oxs, "old");
    WriteFile(pdf, "old");
    const QByteArray project = ReadFile(made.bwp);
    // Mode 0444 makes both exports and the project readable by all and writable by none.
    for (const QString& path : {oxs, pdf, made.bwp}) ::chmod(QFile::encodeName(path).constData(), 0444);
    const QList<QStringList> runs = {
        {QStringLiteral("oxs"), made.uxs, oxs},
        {QStringLiteral("chart"), made.uxs, pdf},
        {QStringLiteral("info"), made.bwp, QStringLiteral("--title"), QStringLiteral("X")}};
    for (const QStringList& args : runs) {
        const CommandResult r = RunBwpic(args);
        // Exporting to oxs, exporting a chart to pdf and retitling the project must each fail with
        // status 1 and say "read-only".
        EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("read-only"))) << r.err.toStdString();
    }
    EXPECT_EQ(ReadFile(oxs), QByteArray("old"));
    EXPECT_EQ(ReadFile(pdf), QByteArray("old"));
    EXPECT_EQ(ReadFile(made.bwp), project);
    // The mode is checked as well as the bytes, so a target replaced under other rights would show
    // here even with the same contents.
    for (const QString& path : {oxs, pdf, made.bwp}) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0444u) << path.toStdString();
    }
}

TEST(BwpicFileEdges, PipesAndEndlessDevicesAreRefusedAtOnce) {
    TestEnvironment env;
    const QString d = env.Root();
    const QString out = d + QStringLiteral("/out");
    // mkfifo makes named pipes with no writer, so opening one to read would block. Each name
    // carries a different input type's extension, so every command reaches its own reader.
    for (const char* name : {"pipe.uxs", "pipe.oxs", "pipe.bwp", "pipe.jpg"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(d + QLatin1Char('/') + QLatin1String(name)).constData(), 0600), 0);
    // Symbolic links to /dev/zero give inputs that never end. Following a link leads to a
    // character device, not a regular file.
    for (const char* name : {"zero.uxs", "zero.bwp", "zero.oxs"})
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), d + QLatin1Char('/') + QLatin1String(name)));
    const auto in = [&](const char* name) { return d + QLatin1Char('/') + QLatin1String(name); };
    const QList<QStringList> runs = {
        {QStringLiteral("info"), in("pipe.uxs")},
        {QStringLiteral("info"), in("pipe.bwp")},
        {QStringLiteral("info"), in("pipe.uxs"), QStringLiteral("--title"), QStringLiteral("X")},
        {QStringLiteral("chart"), in("pipe.oxs"), out + QStringLiteral(".pdf")},
        {QStringLiteral("oxs"), in("pipe.uxs"), out + QStringLiteral(".oxs")},
        {QStringLiteral("uxs"), in("pipe.oxs"), out + QStringLiteral(".uxs")},
        {QStringLiteral("auto"), in("pipe.jpg"), out + QStringLiteral(".uxs"), QStringLiteral("--fast")},
        {QStringLiteral("info"), in("zero.uxs")},
        {QStringLiteral("info"), in("zero.bwp"), QStringLiteral("--title"), QStringLiteral("X")},
        {QStringLiteral("info"), in("zero.uxs"), QStringLiteral("--title"), QStringLiteral("X")},
        {QStringLiteral("uxs"), in("zero.oxs"), out + QStringLiteral(".uxs")},
    };
    for (const QStringList& args : runs) {
        // Each run gets 30 seconds. A run that blocked on a pipe or read zeros without end is cut
        // off and fails the check instead of hanging the suite.
        const CommandResult r = RunProgram(Bwpic, args, 30000);
        EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
        // Every one of the eleven runs must be refused with the same reason before it reads
        // anything.
        EXPECT_TRUE(r.err.contains(QStringLiteral("not a regular file"))) << r.err.toStdString();
    }
    // No file starting with "out" may exist afterwards, so none of the eleven runs made an output.
    EXPECT_TRUE(QDir(d).entryList({QStringLiteral("out*")}, QDir::Files).isEmpty());
}

TEST(BwpicFileEdges, APictureCutShortIsAFailure) {
    TestEnvironment env;
    const QString d = env.Root();
    const QString bmp = d + QStringLiteral("/photo.bmp");
    // The 64 by 48 BMP is the source from which the converter makes the JPEG and the GIF.
    ASSERT_TRUE(WriteBmp(bmp, Photo(64, 48)));
    for (const char* kind : {"jpg", "gif"}) {
        const QString whole = d + QStringLiteral("/whole.") + QLatin1String(kind);
        // The converter's flags are used as they stand: -j with --jq90 for JPEG, -g for GIF, then
        // --o and the target.
        const QStringList how = QLatin1String(kind) == QLatin1String("jpg")
                                    ? QStringList{QStringLiteral("-j"), QStringLiteral("--jq90")}
                                    : QStringList{QStringLiteral("-g")};
        ASSERT_EQ(RunProgram(Converter, QStringList{bmp} + how + QStringList{QStringLiteral("--o"), whole}).code, 0);
        const QByteArray bytes = ReadFile(whole);
        // The whole file must be read without error, so the later failures can only come from the
        // cut.
        ASSERT_EQ(RunBwpic({QStringLiteral("count"), whole}).code, 0) << kind;
        for (const int percent : {50, 90, 99}) {
            const QString cut = d + QStringLiteral("/cut%1.").arg(percent) + QLatin1String(kind);
            // Keeps the first 50, 90 or 99 percent of the bytes. For a 1000-byte file that is 500,
            // 900 and 990 bytes, with the integer division rounding down.
            WriteFile(cut, bytes.left(bytes.size() * percent / 100));
            const QList<QStringList> runs = {
                {QStringLiteral("count"), cut},
                {QStringLiteral("rotate"), QStringLiteral("cw"), cut, d + QStringLiteral("/r.bmp")},
                {QStringLiteral("auto"), cut, d + QStringLiteral("/a.uxs")},
                {QStringLiteral("auto"), cut, d + QStringLiteral("/a.uxs"), QStringLiteral("--fast")},
            };
            for (const QStringList& args : runs) {
                const CommandResult r = RunBwpic(args);
                EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString();
                // The single message must start with "bwpic: " and the cut file's path, naming the
                // input at fault, and nothing may reach stdout.
                EXPECT_TRUE(r.err.startsWith(QStringLiteral("bwpic: ") + cut)) << r.err.toStdString();
                EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            }
        }
    }
    // All cuts reuse the names r.bmp and a.uxs, so a leftover from any one failed run would show
    // here.
    EXPECT_FALSE(QFile::exists(d + QStringLiteral("/r.bmp")));
    EXPECT_FALSE(QFile::exists(d + QStringLiteral("/a.uxs")));
}

TEST(BwpicFileEdges, InfoRefusesWhatTheViewerRefuses) {
    TestEnvironment env;
    const Made made = MakePattern(env.Root());
    const QByteArray good = ReadFile(made.uxs);
    PatternFileContents f;
    // The good file must parse first, so any refusal below comes from the change made to it.
    ASSERT_TRUE(ParsePatternFile(good, f));
    // The last run's cell names thread 200, beyond the table.
    QByteArray beyond = good;
    // Only this one byte differs from the good file, so the refusal can only come from it.
    beyond[beyond.size() - 5] = char(200);
    // Width 0: the size is the first field after the header.
    PatternModel empty;
    empty.PatternWidth = 0;
    empty.PatternHeight = 5;
    // Height 5 and a single thread keep the other fields ordinary, leaving the zero width as the
    // file's only fault.
    empty.Threads.resize(1);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    const Case cases[] = {
        {"beyond.uxs", beyond, "uses thread 200"},
        {"empty.uxs", EncodePatternFile(empty, {}, {}), "no stitches"},
    };
    for (const Case& c : cases) {
        const QString path = env.Root() + QLatin1Char('/') + QLatin1String(c.name);
        WriteFile(path, c.bytes);
        // Each file is tried twice, once just read and once retitled. Both runs must fail with
        // status 1, give the expected reason, print nothing to stdout and leave the file's bytes
        // as written.
        for (const bool change : {false, true}) {
            QStringList args = {QStringLiteral("info"), path};
            if (change) args << QStringLiteral("--title") << QStringLiteral("X");
            const CommandResult r = RunBwpic(args);
            EXPECT_EQ(r.code, 1) << c.name;
            EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << c.name << ": " << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
        }
    }
}

TEST(BwpicFileEdges, NamesWithTerminalEscapesArePrintedHarmless) {
    TestEnvironment env;
    const QString d = env.Root();
    // The file name carries escape (0x1b) and bell (0x07) characters around ordinary text.
    const QString name = d + QStringLiteral("/x\x1b]0;owned\x07\x1b[2J.oxs");
    // A 2 by 1 chart with one full stitch in thread 1 and one back stitch with no attributes.
    WriteFile(name,
              "<chart><properties chartwidth=\"2\" chartheight=\"1\"/><palette><palette_item index=\"0\"/>"
              "<palette_item index=\"1\" number=\"X 1\" color=\"010101\"/></palette>"
              "<fullstitches><stitch x=\"0\" y=\"0\" palindex=\"1\"/></fullstitches>"
              "<backstitches><backstitch/></backstitches></chart>");
    for (const QStringList& args : QList<QStringList>{{QStringLiteral("uxs"), name, d + QStringLiteral("/o.uxs")},
                                                      {QStringLiteral("chart"), name, d + QStringLiteral("/o.pdf")}}) {
        const CommandResult r = RunBwpic(args);
        // The bad back stitch is only dropped with a warning, so both conversions still succeed.
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("back stitches off the chart or without a thread left out")))
            << r.err.toStdString();
        // Whatever the message prints of the file name, neither control character may reach stderr
        // as it is.
        EXPECT_FALSE(r.err.contains(QChar(0x1b))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QChar(0x07))) << r.err.toStdString();
    }
    EXPECT_TRUE(RunBwpic({QStringLiteral("uxs"), name, d + QStringLiteral("/o2.uxs")})
                    .err.contains(QStringLiteral("took the nearest one")));
}

TEST(BwpicFileEdges, AKilledRunsScratchFolderIsSweptByTheNextRun) {
    TestEnvironment env;
    // The scratch root is a fixed folder in env.temp, and each run makes its own bwpic- folder
    // inside it.
    const QString root = env.temp + QStringLiteral("/BrindlewaxPic");
    // What a run killed with -9 leaves: its folder with the steps and the archive.
    WriteFile(root + QStringLiteral("/bwpic-K1ll3d/BrindlewaxPic1.bmp"), QByteArray(4096, 's'));
    // Its claim names this machine and a process that is gone.
    WriteFile(root + QStringLiteral("/bwpic-K1ll3d/_Running.lock"),
              "999999999\nbwpic\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // The run only has to succeed. The checks that follow look at what it swept away.
    MakePattern(env.Root());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/bwpic-K1ll3d")));
    // The run's own folder went with it, and nothing was made beside the root.
    EXPECT_TRUE(QDir(root).entryList({QStringLiteral("bwpic-*")}, QDir::AllEntries).isEmpty());
    EXPECT_TRUE(QDir(env.temp).entryList({QStringLiteral("bwpic-*")}, QDir::AllEntries).isEmpty());
}
