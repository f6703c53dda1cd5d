// The editor's changes to a pattern without its window: stitches, fills, crop and margin keep
// the grid, the size and the working picture in step; the undo store spills whole blocks to its
// files and gives every entry back in reverse order, also after a spill file went missing.
// The edit session that undoes and redoes them is tested in EditSessionTest.cpp.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "model/editor/AreaFill.h"
#include "model/editor/CellStrip.h"
#include "model/editor/StitchEdits.h"
#include "model/editor/UndoStore.h"
#include "model/pattern/Steps.h"
#include "model/text/TextCatalog.h"
#include "model/work/Operations.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace bw::test {
namespace {

// Window colours keep red in the low byte (Red is 0x0000FF), while the picture holds each colour
// with red and blue swapped, which is why pixel checks below compare against SwapRedBlue of a
// thread's colour.
constexpr WindowColour Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

// A pattern of `w` x `h` empty cells with the threads of `colours` (window colours), its
// picture in step.
struct Pattern {
    PatternModel model;
    PixelBuffer picture;
    PatternState state;

    // Thread 0 is the background, coloured with the swapped BackgroundMarker; threads 1..n take
    // `colours` in order, and each is entered in the lookup and in state.Threads one index lower
    // (thread 1 at state.Threads[0]). With the defaults, Red is thread 1, Green 2, Blue 3, and
    // ColourCount is 3.
    Pattern(int w, int h, std::vector<WindowColour> colours = {Red, Green, Blue}) {
        // One slot more than there are colours, because slot 0 holds the background.
        model.Threads.resize(colours.size() + 1);
        model.Threads[0].Colours = {static_cast<std::int32_t>(SwapRedBlue(BackgroundMarker)), 0};
        std::vector<std::pair<WindowColour, int>> pairs;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            model.Threads[i + 1].Colours = {static_cast<std::int32_t>(colours[i]), -1};
            // The reference is the thread's own number, so thread 2 gets "2".
            model.Threads[i + 1].References[0] = QString::number(i + 1);
            pairs.emplace_back(colours[i], int(i + 1));
            state.Threads[i].ThreadColour = colours[i];
        }
        // The lookup is built once from all the pairs, after which FindColour maps a window colour
        // to its thread number.
        model.Lookup.Rebuild(pairs);
        state.ColourCount = static_cast<std::int16_t>(colours.size());
        model.PatternWidth = static_cast<std::int16_t>(w);
        model.PatternHeight = static_cast<std::int16_t>(h);
        // Every pixel starts as BackgroundMarker, which is what an empty cell (thread 0) shows, so
        // grid and picture agree before any stitch is set.
        picture = PixelBuffer(w, h, BackgroundMarker);
    }
    // Goes through SetStitch so the cell and its pixel change together.
    void Set(int x, int y, int t) { SetStitch(model, picture, x, y, std::uint8_t(t)); }
    // Cells from rows of digits ('.' empty), placed at (1, 1).
    void Draw(std::initializer_list<const char*> rows) {
        int y = 1;
        for (const char* row : rows) {
            // Each digit is a thread number, so only threads 1..9 can be drawn this way; x counts
            // from 1 and the string's end stops the row.
            for (int x = 1; row[x - 1]; ++x) Set(x, y, row[x - 1] == '.' ? 0 : row[x - 1] - '0');
            ++y;
        }
    }
    // Reads byte 0 of each cell in row y, from column 1 to the pattern's width, writing '.' for
    // thread 0 and the digit otherwise.
    std::string Row(int y) const {
        std::string s;
        for (int x = 1; x <= model.PatternWidth; ++x) {
            const int t = model.Cell(x, y).b[0];
            s += t == 0 ? '.' : char('0' + t);
        }
        return s;
    }
    // Every cell's four bytes agree, byte 4 is clear, and each pixel shows its cell's thread.
    ::testing::AssertionResult InStep() const {
        // The size is checked first so the cell loop never reads past the picture.
        if (picture.width != model.PatternWidth || picture.height != model.PatternHeight)
            return ::testing::AssertionFailure() << "picture " << picture.width << " x " << picture.height
                                                 << ", pattern " << model.PatternWidth << " x " << model.PatternHeight;
        for (int y = 1; y <= model.PatternHeight; ++y)
            for (int x = 1; x <= model.PatternWidth; ++x) {
                const StitchCell& c = model.Cell(x, y);
                // Byte 0 holds the thread and bytes 1..3 must copy it.
                if (c.b[1] != c.b[0] || c.b[2] != c.b[0] || c.b[3] != c.b[0] || c.b[4] != 0)
                    return ::testing::AssertionFailure() << "cell bytes at " << x << ", " << y;
                if (picture.At(x, y) != StitchColour(model, c.b[0]))
                    return ::testing::AssertionFailure() << "pixel at " << x << ", " << y;
            }
        return ::testing::AssertionSuccess();
    }
};

// Counts the entries whose names begin with "Undo", the store's spill files.
int FileCount(const QString& folder) { return int(QDir(folder).entryList({QStringLiteral("Undo*")}).size()); }

TEST(EditorEdits, AStitchWritesAllFourBytesAndItsPixel) {
    Pattern p(4, 3);
    // SetStitch returns the thread the cell held before: 0 for an empty cell here, and 2 when that
    // stitch is cleared on the next call.
    EXPECT_EQ(SetStitch(p.model, p.picture, 2, 3, 2), 0);
    EXPECT_EQ(p.model.Cell(2, 3).b, (std::array<std::uint8_t, 5>{2, 2, 2, 2, 0}));
    EXPECT_EQ(p.picture.At(2, 3), SwapRedBlue(Green));
    EXPECT_EQ(SetStitch(p.model, p.picture, 2, 3, 0), 2);
    // A cleared cell shows the background marker, not a thread colour.
    EXPECT_EQ(p.picture.At(2, 3), BackgroundMarker);
    EXPECT_TRUE(p.InStep());
}

TEST(EditorEdits, CropToStitchesMovesTheStitchedRectangleToTheCorner) {
    // The stitches span columns 11..60 and rows 21..40, so the crop leaves 50 x 20: (11,21) moves
    // to (1,1), (60,40) to (50,20) and (30,30) to (20,10).
    Pattern p(100, 80);
    p.Set(11, 21, 1);
    p.Set(60, 40, 2);
    p.Set(30, 30, 3);
    int asked = 0;
    // The before-change callback is asked exactly once, and the crop goes ahead because it returns
    // true.
    ASSERT_TRUE(CropToStitches(p.model, p.picture, [&] { return ++asked > 0; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(p.model.PatternWidth, 50);
    EXPECT_EQ(p.model.PatternHeight, 20);
    EXPECT_EQ(p.model.Cell(1, 1).b[0], 1);
    EXPECT_EQ(p.model.Cell(50, 20).b[0], 2);
    EXPECT_EQ(p.model.Cell(20, 10).b[0], 3);
    EXPECT_TRUE(p.InStep());
    // What left the pattern is empty.
    EXPECT_EQ(p.model.Cell(60, 40).b[0], 0);

    // Nothing to cut: no stitches, or stitches on all four edges; the change is not announced.
    struct Case {
        const char* name;
        std::initializer_list<const char*> rows;
    };
    // The "edges" rows put stitches in columns 1 and 3 and in rows 1 and 4, so the stitched
    // rectangle is the whole 3 x 4 grid and nothing can be cut.
    for (const Case& c : {Case{"empty", {"...", "...", "..."}}, Case{"edges", {".1.", "2..", "..3", ".1."}}}) {
        Pattern q(3, int(c.rows.size()));
        q.Draw(c.rows);
        // A callback that fails the test if it is called shows that no change is announced.
        EXPECT_FALSE(CropToStitches(q.model, q.picture, [] {
            ADD_FAILURE();
            return true;
        })) << c.name;
        EXPECT_EQ(q.model.PatternWidth, 3) << c.name;
    }
    // A change that may not happen (its step could not be written) leaves everything.
    Pattern r(5, 5);
    r.Set(2, 2, 1);
    // The callback refuses, so the crop returns false and both the grid and the picture keep their
    // width of 5.
    EXPECT_FALSE(CropToStitches(r.model, r.picture, [] { return false; }));
    EXPECT_EQ(r.model.PatternWidth, 5);
    EXPECT_EQ(r.picture.width, 5);
}

TEST(EditorEdits, AddMarginGrowsByFiveOnEverySideUpTo999) {
    Pattern p(3, 2);
    p.Draw({"12.", ".31"});
    // Each cell moves 5 right and 5 down, so the 3 x 2 grid becomes 13 x 12 and (1,1) lands at
    // (6,6).
    ASSERT_TRUE(AddMargin(p.model, p.picture));
    EXPECT_EQ(p.model.PatternWidth, 13);
    EXPECT_EQ(p.model.PatternHeight, 12);
    EXPECT_EQ(p.Row(6), ".....12......");
    EXPECT_EQ(p.Row(7), "......31.....");
    // Rows 1..5 and 8..12 are margin only.
    for (int y : {1, 5, 8, 12}) EXPECT_EQ(p.Row(y), std::string(13, '.')) << y;
    EXPECT_TRUE(p.InStep());

    struct Case {
        int w, h;
        bool grows;
    };
    // 989 + 10 = 999 still fits; 990 + 10 = 1000 does not, and the margin is refused when either
    // side would pass 999.
    for (const Case& c : {Case{989, 500, true}, Case{990, 10, false}, Case{10, 990, false}}) {
        Pattern q(c.w, c.h);
        // The stitch in the far corner sits at (w+5, h+5) after growth, or stays at (w, h) when
        // nothing grows.
        q.Set(c.w, c.h, 1);
        EXPECT_EQ(AddMargin(q.model, q.picture), c.grows) << c.w << " x " << c.h;
        EXPECT_EQ(q.model.PatternWidth, c.grows ? c.w + 10 : c.w);
        EXPECT_EQ(q.model.PatternHeight, c.grows ? c.h + 10 : c.h);
        EXPECT_EQ(
            q.model.Cell(q.model.PatternWidth - (c.grows ? 5 : 0), q.model.PatternHeight - (c.grows ? 5 : 0)).b[0], 1);
        EXPECT_TRUE(q.InStep());
    }
}

TEST(EditorEdits, AreaFillTakesTheConnectedCellsOfOneThreadAlsoAcrossCorners) {
    struct Case {
        const char* name;
        int x, y, first, second;
        FillChoice choice;
        std::vector<std::string> after;
    };
    // Starting grid for every case, and fills are cornerwise: (2,1) joins (3,2), which joins
    // (4,3), so these thread-1 cells form one area.
    const std::initializer_list<const char*> before = {"11..2", "..1.2", "22.12", "....."};
    // The "empty" and "odd columns" cases start in the same empty area; it reaches (3,1) and (4,1)
    // through (4,2), and (1,2) and (2,2) through the corner at (3,1).
    const Case cases[] = {
        // The two areas of thread 1 that touch at corners are one.
        {"corners", 1, 1, 3, 0, {}, {"33..2", "..3.2", "22.32", "....."}},
        // From an empty cell: the background around it out to the edges, cornerwise too.
        {"empty", 5, 4, 3, 0, {}, {"11332", "33132", "22312", "33333"}},
        {"clear", 5, 1, 0, 0, {}, {"11...", "..1..", "22.1.", "....."}},
        // The same thread again: nothing changes.
        {"same", 1, 3, 2, 0, {}, {"11..2", "..1.2", "22.12", "....."}},
        // A choice by column: odd columns of the pattern take the first thread.
        {"odd columns", 3, 1, 1, 3, [](int x, int) { return x % 2 == 1; }, {"11132", "13132", "22112", "13131"}},
    };
    for (const Case& c : cases) {
        Pattern p(5, 4);
        p.Draw(before);
        AreaFillOptions o;
        o.first = c.first;
        o.second = c.second;
        // When a choice is set, it picks per cell between `first` (true) and `second` (false); in
        // row 4, odd columns take thread 1 and even ones thread 3.
        o.choice = c.choice;
        FillArea(p.model, p.picture, c.x, c.y, o);
        for (int y = 1; y <= 4; ++y) EXPECT_EQ(p.Row(y), c.after[std::size_t(y - 1)]) << c.name << " row " << y;
        EXPECT_TRUE(p.InStep()) << c.name;
    }
}

TEST(EditorEdits, AreaFillKeepsItsMarksApartFromThreads254And255) {
    // 255 threads make 254 and 255 real thread numbers; the grey colours only serve to fill the
    // list.
    std::vector<WindowColour> colours(255);
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = WindowColour(0x010101 * (i % 200) + 7);
    Pattern p(3, 1, colours);
    p.Draw({"..."});
    p.Set(1, 1, 255);
    p.Set(3, 1, 254);
    AreaFillOptions o;
    o.first = 255;
    // FillArea returns the number of cells it filled: only (2,1) is empty, and its neighbours hold
    // 255 and 254, so the result is 1.
    EXPECT_EQ(FillArea(p.model, p.picture, 2, 1, o), 1);
    EXPECT_EQ(p.model.Cell(1, 1).b[0], 255);
    EXPECT_EQ(p.model.Cell(2, 1).b[0], 255);
    EXPECT_EQ(p.model.Cell(3, 1).b[0], 254);
    o.first = 254;
    // From (1,1), the 255 area is now (1,1) and (2,1), so 2 cells become 254, and (3,1), already
    // 254, stays apart.
    EXPECT_EQ(FillArea(p.model, p.picture, 1, 1, o), 2);
    EXPECT_EQ(p.model.Cell(3, 1).b[0], 254);
    EXPECT_EQ(p.model.Cell(1, 1).b[0], 254);
    EXPECT_TRUE(p.InStep());
}

TEST(EditorEdits, ThreadsAreAddedUpTo255AndTakenBackOff) {
    Pattern p(2, 2);
    PatternThread t;
    t.Colours = {0x123456, -1};
    t.References[0] = QStringLiteral("310");
    t.Names[0] = QStringLiteral("Black");
    // The new thread becomes number 4 and state index 3; its Red byte 0x56 is the low byte of the
    // window colour 0x123456.
    ASSERT_TRUE(AppendThread(p.model, p.state, t));
    EXPECT_EQ(p.model.ThreadCount(), 4);
    EXPECT_EQ(p.state.ColourCount, 4);
    EXPECT_EQ(p.state.Threads[3].ThreadColour, 0x123456u);
    EXPECT_EQ(p.state.Threads[3].Red, 0x56);
    EXPECT_EQ(p.state.Threads[3].Reference, QStringLiteral("310"));
    EXPECT_EQ(p.model.Lookup.FindColour(0x123456), 4);
    p.Set(1, 1, 4);
    EXPECT_EQ(p.picture.At(1, 1), SwapRedBlue(0x123456u));

    // Taking the last thread off also drops its colour from the lookup, so FindColour returns 0
    // afterwards.
    RemoveLastThread(p.model, p.state);
    EXPECT_EQ(p.model.ThreadCount(), 3);
    EXPECT_EQ(p.state.ColourCount, 3);
    EXPECT_EQ(p.model.Lookup.FindColour(0x123456), 0);

    // With 255 threads the list is full: CanAddThread says no and AppendThread refuses, leaving
    // the count at 255.
    Pattern full(2, 2, std::vector<WindowColour>(255, 0x808080));
    EXPECT_FALSE(CanAddThread(full.model, full.state));
    EXPECT_FALSE(AppendThread(full.model, full.state, t));
    EXPECT_EQ(full.model.ThreadCount(), 255);
}

TEST(EditorEdits, MarkUsedThreadsFlagsTheThreadsOfTheCells) {
    Pattern p(3, 2);
    // Every flag starts at 1, so the checks show it cleared for threads 1 and 2, which no cell
    // uses, and kept for thread 3.
    for (auto& r : p.model.Threads) r.EndBytes[2] = 1;
    p.Draw({"3..", "..3"});
    MarkUsedThreads(p.model);
    EXPECT_EQ(p.model.Threads[1].EndBytes[2], 0);
    EXPECT_EQ(p.model.Threads[2].EndBytes[2], 0);
    EXPECT_EQ(p.model.Threads[3].EndBytes[2], 1);
}

class UndoStoreTest : public ::testing::Test {
protected:
    TestEnvironment env;
    QString folder = env.Root() + QStringLiteral("/work");
    UndoStore store;
    // The work folder must exist before Initialise, because the store writes its spill files into
    // it.
    void SetUp() override {
        QDir().mkpath(folder);
        store.Initialise(folder);
    }
};

TEST_F(UndoStoreTest, TheThousandAndFirstValueSpillsTheBlockAndItsPopReadsItBack) {
    // The first argument appears in the spill file's name (Undo2-1); a block holds 1000 values.
    SpillStack<std::int16_t> s(2, 1000);
    s.Reset(folder);
    for (int i = 1; i <= 1000; ++i) ASSERT_TRUE(s.Push(std::int16_t(i - 500)));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Undo2-1")));
    // The 1001st push writes the full block to Undo2-1, leaving only -7 in memory.
    ASSERT_TRUE(s.Push(-7));
    EXPECT_EQ(s.Files(), 1);
    EXPECT_EQ(s.Count(), 1);
    const QByteArray file = ReadFile(folder + QStringLiteral("/Undo2-1"));
    // 1000 two-byte values make 2000 bytes, and the first value is 1 - 500 = -499.
    ASSERT_EQ(file.size(), 2000);
    EXPECT_EQ(std::uint8_t(file[0]), 0x0D);  // -499 little-endian: 0xFE0D
    EXPECT_EQ(std::uint8_t(file[1]), 0xFE);

    std::int16_t v = 0;
    // Popping the only value in memory reads the spilled block back and deletes its file, so Count
    // returns to 1000.
    ASSERT_TRUE(s.Pop(v));
    EXPECT_EQ(v, -7);
    EXPECT_EQ(s.Count(), 1000);
    EXPECT_EQ(s.Files(), 0);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Undo2-1")));
    // The block's values come back newest first, from 500 down to -499.
    for (int i = 1000; i >= 1; --i) {
        ASSERT_TRUE(s.Pop(v));
        ASSERT_EQ(v, i - 500);
    }
    // An empty stack's Pop returns false.
    EXPECT_FALSE(s.Pop(v));
}

TEST_F(UndoStoreTest, EntriesComeBackInReverseOrderAndNothingIsRecordedWhileReplaying) {
    Pattern p(3, 2);
    p.Draw({"12.", "..3"});
    EXPECT_EQ(store.RecordValue(UndoKind::Zoom, 5), UndoStore::Recorded::Yes);
    EXPECT_EQ(store.RecordStitch(999, 998, 254), UndoStore::Recorded::Yes);
    EXPECT_EQ(store.RecordWholeGrid(p.model), UndoStore::Recorded::Yes);
    EXPECT_EQ(store.RecordValue(UndoKind::Mode, 4), UndoStore::Recorded::Yes);
    // Records made while replaying are Ignored and not counted, so UndoCount stays at 4.
    store.SetReplaying(true);
    EXPECT_EQ(store.RecordValue(UndoKind::Grid, 1), UndoStore::Recorded::Ignored);
    store.SetReplaying(false);
    EXPECT_EQ(store.UndoCount(), 4);

    auto e = store.PopEntry();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, UndoKind::Mode);
    EXPECT_EQ(e->value, 4);
    e = store.PopEntry();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, UndoKind::WholeGrid);
    EXPECT_EQ(e->width, 3);
    EXPECT_EQ(e->height, 2);
    // The grid is stored row by row: "12." then "..3" gives 1,2,0,0,0,3.
    EXPECT_EQ(e->cells, (std::vector<std::uint8_t>{1, 2, 0, 0, 0, 3}));
    e = store.PopEntry();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, UndoKind::Stitch);
    EXPECT_EQ(e->column, 999);
    EXPECT_EQ(e->row, 998);
    EXPECT_EQ(e->thread, 254);
    e = store.PopEntry();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, UndoKind::Zoom);
    EXPECT_EQ(e->value, 5);
    EXPECT_EQ(store.UndoCount(), 0);
    // Once the store is empty, PopEntry gives an empty result.
    EXPECT_FALSE(store.PopEntry());
}

// Undoing fills, crops and margins through the edit session: EditSessionTest.cpp.

TEST_F(UndoStoreTest, ASpillFileThatCannotBeWrittenLeavesTheStoreAsItWas) {
    // An earlier entry is recorded so the test can show that the failed grid record leaves it
    // untouched.
    ASSERT_EQ(store.RecordValue(UndoKind::Style, 3), UndoStore::Recorded::Yes);
    // Removing the folder makes the spill file impossible to write.
    QDir(folder).removeRecursively();
    Pattern p(200, 200);  // 40000 bytes: needs a spill file
    QString error;
    EXPECT_EQ(store.RecordWholeGrid(p.model, &error), UndoStore::Recorded::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(store.UndoCount(), 1);
    // No bytes of the failed grid remain in the store.
    EXPECT_EQ(store.Bytes().Size(), 0);
    const auto e = store.PopEntry();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, UndoKind::Style);
    EXPECT_EQ(e->value, 3);
}

TEST_F(UndoStoreTest, ASpillFileThatCannotBeReadStopsTheUndoAndEmptiesTheStore) {
    // The spill file is either deleted or rewritten as 100 bytes, shorter than its block.
    for (const char* damage : {"missing", "short"}) {
        store.Initialise(folder);
        Pattern p(200, 200);
        // The grid is large enough to spill to Undo17-1; the stitch is recorded after it, so it is
        // popped first.
        ASSERT_EQ(store.RecordWholeGrid(p.model), UndoStore::Recorded::Yes);
        ASSERT_EQ(store.RecordStitch(1, 1, 0), UndoStore::Recorded::Yes);
        const QString spill = folder + QStringLiteral("/Undo17-1");
        if (QLatin1String(damage) == QLatin1String("missing")) QFile::remove(spill);
        else WriteFile(spill, QByteArray(100, 'x'));
        ASSERT_TRUE(store.PopEntry());  // the stitch needs no file
        QString error;
        // Popping the grid fails, the error names the damaged file, the store is emptied and every
        // Undo file is deleted.
        EXPECT_FALSE(store.PopEntry(&error)) << damage;
        EXPECT_TRUE(error.contains(QStringLiteral("Undo17-1"))) << error.toStdString();
        EXPECT_EQ(store.UndoCount(), 0);
        EXPECT_EQ(FileCount(folder), 0);
    }
}

TEST(EditorCellStrip, FlatCellsAndRecolouredStitchTemplates) {
    struct Case {
        int zoom, style;
        bool dot;
    };
    // Only zooms 3 and 10 with style 0 draw a black dot in the middle of the cell; zoom 2 with
    // style 0 and zoom 1 with style 3 stay flat.
    for (const Case& c : {Case{1, 3, false}, Case{2, 0, false}, Case{3, 0, true}, Case{10, 0, true}}) {
        const int size = CellSizeOf(c.zoom);
        const QImage strip = BuildCellStrip(size, c.style, c.zoom, {Red, Blue}, QString());
        // The strip is one cell wide and holds one cell per thread plus one for the empty cell at
        // the top.
        ASSERT_EQ(strip.size(), QSize(size, 3 * size));
        EXPECT_EQ(strip.pixel(size / 2, size / 2) == qRgb(0, 0, 0), c.dot) << c.zoom;
        // The empty cell's colour, then Red's cell (ending at row 2·size−1) in qRgb(255,0,0) and
        // Blue's cell (from row 2·size) in qRgb(0,0,255), as the swapped window colours give.
        EXPECT_EQ(strip.pixel(0, 0), qRgb(255, 254, 255));
        EXPECT_EQ(strip.pixel(size - 1, 2 * size - 1), qRgb(255, 0, 0));
        EXPECT_EQ(strip.pixel(0, 2 * size), qRgb(0, 0, 255));
    }

    // The brightest grey takes the thread's own luma, darker greys scale it down; a dark thread
    // is lifted to luma 64 first.
    const std::array<std::uint8_t, 8> greys{0, 32, 64, 96, 128, 160, 192, 255};
    const auto green = RecolourGreys(greys, 0x00A000);
    EXPECT_EQ(green[7], (Bgr{0, 160, 0}));  // Y 94, Cb 75, Cr 61 and back
    EXPECT_EQ(green[0], (Bgr{0, 66, 0}));   // luma 0 keeps the chroma
    const auto black = RecolourGreys(greys, 0x000000);
    // A black thread is first lifted to luma 64, so its brightest grey comes out as 64,64,64.
    EXPECT_EQ(black[7], (Bgr{64, 64, 64}));

    // Every template of the program folder is a palette BMP the recolouring reads.
    const QString palettes = QStringLiteral(BW_PROGRAM_FOLDER "/Palettes");
    // Each zoom from 2 up and each of styles 1..5 has its own template file, found through the
    // cell size.
    for (int zoom = 2; zoom <= ZoomLevels; ++zoom)
        for (int style = 1; style <= 5; ++style) {
            const int size = CellSizeOf(zoom);
            const QByteArray bytes = ReadFile(StitchTemplatePath(palettes, size, style));
            ASSERT_FALSE(RecolourTemplate(bytes, Red).isEmpty()) << size << " " << style;
            // 0x00FFFFFF is white, so strip row 1 is the red stitch and row 2 the white one.
            const QImage strip = BuildCellStrip(size, style, zoom, {Red, 0x00FFFFFF}, palettes);
            // Row 1 is a red stitch, row 2 a white one: the same shape, in the thread's hue.
            int reddish = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const QRgb c = strip.pixel(x, size + y);
                    // A pixel counts as reddish when its red exceeds both green and blue by more
                    // than 60, and more than a sixth of the cell must be such pixels.
                    if (qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 60) ++reddish;
                }
            EXPECT_GT(reddish, size * size / 6) << size << " " << style;
        }
}

// The Work side: the first change records the step; Cancel goes back to it and forgets the edits.
TEST(EditorWork, DiscardedEditsGoBackThroughUndoAndKeptOnesAreUnsaved) {
    TestEnvironment env;
    PaletteKeys keys;
    TextCatalog english;
    english.LoadFile(env.program + QStringLiteral("/Languages/English.lng"));
    const WorkEnv workEnv = WorkEnvFor(QStringLiteral(BW_PROGRAM_FOLDER), keys, english);
    Work work;
    work.folder = env.Root() + QStringLiteral("/work");
    QDir().mkpath(work.folder);
    // A 20 x 10 picture is converted to DMC threads, which gives the pattern the edits start from.
    TakeNewPicture(work, Bands(20, 10, 3), PictureSource::File);
    ASSERT_EQ(CountForConversion(work), Convertible::Yes);
    work.pattern.PaletteCode = QStringLiteral("DMC");
    ColourLookup lookup;
    ConvertColours(work.pattern, Dmc(), lookup);
    ASSERT_TRUE(ConvertToThreads(work, workEnv, lookup).Ok());
    // Marking the work saved lets the kept round show that editing clears the flag.
    work.saved = true;
    const PixelBuffer converted = work.picture;
    const int steps = work.stepCounter;

    for (EditResult result : {EditResult::Kept, EditResult::Discarded}) {
        // The step is recorded before any edit, which moves stepCounter on by one.
        ASSERT_TRUE(RecordEditStep(work));
        EXPECT_EQ(work.stepCounter, steps + 1);
        SetStitch(work.model, work.picture, 1, 1, 0);
        // The margin widens the 20-column pattern to 30.
        AddMargin(work.model, work.picture);
        // Kept edits stay in place with no step move; discarded ones go back to the recorded step.
        const StepMove move = FinishPatternEdit(work, workEnv, result, true);
        if (result == EditResult::Kept) {
            EXPECT_EQ(move, StepMove::None);
            EXPECT_FALSE(work.saved);
            EXPECT_EQ(work.picture.width, 30);
            // Back to the converted pattern for the next round, as the main Undo would.
            ASSERT_EQ(Undo(work, workEnv), StepMove::Moved);
            work.saved = true;
            continue;
        }
        EXPECT_EQ(move, StepMove::Moved);
        // After a discard the picture, the width, the step counter and the saved flag all match
        // what they were before RecordEditStep.
        EXPECT_TRUE(SamePicture(work.picture, converted));
        EXPECT_EQ(work.model.PatternWidth, 20);
        EXPECT_EQ(work.stepCounter, steps);
        EXPECT_TRUE(work.saved);
        // Redo cannot bring the discarded edits back.
        EXPECT_FALSE(CanRedo(work.folder, work.stepCounter));
    }
}

}  // namespace
}  // namespace bw::test
