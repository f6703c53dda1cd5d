/*
 * Carries out the editor's changes to the pattern, the picture and the thread list, and keeps
 * their undo and redo. Each edit first records its way back in the undo store through Begin, then
 * changes the model and keeps counts_, the number of cells per thread number, up to date. It
 * returns an EditOutcome that says what to redraw. TakeBack pops an entry from one store and lets
 * a Swap method record the opposite in the other store before applying the entry. Whole thread
 * tables are held in the aside_ stacks, one per side, pushed and popped in step with the
 * ThreadTable and ThreadBack entries.
 */
#include "model/editor/EditSession.h"

#include <algorithm>

namespace bw {
namespace {

// Maps each thread's first colour (low 24 bits) to its number 1..ThreadCount; Threads[0] is left
// out.
void RebuildLookup(PatternModel& model) {
    std::vector<std::pair<WindowColour, int>> pairs;
    for (int i = 1; i <= model.ThreadCount(); ++i)
        pairs.emplace_back(static_cast<WindowColour>(model.Threads[std::size_t(i)].Colours[0]) & 0xFFFFFF, i);
    model.Lookup.Rebuild(std::move(pairs));
}

QString ListText(const QString& reference, const QString& name) { return reference + QLatin1Char('\t') + name; }

}  // namespace

EditSession::EditSession(PatternModel& model, PixelBuffer& picture, PatternState& state, EditorView& view)
    : model_(model), picture_(picture), state_(state), view_(view) {}

EditSession::~EditSession() = default;

void EditSession::Open(const QString& folder) {
    undo_.Initialise(folder);
    redo_.Initialise(folder);
    // The aside stacks pair with store entries, so they are emptied when the stores are
    // initialised.
    for (auto& a : aside_) a.clear();
    Recount();
}

void EditSession::DeleteFiles() const {
    undo_.DeleteFiles();
    redo_.DeleteFiles();
}

void EditSession::Recount() {
    counts_.fill(0);
    for (int y = 1; y <= model_.PatternHeight; ++y) {
        // Cell(1, y) starts row y, and the loop reads the row's cells one after another from
        // there; counts_ is indexed by each cell's first byte.
        const StitchCell* cells = &model_.Cell(1, y);
        for (int x = 0; x < model_.PatternWidth; ++x) ++counts_[cells[x].b[0]];
    }
}

void EditSession::SetCell(int column, int row, std::uint8_t t) {
    // SetStitch returns the previous thread, so both counts move by one and no recount is needed.
    const std::uint8_t old = SetStitch(model_, picture_, column, row, t);
    --counts_[old];
    ++counts_[t];
}

void EditSession::ForgetRedo() {
    // Any new change makes the redo entries and their set-aside tables meaningless.
    if (redo_.Count() > 0) redo_.Clear();
    aside_[RedoSide].clear();
}

bool EditSession::Begin(EditOutcome& out, const std::function<UndoStore::Recorded(UndoStore&, QString*)>& record) {
    // The entry first: a change whose way back cannot be kept is not made, nor announced.
    if (record(undo_, &out.error) == UndoStore::Recorded::Failed) {
        out.failed = true;
        return false;
    }
    // If the before hook declines, the entry just recorded is popped so the store matches the
    // unchanged pattern.
    if (before_ && !before_()) {
        undo_.PopEntry();
        return false;
    }
    ForgetRedo();
    return true;
}

EditOutcome EditSession::Stitch(int column, int row, std::uint8_t thread) {
    EditOutcome out;
    // A cell outside the pattern, or one already in that thread, records nothing and returns an
    // empty outcome.
    if (!InPattern(model_, column, row)) return out;
    const std::uint8_t old = model_.Cell(column, row).b[0];
    if (old == thread) return out;
    if (!Begin(out, [&](UndoStore& s, QString* e) { return s.RecordStitch(column, row, old, e); })) return out;
    SetCell(column, row, thread);
    out.shown = EditOutcome::Shown::Cell;
    out.kind = UndoKind::Stitch;
    out.column = column;
    out.row = row;
    return out;
}

EditOutcome EditSession::Fill(int column, int row, const AreaFillOptions& options) {
    EditOutcome out;
    // The whole grid is recorded because the fill can reach any cell.
    if (!Begin(out, [&](UndoStore& s, QString* e) { return s.RecordWholeGrid(model_, e); })) return out;
    AreaFillOptions o = options;
    // The caller's pump is used when given, otherwise the session's keep-alive.
    if (!o.pumpEvents) o.pumpEvents = keepAlive_;
    FillArea(model_, picture_, column, row, o);
    // A full recount follows, since the fill reports only how many cells it changed, not which
    // threads they had.
    Recount();
    out.shown = EditOutcome::Shown::Grid;
    out.kind = UndoKind::WholeGrid;
    return out;
}

EditOutcome EditSession::Crop() {
    EditOutcome out;
    // The entry is recorded whether or not the crop finds anything to cut.
    if (undo_.RecordWholeGrid(model_, &out.error) == UndoStore::Recorded::Failed) {
        out.failed = true;
        return out;
    }
    // The before hook goes to CropToStitches rather than being checked here; redo is dropped and
    // counts rebuilt only when the crop changed something.
    if (CropToStitches(model_, picture_, before_)) {
        ForgetRedo();
        Recount();
    }
    out.shown = EditOutcome::Shown::Grid;
    out.kind = UndoKind::WholeGrid;
    return out;
}

EditOutcome EditSession::Margin() {
    EditOutcome out;
    if (undo_.RecordWholeGrid(model_, &out.error) == UndoStore::Recorded::Failed) {
        out.failed = true;
        return out;
    }
    // As with Crop, the entry is always recorded, and redo goes only when a margin was added.
    if (AddMargin(model_, picture_, before_)) {
        ForgetRedo();
        Recount();
    }
    out.shown = EditOutcome::Shown::Grid;
    out.kind = UndoKind::WholeGrid;
    return out;
}

EditOutcome EditSession::AddThread(const PatternThread& thread) {
    EditOutcome out;
    if (!CanAddThread(model_, state_)) return out;
    const int current = view_.currentThread;
    // The current thread is recorded so that undoing the addition restores it.
    if (!Begin(out, [&](UndoStore& s, QString* e) { return s.RecordValue(UndoKind::AddThread, current, e); }))
        return out;
    AppendThread(model_, state_, thread);
    view_.currentThread = model_.ThreadCount();
    out.shown = EditOutcome::Shown::Threads;
    out.kind = UndoKind::AddThread;
    return out;
}

EditOutcome EditSession::ReplaceThread(int from, int to) {
    EditOutcome out;
    const int n = model_.ThreadCount();
    // Nothing happens for numbers out of range, the same thread, or a source with no stitches and
    // no backstitches. A target of 0 empties the cells.
    if (from < 1 || from > n || to < 0 || to > n || from == to || (StitchCount(from) == 0 && !HasBackstitches(from)))
        return out;
    if (!Begin(out, [&](UndoStore& s, QString* e) { return s.RecordWholeGrid(model_, e); })) return out;
    // Every replaced cell becomes wholly thread `to`, with the last byte 0.
    const StitchCell into{{std::uint8_t(to), std::uint8_t(to), std::uint8_t(to), std::uint8_t(to), 0}};
    const PixelColour colour = StitchColour(model_, to);
    // The picture is changed only when it covers the whole pattern; its rows hold width pixels,
    // and row y (from 1) starts at (y - 1) × width.
    const bool pixels = picture_.width >= model_.PatternWidth && picture_.height >= model_.PatternHeight;
    for (int y = 1; y <= model_.PatternHeight; ++y) {
        StitchCell* cells = &model_.Cell(1, y);
        PixelColour* line =
            pixels ? picture_.pixels.data() + std::size_t(y - 1) * std::size_t(picture_.width) : nullptr;
        for (int x = 0; x < model_.PatternWidth; ++x) {
            if (cells[x].b[0] != from) continue;
            cells[x] = into;
            if (line) line[x] = colour;
        }
    }
    ReplaceBackstitchThread(model_.Backstitches, from, to);
    // Counts move instead of being recounted: from 5 and to 3 become from 0 and to 8.
    counts_[std::size_t(to)] += counts_[std::size_t(from)];
    counts_[std::size_t(from)] = 0;
    out.shown = EditOutcome::Shown::Grid;
    out.kind = UndoKind::WholeGrid;
    return out;
}

EditOutcome EditSession::RemoveUnusedThreads() {
    EditOutcome out;
    const int n = model_.ThreadCount();
    // The new number of every thread, 0 for those that go.
    std::vector<int> renumber(std::size_t(n) + 1, 0);
    int kept = 0;
    for (int t = 1; t <= n; ++t)
        if (StitchCount(t) > 0 || HasBackstitches(t) || t == view_.currentThread) renumber[std::size_t(t)] = ++kept;
    // When every thread stays, nothing is recorded and the outcome is empty.
    if (kept == n) return out;
    const int current = view_.currentThread;
    if (!Begin(out, [&](UndoStore& s, QString* e) { return s.RecordThreadTable(model_, current, e); })) return out;
    // The full table is set aside on the undo side, paired with the ThreadTable entry just
    // recorded.
    aside_[UndoSide].push_back(TakeThreadTable());

    std::vector<PatternThread> threads{model_.Threads[0]};
    std::vector<QString> gone;
    for (int t = 1; t <= n; ++t) {
        const PatternThread& record = model_.Threads[std::size_t(t)];
        if (renumber[std::size_t(t)] == 0) {
            gone.push_back(ListText(record.References[0], record.Names[0]));
            continue;
        }
        threads.push_back(record);
        // The symbol number follows the thread's number, as a build gives it.
        const auto symbol = static_cast<std::uint16_t>(std::min(int(threads.size()) - 1 + 32, 255));
        threads.back().Symbols = {symbol, symbol};
    }
    // The thread list loses the entries of the threads gone, unless a kept thread reads the same.
    std::vector<QString> staying;
    for (std::size_t i = 1; i < threads.size(); ++i)
        staying.push_back(ListText(threads[i].References[0], threads[i].Names[0]));
    // The state's thread records are compacted in place, and `to` ends as the new count.
    int to = 0;
    for (int i = 0; i < state_.ColourCount; ++i) {
        const ThreadRecord& r = state_.Threads[std::size_t(i)];
        const QString text = ListText(r.Reference, r.Name);
        const bool drop = std::find(gone.begin(), gone.end(), text) != gone.end() &&
                          std::find(staying.begin(), staying.end(), text) == staying.end();
        if (!drop) state_.Threads[std::size_t(to++)] = r;
    }
    state_.ColourCount = static_cast<std::int16_t>(to);
    model_.Threads = std::move(threads);
    RebuildLookup(model_);

    // Cells whose number is above n are left unchanged by the check below.
    std::array<StitchCell, 256> into{};
    for (int t = 0; t <= n; ++t) {
        const auto v = std::uint8_t(renumber[std::size_t(t)]);
        into[std::size_t(t)] = StitchCell{{v, v, v, v, 0}};
    }
    for (int y = 1; y <= model_.PatternHeight; ++y) {
        StitchCell* cells = &model_.Cell(1, y);
        for (int x = 0; x < model_.PatternWidth; ++x)
            if (cells[x].b[0] <= n) cells[x] = into[cells[x].b[0]];
    }
    RenumberBackstitches(model_.Backstitches, renumber);
    // The current thread is always kept when it lies in 1..n, so it gets its new number; any other
    // value is limited to the kept count.
    view_.currentThread = current >= 1 && current <= n ? renumber[std::size_t(current)] : std::min(current, kept);
    Recount();
    out.shown = EditOutcome::Shown::Threads;
    out.kind = UndoKind::ThreadTable;
    return out;
}

bool EditSession::HasBackstitches(int t) const {
    return std::any_of(model_.Backstitches.begin(), model_.Backstitches.end(),
                       [t](const Backstitch& b) { return b.thread == t; });
}

EditOutcome EditSession::ChangeBackstitches(BackstitchList lines) {
    EditOutcome out;
    // The whole current list is recorded, then replaced by the new one.
    if (!Begin(out, [&](UndoStore& s, QString* e) { return s.RecordBackstitches(model_.Backstitches, e); })) return out;
    model_.Backstitches = std::move(lines);
    out.shown = EditOutcome::Shown::Grid;
    out.kind = UndoKind::Backstitches;
    return out;
}

EditOutcome EditSession::AddBackstitch(const Backstitch& line) {
    if (!BackstitchFits(line, model_.PatternWidth, model_.PatternHeight) || line.thread < 1 ||
        line.thread > model_.ThreadCount())
        return {};
    const Backstitch reversed{line.x2, line.y2, line.x1, line.y1, line.thread};
    // A line already present in either direction is not added again.
    for (const Backstitch& b : model_.Backstitches)
        if (b == line || b == reversed) return {};
    BackstitchList lines = model_.Backstitches;
    lines.push_back(line);
    return ChangeBackstitches(std::move(lines));
}

EditOutcome EditSession::RemoveBackstitch(int index) {
    // An index out of range changes nothing and returns an empty outcome.
    if (index < 0 || index >= int(model_.Backstitches.size())) return {};
    BackstitchList lines = model_.Backstitches;
    lines.erase(lines.begin() + index);
    return ChangeBackstitches(std::move(lines));
}

EditOutcome EditSession::ChangeView(ViewField field, int oldValue) {
    EditOutcome out;
    // The view field has already changed; only its old value is recorded, with the field number as
    // the entry's kind. There is no before hook here, and redo is kept.
    if (undo_.RecordValue(static_cast<UndoKind>(field), oldValue, &out.error) == UndoStore::Recorded::Failed) {
        out.failed = true;
        return out;
    }
    out.shown = EditOutcome::Shown::View;
    out.kind = static_cast<UndoKind>(field);
    out.field = field;
    return out;
}

EditOutcome EditSession::Undo() { return TakeBack(UndoSide); }
EditOutcome EditSession::Redo() { return TakeBack(RedoSide); }

EditOutcome EditSession::TakeBack(Side from) {
    EditOutcome out;
    UndoStore& store = Store(from);
    const std::optional<UndoKind> kind = store.LastKind();
    if (!kind) return out;
    // Redoing a change is a change: the window records its step first.
    if (from == RedoSide && ChangesPattern(*kind) && before_ && !before_()) return out;
    const std::optional<UndoEntry> e = store.PopEntry(&out.error);
    if (!e) {
        // An unreadable store was emptied; the pattern stays as it is.
        out.failed = !out.error.isEmpty();
        aside_[from].clear();
        return out;
    }
    const Side to = from == UndoSide ? RedoSide : UndoSide;
    bool kept = true;
    switch (e->kind) {
        case UndoKind::Stitch: kept = SwapStitch(*e, to, out); break;
        case UndoKind::WholeGrid: kept = SwapWholeGrid(*e, to, out); break;
        case UndoKind::AddThread: kept = SwapAddThread(*e, to, out); break;
        case UndoKind::ThreadBack: kept = SwapThreadBack(*e, to, out); break;
        case UndoKind::ThreadTable: kept = SwapThreadTable(*e, to, out); break;
        case UndoKind::Backstitches: kept = SwapBackstitches(*e, to, out); break;
        // Every kind not named above is treated as a view field.
        default: kept = SwapView(*e, to, out); break;
    }
    out.kind = e->kind;
    // The opposite could not be kept: the other store is emptied rather than left with a gap.
    if (!kept) {
        Store(to).Clear();
        aside_[to].clear();
    }
    return out;
}

bool EditSession::SwapView(const UndoEntry& e, Side to, EditOutcome& out) {
    const auto field = static_cast<ViewField>(e.kind);
    // The current value is recorded before the stored one is set, so undo and redo swap the two
    // values back and forth.
    const bool kept = Store(to).RecordValue(e.kind, view_.Get(field), &out.error) == UndoStore::Recorded::Yes;
    view_.Set(field, e.value, model_.ThreadCount());
    out.shown = EditOutcome::Shown::View;
    out.field = field;
    return kept;
}

bool EditSession::SwapStitch(const UndoEntry& e, Side to, EditOutcome& out) {
    // A cell no longer inside the pattern drops the entry without recording anything.
    if (!InPattern(model_, e.column, e.row)) return true;
    const std::uint8_t now = model_.Cell(e.column, e.row).b[0];
    const bool kept = Store(to).RecordStitch(e.column, e.row, now, &out.error) == UndoStore::Recorded::Yes;
    SetCell(e.column, e.row, e.thread);
    out.shown = EditOutcome::Shown::Cell;
    out.column = e.column;
    out.row = e.row;
    return kept;
}

bool EditSession::SwapWholeGrid(const UndoEntry& e, Side to, EditOutcome& out) {
    const bool kept = Store(to).RecordWholeGrid(model_, &out.error) == UndoStore::Recorded::Yes;
    RestoreWholeGrid(model_, picture_, e.width, e.height, e.cells);
    model_.Backstitches = e.lines;
    // The grid may have any content after the restore, so counts are rebuilt.
    Recount();
    out.shown = EditOutcome::Shown::Grid;
    return kept;
}

bool EditSession::SwapBackstitches(const UndoEntry& e, Side to, EditOutcome& out) {
    const bool kept = Store(to).RecordBackstitches(model_.Backstitches, &out.error) == UndoStore::Recorded::Yes;
    model_.Backstitches = e.lines;
    out.shown = EditOutcome::Shown::Grid;
    return kept;
}

bool EditSession::SwapAddThread(const UndoEntry& e, Side to, EditOutcome& out) {
    const int n = model_.ThreadCount();
    // With no thread to remove, the entry is dropped.
    if (n < 1) return true;
    // The opposite of adding a thread is ThreadBack, which appends the thread set aside here.
    const bool kept =
        Store(to).RecordValue(UndoKind::ThreadBack, view_.currentThread, &out.error) == UndoStore::Recorded::Yes;
    // A thread is set aside only when its entry was recorded, so stacks and entries stay paired.
    if (kept) {
        ThreadTable last;
        last.threads.push_back(model_.Threads.back());
        aside_[to].push_back(std::move(last));
    }
    RemoveLastThread(model_, state_);
    // e.value is the current thread from before the addition, limited to the new thread count.
    view_.currentThread = std::clamp(e.value, 0, model_.ThreadCount());
    out.shown = EditOutcome::Shown::Threads;
    return kept;
}

bool EditSession::SwapThreadBack(const UndoEntry& e, Side to, EditOutcome& out) {
    const Side from = to == UndoSide ? RedoSide : UndoSide;
    // The thread comes from the stack of the side the entry was popped from; without one, the
    // entry is dropped.
    if (aside_[from].empty() || aside_[from].back().threads.empty()) return true;
    const PatternThread thread = aside_[from].back().threads.front();
    aside_[from].pop_back();
    const bool kept =
        Store(to).RecordValue(UndoKind::AddThread, view_.currentThread, &out.error) == UndoStore::Recorded::Yes;
    AppendThread(model_, state_, thread);
    view_.currentThread = std::clamp(e.value, 0, model_.ThreadCount());
    out.shown = EditOutcome::Shown::Threads;
    return kept;
}

bool EditSession::SwapThreadTable(const UndoEntry& e, Side to, EditOutcome& out) {
    const Side from = to == UndoSide ? RedoSide : UndoSide;
    if (aside_[from].empty()) return true;
    ThreadTable table = std::move(aside_[from].back());
    aside_[from].pop_back();
    const bool kept = Store(to).RecordThreadTable(model_, view_.currentThread, &out.error) == UndoStore::Recorded::Yes;
    // The table in use is set aside before it is replaced, paired with the entry just recorded.
    if (kept) aside_[to].push_back(TakeThreadTable());
    PutThreadTable(std::move(table));
    // The grid and backstitches are restored with the table, because the cells' numbers depend on
    // it.
    RestoreWholeGrid(model_, picture_, e.width, e.height, e.cells);
    model_.Backstitches = e.lines;
    view_.currentThread = std::clamp(e.value, 0, model_.ThreadCount());
    Recount();
    out.shown = EditOutcome::Shown::Threads;
    return kept;
}

EditSession::ThreadTable EditSession::TakeThreadTable() const {
    ThreadTable t;
    t.threads = model_.Threads;
    t.colourCount = state_.ColourCount;
    // The count is clamped to 0..MaxThreads so the copy stays inside the state's array.
    const int count = std::clamp<int>(state_.ColourCount, 0, MaxThreads);
    t.records.assign(state_.Threads.begin(), state_.Threads.begin() + count);
    return t;
}

void EditSession::PutThreadTable(ThreadTable table) {
    model_.Threads = std::move(table.threads);
    RebuildLookup(model_);
    state_.ColourCount = table.colourCount;
    // Records are copied to the start of the array; entries past them stay as they were.
    std::copy(table.records.begin(), table.records.end(), state_.Threads.begin());
}

}  // namespace bw
