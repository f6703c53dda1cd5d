/*
 * Keeps a pattern's stitch grid in one block of zeroed memory and turns a converted picture and
 * its thread list into the pattern's thread table, colour lookup and grid. BuildPatternModel fills
 * the table, with record 0 for the fabric and record i for list item i. It rebuilds Lookup from
 * the same records and then calls FillStitchGrid, which maps every pixel through Lookup, so the
 * grid is only right when Lookup matches the table. Every mutable data() or operator[] access
 * clears the grid's fresh flag, which lets a grid that was never written skip clearing.
 * StitchCounts reads back the first byte of each cell inside the pattern's width and height.
 */
#include "model/pattern/PatternModel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace bw {

// The grid is copied, compared and zero-filled as raw bytes, which needs five-byte cells with no
// padding that can be copied trivially.
static_assert(sizeof(StitchCell) == 5 && std::is_trivially_copyable_v<StitchCell>);

// calloc hands back zeroed memory, so a new grid is all empty cells without a pass over its Count
// cells; a failed allocation throws, as new would.
StitchGridCells::StitchGridCells() : cells_(static_cast<StitchCell*>(std::calloc(Count, sizeof(StitchCell)))) {
    if (!cells_) throw std::bad_alloc();
}

// A fresh source needs no copy because the new block is already zero, and the copy stays fresh. A
// source whose block was moved away (null) also gives an all-zero grid.
StitchGridCells::StitchGridCells(const StitchGridCells& other) : StitchGridCells() {
    if (other.cells_ && !other.fresh_) {
        std::memcpy(cells_, other.cells_, Count * sizeof(StitchCell));
        fresh_ = false;
    }
}

// Copy-and-swap: the new block is made before anything here changes, so a failed allocation leaves
// this grid as it was. The old block is freed along with the temporary.
StitchGridCells& StitchGridCells::operator=(const StitchGridCells& other) {
    if (this != &other) {
        StitchGridCells copy(other);
        std::swap(cells_, copy.cells_);
        std::swap(fresh_, copy.fresh_);
    }
    return *this;
}

// The source keeps its fresh flag but loses its block. Its destructor then frees null, and Clear
// and operator== both allow a null block.
StitchGridCells::StitchGridCells(StitchGridCells&& other) noexcept : cells_(other.cells_), fresh_(other.fresh_) {
    other.cells_ = nullptr;
}

// Swapping hands this grid's old block to the source, which frees it when it is destroyed.
StitchGridCells& StitchGridCells::operator=(StitchGridCells&& other) noexcept {
    std::swap(cells_, other.cells_);
    std::swap(fresh_, other.fresh_);
    return *this;
}

StitchGridCells::~StitchGridCells() { std::free(cells_); }

// Skips the pass over all cells when every cell is already known to be zero.
void StitchGridCells::Clear() {
    if (fresh_ || !cells_) return;
    std::fill_n(cells_, Count, StitchCell{});
    fresh_ = true;
}

bool StitchGridCells::operator==(const StitchGridCells& other) const {
    // A grid without a block equals only another grid without one.
    if (!cells_ || !other.cells_) return cells_ == other.cells_;
    return std::memcmp(cells_, other.cells_, Count * sizeof(StitchCell)) == 0;
}

std::vector<ThreadListItem> ThreadListItems(const PatternState& state) {
    std::vector<ThreadListItem> items;
    // Clamping keeps a ColourCount outside 0..255 from indexing past Threads.
    const int n = std::clamp<int>(state.ColourCount, 0, MaxThreads);
    for (int i = 0; i < n; ++i) {
        const ThreadRecord& e = state.Threads[static_cast<std::size_t>(i)];
        QString text = e.Reference + QLatin1Char('\t') + e.Name;
        // A linear search over at most 255 items. The first entry with a given text keeps its
        // colour; later entries with the same text are dropped.
        const bool listed =
            std::any_of(items.begin(), items.end(), [&](const ThreadListItem& it) { return it.text == text; });
        if (!listed) items.push_back({std::move(text), e.ThreadColour});
    }
    return items;
}

namespace {

// Record 0 stands for the bare fabric. Its colour is BackgroundMarker in window colour order with
// 0, not -1, as the second colour, and it gets no reference, name or symbol.
PatternThread FabricRecord(const QString& paletteCode) {
    PatternThread t;
    t.PaletteCodes[0] = paletteCode;
    t.Colours = {static_cast<std::int32_t>(SwapRedBlue(BackgroundMarker)), 0};
    t.StitchBytes = DefaultStitchBytes;
    t.SymbolFont = QStringLiteral("Arial");
    return t;
}

}  // namespace

void BuildPatternModel(const std::vector<ThreadListItem>& items, const PixelBuffer& picture, const QString& paletteCode,
                       const PaletteKeys& keys, PatternInfo& info, const InfoDefaults& defaults, PatternModel& model,
                       const std::function<void(float)>& progress) {
    model.EditorZoom = 5;
    // At most 255 threads: a thread number must fit the symbols and the lookup.
    const int n = std::min<int>(static_cast<int>(items.size()), 255);

    if (info.Title.isEmpty()) info.Title = defaults.title;
    if (defaults.apply) {
        QString* fields[] = {&info.Author, &info.RightsNotice, &info.WebSite};
        for (int i = 0; i < 3; ++i)
            if (fields[i]->isEmpty()) *fields[i] = defaults.texts[static_cast<std::size_t>(i)];
    }
    model.FabricColour = QStringLiteral("Bright White");
    model.Fabric = QStringLiteral("Aida");

    // assign replaces every record, so no field of the previous table survives a rebuild.
    model.Threads.assign(static_cast<std::size_t>(n) + 1, PatternThread{});
    model.Threads[0] = FabricRecord(paletteCode);
    // The key entry is looked up once, and every record of this build gets the same palette data.
    const PaletteKey* key = keys.Entry(keys.FindPaletteKey(paletteCode));
    std::vector<std::pair<WindowColour, int>> pairs;
    pairs.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const ThreadListItem& item = items[static_cast<std::size_t>(i - 1)];
        PatternThread& t = model.Threads[static_cast<std::size_t>(i)];
        t.PaletteCodes[0] = paletteCode;
        if (key) {
            // A code missing from the keys table leaves brand, attributes and range name empty.
            t.Brands[0] = key->Brand;
            t.Attributes = {key->Attr1, 0, key->Attr2, key->Attr3};
            t.RangeNames[0] = key->FullName;
        }
        t.Colours = {static_cast<std::int32_t>(item.colour), -1};
        const qsizetype tab = item.text.indexOf(QLatin1Char('\t'));
        t.References[0] = tab < 0 ? item.text : item.text.left(tab);
        t.Names[0] = tab < 0 ? QString() : item.text.mid(tab + 1);
        t.StitchBytes = DefaultStitchBytes;
        // Record i gets symbol i + 32, so record 1 gets 33 and every record from 223 on gets 255.
        // NextThreadSymbol continues this sequence for threads added later.
        const auto symbol = static_cast<std::uint16_t>(std::min(i + 32, 255));
        t.Symbols = {symbol, symbol};
        t.SymbolFont = QStringLiteral("Arial");
        t.EndBytes = {0, 0, 1};
        // Each record's colour is paired with its record number, so the fill can turn a pixel
        // colour straight into a thread number.
        pairs.emplace_back(item.colour, i);
    }
    model.Lookup.Rebuild(std::move(pairs));
    // Backstitches stay with the pattern; those of threads it no longer has go.
    std::erase_if(model.Backstitches, [n](const Backstitch& b) { return b.thread > n; });

    // Width and height stay within the 999-cell grid, the same bounds FillStitchGrid uses for w
    // and h.
    model.PatternWidth = static_cast<std::int16_t>(std::clamp(picture.width, 0, StitchGridSide));
    model.PatternHeight = static_cast<std::int16_t>(std::clamp(picture.height, 0, StitchGridSide));
    model.HeaderA = model.HeaderB = 13;
    FillStitchGrid(picture, model, progress);
}

void FillStitchGrid(const PixelBuffer& picture, PatternModel& model, const std::function<void(float)>& progress) {
    const int w = std::min(picture.width, StitchGridSide), h = std::min(picture.height, StitchGridSide);
    // The whole grid is cleared: the cells outside the picture here (unless none was ever
    // written), those inside by the fill.
    const bool fresh = model.StitchGrid.Fresh();
    // Fresh() has to be read before data(), because data() marks the grid as written.
    StitchCell* grid = model.StitchGrid.data();
    // Only the cells the fill will not overwrite are cleared: columns w to 998 of each picture
    // row, then every row from h on. For a 300 x 200 picture that is 699 cells in each of rows
    // 0..199, plus all of rows 200..998.
    if (!fresh) {
        for (int y = 0; y < h; ++y)
            std::fill(grid + std::size_t(y) * StitchGridSide + w, grid + std::size_t(y + 1) * StitchGridSide,
                      StitchCell{});
        std::fill(grid + std::size_t(h) * StitchGridSide, grid + model.StitchGrid.size(), StitchCell{});
    }
    // Runs of one colour are common: the last colour found needs no search.
    PixelColour last = BackgroundMarker;
    std::uint8_t lastThread = 0;
    // known forces a lookup for the first pixel, even when that pixel equals the starting value of
    // last.
    bool known = false;
    for (int y = 0; y < h; ++y) {
        // Picture rows are picture.width pixels apart even when only the first w are used; grid
        // rows are StitchGridSide cells apart.
        const PixelColour* row = picture.pixels.data() + std::size_t(y) * picture.width;
        StitchCell* cells = model.StitchGrid.data() + std::size_t(y) * StitchGridSide;
        for (int x = 0; x < w; ++x) {
            const PixelColour c = row[x];
            if (!known || c != last) {
                last = c;
                known = true;
                lastThread = static_cast<std::uint8_t>(model.Lookup.FindColour(SwapRedBlue(c)));
            }
            // All four thread bytes of the cell get the same record number, and byte 4 is set to
            // 0.
            cells[x].b = {lastThread, lastThread, lastThread, lastThread, 0};
        }
        // Reports the fraction of rows done, reaching 1 on the last row; a picture with no rows
        // gives no call.
        if (progress) progress(float(y + 1) / float(h));
    }
}

std::vector<std::int64_t> StitchCounts(const PatternModel& model) {
    // There is always at least one counter, for record 0, even when the table is empty.
    std::vector<std::int64_t> counts(model.Threads.empty() ? 1 : model.Threads.size(), 0);
    for (int y = 1; y <= model.PatternHeight; ++y)
        for (int x = 1; x <= model.PatternWidth; ++x) {
            const std::size_t t = model.Cell(x, y).b[0];
            // A cell whose first byte names no record of the table is not counted.
            if (t < counts.size()) ++counts[t];
        }
    return counts;
}

}  // namespace bw
