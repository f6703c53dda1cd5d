/*
 * Tests how the program resolves and prepares its folders, each run in a fresh TestEnvironment
 * with its own home, temp and program folders and a scripted clock. ResolveFolders only computes
 * the paths, and PrepareFolders creates the work folder and returns a claim. The claim keeps that
 * folder away from other copies' sweeps until it is reset. The tests cover stale-folder sweeping,
 * name collisions, a real second process, links planted in the work root, wrong ownership or
 * permissions of the root, and batch-run scratch folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Folders.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// Only directories are listed, sorted by name, so the test can compare whole lists; plain files
// and links to files in the root are not counted.
QStringList WorkFolders(const QString& root) {
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(Folders, DataFolderFollowsTheMarkerFile) {
    TestEnvironment env;
    Folders f = ResolveFolders(env.program);
    EXPECT_EQ(f.data, env.home + QStringLiteral("/.local/share/BrindlewaxPic"));
    EXPECT_EQ(f.workRoot, env.temp + QStringLiteral("/BrindlewaxPic"));
    EXPECT_EQ(f.projects, env.home + QStringLiteral("/Documents/BrindlewaxPic Projects"));
    // Once the marker file exists in the program folder, the data folder and the config file move
    // into the program folder.
    WriteFile(env.program + QStringLiteral("/BrindlewaxPic.$$$"), {});
    f = ResolveFolders(env.program);
    EXPECT_EQ(f.data, env.program);
    EXPECT_EQ(f.configFile, env.program + QStringLiteral("/BrindlewaxPic.cfg"));
}

TEST(Folders, StartUpSweepsStaleWorkFoldersAndCopiesTheConverter) {
    TestEnvironment env;
    const QString root = env.temp + QStringLiteral("/BrindlewaxPic");
    WriteFile(root + QStringLiteral("/01020304.111/BrindlewaxPic1.bmp"), "old");
    WriteFile(root + QStringLiteral("/01020304.222/_Thread.bmp"), "old");
    Folders f = ResolveFolders(env.program);
    auto claim = PrepareFolders(f, env.clock);
    // The old folders hold no live claim, so both are swept and only the new work folder remains.
    ASSERT_TRUE(claim && claim->Held());
    EXPECT_EQ(WorkFolders(root), QStringList{QStringLiteral("15093005.007")});
    EXPECT_EQ(f.workFolder, root + QStringLiteral("/15093005.007"));
    EXPECT_EQ(f.threadBitmap, f.workFolder + QStringLiteral("/_Thread.bmp"));
    ASSERT_EQ(f.converter, f.workFolder + QStringLiteral("/IO.exe"));
    EXPECT_TRUE(QFileInfo(f.converter).isExecutable());
    EXPECT_EQ(ReadFile(f.converter), ReadFile(env.program + QStringLiteral("/Tables/PictOut.tbl")));
    // Every named program subfolder has to exist under the work folder; the trace names the one
    // that failed.
    for (const char* sub : ProgramSubfolders) EXPECT_TRUE(QDir(f.Sub(QLatin1String(sub))).exists()) << sub;
}

TEST(Folders, WithoutTheConverterTableNothingIsCopied) {
    TestEnvironment env;
    QFile::remove(env.program + QStringLiteral("/Tables/PictOut.tbl"));
    Folders f = ResolveFolders(env.program);
    auto claim = PrepareFolders(f, env.clock);
    EXPECT_TRUE(f.converter.isEmpty());
    // Without the table, the converter path stays empty and no copy is made, but the start still
    // completes.
    EXPECT_FALSE(QFile::exists(f.workFolder + QStringLiteral("/IO.exe")));
}

TEST(Folders, TwoCopiesInTheSameSecondGetFoldersOfTheirOwn) {
    TestEnvironment env;
    // The second draw repeats the first copy's number, so the second copy has to draw again and
    // takes the 9.
    env.clock.randoms = {5, 5, 9};  // the second copy draws the taken number first
    Folders first = ResolveFolders(env.program), second = ResolveFolders(env.program);
    auto claim1 = PrepareFolders(first, env.clock);
    WriteFile(first.workFolder + QStringLiteral("/BrindlewaxPic1.bmp"), "mine");
    // The first claim is still held here, which is what keeps the first copy's folder and file out
    // of the second copy's sweep.
    auto claim2 = PrepareFolders(second, env.clock);
    EXPECT_TRUE(first.workFolder.endsWith(QStringLiteral("15093005.005")));
    EXPECT_TRUE(second.workFolder.endsWith(QStringLiteral("15093005.009")));
    // The first copy runs, so the second swept nothing.
    EXPECT_EQ(ReadFile(first.workFolder + QStringLiteral("/BrindlewaxPic1.bmp")), QByteArray("mine"));
}

TEST(Folders, AnotherRunningProgramKeepsItsWorkFolder) {
    TestEnvironment env;
    const QString root = env.temp + QStringLiteral("/BrindlewaxPic");
    WriteFile(root + QStringLiteral("/01020304.111/BrindlewaxPic1.bmp"), "left behind");

    QProcess other;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The real program is pointed at the test's home and temp folders, and the offscreen platform
    // lets it start without a display.
    e.insert(QStringLiteral("HOME"), env.home);
    e.insert(QStringLiteral("TMPDIR"), env.temp);
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    other.setProcessEnvironment(e);
    other.start(QStringLiteral(BW_PROGRAM_FOLDER "/BrindlewaxPic"), {});
    ASSERT_TRUE(other.waitForStarted());
    // Wait until the other copy has made its working folder (and swept the stale one).
    QElapsedTimer t;
    t.start();
    QStringList seen;
    // Polls every 20 ms for up to 20 s until exactly one folder remains, it is not the stale one,
    // and it holds the other copy's lock file.
    while (t.elapsed() < 20000) {
        seen = WorkFolders(root);
        if (seen.size() == 1 && seen[0] != QStringLiteral("01020304.111") &&
            QFile::exists(root + QLatin1Char('/') + seen[0] + QStringLiteral("/_Running.lock")))
            break;
        QThread::msleep(20);
    }
    ASSERT_EQ(seen.size(), 1);
    const QString othersFolder = seen[0];
    WriteFile(root + QStringLiteral("/01020304.333/BrindlewaxPic2.bmp"), "stale but not swept");

    Folders f = ResolveFolders(env.program);
    // This start runs while the other process is alive, so it sweeps nothing at all, not even the
    // stale folder placed after the other copy started.
    auto claim = PrepareFolders(f, env.clock);
    const QStringList after = WorkFolders(root);
    EXPECT_TRUE(after.contains(othersFolder));
    EXPECT_TRUE(after.contains(QStringLiteral("01020304.333")));
    // The three folders are the other copy's, the stale one, and this start's own.
    EXPECT_EQ(after.size(), 3);

    other.kill();
    other.waitForFinished();
    // With the other copy gone, the next start sweeps everything but its own folder.
    claim.reset();
    Folders g = ResolveFolders(env.program);
    env.clock.randoms = {42};
    auto claim2 = PrepareFolders(g, env.clock);
    EXPECT_EQ(WorkFolders(root), QStringList{QStringLiteral("15093005.042")});
}

TEST(Folders, UnmakeableDataFolderDoesNotStopTheStart) {
    TestEnvironment env;
    // A plain file where a folder is needed makes the data folder impossible to create; the start
    // still has to produce a work folder.
    WriteFile(env.home + QStringLiteral("/.local"), "a file where a folder should be");
    Folders f = ResolveFolders(env.program);
    auto claim = PrepareFolders(f, env.clock);
    EXPECT_FALSE(QDir(f.data).exists());
    EXPECT_FALSE(f.workFolder.isEmpty());
}

TEST(Folders, TheSweepTakesTheScratchFolderOfAKilledUnpackingToo) {
    TestEnvironment env;
    const QString root = env.Root() + QStringLiteral("/work-root");
    const QString old = root + QStringLiteral("/15093005.007");
    WriteFile(old + QStringLiteral("/BrindlewaxPic1.bmp"), "step");
    WriteFile(old + QStringLiteral("/Project.unpack/BrindlewaxPic2.bmp"), "half unpacked");
    const QString outside = env.Root() + QStringLiteral("/outside");
    WriteFile(outside + QStringLiteral("/keep"), "keep");
    // A link inside the half-unpacked folder points outside the work root; the sweep must remove
    // the link without deleting what it points at.
    ASSERT_TRUE(QFile::link(outside, old + QStringLiteral("/Project.unpack/link")));
    SweepWorkRoot(root);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/keep")), QByteArray("keep"));
}

TEST(Folders, TheSweepNeverFollowsALinkAndTakesOnlyWhatTheProgramsMade) {
    TestEnvironment env;
    const QString root = env.temp + QStringLiteral("/BrindlewaxPic");
    const QString victim = env.Root() + QStringLiteral("/victim");
    WriteFile(victim + QStringLiteral("/thesis.txt"), "years of work");
    WriteFile(victim + QStringLiteral("/sub/notes.txt"), "more");
    QDir().mkpath(root);
    ASSERT_TRUE(QFile::link(victim, root + QStringLiteral("/evil")));
    // The links under names of the program's own forms are removed as links, while the target's
    // files have to stay untouched.
    ASSERT_TRUE(QFile::link(victim, root + QStringLiteral("/01020304.111")));
    ASSERT_TRUE(QFile::link(victim, root + QStringLiteral("/bwpic-AbC123")));
    WriteFile(root + QStringLiteral("/bwpic-XyZ789/BrindlewaxPic1.bmp"), "left by a killed batch run");
    WriteFile(root + QStringLiteral("/notes.txt"), "not ours");

    Folders f = ResolveFolders(env.program);
    auto claim = PrepareFolders(f, env.clock);
    EXPECT_EQ(ReadFile(victim + QStringLiteral("/thesis.txt")), QByteArray("years of work"));
    EXPECT_EQ(ReadFile(victim + QStringLiteral("/sub/notes.txt")), QByteArray("more"));
    // System is included so that special entries are listed along with files and folders.
    const QStringList left = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // The links under the programs' names are gone (the links, not what they point at); the
    // batch run's leftovers are swept; what the programs never make stays.
    EXPECT_EQ(left, (QStringList{QStringLiteral("15093005.007"), QStringLiteral("evil"), QStringLiteral("notes.txt")}));
}

TEST(Folders, AWorkRootThatIsNotOurOwnPrivateFolderIsReplaced) {
    const auto mode = [](const QString& path) {
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    {  // made fresh: private
        TestEnvironment env;
        Folders f = ResolveFolders(env.program);
        auto claim = PrepareFolders(f, env.clock);
        EXPECT_EQ(f.workRoot, env.temp + QStringLiteral("/BrindlewaxPic"));
        EXPECT_EQ(mode(f.workRoot), 0700u);
        EXPECT_EQ(mode(f.workFolder), 0700u);
    }
    {  // our own but open to everyone: tightened
        TestEnvironment env;
        const QString root = env.temp + QStringLiteral("/BrindlewaxPic");
        QDir().mkpath(root);
        ::chmod(QFile::encodeName(root).constData(), 0777);
        Folders f = ResolveFolders(env.program);
        auto claim = PrepareFolders(f, env.clock);
        EXPECT_EQ(f.workRoot, root);
        EXPECT_EQ(mode(root), 0700u);
    }
    // A link to another folder, a file, and a folder of another user: a fresh private folder
    // beside it is used, and what stood there is left alone.
    for (const char* kind : {"link", "file", "other user"}) {
        SCOPED_TRACE(kind);
        TestEnvironment env;
        const QString root = env.temp + QStringLiteral("/BrindlewaxPic");
        const QString elsewhere = env.Root() + QStringLiteral("/elsewhere");
        WriteFile(elsewhere + QStringLiteral("/01020304.111/keep"), "keep");
        if (QLatin1String(kind) == QLatin1String("link")) {
            ASSERT_TRUE(QFile::link(elsewhere, root));
        } else if (QLatin1String(kind) == QLatin1String("file")) {
            WriteFile(root, "a file");
        } else {
            // Only the administrator can change a folder's owner, so this case is skipped for any
            // other user.
            if (::geteuid() != 0) GTEST_SKIP() << "needs the administrator to give a folder away";
            QDir().mkpath(root);
            ASSERT_EQ(::chown(QFile::encodeName(root).constData(), 65534, 65534), 0);
        }
        Folders f = ResolveFolders(env.program);
        auto claim = PrepareFolders(f, env.clock);
        // The replacement root is named after the refused one with a dash suffix, so the path that
        // already stood there is never reused or changed.
        EXPECT_TRUE(f.workRoot.startsWith(root + QLatin1Char('-'))) << f.workRoot.toStdString();
        EXPECT_EQ(mode(f.workRoot), 0700u);
        EXPECT_TRUE(f.workFolder.startsWith(f.workRoot)) << f.workFolder.toStdString();
        EXPECT_EQ(ReadFile(elsewhere + QStringLiteral("/01020304.111/keep")), QByteArray("keep"));
    }
}

TEST(Folders, ABatchRunsScratchFolderIsClaimedWhileItRunsAndSweptAfterAKill) {
    TestEnvironment env;
    const QString root = env.temp + QStringLiteral("/BrindlewaxPic");
    QString kept;
    {
        ScratchFolder scratch;
        ASSERT_TRUE(scratch.IsValid());
        kept = scratch.Path();
        EXPECT_TRUE(kept.startsWith(root + QStringLiteral("/bwpic-"))) << kept.toStdString();
        WriteFile(kept + QStringLiteral("/BrindlewaxPic1.bmp"), "step");
        // A window run starting meanwhile leaves it alone.
        Folders f = ResolveFolders(env.program);
        auto claim = PrepareFolders(f, env.clock);
        EXPECT_EQ(ReadFile(kept + QStringLiteral("/BrindlewaxPic1.bmp")), QByteArray("step"));
    }
    // Destroying the scratch folder removes it, along with the file written in it.
    EXPECT_FALSE(QFileInfo::exists(kept));

    // A batch run killed with its folder in place: the lock's process is gone, so the next
    // batch run sweeps it.
    WriteFile(root + QStringLiteral("/bwpic-Killed/BrindlewaxPic1.bmp"), "left");
    // Constructing a new scratch folder runs the sweep, which removes the unclaimed folder left by
    // the killed batch run.
    ScratchFolder next;
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/bwpic-Killed")));
}
