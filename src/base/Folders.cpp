#include "base/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Seams.h"
#include "base/Shared.h"

namespace bw {
namespace {

const QString InstanceLockName = QStringLiteral("_Running.lock");

QString Join(const QString& folder, const QString& name) {
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// Removes everything inside the open folder `fd` and closes it. Links are unlinked, never
// followed; subfolders are opened relative to their parent without following a link, so a
// folder swapped for a link halfway cannot send the removal elsewhere.
void RemoveInside(int fd, int depth) {
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(st.st_mode)) {
            ::unlinkat(fd, name, 0);
            continue;
        }
        // A folder tree deeper than the program ever makes is left alone rather than walked.
        if (depth >= 64) continue;
        const int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        RemoveInside(sub, depth + 1);
        ::unlinkat(fd, name, AT_REMOVEDIR);
    }
    ::closedir(dir);
}

// Removes the entry `name` of the folder `path`: a link or a file is unlinked, a folder emptied
// (without following links) and removed.
void RemoveEntry(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlink(path.constData());
        return;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    RemoveInside(fd, 0);
    ::rmdir(path.constData());
}

// The names of the folders the programs make in the work root: "ddhhnnss.NNN" for a window
// run, "bwpic-XXXXXX" for a batch run.
bool IsWorkFolderName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{8}\\.\\d{3}|bwpic-[A-Za-z0-9]{6})$"));
    return pattern.match(name).hasMatch();
}

// True when `path` is a real folder (not a link) owned by this user that no one else may
// enter; a folder of ours with looser rights is tightened.
bool IsPrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0) return false;
    return true;
}

// Makes the work root private to this user. When the path is taken by something that is not
// our own folder (a link, a file, a folder of another user), a fresh private folder beside it
// is used instead.
QString PrivateWorkRoot(const QString& wanted) {
    const QByteArray native = QFile::encodeName(wanted);
    if (::mkdir(native.constData(), 0700) == 0 || errno == EEXIST) {
        if (IsPrivateFolder(wanted)) return wanted;
    } else if (errno == ENOENT) {
        // The temporary folder itself is missing: make it, then try once more.
        QDir().mkpath(QFileInfo(wanted).absolutePath());
        if (::mkdir(native.constData(), 0700) == 0 && IsPrivateFolder(wanted)) return wanted;
    }
    QByteArray pattern = native + "-XXXXXX";
    if (::mkdtemp(pattern.data())) return QFile::decodeName(pattern);
    return {};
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
    if (!folder.isEmpty()) RemoveEntry(QFile::encodeName(folder));
}

void SweepWorkRoot(const QString& workRoot) {
    const QDir root(workRoot);
    // Only what the programs made: a link or file under one of their names is unlinked, never
    // followed, and anything else in the root is left alone.
    for (const QString& name : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (IsWorkFolderName(name)) RemoveEntry(QFile::encodeName(root.filePath(name)));
}

ScratchFolder::ScratchFolder(const QString& workRoot) {
    const QString wanted =
        workRoot.isEmpty() ? Join(SpecialFolder(TempFolder, true), QStringLiteral("BrindlewaxPic")) : workRoot;
    const QString root = PrivateWorkRoot(wanted);
    if (root.isEmpty()) return;
    if (root != wanted) fallbackRoot_ = root;
    QLockFile startLock(Join(root, QStringLiteral("_Startup.lock")));
    startLock.setStaleLockTime(10000);
    const bool serialised = startLock.tryLock(10000);
    if (!AnotherCopyRuns(root)) SweepWorkRoot(root);
    QByteArray pattern = QFile::encodeName(Join(root, QStringLiteral("bwpic-XXXXXX")));
    if (::mkdtemp(pattern.data())) {
        path_ = QFile::decodeName(pattern);
        claim_ = std::make_unique<WorkFolderClaim>(Join(path_, InstanceLockName));
    }
    if (serialised) startLock.unlock();
}

ScratchFolder::~ScratchFolder() {
    if (path_.isEmpty()) return;
    claim_.reset();
    RemoveFolderFiles(path_);
    // A private root made for this run alone goes with it.
    if (!fallbackRoot_.isEmpty()) RemoveFolderFiles(fallbackRoot_);
}

std::unique_ptr<WorkFolderClaim> PrepareFolders(Folders& f, Clock& clock) {
    MakeFolder(f.program);
    MakeFolder(f.data);
    MakeFolder(f.projects);
    f.workRoot = PrivateWorkRoot(f.workRoot);

    std::unique_ptr<WorkFolderClaim> claim;
    if (!f.workRoot.isEmpty()) {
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
            if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) f.workFolder = path;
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
