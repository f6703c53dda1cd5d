// The editor's undo memory: one value stack per value type (16-bit integers and bytes), each
// held in a fixed memory block whose full blocks go to numbered spill files "<name><type>-<k>"
// in the working folder ("Undo" for the undo store, "Redo" for the redo store). An entry is a
// run of pushes ending with its kind code; taking it back pops the kind and then its values in
// reverse order.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/pattern/PatternModel.h"

namespace bw {

// One stack of values of type T. Full blocks are written to the spill files of the folder;
// popping the last value of the memory block reloads the newest spill file and deletes it.
template <typename T>
class SpillStack {
public:
    SpillStack(int typeCode, int blockSize, QString name = QStringLiteral("Undo"));

    // Empty, with no spill files counted; spill files go into `folder`.
    void Reset(const QString& folder);
    // False (nothing pushed) when the full block cannot be written to its spill file.
    bool Push(T value, QString* error = nullptr);
    // False when the stack is empty, or when the block below cannot be read back (the value
    // itself was popped; the stack is unusable afterwards).
    bool Pop(T& value, QString* error = nullptr);

    // Values held: in spill files and in the memory block.
    std::int64_t Size() const { return std::int64_t(files_) * blockSize_ + count_; }
    int Count() const { return count_; }
    int Files() const { return files_; }
    // The last value pushed; the stack must not be empty.
    T Top() const { return block_[std::size_t(count_ - 1)]; }
    int BlockSize() const { return blockSize_; }
    QString SpillPath(int k) const;

private:
    int typeCode_;
    int blockSize_;
    QString name_;
    QString folder_;
    std::vector<T> block_;
    int count_ = 0;
    int files_ = 0;
};

// Reads a spill block: exactly `values` values of `width` bytes each, little-endian. False for a
// file that cannot be read or has another size.
bool ReadSpillBlock(const QString& path, int width, int values, std::vector<std::uint8_t>& bytes, QString* error);

// Kinds of entries, stored as the entry's last 16-bit value.
enum class UndoKind : std::int16_t {
    Mode = 2,           // old EditMode
    Stitch = 3,         // a cell's old thread, its row and column
    AddThread = 4,      // old CurrentThread; the thread table's last record goes
    CurrentThread = 5,  // old CurrentThread
    Style = 6,          // old StitchStyle
    Grid = 7,           // old GridMode
    Zoom = 8,           // old ZoomLevel
    WholeGrid = 9,      // every cell of the pattern with its width and height
    ThreadBack = 10,    // the CurrentThread to restore; a thread taken off comes back (redo of AddThread)
    ThreadTable = 11,   // every cell, the size and the CurrentThread; the thread table is kept aside
    Backstitches = 12,  // the pattern's backstitch lines before the change
};

// True for the kinds that change the pattern (the others change only the view).
bool ChangesPattern(UndoKind kind);

// An entry as undoing gives it back.
struct UndoEntry {
    UndoKind kind = UndoKind::Mode;
    int value = 0;  // the old value of the single-value kinds; ThreadTable: the CurrentThread
    // Stitch
    int column = 0, row = 0;
    std::uint8_t thread = 0;
    // WholeGrid, ThreadTable: width x height thread numbers, row 1 first, column 1 first.
    int width = 0, height = 0;
    std::vector<std::uint8_t> cells;
    // Backstitches, and with WholeGrid and ThreadTable: the lines of the pattern.
    BackstitchList lines;
};

class UndoStore {
public:
    static constexpr int ShortType = 2, ByteType = 17;
    static constexpr int ShortBlock = 1000, ByteBlock = 20000;

    enum class Recorded { Yes, Ignored, Failed };

    // `name` starts the names of the spill files: "Undo" or "Redo".
    explicit UndoStore(QString name = QStringLiteral("Undo"));

    // Empty store whose spill files go to `folder`; UndoCount 0.
    void Initialise(const QString& folder);
    // Empties the store and deletes its spill files.
    void Clear();

    // While replaying (an entry being undone) recording does nothing.
    void SetReplaying(bool on) { replaying_ = on; }
    bool Replaying() const { return replaying_; }

    // Records an entry; Failed (the store as it was, `error` saying why) when a spill file
    // cannot be written.
    Recorded RecordValue(UndoKind kind, int oldValue, QString* error = nullptr);
    Recorded RecordStitch(int column, int row, std::uint8_t oldThread, QString* error = nullptr);
    Recorded RecordWholeGrid(const PatternModel& model, QString* error = nullptr);
    // A ThreadTable entry: the whole grid as RecordWholeGrid keeps it, then `currentThread`.
    Recorded RecordThreadTable(const PatternModel& model, int currentThread, QString* error = nullptr);
    // A Backstitches entry: the lines as they were, then their count (two 16-bit halves).
    Recorded RecordBackstitches(const BackstitchList& lines, QString* error = nullptr);

    // Takes the last entry off the store. Nothing when the store is empty. When a spill file
    // cannot be read, `error` says why, the store is emptied (its files deleted) and nothing is
    // returned: the caller leaves the pattern as it is.
    std::optional<UndoEntry> PopEntry(QString* error = nullptr);

    int UndoCount() const { return undoCount_; }
    int Count() const { return undoCount_; }
    // The kind of the last entry, without taking it; nothing when the store is empty.
    std::optional<UndoKind> LastKind() const;
    const SpillStack<std::int16_t>& Shorts() const { return shorts_; }
    const SpillStack<std::uint8_t>& Bytes() const { return bytes_; }

    // Deletes every file of the folder whose name starts as this store's spill files do,
    // ignoring failures.
    void DeleteFiles() const;

private:
    struct Mark {
        std::int64_t shorts, bytes;
    };
    Mark Position() const { return {shorts_.Size(), bytes_.Size()}; }
    // Back to an earlier position after a failed recording.
    void Rollback(Mark mark);
    // The cells, the size and the backstitch lines.
    bool PushGrid(const PatternModel& model, QString* error);
    bool PushLines(const BackstitchList& lines, QString* error);
    bool PopLines(BackstitchList& lines, QString* error);
    bool PushShort(int value, QString* error) { return shorts_.Push(static_cast<std::int16_t>(value), error); }
    bool PopShort(int& value, QString* error);

    QString name_;
    QString folder_;
    SpillStack<std::int16_t> shorts_;
    SpillStack<std::uint8_t> bytes_;
    int undoCount_ = 0;
    bool replaying_ = false;
};

// Deletes every file of `folder` whose name starts with `name` ("Undo", "Redo"); failures are
// ignored.
void DeleteUndoFiles(const QString& folder, const QString& name = QStringLiteral("Undo"));

}  // namespace bw
