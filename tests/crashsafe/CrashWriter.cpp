// The program the crash-safety test kills: it saves a project, a pattern file, a picture and the
// configuration, version after version, through the program's own writers.
//
//   crashsafe_writer PROGRAMFOLDER FOLDER loop FIRST     versions FIRST, FIRST+1, ... until killed
//   crashsafe_writer PROGRAMFOLDER FOLDER once K [--limit BYTES]
//                                                        version K once; with a file size limit
//                                                        (as a full disk); one line per failure
//   crashsafe_writer PROGRAMFOLDER FOLDER start          what a start does: sweeps the temporaries
//                                                        and the working folder, then ends
#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "CrashSafety.h"
#include "base/Folders.h"
#include "model/files/SafeFiles.h"
#include "model/picture/PictureFiles.h"

using namespace bw;
using namespace bw::crashsafe;

namespace {

QString folder;
int logFd = -1;

QString In(const char* name) { return folder + QLatin1Char('/') + QLatin1String(name); }

void Log(const char* file, int k) {
    const QByteArray line = QByteArray(file) + ' ' + QByteArray::number(k) + '\n';
    if (::write(logFd, line.constData(), std::size_t(line.size())) != line.size()) std::perror("log");
}

// From here on, files cannot grow past `bytes`, as on a full disk: writes fail with EFBIG
// instead of killing the program.
void LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Writes version k of the four files (with a file size limit once the work is made, when
// `limit` is not 0); returns the failures, one line each.
QStringList WriteVersion(int k, const VersionEnv& env, rlim_t limit = 0) {
    QStringList failures;
    Work work;
    work.folder = In(WorkName);
    QDir().mkpath(work.folder);
    QString error;
    if (!MakeVersionWork(k, env, work, error)) return {QStringLiteral("work: ") + error};
    if (limit) LimitFileSize(limit);

    Log("project", k);
    const OpResult project = SaveProject(work, env.env, ProjectSaveOptions{}, In(ProjectName));
    if (!project.Ok()) failures << QStringLiteral("project: ") + project.error;

    Log("pattern", k);
    const OpResult pattern = WritePattern(work, env.env, In(PatternName));
    if (!pattern.Ok()) failures << QStringLiteral("pattern: ") + pattern.error;

    Log("picture", k);
    if (WritePictureFile(VersionPicture(k, true), In(PictureName), {}, &error) != PictureSave::Written)
        failures << QStringLiteral("picture: ") + error;

    Log("configuration", k);
    if (!WriteConfiguration(In(ConfigurationName), VersionSettings(k), false, QRect(0, 0, 9600, 7200), &error))
        failures << QStringLiteral("configuration: ") + error;
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: crashsafe_writer PROGRAMFOLDER FOLDER loop FIRST|once K [--limit BYTES]|start\n");
        return 2;
    }
    const QString programFolder = args[1];
    folder = args[2];
    const QString mode = args[3];

    if (mode == QLatin1String("start")) {
        SweepStaleTemporaries(folder);
        RemoveFolderFiles(In(WorkName));
        return 0;
    }
    const int limitAt = static_cast<int>(args.indexOf(QStringLiteral("--limit")));
    const rlim_t limit = limitAt > 0 && limitAt + 1 < args.size() ? args[limitAt + 1].toULongLong() : 0;
    logFd = ::open(QFile::encodeName(In(LogName)).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const VersionEnv env(programFolder);
    const int k = args.size() > 4 ? args[4].toInt() : 0;
    if (mode == QLatin1String("once")) {
        const QStringList failures = WriteVersion(k, env, limit);
        for (const QString& f : failures) std::printf("%s\n", qUtf8Printable(f));
        return failures.isEmpty() ? 0 : 1;
    }
    for (int v = k;; ++v) {
        const QStringList failures = WriteVersion(v, env);
        if (!failures.isEmpty()) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(failures.join(QLatin1Char('\n'))));
            return 1;
        }
    }
}
