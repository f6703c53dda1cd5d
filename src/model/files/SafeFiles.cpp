#include "model/files/SafeFiles.h"

#include <QFile>
#include <span>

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
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool ReadFileBytes(const QString& path, qint64 limit, QByteArray& out, QString* error) {
    std::string why;
    const bool ok = ReadWholeFile(
        NativePath(path),
        [&](std::size_t size) {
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
    if (folder.isEmpty()) return 0;
    return RemoveStaleTemporaries(NativePath(folder));
}

}  // namespace bw
