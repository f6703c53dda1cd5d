// The pattern model: the pattern's thread table (record 0 the bare fabric, then one record per
// thread as the companion program describes threads) and the stitch grid saying which thread
// each stitch uses. Built from the converted picture and its thread list; edited by the editor.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "image/PixelBuffer.h"
#include "model/palette/Conversion.h"
#include "model/palette/Palette.h"
#include "model/pattern/Backstitch.h"
#include "model/pattern/PatternInfo.h"

namespace bw {

// One thread of the pattern. Of each pair the program fills only the first element.
struct PatternThread {
    std::uint8_t LeadByte = 0;
    std::array<QString, 2> PaletteCodes;
    std::array<QString, 2> Brands;
    std::array<std::uint8_t, 4> Attributes{};
    std::array<QString, 2> RangeNames;
    std::array<std::int32_t, 2> Colours{};  // window colours; -1 none
    std::array<QString, 2> References;
    std::array<QString, 2> Names;
    std::array<std::uint8_t, 9> StitchBytes{};
    std::array<std::uint16_t, 2> Symbols{};
    QString SymbolFont;
    std::array<std::uint8_t, 3> EndBytes{};  // EndBytes[2] is the used flag
    std::array<std::uint8_t, 24> Reserved{};

    bool operator==(const PatternThread&) const = default;
};

// The stitch bytes every build gives a record.
inline constexpr std::array<std::uint8_t, 9> DefaultStitchBytes{0, 0, 2, 2, 2, 2, 2, 1, 1};

// One cell of the grid: bytes 0..3 the thread number (0 no stitch), byte 4 is 0 after a build.
struct StitchCell {
    std::array<std::uint8_t, 5> b{};
    bool operator==(const StitchCell&) const = default;
};

// The grid is 999 x 999 cells whatever the pattern's size.
inline constexpr int StitchGridSide = 999;

// The cells of the grid, row by row, all zero when made. The memory comes zeroed from the
// system and is touched only where it is written, so a fresh grid costs no pass over its five
// megabytes; it remembers whether anything may have been written since (any mutable access).
class StitchGridCells {
public:
    static constexpr std::size_t Count = std::size_t(StitchGridSide) * StitchGridSide;

    StitchGridCells();
    StitchGridCells(const StitchGridCells& other);
    StitchGridCells& operator=(const StitchGridCells& other);
    StitchGridCells(StitchGridCells&& other) noexcept;
    StitchGridCells& operator=(StitchGridCells&& other) noexcept;
    ~StitchGridCells();

    std::size_t size() const { return Count; }
    StitchCell* data() {
        fresh_ = false;
        return cells_;
    }
    const StitchCell* data() const { return cells_; }
    StitchCell& operator[](std::size_t i) { return data()[i]; }
    const StitchCell& operator[](std::size_t i) const { return cells_[i]; }
    // True while every cell is known to be zero.
    bool Fresh() const { return fresh_; }
    void Clear();
    bool operator==(const StitchGridCells& other) const;

private:
    StitchCell* cells_ = nullptr;
    bool fresh_ = true;
};

struct PatternModel {
    std::int16_t PatternWidth = 0;
    std::int16_t PatternHeight = 0;
    std::vector<PatternThread> Threads;  // records 0..N
    StitchGridCells StitchGrid;
    BackstitchList Backstitches;  // drawn over the stitches; threads of this table
    std::int16_t HeaderA = 13, HeaderB = 13;
    QString FabricColour;
    QString Fabric;
    int EditorZoom = 5;
    ColourLookup Lookup;  // (colour (1) of record i, i) for i = 1..N

    // The number of threads N (record 0 not counted).
    int ThreadCount() const { return Threads.empty() ? 0 : static_cast<int>(Threads.size()) - 1; }
    // Cell (column, row), both from 1.
    StitchCell& Cell(int column, int row) {
        return StitchGrid[std::size_t(row - 1) * StitchGridSide + std::size_t(column - 1)];
    }
    const StitchCell& Cell(int column, int row) const {
        return StitchGrid[std::size_t(row - 1) * StitchGridSide + std::size_t(column - 1)];
    }
};

// One item of the main window's thread list: "Reference TAB Name" with the thread colour.
struct ThreadListItem {
    QString text;
    WindowColour colour = 0;
    bool operator==(const ThreadListItem&) const = default;
};

// The thread list of a pattern state: one item per entry 1..ColourCount in table order, an item
// whose text is already listed skipped (several picture colours on one thread give one item).
std::vector<ThreadListItem> ThreadListItems(const PatternState& state);

// What fills empty pattern information during a build.
struct InfoDefaults {
    QString title;                 // the default title text
    bool apply = false;            // the info-defaults flag (a new picture, not a reloaded project)
    std::array<QString, 3> texts;  // defaults of Author, RightsNotice, WebSite
};

// BuildPatternModel: rebuilds the whole model from the thread list and the converted picture:
// empty information filled from `defaults`, the fabric texts, record 0 (fabric) and one record
// per list item with the palette's key entry, the lookup, the size and the grid. A picture
// larger than the grid is taken up to 999 x 999.
void BuildPatternModel(const std::vector<ThreadListItem>& items, const PixelBuffer& picture, const QString& paletteCode,
                       const PaletteKeys& keys, PatternInfo& info, const InfoDefaults& defaults, PatternModel& model,
                       const std::function<void(float)>& progress = {});

// FillStitchGrid: every cell of the picture's size gets the record whose colour the pixel has
// (0 when none, so BackgroundMarker is bare fabric); the rest of the grid is cleared.
void FillStitchGrid(const PixelBuffer& picture, PatternModel& model, const std::function<void(float)>& progress = {});

// The number of cells of the pattern's area that use each record 0..N.
std::vector<std::int64_t> StitchCounts(const PatternModel& model);

}  // namespace bw
