// Saving never leaves a damaged file: the writer program is killed (SIGKILL) at random moments
// while it saves a project, a pattern file, a picture and the configuration again and again, and
// each file is then read back and compared with the version its write started from or the one it
// was writing. The next start leaves no temporary file behind. A full disk and a read-only folder
// leave the old files as they were and say why.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <random>

#include "CrashSafety.h"
#include "image/BmpFile.h"
#include "model/files/SafeFiles.h"
#include "model/pattern/ProjectFile.h"
#include "support/TestSupport.h"

namespace bw::crashsafe {
namespace {

using bw::test::CommandResult;
using bw::test::ReadFile;
using bw::test::RunProgram;
using bw::test::TestEnvironment;

const QString Writer = QStringLiteral(BW_CRASH_WRITER);
const QString Program = QStringLiteral(BW_PROGRAM_FOLDER);
const QRect Window(0, 0, 9600, 7200);

// The versions each file's writes started, in order, from the writer's log after `from` bytes.
std::map<QString, std::vector<int>> Started(const QString& folder, qsizetype from) {
    std::map<QString, std::vector<int>> started;
    for (const QByteArray& line : ReadFile(folder + QLatin1Char('/') + QLatin1String(LogName)).mid(from).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2) started[QString::fromLatin1(parts[0])].push_back(parts[1].toInt());
    }
    return started;
}

QStringList Temporaries(const QString& folder) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (IsTemporaryName(name.toStdString()) || name.contains(QLatin1String(".tmp"))) found << name;
    return found;
}

// Knows what every version of every file holds, made as the writer makes it.
class Versions {
public:
    explicit Versions(const QString& scratch) : env_(Program), scratch_(scratch) {}

    // The version `bytes` are a whole copy of, among `candidates`; -1 when none.
    int Which(const QString& file, const QByteArray& bytes, const std::vector<int>& candidates) {
        for (int v : candidates)
            if (Matches(file, bytes, v)) return v;
        return -1;
    }

private:
    bool Matches(const QString& file, const QByteArray& bytes, int v) {
        if (file == QLatin1String("picture")) {
            const auto expected = EncodeBmp(VersionPicture(v, true));
            return bytes == QByteArray(reinterpret_cast<const char*>(expected.data()), qsizetype(expected.size()));
        }
        if (file == QLatin1String("configuration"))
            return bytes == FormatConfiguration(VersionSettings(v), false, Window);
        Made& made = Make(v);
        if (file == QLatin1String("pattern")) return bytes == made.pattern;
        // A project's archive differs from run to run (times): it is unpacked and its current
        // picture and title compared.
        ProjectFile project;
        QString error;
        if (!DecodeProjectFile(bytes, project, error) || project.info.Title != VersionTitle(v)) return false;
        const QString path = scratch_ + QStringLiteral("/check.bwp"), unpack = scratch_ + QStringLiteral("/unpack");
        bw::test::WriteFile(path, bytes);
        QDir(unpack).removeRecursively();
        QDir().mkpath(unpack);
        ProjectFile opened;
        if (!UnpackProject(path, unpack, env_.env.archiver, opened, error)) return false;
        PixelBuffer current;
        std::string why;
        return ReadBmpFile(NativePath(StepPicturePath(unpack, opened.stepCounter + 1)), current, why) &&
               current == made.picture;
    }

    struct Made {
        QByteArray pattern;
        PixelBuffer picture;
    };
    Made& Make(int v) {
        auto it = made_.find(v);
        if (it != made_.end()) return it->second;
        Work work;
        work.folder = scratch_ + QStringLiteral("/work");
        QDir().mkpath(work.folder);
        QString error;
        EXPECT_TRUE(MakeVersionWork(v, env_, work, error)) << error.toStdString();
        const QString path = scratch_ + QStringLiteral("/check.uxs");
        EXPECT_TRUE(WritePattern(work, env_.env, path).Ok());
        return made_[v] = Made{ReadFile(path), work.picture};
    }

    VersionEnv env_;
    QString scratch_;
    std::map<int, Made> made_;
};

const char* const Files[] = {"project", "pattern", "picture", "configuration"};
QString PathOf(const QString& folder, const QString& file) {
    const char* name = file == QLatin1String("project")   ? ProjectName
                       : file == QLatin1String("pattern") ? PatternName
                       : file == QLatin1String("picture") ? PictureName
                                                          : ConfigurationName;
    return folder + QLatin1Char('/') + QLatin1String(name);
}

CommandResult Once(const QString& folder, int k, const QStringList& extra = {}) {
    return RunProgram(Writer, QStringList{Program, folder, QStringLiteral("once"), QString::number(k)} + extra);
}

TEST(CrashSafety, KilledWritesLeaveTheOldOrTheNewWholeFile) {
    TestEnvironment environment;
    const QString folder = environment.Root() + QStringLiteral("/saves");
    QDir().mkpath(folder);
    ASSERT_EQ(Once(folder, 0).code, 0);
    Versions versions(environment.Root() + QStringLiteral("/check"));

    std::mt19937 random(20261215);
    constexpr int Rounds = 24;
    int next = 1, caughtMidWrite = 0;
    std::map<QString, int> held;  // the version each file holds, as last checked
    for (const char* f : Files) held[QLatin1String(f)] = 0;
    const QString log = folder + QLatin1Char('/') + QLatin1String(LogName);
    for (int round = 0; round < Rounds; ++round) {
        const qsizetype logged = QFileInfo(log).size();
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedChannels);
        writer.start(Writer, {Program, folder, QStringLiteral("loop"), QString::number(next)});
        ASSERT_TRUE(writer.waitForStarted());
        QThread::msleep(std::uniform_int_distribution<int>(150, 900)(random));
        writer.kill();  // SIGKILL
        writer.waitForFinished();

        const auto started = Started(folder, logged);
        for (const char* f : Files) {
            const QString file = QLatin1String(f);
            // The writes of this round all ended but the last one: the file holds that one or
            // the one before it, which is the last of this round's others or what it held.
            const auto it = started.find(file);
            const std::vector<int> v = it == started.end() ? std::vector<int>{} : it->second;
            std::vector<int> candidates{held[file]};
            if (!v.empty()) candidates = {v.back(), v.size() > 1 ? v[v.size() - 2] : held[file]};
            const int found = versions.Which(file, ReadFile(PathOf(folder, file)), candidates);
            EXPECT_NE(found, -1) << "round " << round << ": the " << f << " is no whole version of " << candidates[0]
                                 << " or " << candidates.back();
            if (found != candidates[0]) ++caughtMidWrite;
            if (found >= 0) held[file] = found;
            if (!v.empty()) next = std::max(next, v.back() + 1);
        }
        // The next start sweeps what the killed run left.
        ASSERT_EQ(RunProgram(Writer, {Program, folder, QStringLiteral("start")}).code, 0);
        EXPECT_EQ(Temporaries(folder), QStringList()) << "round " << round;
        EXPECT_FALSE(QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(WorkName)));
    }
    RecordProperty("rounds", Rounds);
    RecordProperty("caughtMidWrite", caughtMidWrite);
    std::printf("%d kill rounds, %d writes caught unfinished, versions up to %d\n", Rounds, caughtMidWrite, next - 1);
}

TEST(CrashSafety, AFullDiskOrAReadOnlyFolderKeepsTheOldFilesAndSaysSo) {
    TestEnvironment environment;
    const QString folder = environment.Root() + QStringLiteral("/saves");
    QDir().mkpath(folder);
    ASSERT_EQ(Once(folder, 0).code, 0);
    std::map<QString, QByteArray> before;
    for (const char* f : Files) before[QLatin1String(f)] = ReadFile(PathOf(folder, QLatin1String(f)));
    constexpr int Limit = 400;
    for (const auto& [file, bytes] : before) ASSERT_GT(bytes.size(), Limit) << file.toStdString();

    struct Case {
        const char* name;
        QStringList extra;
        bool readOnly;
        const char* said;
    };
    const Case cases[] = {
        {"a full disk", {QStringLiteral("--limit"), QString::number(Limit)}, false, "the disk is full"},
        {"a read-only folder", {}, true, "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnly) QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup);
        const CommandResult r = Once(folder, 1, c.extra);
        if (c.readOnly) QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(r.code, 1);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 4) << r.out.toStdString();
        for (const QString& line : lines) EXPECT_TRUE(line.contains(QLatin1String(c.said))) << line.toStdString();
        for (const auto& [file, bytes] : before)
            EXPECT_EQ(ReadFile(PathOf(folder, file)), bytes) << file.toStdString() << " changed";
        EXPECT_EQ(Temporaries(folder), QStringList());
    }
}

}  // namespace
}  // namespace bw::crashsafe
