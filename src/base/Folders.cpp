#include "base/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "base/Seams.h"
#include "base/Shared.h"

namespace bw {
namespace {

const QString InstanceLockName = QStringLiteral("_Running.lock");

QString Join(const QString& folder, const QString& name) {
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

}  // namespace

QDateTime SystemClock::Now() { return QDateTime::currentDateTime(); }
int SystemClock::Random(int upper) { return static_cast<int>(QRandomGenerator::global()->bounded(upper)); }

QString ConverterProgramIn(const QString& programFolder) {
    return programFolder + QLatin1Char('/') + QLatin1String(ConverterOriginalName);
}

Folders ResolveFolders(const QString& programFolder) {
    Folders f;
    f.program = programFolder;
    if (FileExists(Join(programFolder, QLatin1String(DataFolderMarker)))) f.data = programFolder;
    else f.data = Join(SpecialFolder(AppDataFolder, true), QStringLiteral("BrindlewaxPic"));
    f.configFile = Join(f.data, QStringLiteral("BrindlewaxPic.cfg"));
    f.archiver = Join(programFolder, QStringLiteral("7z.exe"));
    f.projects = Join(SpecialFolder(DocumentsFolder, true), QStringLiteral("BrindlewaxPic Projects"));
    f.workRoot = Join(SpecialFolder(TempFolder, true), QStringLiteral("BrindlewaxPic"));
    return f;
}

WorkFolderClaim::WorkFolderClaim(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath)) {
    lock_->setStaleLockTime(0);  // held as long as the process lives, however long the run
    lock_->tryLock(0);
}
WorkFolderClaim::~WorkFolderClaim() { Release(); }
bool WorkFolderClaim::Held() const { return lock_ && lock_->isLocked(); }
void WorkFolderClaim::Release() {
    if (lock_) lock_->unlock();
}

bool AnotherCopyRuns(const QString& workRoot, const QString& own) {
    const QDir root(workRoot);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!own.isEmpty() && QFileInfo(root.filePath(name)) == QFileInfo(own)) continue;
        const QString lockPath = root.filePath(name) + QLatin1Char('/') + InstanceLockName;
        if (!QFileInfo::exists(lockPath)) continue;
        QLockFile probe(lockPath);
        probe.setStaleLockTime(0);
        // A lock whose process is gone is stale and can be taken: that copy has ended.
        if (probe.tryLock(0)) {
            probe.unlock();
            continue;
        }
        if (probe.error() == QLockFile::LockFailedError) return true;
    }
    return false;
}

void RemoveFolderFiles(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) return;
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) dir.remove(file);
    // A run killed while it unpacked a project leaves its scratch folder inside (links in it
    // are removed, never followed).
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QFileInfo info(dir.filePath(sub));
        if (info.isSymLink()) dir.remove(sub);
        else QDir(info.filePath()).removeRecursively();
    }
    QDir().rmdir(folder);
}

void SweepWorkRoot(const QString& workRoot) {
    const QDir root(workRoot);
    for (const QString& name : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        RemoveFolderFiles(root.filePath(name));
}

std::unique_ptr<WorkFolderClaim> PrepareFolders(Folders& f, Clock& clock) {
    MakeFolder(f.program);
    MakeFolder(f.data);
    MakeFolder(f.projects);
    MakeFolder(f.workRoot);

    std::unique_ptr<WorkFolderClaim> claim;
    {
        // Only one copy at a time checks, sweeps and creates its folder.
        QLockFile startLock(Join(f.workRoot, QStringLiteral("_Startup.lock")));
        startLock.setStaleLockTime(10000);
        const bool serialised = startLock.tryLock(10000);
        if (!AnotherCopyRuns(f.workRoot)) {
            SweepWorkRoot(f.workRoot);
        }
        const QString stamp = clock.Now().toString(QStringLiteral("ddHHmmss"));
        for (int attempt = 0; attempt < 1000 && f.workFolder.isEmpty(); ++attempt) {
            const QString name =
                stamp + QLatin1Char('.') + QStringLiteral("%1").arg(clock.Random(1000), 3, 10, QLatin1Char('0'));
            const QString path = Join(f.workRoot, name);
            // mkdir fails when the folder exists: another copy drew the same name.
            if (QDir().mkdir(path)) f.workFolder = path;
        }
        if (!f.workFolder.isEmpty()) claim = std::make_unique<WorkFolderClaim>(Join(f.workFolder, InstanceLockName));
        if (serialised) startLock.unlock();
    }
    if (!f.workFolder.isEmpty()) f.threadBitmap = Join(f.workFolder, QStringLiteral("_Thread.bmp"));

    for (const char* sub : ProgramSubfolders) MakeFolder(f.Sub(QLatin1String(sub)));

    if (FileExists(ConverterProgramIn(f.program), true) && !f.workFolder.isEmpty()) {
        const QString target = f.Work(QLatin1String(ConverterCopyName));
        if (QFile::copy(LastTestedPath(), target)) {
            QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeUser);
            f.converter = target;
        }
    }
    return claim;
}

}  // namespace bw
