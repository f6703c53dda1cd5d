// The whole-file reader and writer of image/WholeFile.h for Qt paths and byte arrays: every
// reader of outside files reads through ReadFileBytes (regular files only, never past the
// format's limit) and every writer of the user's files writes through WriteFileBytes (a
// temporary file beside the target, flushed, renamed over it).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <filesystem>
#include <memory>

namespace bw {

class PendingFile;

std::filesystem::path NativePath(const QString& path);

// Reads a whole regular file of at most `limit` bytes. False with a reason naming the path
// (missing, a folder, a pipe or device, too large, unreadable).
bool ReadFileBytes(const QString& path, qint64 limit, QByteArray& out, QString* error = nullptr);
// The same with the reason alone in `why` ("it is not a regular file", "the file is too
// large"), for messages that name the file their own way.
bool ReadFileBytesWhy(const QString& path, qint64 limit, QByteArray& out, QString* why);

// The first `count` bytes (or fewer) of a regular file; false for a missing file, a folder, a
// pipe or a device, which are never opened for reading.
bool ReadFileHead(const QString& path, qint64 count, QByteArray& out);

// Writes the bytes through a temporary file and a rename. False with a reason naming the path
// ("the disk is full", "the file is read-only", ...), the file at `path` untouched.
bool WriteFileBytes(const QString& path, QByteArrayView bytes, QString* error = nullptr, bool durable = true);

// A write that is put in place later (or never): the temporary is removed unless committed.
class PendingWrite {
public:
    PendingWrite();
    ~PendingWrite();
    bool Write(const QString& path, QByteArrayView bytes, QString* error = nullptr);
    bool Commit(QString* error = nullptr);
    void Cancel();

private:
    std::unique_ptr<PendingFile> file_;
};

// Removes the temporaries a killed run left in the folder (see RemoveStaleTemporaries).
int SweepStaleTemporaries(const QString& folder);

}  // namespace bw
