/*
 * Implements the spill stacks and the undo store built on them. A SpillStack keeps one fixed
 * memory block; Push writes a full block to spill file files_+1 as little-endian bytes, and Pop
 * reloads the newest file once the block empties. UndoStore writes each entry as pushes onto its
 * 16-bit stack and its byte stack, ending with the kind code, so PopEntry reads the kind first and
 * then the values in the reverse of their push order. A failed recording rolls both stacks back to
 * the sizes taken before it; a failed PopEntry clears the whole store and deletes its files.
 */
#include "model/editor/UndoStore.h"

#include <QDir>
#include <QFile>

namespace bw {
namespace {

// Builds "<what> <path>: <reason>", with the path in the platform's separators and the reason from
// QFile.
QString FileError(const QFile& file, const QString& what) {
    return QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(file.fileName()), file.errorString());
}

}  // namespace

template <typename T>
SpillStack<T>::SpillStack(int typeCode, int blockSize, QString name)
    : typeCode_(typeCode), blockSize_(blockSize), name_(std::move(name)) {}

template <typename T>
void SpillStack<T>::Reset(const QString& folder) {
    folder_ = folder;
    // The block is allocated at full size once, and count_ marks how much of it holds values.
    // Spill files already in the folder are no longer counted, and a later spill of the same
    // number truncates them.
    block_.assign(std::size_t(blockSize_), T{});
    count_ = 0;
    files_ = 0;
}

template <typename T>
QString SpillStack<T>::SpillPath(int k) const {
    // Example: folder "/w", name "Undo", type code 2 and k = 3 give "/w/Undo2-3".
    return folder_ + QLatin1Char('/') + name_ + QString::number(typeCode_) + QLatin1Char('-') + QString::number(k);
}

template <typename T>
bool SpillStack<T>::Push(T value, QString* error) {
    // A stack that was never Reset has no block yet, so it is allocated on first use.
    if (block_.empty()) block_.assign(std::size_t(blockSize_), T{});
    // A full block is written out only when one more value arrives. After any Push the block
    // therefore holds 1..blockSize values, and count_ is 0 only when no spill file is counted
    // either; LastKind relies on this.
    if (count_ == blockSize_) {
        QByteArray bytes(qsizetype(blockSize_) * qsizetype(sizeof(T)), Qt::Uninitialized);
        auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
        for (int i = 0; i < blockSize_; ++i) {
            // The unsigned cast keeps each byte b as bits 8b..8b+7, lowest byte first. Example:
            // the int16 -2 is 0xFFFE and is written as FE FF.
            const auto v = static_cast<std::make_unsigned_t<T>>(block_[std::size_t(i)]);
            for (std::size_t b = 0; b < sizeof(T); ++b) *out++ = static_cast<std::uint8_t>(v >> (8 * b));
        }
        QFile file(SpillPath(files_ + 1));
        // An empty folder is treated as a failure. On any failure the partial file is removed and
        // count_ and files_ stay as they were, so the full block stays in memory and the value is
        // not pushed.
        if (folder_.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size() || !file.flush()) {
            if (error) *error = FileError(file, QStringLiteral("cannot write"));
            file.close();
            file.remove();
            return false;
        }
        file.close();
        ++files_;
        count_ = 0;
    }
    block_[std::size_t(count_++)] = value;
    return true;
}

template <typename T>
bool SpillStack<T>::Pop(T& value, QString* error) {
    if (count_ == 0) {
        if (error) *error = QStringLiteral("nothing left to undo");
        return false;
    }
    value = block_[std::size_t(--count_)];
    // The value has already been handed out at this point. If the reload fails, count_ stays 0
    // while files_ still counts the file, which is why callers treat a failed Pop as the end of
    // the store.
    if (count_ == 0 && files_ >= 1) {
        const QString path = SpillPath(files_);
        std::vector<std::uint8_t> bytes;
        if (!ReadSpillBlock(path, int(sizeof(T)), blockSize_, bytes, error)) return false;
        const std::uint8_t* in = bytes.data();
        for (int i = 0; i < blockSize_; ++i) {
            std::make_unsigned_t<T> v = 0;
            for (std::size_t b = 0; b < sizeof(T); ++b)
                v = static_cast<std::make_unsigned_t<T>>(v | (std::make_unsigned_t<T>(*in++) << (8 * b)));
            block_[std::size_t(i)] = static_cast<T>(v);
        }
        count_ = blockSize_;
        // The file is deleted once it is back in memory, and files_ drops so the next spill reuses
        // its number.
        QFile::remove(path);
        --files_;
    }
    return true;
}

// The template's members are defined only in this file, so the two element types used by UndoStore
// are instantiated here.
template class SpillStack<std::int16_t>;
template class SpillStack<std::uint8_t>;

// The size is checked before reading, so a shorter or longer file is rejected. Example: a 16-bit
// block is 2 × 1000 = 2000 bytes.
bool ReadSpillBlock(const QString& path, int width, int values, std::vector<std::uint8_t>& bytes, QString* error) {
    QFile file(path);
    const qint64 expected = qint64(width) * values;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = FileError(file, QStringLiteral("cannot read"));
        return false;
    }
    if (file.size() != expected) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2 bytes instead of %3")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(file.size())
                         .arg(expected);
        return false;
    }
    bytes.resize(std::size_t(expected));
    if (file.read(reinterpret_cast<char*>(bytes.data()), expected) != expected) {
        if (error) *error = FileError(file, QStringLiteral("cannot read"));
        return false;
    }
    return true;
}

bool ChangesPattern(UndoKind kind) {
    switch (kind) {
        case UndoKind::Stitch:
        case UndoKind::AddThread:
        case UndoKind::WholeGrid:
        case UndoKind::ThreadBack:
        case UndoKind::ThreadTable:
        case UndoKind::Backstitches: return true;
        default: return false;
    }
}

// name_ is declared before shorts_ and bytes_, so it has already taken `name` when the stacks copy
// it.
UndoStore::UndoStore(QString name)
    : name_(std::move(name)), shorts_(ShortType, ShortBlock, name_), bytes_(ByteType, ByteBlock, name_) {}

void UndoStore::Initialise(const QString& folder) {
    folder_ = folder;
    shorts_.Reset(folder);
    bytes_.Reset(folder);
    undoCount_ = 0;
    replaying_ = false;
}

// Files are deleted before the reset, using the folder kept in folder_.
void UndoStore::Clear() {
    DeleteFiles();
    Initialise(folder_);
}

// Popping down to the marked sizes can reload spill files. This undoes any spill written during
// the failed recording.
void UndoStore::Rollback(Mark mark) {
    std::int16_t s = 0;
    std::uint8_t b = 0;
    bool ok = true;
    while (ok && shorts_.Size() > mark.shorts) ok = shorts_.Pop(s);
    while (ok && bytes_.Size() > mark.bytes) ok = bytes_.Pop(b);
    // A block that cannot even be read back leaves nothing to trust.
    if (!ok) Clear();
}

// Layout: the old value, then the kind. Example: a zoom change from 5 pushes 5, then 8.
UndoStore::Recorded UndoStore::RecordValue(UndoKind kind, int oldValue, QString* error) {
    if (replaying_) return Recorded::Ignored;
    const Mark mark = Position();
    if (!PushShort(oldValue, error) || !PushShort(int(kind), error)) {
        Rollback(mark);
        return Recorded::Failed;
    }
    ++undoCount_;
    return Recorded::Yes;
}

// The pushes go old thread (byte), row, column, kind. PopEntry reads kind, column, row, thread,
// the exact reverse.
UndoStore::Recorded UndoStore::RecordStitch(int column, int row, std::uint8_t oldThread, QString* error) {
    if (replaying_) return Recorded::Ignored;
    const Mark mark = Position();
    if (!bytes_.Push(oldThread, error) || !PushShort(row, error) || !PushShort(column, error) ||
        !PushShort(int(UndoKind::Stitch), error)) {
        Rollback(mark);
        return Recorded::Failed;
    }
    ++undoCount_;
    return Recorded::Yes;
}

// Rows are pushed from the last row up and each row from its last column down. Popping therefore
// yields row 1, column 1 first, the order UndoEntry.cells uses. A row is read as contiguous cells
// starting at Cell(1, row), and only each cell's first byte is kept. The height, width and lines
// follow, so they come back as lines, width, height.
bool UndoStore::PushGrid(const PatternModel& model, QString* error) {
    const int w = model.PatternWidth, h = model.PatternHeight;
    for (int row = h; row >= 1; --row) {
        const StitchCell* cells = &model.Cell(1, row);
        for (int column = w - 1; column >= 0; --column)
            if (!bytes_.Push(cells[column].b[0], error)) return false;
    }
    return PushShort(h, error) && PushShort(w, error) && PushLines(model.Backstitches, error);
}

bool UndoStore::PushLines(const BackstitchList& lines, QString* error) {
    for (auto b = lines.rbegin(); b != lines.rend(); ++b)
        for (const int v : {b->thread, b->y2, b->x2, b->y1, b->x1})
            if (!PushShort(v, error)) return false;
    // The count is split into 15-bit halves so each fits a non-negative int16. Example: 40000
    // lines are pushed as 7232, then 1, and read back as (1 << 15) | 7232.
    const auto n = int(lines.size());
    return PushShort(n & 0x7FFF, error) && PushShort(n >> 15, error);
}

bool UndoStore::PopLines(BackstitchList& lines, QString* error) {
    int high = 0, low = 0;
    if (!PopShort(high, error) || !PopShort(low, error)) return false;
    const int n = (high << 15) | low;
    // The count is checked before the resize, so corrupt data cannot make it allocate a huge list.
    if (high < 0 || low < 0 || n > MaxBackstitches) {
        if (error) *error = QStringLiteral("the undo memory holds %1 backstitches").arg(n);
        return false;
    }
    lines.resize(std::size_t(n));
    for (Backstitch& b : lines)
        if (!PopShort(b.x1, error) || !PopShort(b.y1, error) || !PopShort(b.x2, error) || !PopShort(b.y2, error) ||
            !PopShort(b.thread, error))
            return false;
    return true;
}

UndoStore::Recorded UndoStore::RecordBackstitches(const BackstitchList& lines, QString* error) {
    if (replaying_) return Recorded::Ignored;
    const Mark mark = Position();
    if (!PushLines(lines, error) || !PushShort(int(UndoKind::Backstitches), error)) {
        Rollback(mark);
        return Recorded::Failed;
    }
    ++undoCount_;
    return Recorded::Yes;
}

UndoStore::Recorded UndoStore::RecordWholeGrid(const PatternModel& model, QString* error) {
    if (replaying_) return Recorded::Ignored;
    const Mark mark = Position();
    if (!PushGrid(model, error) || !PushShort(int(UndoKind::WholeGrid), error)) {
        Rollback(mark);
        return Recorded::Failed;
    }
    ++undoCount_;
    return Recorded::Yes;
}

// currentThread is pushed after the grid, so PopEntry reads it into value before the lines.
UndoStore::Recorded UndoStore::RecordThreadTable(const PatternModel& model, int currentThread, QString* error) {
    if (replaying_) return Recorded::Ignored;
    const Mark mark = Position();
    const bool ok =
        PushGrid(model, error) && PushShort(currentThread, error) && PushShort(int(UndoKind::ThreadTable), error);
    if (!ok) {
        Rollback(mark);
        return Recorded::Failed;
    }
    ++undoCount_;
    return Recorded::Yes;
}

// Top needs a non-empty block; the Count guard covers the empty stack.
std::optional<UndoKind> UndoStore::LastKind() const {
    if (undoCount_ == 0 || shorts_.Count() == 0) return std::nullopt;
    return static_cast<UndoKind>(shorts_.Top());
}

// Widens the int16 to int, keeping its sign.
bool UndoStore::PopShort(int& value, QString* error) {
    std::int16_t v = 0;
    if (!shorts_.Pop(v, error)) return false;
    value = v;
    return true;
}

std::optional<UndoEntry> UndoStore::PopEntry(QString* error) {
    if (undoCount_ == 0 || shorts_.Size() == 0) return std::nullopt;
    UndoEntry e;
    int kind = 0;
    bool ok = PopShort(kind, error);
    e.kind = static_cast<UndoKind>(kind);
    if (ok) {
        switch (e.kind) {
            case UndoKind::Mode:
            case UndoKind::AddThread:
            case UndoKind::CurrentThread:
            case UndoKind::Style:
            case UndoKind::Grid:
            case UndoKind::Zoom:
            case UndoKind::ThreadBack: ok = PopShort(e.value, error); break;
            case UndoKind::Stitch:
                ok = PopShort(e.column, error) && PopShort(e.row, error) && bytes_.Pop(e.thread, error);
                break;
            case UndoKind::WholeGrid:
            case UndoKind::ThreadTable: {
                if (e.kind == UndoKind::ThreadTable) ok = PopShort(e.value, error);
                ok = ok && PopLines(e.lines, error) && PopShort(e.width, error) && PopShort(e.height, error);
                if (!ok) break;
                // Width and height are checked before the cells are allocated, so a corrupt size
                // cannot make it allocate a huge buffer.
                if (e.width < 0 || e.height < 0 || e.width > StitchGridSide || e.height > StitchGridSide) {
                    ok = false;
                    if (error)
                        *error = QStringLiteral("the undo memory holds a grid of %1 x %2").arg(e.width).arg(e.height);
                    break;
                }
                e.cells.resize(std::size_t(e.width) * std::size_t(e.height));
                for (std::uint8_t& cell : e.cells)
                    if (!bytes_.Pop(cell, error)) {
                        ok = false;
                        break;
                    }
                break;
            }
            case UndoKind::Backstitches: ok = PopLines(e.lines, error); break;
            default:
                ok = false;
                if (error) *error = QStringLiteral("the undo memory holds an unknown entry %1").arg(kind);
                break;
        }
    }
    // Any failure can leave the stacks part-way into an entry, so later entries could no longer be
    // told apart. The whole store is therefore cleared.
    if (!ok) {
        Clear();
        return std::nullopt;
    }
    // undoCount_ falls only when a whole entry was read.
    --undoCount_;
    return e;
}

void UndoStore::DeleteFiles() const { DeleteUndoFiles(folder_, name_); }

void DeleteUndoFiles(const QString& folder, const QString& name) {
    // With an empty name the filter would be "*", which matches every file of the folder.
    if (folder.isEmpty() || name.isEmpty()) return;
    QDir dir(folder);
    // The filter is the name followed by "*", so it takes the spill files of both stacks and any
    // other file whose name starts the same way.
    for (const QString& file : dir.entryList({name + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) dir.remove(file);
}

}  // namespace bw
