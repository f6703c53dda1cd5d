// Whole files in and out: the reader takes only regular files within its limit (a pipe or a
// device is refused at once, never waited on or read without end), and the writer replaces a
// file whole or not at all, refusing read-only files and folders and cleaning up after itself
// and after runs that were killed.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "image/WholeFile.h"
#include "support/TestSupport.h"

namespace bw::test {
namespace {

std::filesystem::path P(const QString& path) { return std::filesystem::path(path.toStdString()); }
std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(WholeFile, ReadsOnlyRegularFilesWithinTheLimit) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f")), fifo = dir.filePath(QStringLiteral("fifo")),
                  link = dir.filePath(QStringLiteral("zero"));
    WriteFile(file, "0123456789");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    struct Case {
        QString path;
        std::uintmax_t limit;
        bool ok;
        const char* says;
    };
    const Case cases[] = {
        {file, 10, true, ""},
        {file, 9, false, "too large"},
        {fifo, 100, false, "not a regular file"},
        {QStringLiteral("/dev/zero"), 100, false, "not a regular file"},
        {link, 100, false, "not a regular file"},
        {dir.path(), 100, false, "folder"},
        {dir.filePath(QStringLiteral("missing")), 100, false, "no such file"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_EQ(ReadWholeFile(P(c.path), bytes, error, c.limit), c.ok) << c.path.toStdString();
        if (c.ok) EXPECT_EQ(bytes.size(), 10u);
        else EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(WholeFile, WritesReplaceWholeOrRefuseAndLeaveNoTemporary) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.bin"));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(P(target), Span("first"), error)) << error;
    ASSERT_TRUE(WriteFileAtomically(P(target), Span("second"), error)) << error;
    EXPECT_EQ(ReadFile(target), QByteArray("second"));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("out.bin")});

    // A read-only file, for the administrator too, stays as it is.
    ASSERT_EQ(::chmod(target.toLocal8Bit().constData(), 0444), 0);
    EXPECT_FALSE(WriteFileAtomically(P(target), Span("third"), error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(target), QByteArray("second"));
    ASSERT_EQ(::chmod(target.toLocal8Bit().constData(), 0644), 0);

    // A read-only folder.
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0555), 0);
    EXPECT_FALSE(WriteFileAtomically(P(target), Span("third"), error));
    ::chmod(dir.path().toLocal8Bit().constData(), 0755);
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(target), QByteArray("second"));

    // A pending write is removed unless committed.
    {
        PendingFile pending;
        ASSERT_TRUE(pending.Write(P(target), Span("pending"), error));
        EXPECT_EQ(Entries(dir.path()).size(), 2);
    }
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("out.bin")});
    EXPECT_EQ(ReadFile(target), QByteArray("second"));
}

TEST(WholeFile, TemporariesOfEndedRunsAreSweptAndThoseOfLiveOnesKept) {
    QTemporaryDir dir;
    // The number of a process that has ended, and of one that runs (this one's parent).
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const QString dead = dir.filePath(QStringLiteral(".a.bwp.%1.bwtmp").arg(child));
    const QString live = dir.filePath(QStringLiteral(".a.bwp.%1.bwtmp").arg(::getppid()));
    const QString other = dir.filePath(QStringLiteral(".b.cfg.%1.bwtmp").arg(child));
    for (const QString& f : {dead, live, other}) WriteFile(f, "half");
    WriteFile(dir.filePath(QStringLiteral("a.bwp")), "whole");
    EXPECT_TRUE(IsTemporaryName(".a.bwp.12.bwtmp"));
    for (const char* name : {"a.bwp", ".a.bwp.bwtmp", ".a.bwp.x1.bwtmp", "a.bwp.12.bwtmp"})
        EXPECT_FALSE(IsTemporaryName(name)) << name;

    // A write of a.bwp sweeps only its own stale temporaries; the start-up sweep all of them.
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(P(dir.filePath(QStringLiteral("a.bwp"))), Span("new"), error)) << error;
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_EQ(RemoveStaleTemporaries(P(dir.path())), 1);
    EXPECT_EQ(Entries(dir.path()), QStringList({QFileInfo(live).fileName(), QStringLiteral("a.bwp")}));
}

}  // namespace
}  // namespace bw::test
