// The edit session without a window: every kind of entry undone and redone (the state after the
// redo is the state before the undo), the redo store's spill files, the stitch counts, replacing
// a thread and removing the unused ones, and the symbol cells of the stitch styles.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "model/editor/CellStrip.h"
#include "model/editor/EditSession.h"
#include "model/exchange/ChartPainter.h"
#include "support/TestSupport.h"

namespace bw::test {
namespace {

constexpr WindowColour Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Black = 0x000000;

// A pattern with its picture, thread list and view, and a session over them.
struct Fixture {
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/work");
    PatternModel model;
    PixelBuffer picture;
    PatternState state;
    EditorView view;
    EditSession session{model, picture, state, view};
    int asked = 0;  // before-change calls

    Fixture(int w, int h, std::initializer_list<const char*> rows = {},
            std::vector<WindowColour> colours = {Red, Green, Blue, Black}) {
        QDir().mkpath(folder);
        model.Threads.resize(colours.size() + 1);
        model.Threads[0].Colours = {static_cast<std::int32_t>(SwapRedBlue(BackgroundMarker)), 0};
        std::vector<std::pair<WindowColour, int>> pairs;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            model.Threads[i + 1].Colours = {static_cast<std::int32_t>(colours[i]), -1};
            model.Threads[i + 1].References[0] = QString::number(100 + i + 1);
            model.Threads[i + 1].Names[0] = QStringLiteral("Thread %1").arg(i + 1);
            pairs.emplace_back(colours[i], int(i + 1));
            ThreadRecord& r = state.Threads[i];
            r.ThreadColour = colours[i];
            r.Reference = model.Threads[i + 1].References[0];
            r.Name = model.Threads[i + 1].Names[0];
        }
        model.Lookup.Rebuild(pairs);
        state.ColourCount = static_cast<std::int16_t>(colours.size());
        model.PatternWidth = static_cast<std::int16_t>(w);
        model.PatternHeight = static_cast<std::int16_t>(h);
        picture = PixelBuffer(w, h, BackgroundMarker);
        int y = 1;
        for (const char* row : rows) {
            for (int x = 1; row[x - 1]; ++x)
                SetStitch(model, picture, x, y, std::uint8_t(row[x - 1] == '.' ? 0 : row[x - 1] - '0'));
            ++y;
        }
        view.currentThread = 1;
        session.SetBeforeChange([this] { return ++asked > 0; });
        session.Open(folder);
    }

    std::string Row(int y) const {
        std::string s;
        for (int x = 1; x <= model.PatternWidth; ++x) {
            const int t = model.Cell(x, y).b[0];
            s += t == 0 ? '.' : char('0' + t);
        }
        return s;
    }
    int Files(const QString& name) const {
        return int(QDir(folder).entryList({name + QLatin1Char('*')}, QDir::Files).size());
    }
};

// Everything an entry may change: the cells of the pattern's area, its size, the picture, the
// thread table and list, and the view (but the scroll position, which the window keeps).
struct Snapshot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> cells;
    PixelBuffer picture;
    std::vector<PatternThread> threads;
    std::vector<std::pair<WindowColour, int>> lookup;
    std::vector<ThreadRecord> records;
    std::array<int, 5> view{};
    std::vector<std::int64_t> counts;
    BackstitchList lines;

    explicit Snapshot(const Fixture& f)
        : width(f.model.PatternWidth), height(f.model.PatternHeight), lines(f.model.Backstitches) {
        for (int y = 1; y <= height; ++y)
            for (int x = 1; x <= width; ++x) cells.push_back(f.model.Cell(x, y).b[0]);
        picture = f.picture;
        threads = f.model.Threads;
        lookup = f.model.Lookup.Pairs();
        records.assign(f.state.Threads.begin(), f.state.Threads.begin() + f.state.ColourCount);
        view = {f.view.zoom, f.view.gridMode, f.view.style, f.view.mode, f.view.currentThread};
        for (int t = 0; t <= f.model.ThreadCount(); ++t) counts.push_back(f.session.StitchCount(t));
    }
    bool operator==(const Snapshot& o) const {
        return width == o.width && height == o.height && cells == o.cells && picture.width == o.picture.width &&
               picture.height == o.picture.height && picture.pixels == o.picture.pixels && threads == o.threads &&
               lookup == o.lookup && records == o.records && view == o.view && counts == o.counts && lines == o.lines;
    }
};

std::ostream& operator<<(std::ostream& os, const Snapshot& s) {
    return os << s.width << " x " << s.height << ", " << s.threads.size() - 1 << " threads, view " << s.view[0] << " "
              << s.view[1] << " " << s.view[2] << " " << s.view[3] << " " << s.view[4];
}

PatternThread NewThread() {
    PatternThread t;
    t.Colours = {0x123456, -1};
    t.References[0] = QStringLiteral("310");
    t.Names[0] = QStringLiteral("Black");
    return t;
}

// A view change as the window makes it: the new value set, the old one recorded.
EditOutcome ChangeView(Fixture& f, ViewField field, int value) {
    const int old = f.view.Get(field);
    f.view.Set(field, value, f.model.ThreadCount());
    return f.session.ChangeView(field, old);
}

// The session's counts are those of the cells.
::testing::AssertionResult CountsHold(const Fixture& f) {
    const std::vector<std::int64_t> cells = StitchCounts(f.model);
    for (int t = 0; t < int(cells.size()); ++t)
        if (cells[std::size_t(t)] != f.session.StitchCount(t))
            return ::testing::AssertionFailure()
                   << "thread " << t << ": " << f.session.StitchCount(t) << " counted, " << cells[std::size_t(t)];
    return ::testing::AssertionSuccess();
}

TEST(EditSession, EveryKindOfEntryIsUndoneAndRedoneBackAndForth) {
    struct Case {
        const char* name;
        UndoKind kind;
        std::function<EditOutcome(Fixture&)> change;
    };
    const Case cases[] = {
        {"stitch", UndoKind::Stitch, [](Fixture& f) { return f.session.Stitch(3, 2, 4); }},
        {"stitch removed", UndoKind::Stitch, [](Fixture& f) { return f.session.Stitch(1, 1, 0); }},
        {"fill", UndoKind::WholeGrid,
         [](Fixture& f) {
             AreaFillOptions o;
             o.first = 3;
             return f.session.Fill(6, 4, o);
         }},
        {"crop", UndoKind::WholeGrid, [](Fixture& f) { return f.session.Crop(); }},
        {"margin", UndoKind::WholeGrid, [](Fixture& f) { return f.session.Margin(); }},
        {"added thread", UndoKind::AddThread, [](Fixture& f) { return f.session.AddThread(NewThread()); }},
        {"replace", UndoKind::WholeGrid, [](Fixture& f) { return f.session.ReplaceThread(1, 2); }},
        {"unused removed", UndoKind::ThreadTable, [](Fixture& f) { return f.session.RemoveUnusedThreads(); }},
        {"backstitch drawn", UndoKind::Backstitches,
         [](Fixture& f) {
             return f.session.AddBackstitch({1, 1, 7, 5, 3});
         }},
        {"backstitch removed", UndoKind::Backstitches, [](Fixture& f) { return f.session.RemoveBackstitch(0); }},
        {"mode", UndoKind::Mode, [](Fixture& f) { return ChangeView(f, ViewField::Mode, 3); }},
        {"current thread", UndoKind::CurrentThread,
         [](Fixture& f) { return ChangeView(f, ViewField::CurrentThread, 2); }},
        {"style", UndoKind::Style, [](Fixture& f) { return ChangeView(f, ViewField::Style, SymbolsOnWhite); }},
        {"grid", UndoKind::Grid, [](Fixture& f) { return ChangeView(f, ViewField::Grid, 0); }},
        {"zoom", UndoKind::Zoom, [](Fixture& f) { return ChangeView(f, ViewField::Zoom, 9); }},
    };
    for (const Case& c : cases) {
        Fixture f(6, 4, {"11....", ".12...", "....3.", "......"});
        // Backstitches that the crop, the margin and the replaced thread move or renumber.
        f.model.Backstitches = {{0, 0, 4, 4, 1}, {2, 2, 4, 2, 2}};
        // An earlier entry below, which the round trips must leave alone.
        ASSERT_TRUE(ChangeView(f, ViewField::Grid, 2).Changed());
        const Snapshot before(f);
        const EditOutcome done = c.change(f);
        ASSERT_TRUE(done.Changed()) << c.name;
        EXPECT_EQ(done.kind, c.kind) << c.name;
        const Snapshot after(f);
        ASSERT_FALSE(after == before) << c.name;
        EXPECT_TRUE(CountsHold(f)) << c.name;
        EXPECT_EQ(f.session.UndoCount(), 2) << c.name;
        for (int round = 0; round < 2; ++round) {
            const EditOutcome undone = f.session.Undo();
            EXPECT_EQ(undone.kind, c.kind) << c.name;
            EXPECT_EQ(Snapshot(f), before) << c.name << " undo " << round;
            EXPECT_EQ(f.session.UndoCount(), 1) << c.name;
            EXPECT_EQ(f.session.RedoCount(), 1) << c.name;
            f.session.Redo();
            EXPECT_EQ(Snapshot(f), after) << c.name << " redo " << round;
            EXPECT_EQ(f.session.RedoCount(), 0) << c.name;
        }
        // Undone to the start and redone to the end.
        f.session.Undo();
        f.session.Undo();
        EXPECT_EQ(f.view.gridMode, 3) << c.name;
        EXPECT_EQ(f.session.UndoCount(), 0) << c.name;
        EXPECT_FALSE(f.session.Undo().Changed()) << c.name;
        f.session.Redo();
        f.session.Redo();
        EXPECT_EQ(Snapshot(f), after) << c.name;
        EXPECT_FALSE(f.session.Redo().Changed()) << c.name;
        // Every cell's picture pixel still shows its thread.
        for (int y = 1; y <= f.model.PatternHeight; ++y)
            for (int x = 1; x <= f.model.PatternWidth; ++x)
                ASSERT_EQ(f.picture.At(x, y), StitchColour(f.model, f.model.Cell(x, y).b[0])) << c.name;
    }
}

TEST(EditSession, ANewChangeEndsTheRedosAndAViewChangeKeepsThem) {
    Fixture f(4, 2, {"12..", "...."});
    ASSERT_TRUE(f.session.Stitch(3, 1, 3).Changed());
    ASSERT_TRUE(f.session.Stitch(4, 1, 3).Changed());
    f.session.Undo();
    f.session.Undo();
    EXPECT_EQ(f.session.RedoCount(), 2);
    // Looking around after an undo keeps the way back to the undone stitches.
    ChangeView(f, ViewField::Zoom, 8);
    ChangeView(f, ViewField::Style, 0);
    EXPECT_EQ(f.session.RedoCount(), 2);
    f.session.Redo();
    EXPECT_EQ(f.Row(1), "123.");
    EXPECT_EQ(f.view.zoom, 8);
    // A change to the pattern does not.
    EXPECT_TRUE(f.session.Stitch(1, 2, 4).Changed());
    EXPECT_EQ(f.session.RedoCount(), 0);
    EXPECT_FALSE(f.session.Redo().Changed());
    EXPECT_EQ(f.Row(1), "123.");
    // A change that changes nothing records nothing.
    const int entries = f.session.UndoCount();
    EXPECT_FALSE(f.session.Stitch(1, 1, 1).Changed());
    EXPECT_FALSE(f.session.ReplaceThread(3, 3).Changed());
    EXPECT_FALSE(f.session.ReplaceThread(2, 9).Changed());
    EXPECT_EQ(f.session.UndoCount(), entries);
}

TEST(EditSession, RedoingAChangeAsksBeforeChangingAndARefusalKeepsItsEntry) {
    Fixture f(3, 1, {"1.."});
    f.session.Stitch(2, 1, 2);
    f.session.Undo();
    ChangeView(f, ViewField::Grid, 1);
    f.session.Undo();  // the grid: a view change, asked nothing
    const int asked = f.asked;
    f.session.Redo();  // the grid again
    EXPECT_EQ(f.asked, asked);
    f.session.SetBeforeChange([] { return false; });
    EXPECT_FALSE(f.session.Redo().Changed());
    EXPECT_EQ(f.Row(1), "1..");
    EXPECT_EQ(f.session.RedoCount(), 1);
    // A refused change leaves no entry behind.
    EXPECT_FALSE(f.session.Stitch(3, 1, 3).Changed());
    EXPECT_EQ(f.session.UndoCount(), 1);
}

TEST(EditSession, RedoEntriesSpillToTheirOwnFilesAndComeBack) {
    Fixture f(999, 999);
    for (int y = 1; y <= 999; ++y)
        for (int x = 1; x <= 999; ++x) SetStitch(f.model, f.picture, x, y, std::uint8_t(1 + (x + y) % 2));
    f.session.Recount();
    const Snapshot before(f);
    AreaFillOptions o;
    o.first = 3;
    // Thread 1's cells touch cornerwise: the fill takes all of them.
    ASSERT_TRUE(f.session.Fill(500, 500, o).Changed());
    EXPECT_EQ(f.session.StitchCount(3), 499001);
    EXPECT_EQ(f.session.StitchCount(1), 0);
    const Snapshot after(f);
    EXPECT_EQ(f.Files(QStringLiteral("Undo17-")), 49);
    EXPECT_EQ(f.Files(QStringLiteral("Redo")), 0);

    f.session.Undo();
    EXPECT_EQ(Snapshot(f), before);
    EXPECT_EQ(f.Files(QStringLiteral("Undo")), 0);
    EXPECT_EQ(f.Files(QStringLiteral("Redo17-")), 49);
    EXPECT_TRUE(QFile::exists(f.folder + QStringLiteral("/Redo17-49")));
    EXPECT_EQ(ReadFile(f.folder + QStringLiteral("/Redo17-1")).size(), 20000);

    f.session.Redo();
    EXPECT_EQ(Snapshot(f), after);
    EXPECT_EQ(f.Files(QStringLiteral("Redo")), 0);
    EXPECT_EQ(f.Files(QStringLiteral("Undo17-")), 49);

    // A new change deletes the redo files; closing deletes them all.
    f.session.Undo();
    EXPECT_EQ(f.Files(QStringLiteral("Redo17-")), 49);
    f.session.Stitch(1, 1, 4);
    EXPECT_EQ(f.Files(QStringLiteral("Redo")), 0);
    f.session.Undo();
    f.session.DeleteFiles();
    EXPECT_EQ(f.Files(QStringLiteral("Undo")) + f.Files(QStringLiteral("Redo")), 0);
}

TEST(EditSession, ARedoFileThatCannotBeReadStopsTheRedoAndLeavesThePattern) {
    Fixture f(200, 200);
    AreaFillOptions o;
    o.first = 2;
    f.session.Fill(1, 1, o);
    f.session.Undo();
    ASSERT_TRUE(QFile::remove(f.folder + QStringLiteral("/Redo17-1")));
    const Snapshot before(f);
    const EditOutcome out = f.session.Redo();
    EXPECT_TRUE(out.failed);
    EXPECT_TRUE(out.error.contains(QStringLiteral("Redo17-1"))) << out.error.toStdString();
    EXPECT_EQ(Snapshot(f), before);
    EXPECT_EQ(f.session.RedoCount(), 0);
}

TEST(EditSession, CountsFollowEveryChangeAndReplaceMovesAThreadsStitchesInOneEntry) {
    Fixture f(5, 3, {"11223", "1.2..", "44..."});
    EXPECT_EQ(f.session.StitchCount(0), 6);
    EXPECT_EQ(f.session.StitchCount(1), 3);
    EXPECT_EQ(f.session.StitchCount(2), 3);
    f.session.Stitch(2, 2, 1);
    EXPECT_EQ(f.session.StitchCount(1), 4);
    EXPECT_EQ(f.session.StitchCount(0), 5);

    ASSERT_TRUE(f.session.ReplaceThread(1, 3).Changed());
    EXPECT_EQ(f.Row(1), "33223");
    EXPECT_EQ(f.Row(2), "332..");
    EXPECT_EQ(f.session.StitchCount(1), 0);
    EXPECT_EQ(f.session.StitchCount(3), 5);
    EXPECT_EQ(f.picture.At(1, 1), SwapRedBlue(Blue));
    EXPECT_EQ(f.session.UndoCount(), 2);
    // Replaced by no thread: the stitches go.
    f.session.ReplaceThread(4, 0);
    EXPECT_EQ(f.Row(3), ".....");
    EXPECT_EQ(f.session.StitchCount(0), 7);
    f.session.Undo();
    f.session.Undo();
    EXPECT_EQ(f.Row(1), "11223");
    EXPECT_EQ(f.session.StitchCount(1), 4);
    EXPECT_EQ(f.session.StitchCount(4), 2);
}

TEST(EditSession, RemovingUnusedThreadsNumbersTheOthersAnewAndKeepsTheCurrentOne) {
    // Threads 1 and 3 unused; 1 is the current one and stays.
    Fixture f(4, 1, {"2.44"}, {Red, Green, Blue, Black, 0x808080});
    f.view.currentThread = 1;
    ASSERT_TRUE(f.session.RemoveUnusedThreads().Changed());
    ASSERT_EQ(f.model.ThreadCount(), 3);
    EXPECT_EQ(f.Row(1), "2.33");
    EXPECT_EQ(f.model.Threads[2].Colours[0], std::int32_t(Green));
    EXPECT_EQ(f.model.Threads[3].Colours[0], std::int32_t(Black));
    EXPECT_EQ(f.model.Threads[3].Symbols[0], 3 + 32);
    EXPECT_EQ(f.model.Lookup.FindColour(Black), 3);
    EXPECT_EQ(f.model.Lookup.FindColour(Blue), 0);
    EXPECT_EQ(f.view.currentThread, 1);
    EXPECT_EQ(f.state.ColourCount, 3);
    EXPECT_EQ(f.state.Threads[2].ThreadColour, Black);
    EXPECT_EQ(f.session.StitchCount(3), 2);
    // Nothing more to remove: nothing recorded.
    EXPECT_FALSE(f.session.RemoveUnusedThreads().Changed());
    EXPECT_EQ(f.session.UndoCount(), 1);
}

TEST(EditSession, TheViewIsReadFromTheSettingsAndWrittenBack) {
    Settings settings;
    settings.editGrid = 1;
    settings.editRealistic = SymbolsOnColour;
    PatternModel model;
    model.EditorZoom = 42;
    EditorView view = EditorView::Read(settings, model);
    EXPECT_EQ(view.zoom, ZoomLevels);
    EXPECT_EQ(view.gridMode, 1);
    EXPECT_EQ(view.style, SymbolsOnColour);
    view.zoom = 3;
    view.style = 0;
    view.Write(settings, model);
    EXPECT_EQ(model.EditorZoom, 3);
    EXPECT_EQ(settings.editRealistic, 0);
}

// The symbol styles draw each thread's chart symbol: on the thread's colour in the ink that reads
// there, or black on white; smaller cells than SymbolCellSize are flat; a thread shown alone
// keeps its colours while the others fade.
TEST(EditorCellStrip, SymbolCellsShowTheChartSymbolOfEachThread) {
    const std::vector<WindowColour> colours{Red, 0x00E0FFFF /* a light yellow */, Blue};
    const int c = CellSizeOf(5);
    ASSERT_EQ(c, SymbolCellSize);
    auto count = [&](const QImage& strip, int t, QRgb ink) {
        int n = 0;
        for (int y = 0; y < c; ++y)
            for (int x = 0; x < c; ++x) n += strip.pixel(x, t * c + y) == ink;
        return n;
    };
    const QImage onColour = BuildCellStrip(c, SymbolsOnColour, 5, colours, QString());
    const QImage onWhite = BuildCellStrip(c, SymbolsOnWhite, 5, colours, QString());
    ASSERT_EQ(onColour.size(), QSize(c, 4 * c));
    for (int t = 1; t <= 3; ++t) {
        const QColor fill(onColour.pixel(0, t * c));
        EXPECT_EQ(
            fill.rgb(),
            QColor(int(colours[t - 1] & 0xFF), int(colours[t - 1] >> 8 & 0xFF), int(colours[t - 1] >> 16 & 0xFF)).rgb())
            << t;
        // The mark, in solid ink, covers a readable part of the cell.
        EXPECT_GT(count(onColour, t, SymbolInk(fill).rgb()), c * c / 10) << t;
        EXPECT_EQ(onWhite.pixel(0, t * c), qRgb(255, 255, 255)) << t;
        EXPECT_GT(count(onWhite, t, qRgb(0, 0, 0)), c * c / 10) << t;
    }
    // Dark threads get white ink, light ones black.
    EXPECT_GT(count(onColour, 3, qRgb(255, 255, 255)), 0);
    EXPECT_GT(count(onColour, 2, qRgb(0, 0, 0)), 0);
    // Thread 1's mark (a filled square) and thread 2's (a disc) differ.
    EXPECT_NE(onWhite.copy(0, c, c, c), onWhite.copy(0, 2 * c, c, c));
    EXPECT_EQ(onWhite.pixel(c / 2, c / 2), qRgb(255, 255, 255));  // the empty cell

    const QImage small = BuildCellStrip(8, SymbolsOnWhite, 4, colours, QString());
    EXPECT_EQ(small.pixel(0, 8), qRgb(255, 0, 0));
    EXPECT_EQ(small.pixel(7, 15), qRgb(255, 0, 0));

    const QImage solo = BuildCellStrip(c, SymbolsOnColour, 5, colours, QString(), 2);
    EXPECT_EQ(solo.copy(0, 2 * c, c, c), onColour.copy(0, 2 * c, c, c));
    EXPECT_NE(solo.pixel(0, c), onColour.pixel(0, c));
    EXPECT_GT(qGreen(solo.pixel(0, c)), 150);  // red faded towards grey
}

}  // namespace
}  // namespace bw::test
