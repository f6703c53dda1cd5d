/*
 * These are the stitch-level edits shared by the editor: one cell, the crop, the margin, a whole
 * grid put back, a thread appended or the last one removed, a new thread built from a palette
 * entry, and the used threads marked. Each works on the model's cell grid, whose rows are read as
 * contiguous runs from Cell(1, y). Each also keeps the working picture in step, so that pixel
 * (column, row) holds StitchColour of the cell's thread, and BackgroundMarker for an empty cell. A
 * cell's four thread bytes always hold the same thread.
 */
#include "model/editor/StitchEdits.h"

#include <algorithm>

namespace bw {
namespace {

// All four thread bytes take `t`, and the fifth byte is zero.
StitchCell Cell(std::uint8_t t) { return StitchCell{{t, t, t, t, 0}}; }

// The picture of the pattern's area drawn from its cells.
void RedrawPicture(const PatternModel& model, PixelBuffer& picture) {
    const int w = model.PatternWidth, h = model.PatternHeight;
    // Thread numbers that index this table get their colour, and any higher number gets
    // BackgroundMarker through the test below.
    std::vector<PixelColour> colours(model.Threads.size() + 1, BackgroundMarker);
    for (std::size_t t = 0; t < model.Threads.size(); ++t) colours[t] = StitchColour(model, int(t));
    // The picture is rebuilt at the pattern's size, so after a restore it matches even when the
    // size changed.
    picture = PixelBuffer(w, h, BackgroundMarker);
    for (int y = 1; y <= h; ++y) {
        const StitchCell* cells = &model.Cell(1, y);
        PixelColour* out = picture.pixels.data() + std::size_t(y - 1) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            const std::size_t t = cells[x].b[0];
            out[x] = t < colours.size() ? colours[t] : BackgroundMarker;
        }
    }
}

}  // namespace

PixelColour StitchColour(const PatternModel& model, int t) {
    // An empty cell (0) or a number past the table gives BackgroundMarker. Otherwise the low 24
    // bits of the thread's first colour go through SwapRedBlue.
    if (t <= 0 || t >= static_cast<int>(model.Threads.size())) return BackgroundMarker;
    return SwapRedBlue(static_cast<WindowColour>(model.Threads[std::size_t(t)].Colours[0]) & 0xFFFFFF);
}

// The old thread comes back so that the caller can record it. The pixel is set only where the
// picture reaches the cell.
std::uint8_t SetStitch(PatternModel& model, PixelBuffer& picture, int column, int row, std::uint8_t t) {
    StitchCell& cell = model.Cell(column, row);
    const std::uint8_t old = cell.b[0];
    cell = Cell(t);
    if (column <= picture.width && row <= picture.height) picture.At(column, row) = StitchColour(model, t);
    return old;
}

std::optional<StitchBounds> FindStitchBounds(const PatternModel& model) {
    const int w = model.PatternWidth, h = model.PatternHeight;
    // The rectangle starts past the pattern with lastColumn 0. If no cell holds a thread,
    // lastColumn stays 0 and the result is nullopt. Stitches at (3,2) and (7,5) give columns 3..7
    // and rows 2..5.
    StitchBounds b{w + 1, 0, h + 1, 0};
    for (int y = 1; y <= h; ++y) {
        const StitchCell* cells = &model.Cell(1, y);
        for (int x = 0; x < w; ++x) {
            if (cells[x].b[0] == 0) continue;
            b.firstColumn = std::min(b.firstColumn, x + 1);
            b.lastColumn = std::max(b.lastColumn, x + 1);
            b.firstRow = std::min(b.firstRow, y);
            // Rows are scanned in ascending order, so the last row with a stitch is simply the
            // current one.
            b.lastRow = y;
        }
    }
    if (b.lastColumn == 0) return std::nullopt;
    return b;
}

// False means nothing changed: no stitches and no backstitches, an empty pattern, a rectangle that
// is already the whole pattern, or a `before` that refuses. `before` is called only after all the
// cases that would change nothing.
bool CropToStitches(PatternModel& model, PixelBuffer& picture, const BeforeChange& before) {
    const std::optional<StitchBounds> found = FindStitchBounds(model);
    if (!found && model.Backstitches.empty()) return false;
    // Without stitches the rectangle starts at column 1 and row 1 with its last below its first,
    // and the backstitches widen it.
    StitchBounds b = found.value_or(StitchBounds{1, 0, 1, 0});
    const int w = model.PatternWidth, h = model.PatternHeight;
    // The backstitches stay inside: the rectangle grows to hold them.
    WidenToBackstitches(model.Backstitches, b.firstColumn, b.lastColumn, b.firstRow, b.lastRow);
    // The clamps keep each bound within 1..size and each last at or past its first. A side of 0 is
    // clamped to 1 and then caught below.
    b.firstColumn = std::clamp(b.firstColumn, 1, std::max(1, w));
    b.lastColumn = std::clamp(b.lastColumn, b.firstColumn, std::max(1, w));
    b.firstRow = std::clamp(b.firstRow, 1, std::max(1, h));
    b.lastRow = std::clamp(b.lastRow, b.firstRow, std::max(1, h));
    if (w < 1 || h < 1) return false;
    if (b.firstColumn == 1 && b.lastColumn == w && b.firstRow == 1 && b.lastRow == h) return false;
    if (before && !before()) return false;

    // For columns 3..7 and rows 2..5 the new size is 5 by 4. The kept block goes to a copy first
    // because its new place overlaps the old one, and cell (3,2) becomes (1,1).
    const int nw = b.lastColumn - b.firstColumn + 1, nh = b.lastRow - b.firstRow + 1;
    std::vector<StitchCell> kept(std::size_t(nw) * std::size_t(nh));
    for (int y = 0; y < nh; ++y)
        std::copy_n(&model.Cell(b.firstColumn, b.firstRow + y), nw, kept.begin() + std::ptrdiff_t(y) * nw);
    // Cells that leave the pattern are emptied.
    for (int y = 1; y <= h; ++y) std::fill_n(&model.Cell(1, y), w, StitchCell{});
    for (int y = 0; y < nh; ++y) std::copy_n(kept.begin() + std::ptrdiff_t(y) * nw, nw, &model.Cell(1, 1 + y));
    model.PatternWidth = static_cast<std::int16_t>(nw);
    model.PatternHeight = static_cast<std::int16_t>(nh);
    // The lines shift by the same offset, here -2 columns and -1 row, given the new size.
    MoveBackstitches(model.Backstitches, 1 - b.firstColumn, 1 - b.firstRow, nw, nh);

    // The picture is cut to the same rectangle, row by row out of its own rows.
    PixelBuffer cropped(nw, nh);
    for (int y = 0; y < nh; ++y) {
        const PixelColour* from =
            picture.pixels.data() + std::size_t(b.firstRow - 1 + y) * picture.width + std::size_t(b.firstColumn - 1);
        std::copy_n(from, nw, cropped.pixels.data() + std::size_t(y) * nw);
    }
    picture = std::move(cropped);
    return true;
}

bool AddMargin(PatternModel& model, PixelBuffer& picture, const BeforeChange& before) {
    const int w = model.PatternWidth, h = model.PatternHeight;
    // No margin is added once either side has reached MarginLimit.
    if (w >= MarginLimit || h >= MarginLimit) return false;
    if (before && !before()) return false;
    const int m = MarginCells, nw = w + 2 * m, nh = h + 2 * m;
    // Bottom up and right to left, so that no cell is overwritten before it moved.
    for (int y = h; y >= 1; --y) {
        StitchCell* from = &model.Cell(1, y);
        StitchCell* to = &model.Cell(1 + m, y + m);
        std::copy_backward(from, from + w, to + w);
    }
    // The new border, and whatever of the old rows the move left behind, is empty.
    for (int y = 1; y <= nh; ++y) {
        if (y <= m || y > h + m) {
            std::fill_n(&model.Cell(1, y), nw, StitchCell{});
        } else {
            // In a middle row, the m cells on the left and the m cells right of the moved row are
            // emptied.
            std::fill_n(&model.Cell(1, y), m, StitchCell{});
            std::fill_n(&model.Cell(w + m + 1, y), m, StitchCell{});
        }
    }
    model.PatternWidth = static_cast<std::int16_t>(nw);
    model.PatternHeight = static_cast<std::int16_t>(nh);
    MoveBackstitches(model.Backstitches, m, m, nw, nh);

    // The grown picture starts as background. The old pixels land m cells in from each side,
    // limited to the smaller of the picture's and the pattern's size.
    PixelBuffer grown(nw, nh, BackgroundMarker);
    for (int y = 0; y < std::min(h, picture.height); ++y)
        std::copy_n(picture.pixels.data() + std::size_t(y) * picture.width, std::min(w, picture.width),
                    grown.pixels.data() + std::size_t(y + m) * nw + m);
    picture = std::move(grown);
    return true;
}

// `cells` holds one thread per cell, row by row with `width` per row. Every cell of the larger of
// the old and the new area is written, so nothing of the previous size remains. Then the whole
// picture is redrawn.
void RestoreWholeGrid(PatternModel& model, PixelBuffer& picture, int width, int height,
                      const std::vector<std::uint8_t>& cells) {
    const int oldW = model.PatternWidth, oldH = model.PatternHeight;
    for (int y = 1; y <= std::max(oldH, height); ++y) {
        StitchCell* row = &model.Cell(1, y);
        for (int x = 1; x <= std::max(oldW, width); ++x)
            row[x - 1] = (x <= width && y <= height) ? Cell(cells[std::size_t(y - 1) * width + std::size_t(x - 1)])
                                                     : StitchCell{};
    }
    model.PatternWidth = static_cast<std::int16_t>(width);
    model.PatternHeight = static_cast<std::int16_t>(height);
    RedrawPicture(model, picture);
}

bool CanAddThread(const PatternModel& model, const PatternState& state) {
    // A thread can be added only while both the table and the state's colour count are below
    // MaxThreads and the table is not empty.
    return model.ThreadCount() < MaxThreads && state.ColourCount < MaxThreads && !model.Threads.empty();
}

bool AppendThread(PatternModel& model, PatternState& state, const PatternThread& thread) {
    if (!CanAddThread(model, state)) return false;
    const auto colour = static_cast<WindowColour>(thread.Colours[0]) & 0xFFFFFF;
    // The record goes at index ColourCount. The colour's low byte is red, the next green and the
    // third blue: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
    ThreadRecord& e = state.Threads[std::size_t(state.ColourCount)];
    e = ThreadRecord{};
    e.SourceColour = colour;
    e.ThreadColour = colour;
    e.Red = static_cast<std::uint8_t>(colour & 0xFF);
    e.Green = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
    e.Blue = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
    e.Reference = thread.References[0];
    e.Name = thread.Names[0];
    ++state.ColourCount;
    model.Threads.push_back(thread);
    std::vector<std::pair<WindowColour, int>> pairs = model.Lookup.Pairs();
    // The new pair maps the colour to the number ThreadCount() gives after the push, and the
    // lookup is rebuilt from all the pairs.
    pairs.emplace_back(colour, model.ThreadCount());
    model.Lookup.Rebuild(std::move(pairs));
    return true;
}

// The last thread leaves the table, the colour count drops but never below 0, and every lookup
// pair of its number goes. The cells are not touched here.
void RemoveLastThread(PatternModel& model, PatternState& state) {
    if (model.ThreadCount() < 1) return;
    const int last = model.ThreadCount();
    model.Threads.pop_back();
    if (state.ColourCount > 0) --state.ColourCount;
    std::vector<std::pair<WindowColour, int>> pairs = model.Lookup.Pairs();
    std::erase_if(pairs, [last](const auto& p) { return p.second == last; });
    model.Lookup.Rebuild(std::move(pairs));
}

PatternThread MakePatternThread(const PaletteThread& thread, const QString& paletteCode, const PaletteKeys& keys,
                                int number) {
    PatternThread t;
    t.PaletteCodes[0] = paletteCode;
    if (const PaletteKey* key = keys.Entry(keys.FindPaletteKey(paletteCode))) {
        t.Brands[0] = key->Brand;
        t.Attributes = {key->Attr1, 0, key->Attr2, key->Attr3};
        t.RangeNames[0] = key->FullName;
    }
    t.Colours = {static_cast<std::int32_t>(thread.Colour & 0xFFFFFF), -1};
    t.References[0] = thread.Reference;
    t.Names[0] = thread.Name;
    t.StitchBytes = DefaultStitchBytes;
    // The symbol is the number plus 32, kept within 33..255: thread 1 gives 33, 0 or less also
    // gives 33, and 300 gives 255.
    const auto symbol = static_cast<std::uint16_t>(std::clamp(number + 32, 33, 255));
    t.Symbols = {symbol, symbol};
    t.SymbolFont = QStringLiteral("Arial");
    t.EndBytes = {0, 0, 1};
    return t;
}

// Each thread's EndBytes[2] is cleared, then set to 1 for each thread found in a cell. `left`
// counts the threads not yet seen, so the scan stops as soon as all have been found. Empty cells
// and numbers past the table are skipped.
void MarkUsedThreads(PatternModel& model) {
    const int n = model.ThreadCount();
    for (int i = 1; i <= n; ++i) model.Threads[std::size_t(i)].EndBytes[2] = 0;
    int left = n;
    for (int y = 1; y <= model.PatternHeight && left > 0; ++y) {
        const StitchCell* cells = &model.Cell(1, y);
        for (int x = 0; x < model.PatternWidth && left > 0; ++x) {
            const int t = cells[x].b[0];
            if (t == 0 || t > n) continue;
            std::uint8_t& used = model.Threads[std::size_t(t)].EndBytes[2];
            if (used == 0) {
                used = 1;
                --left;
            }
        }
    }
}

}  // namespace bw
