// Replays every input that ever crashed or hung a reader (tests/fuzz-regressions/<target>/) and
// the seed corpus (fuzz/corpus/<target>/) through the fuzz targets' own bodies, so that a fixed
// fault stays fixed. The targets are the files fuzz/<target>_fuzz.cpp, compiled into this test.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "FuzzTarget.h"

namespace bw::fuzz {

// Built on first use, so registrations that run during static initialisation, before main, find it
// ready whatever the order of the translation units.
std::map<std::string, TargetBody>& Targets() {
    static std::map<std::string, TargetBody> targets;
    return targets;
}

// Returns a value so that a call can initialise a namespace-scope variable; registering a name
// twice keeps the later body.
bool Register(const char* name, TargetBody body) {
    Targets()[name] = body;
    return true;
}

}  // namespace bw::fuzz

namespace {

const QString Source = QStringLiteral(BW_SOURCE_FOLDER);

QStringList FoldersIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Feeds each file, hidden ones included and in name order, to the body and returns how many were
// read; a folder that does not exist gives 0, and an unreadable file is a failure that is not
// counted.
int Replay(const std::string& name, bw::fuzz::TargetBody body, const QString& folder) {
    int count = 0;
    for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile f(folder + QLatin1Char('/') + file);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << name << ": cannot read " << file.toStdString();
            continue;
        }
        const QByteArray bytes = f.readAll();
        SCOPED_TRACE(name + "/" + file.toStdString());
        body(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
        ++count;
    }
    return count;
}

}  // namespace

TEST(FuzzRegressions, EveryKeptInputAndSeedReadsWithoutCrashing) {
    const auto& targets = bw::fuzz::Targets();
    // Fewer than 10 registrations means the target files were not linked in.
    ASSERT_GE(targets.size(), 10u) << "the fuzz targets were not compiled in";
    for (const auto& [name, body] : targets) {
        const QString n = QString::fromStdString(name);
        const int seeds = Replay(name, body, Source + QStringLiteral("/fuzz/corpus/") + n);
        EXPECT_GT(seeds, 0) << name << " has no seed corpus in fuzz/corpus/" << name;
        // The count is not checked here, since a target may have no kept inputs.
        Replay(name, body, Source + QStringLiteral("/tests/fuzz-regressions/") + n);
    }
}

TEST(FuzzRegressions, EveryFolderBelongsToATarget) {
    // Every folder name must be a registered target, so inputs kept under a renamed target are not
    // silently skipped.
    for (const char* parent : {"/fuzz/corpus", "/tests/fuzz-regressions"})
        for (const QString& folder : FoldersIn(Source + QLatin1String(parent)))
            EXPECT_TRUE(bw::fuzz::Targets().count(folder.toStdString()))
                << parent << "/" << folder.toStdString() << " names no fuzz target";
}
