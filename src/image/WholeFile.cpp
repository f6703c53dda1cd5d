/*
 * Reads whole regular files through POSIX descriptors, and writes files by way of a temporary
 * beside the target that is then renamed over it. ReadWholeFile checks the kind and size with
 * fstat before reading, then grows the caller's buffer through the resize callback until read
 * returns no more. PendingFile::Write checks the target and its folder, clears stale temporaries
 * of that name, and writes and keeps the temporary named by TemporaryFor. Commit renames that
 * temporary over the target, and Cancel, also run by the destructor, unlinks it. Each temporary
 * name carries the writing process's id, so RemoveStaleTemporaries can tell a running writer's
 * file from a dead one's.
 */
#include "image/WholeFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw {
namespace {

constexpr const char* TemporarySuffix = ".bwtmp";

// Closes the descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Loops because write may take fewer bytes than asked, and an interrupted call is retried. A write
// of zero bytes sets ENOSPC, so the caller's message names a full disk.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes a folder's entries (the rename) to disk; failures are not errors.
void SyncFolder(const std::filesystem::path& folder) {
    // A path with no folder part has an empty parent, which means the current folder. O_DIRECTORY
    // makes the open fail on anything that is not a folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Signal 0 sends nothing and only tests the process. EPERM means the process exists under another
// user, so it counts as running. Ids of 0 or below are refused, because kill would then address a
// process group.
bool ProcessRuns(long pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

// Several codes share one message, and any other code falls back to the system's strerror text.
std::string DescribeFileError(int error) {
    switch (error) {
        case ENOSPC:
        case EFBIG:
        case EDQUOT: return "the disk is full";
        case EROFS: return "the disk is read-only";
        case EACCES:
        case EPERM: return "permission denied (the folder or the file is read-only)";
        case ENOENT: return "no such file or folder";
        case ENOTDIR: return "a part of the path is not a folder";
        case EISDIR: return "it is a folder";
        case ENAMETOOLONG: return "the name is too long";
        default: return std::strerror(error);
    }
}

bool ReadWholeFile(const std::filesystem::path& path, const std::function<std::uint8_t*(std::size_t)>& resize,
                   std::string& error, std::uintmax_t limit) {
    // resize(0) empties the caller's buffer on every failure path.
    const auto fail = [&](const std::string& why) {
        resize(0);
        error = path.string() + ": " + why;
        return false;
    };
    // Not blocking: opening a pipe for reading would otherwise wait for a writer.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return fail(DescribeFileError(errno));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return fail(DescribeFileError(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > limit) return fail("the file is too large");
    // The size can change while the file is read: read at most one byte past the limit.
    std::size_t capacity = static_cast<std::size_t>(st.st_size);
    std::uint8_t* data = resize(capacity);
    std::size_t have = 0;
    for (;;) {
        // The buffer is full, so another read is needed to find the end. Example: fstat says 100
        // bytes; the first read fills them, capacity grows to 201, the next read returns 0, and
        // the buffer is cut back to 100.
        if (have == capacity) {
            // Checked before growing again, so reading stops once more than `limit` bytes have
            // arrived. The check after the loop catches the last read.
            if (have > limit) return fail("the file is too large");
            capacity = have + 1 + std::min<std::size_t>(have, 1 << 20);
            data = resize(capacity);
        }
        const ssize_t n = ::read(file.fd, data + have, capacity - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(DescribeFileError(errno));
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > limit) return fail("the file is too large");
    resize(have);
    return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                   std::uintmax_t limit) {
    return ReadWholeFile(
        path,
        [&](std::size_t size) {
            out.resize(size);
            return out.data();
        },
        error, limit);
}

// Example: "photo.bmp" written by process 4321 gives ".photo.bmp.4321.bwtmp" in the same folder.
std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
    std::string name(1, '.');
    name.append(path.filename().string());
    name.push_back('.');
    name.append(std::to_string(::getpid()));
    name.append(TemporarySuffix);
    return path.parent_path() / name;
}

// Walks back over the digits before the suffix. It needs at least one digit, with a dot right
// before the digits at index 1 or later.
bool IsTemporaryName(const std::string& name) {
    const std::size_t suffix = std::strlen(TemporarySuffix);
    if (name.size() < 1 + suffix + 3 || name[0] != '.' || name.compare(name.size() - suffix, suffix, TemporarySuffix))
        return false;
    const std::size_t end = name.size() - suffix;
    std::size_t dot = end;
    while (dot > 0 && name[dot - 1] >= '0' && name[dot - 1] <= '9') --dot;
    return dot < end && dot >= 2 && name[dot - 1] == '.';
}

int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& onlyFor) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
    if (ec) return 0;
    int removed = 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!IsTemporaryName(name)) continue;
        const std::size_t end = name.size() - std::strlen(TemporarySuffix);
        // Finds the dot before the process id. The name part lies between the leading dot and that
        // dot.
        const std::size_t dot = name.rfind('.', end - 1);
        if (!onlyFor.empty() && name.compare(1, dot - 1, onlyFor) != 0) continue;
        const long pid = std::strtol(name.c_str() + dot + 1, nullptr, 10);
        // This process's own temporaries are removed; another process's only when that process is
        // gone.
        if (pid != ::getpid() && ProcessRuns(pid)) continue;
        // is_regular_file follows links, so symbolic links are skipped separately and their
        // targets are never removed.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

bool PendingFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error,
                        bool durable) {
    // Drops any uncommitted temporary from an earlier Write on this object.
    Cancel();
    const auto say = [&](const std::string& why) {
        error = "cannot write " + path.string() + ": " + why;
        return false;
    };
    const auto fail = [&](int code) { return say(DescribeFileError(code)); };
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail(EISDIR);
    // A read-only file, or a file in a read-only folder, stays as it is, as it would with a
    // write in place. The write bits count for every user, the administrator included.
    if (exists && (::access(path.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0)) return say("the file is read-only");
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) == 0 && (::access(folder.c_str(), W_OK) != 0 || (dir.st_mode & 0222) == 0))
        return say("the folder is read-only");
    RemoveStaleTemporaries(path.parent_path(), path.filename().string());

    std::filesystem::path temporary = TemporaryFor(path);
    ::unlink(temporary.c_str());  // our own, from an earlier failed write
    // O_EXCL refuses a file that appeared at this name after the unlink. A copy of an existing
    // file starts at 0600, so others cannot read it before fchmod gives it the old file's mode.
    Descriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0644)};
    if (file.fd < 0) return fail(errno);
    bool ok = WriteAll(file.fd, bytes.data(), bytes.size());
    if (ok && exists) ::fchmod(file.fd, old.st_mode & 07777);
    if (ok && durable && ::fsync(file.fd) != 0) ok = false;
    // errno is taken before close, which may change it. A code of 0 is reported as EIO.
    const int code = errno;
    if (::close(file.fd) != 0 && ok) ok = false;
    file.fd = -1;
    if (!ok) {
        ::unlink(temporary.c_str());
        return fail(code ? code : EIO);
    }
    // Set only on success, so Commit finds nothing to rename after a failed Write.
    target_ = path;
    temporary_ = std::move(temporary);
    durable_ = durable;
    return true;
}

bool PendingFile::Commit(std::string& error) {
    if (temporary_.empty()) {
        error = "nothing to write";
        return false;
    }
    // On failure the target keeps its old content, and Cancel removes the temporary.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = "cannot replace " + target_.string() + ": " + DescribeFileError(errno);
        Cancel();
        return false;
    }
    // Flushing the folder makes the rename itself reach the disk.
    if (durable_) SyncFolder(target_.parent_path());
    // Cleared so that the destructor's Cancel has nothing to unlink.
    temporary_.clear();
    return true;
}

void PendingFile::Cancel() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error,
                         bool durable) {
    PendingFile file;
    // Commit runs only after a successful Write. If either step fails, the destructor removes the
    // temporary.
    return file.Write(path, bytes, error, durable) && file.Commit(error);
}

}  // namespace bw
