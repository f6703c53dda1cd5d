/*
 * Qt-facing wrappers over the whole-file and atomic-write helpers: paths go to native form through
 * NativePath, byte views become spans, and std::string errors become QString through Report.
 * ReadFileHead alone uses POSIX calls directly, to read the start of a regular file without
 * blocking. PendingWrite forwards Write, Commit and Cancel to the PendingFile it owns.
 */
#include "model/files/SafeFiles.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

#include "image/WholeFile.h"

namespace bw {
namespace {

std::span<const std::uint8_t> Span(QByteArrayView bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::size_t>(bytes.size())};
}

bool Report(QString* error, const std::string& why) {
    if (error) *error = QString::fromStdString(why);
    return false;
}

}  // namespace

std::filesystem::path NativePath(const QString& path) {
    // QFile::encodeName gives the path in the local 8-bit file-name encoding, so the native path
    // matches what QFile would open.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool ReadFileBytes(const QString& path, qint64 limit, QByteArray& out, QString* error) {
    std::string why;
    const bool ok = ReadWholeFile(
        NativePath(path),
        [&](std::size_t size) {
            // ReadWholeFile asks for a buffer of the file's size through this callback, and the
            // bytes land directly in `out`.
            out.resize(static_cast<qsizetype>(size));
            return reinterpret_cast<std::uint8_t*>(out.data());
        },
        why, static_cast<std::uintmax_t>(std::max<qint64>(limit, 0)));
    if (!ok) {
        out.clear();
        return Report(error, why);
    }
    return true;
}

bool ReadFileBytesWhy(const QString& path, qint64 limit, QByteArray& out, QString* why) {
    QString error;
    if (ReadFileBytes(path, limit, out, &error)) return true;
    // The error from ReadFileBytes may begin with the native path and ": ". That prefix is cut so
    // only the reason remains; other errors pass unchanged.
    const QString prefix = QString::fromStdString(NativePath(path).string()) + QStringLiteral(": ");
    if (why) *why = error.startsWith(prefix) ? error.mid(prefix.size()) : error;
    return false;
}

bool ReadFileHead(const QString& path, qint64 count, QByteArray& out) {
    out.clear();
    // O_NONBLOCK keeps the open from waiting on a FIFO or device, and O_NOCTTY keeps a terminal
    // from becoming the controlling terminal. Non-regular files are then turned away by fstat.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        // The buffer is the smaller of `count` and the file's size, kept within 0 to 1 GiB.
        out.resize(static_cast<qsizetype>(std::clamp<qint64>(std::min<qint64>(count, st.st_size), 0, 1 << 30)));
        qsizetype have = 0;
        while (have < out.size()) {
            const ssize_t n = ::read(fd, out.data() + have, static_cast<std::size_t>(out.size() - have));
            // An interrupted read is retried; end of file or an error ends the loop with what was
            // read so far.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            have += n;
        }
        out.resize(have);
    }
    ::close(fd);
    // True for any opened regular file, even when fewer bytes were read than asked for; `out`
    // holds only the bytes actually read.
    return ok;
}

bool WriteFileBytes(const QString& path, QByteArrayView bytes, QString* error, bool durable) {
    std::string why;
    if (!WriteFileAtomically(NativePath(path), Span(bytes), why, durable)) return Report(error, why);
    return true;
}

PendingWrite::PendingWrite() : file_(std::make_unique<PendingFile>()) {}
PendingWrite::~PendingWrite() = default;

bool PendingWrite::Write(const QString& path, QByteArrayView bytes, QString* error) {
    std::string why;
    if (!file_->Write(NativePath(path), Span(bytes), why)) return Report(error, why);
    return true;
}

bool PendingWrite::Commit(QString* error) {
    std::string why;
    if (!file_->Commit(why)) return Report(error, why);
    return true;
}

void PendingWrite::Cancel() { file_->Cancel(); }

int SweepStaleTemporaries(const QString& folder) {
    // An empty folder name scans nothing and reports 0 removed.
    if (folder.isEmpty()) return 0;
    return RemoveStaleTemporaries(NativePath(folder));
}

}  // namespace bw
