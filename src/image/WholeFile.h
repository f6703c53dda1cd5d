// Whole files in and out, safely. Reading takes only regular files, checks the size first and
// never reads past a limit, so a path naming a pipe, a device or a folder is refused at once.
// Writing goes to a temporary file beside the target, flushed to disk, then renamed over it, so
// the target is always either the old whole file or the new whole file. A temporary left by a
// killed run carries that run's process number and is removed by the next write of the same
// file or by RemoveStaleTemporaries. Plain C++ (POSIX), so the picture writer and the image
// converter program share it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace bw {

// Reads a whole regular file of at most `limit` bytes. False with a reason ("PATH: what is
// wrong") when it is missing, not a regular file, larger than the limit or cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                   std::uintmax_t limit = 2'000'000'000);
// The same into any buffer: `resize` makes the buffer that size and returns its bytes.
bool ReadWholeFile(const std::filesystem::path& path, const std::function<std::uint8_t*(std::size_t)>& resize,
                   std::string& error, std::uintmax_t limit);

// The temporary file of one write: made by Write, put in place by Commit, removed by Cancel or
// when the object goes without a commit.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { Cancel(); }

    // Writes the bytes to the temporary file beside `path`. A target that exists but cannot be
    // written is refused (as a read-only file should be). `durable` flushes the file to disk
    // (scratch files of the working folder can skip it).
    bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error,
               bool durable = true);
    // Renames the temporary file over the target.
    bool Commit(std::string& error);
    void Cancel();

private:
    std::filesystem::path target_, temporary_;
    bool durable_ = true;
};

// Writes bytes to a temporary file beside `path`, then renames it over `path`. On failure the
// file at `path` is untouched and `error` says why in the user's words ("the disk is full",
// "the folder is read-only", ...).
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error,
                         bool durable = true);

// The temporary name a write of `path` uses in this process: ".<name>.<pid>.bwtmp" beside it.
std::filesystem::path TemporaryFor(const std::filesystem::path& path);
// True for a name made by TemporaryFor.
bool IsTemporaryName(const std::string& fileName);
// Removes the temporaries in `folder` whose process is no longer running (left by a killed
// run). With `onlyFor`, only those of that file name. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& onlyFor = {});

// The reason for an errno value in the user's words.
std::string DescribeFileError(int error);

}  // namespace bw
