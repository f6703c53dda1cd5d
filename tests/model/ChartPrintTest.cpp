// The printed chart: its symbols, the cells as drawn, the page plan, the key, the skeins, the PDF
// file with its properties, its text and its language.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <map>
#include <set>

#include "model/exchange/ChartPainter.h"
#include "model/exchange/ChartPrint.h"
#include "model/exchange/ChartSymbols.h"
#include "model/exchange/ChartTexts.h"
#include "model/text/TextCatalog.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// A chart of `threads` threads in diagonal bands.
Chart Bands(int width, int height, int threads) {
    Chart c;
    c.width = width;
    c.height = height;
    // Thread t is numbered 100 + t, and its colour is t times a fixed step masked to 24 bits, so
    // threads get different colours.
    for (int t = 1; t <= threads; ++t)
        c.threads.push_back({QStringLiteral("DMC"), QString::number(100 + t), QStringLiteral("Thread %1").arg(t),
                             PixelColour((t * 0x3F2917u) & 0xFFFFFF), 2});
    c.cells.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) c.At(x, y) = std::uint8_t(((x + y) / 7) % (threads + 1));
    c.info.Title = QStringLiteral("Bands");
    return c;
}

// Draws symbol t at 40 px centred in 48 x 48 grey pixels, then scales it down to 12 x 12 to show
// how it looks at printed size.
QImage Glyph(int t) {
    QImage image(48, 48, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter p(&image);
    p.setFont(ChartSymbolFont(40));
    p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, ChartSymbol(t));
    p.end();
    return image.scaled(12, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

TEST(ChartPrint, TheSymbolsAreInTheFontAndNoTwoLookAlike) {
    const QRawFont font = QRawFont::fromFont(ChartSymbolFont(40));
    ASSERT_TRUE(font.isValid());
    std::set<char32_t> codes;
    std::vector<QImage> seen;
    // Each code must be unique and in the symbol font, and its 12 x 12 image must differ from
    // every earlier one by over 300 in summed grey differences, about 2 grey levels per pixel over
    // 144 pixels.
    for (int t = 1; t <= ChartSymbolCount; ++t) {
        const char32_t code = ChartSymbolCode(t);
        EXPECT_TRUE(codes.insert(code).second) << "symbol " << t << " repeats";
        EXPECT_TRUE(font.supportsCharacter(code)) << "symbol " << t << " U+" << std::hex << unsigned(code);
        // Drawn small, each differs clearly from every earlier one.
        const QImage g = Glyph(t);
        for (std::size_t k = 0; k < seen.size(); ++k) {
            int d = 0;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x) d += std::abs(qGray(g.pixel(x, y)) - qGray(seen[k].pixel(x, y)));
            EXPECT_GT(d, 300) << "symbols " << k + 1 << " and " << t << " look alike";
        }
        seen.push_back(g);
    }
    // A thread number below or above the symbol range gives code 0.
    EXPECT_EQ(ChartSymbolCode(0), 0u);
    EXPECT_EQ(ChartSymbolCode(256), 0u);
}

// Families of marks that differ only by mirroring, rotation or a small mark: at most one of each
// may be among the first 60 symbols.
const char32_t* const LookAlikes[] = {
    U"\u25A0\u25C6",                                           // ■◆
    U"\u25A1\u25C7\u25CA\u25A3\u2610\u2611\u2612",             // □◇◊▣☐☑☒
    U"\u25CF\u25C9\u263B",                                     // ●◉☻
    U"\u25CB\u2299\u25CE\u263A",                               // ○⊙◎☺
    U"\u25D0\u25D1\u25D2\u25D3\u262F",                         // ◐◑◒◓☯
    U"\u25E7\u25E8\u25E9\u25EA",                               // ◧◨◩◪
    U"\u25B2\u25BC\u25B6\u25C0",                               // ▲▼▶◀
    U"\u25B3\u25BD\u25B7\u25C1\u0394\u0414",                   // △▽▷◁ΔД
    U"\u2660\u2663",                                           // ♠♣
    U"\u2664\u2667",                                           // ♤♧
    U"\u2605\u2731\u2600\u2699*",                              // ★✱☀⚙*
    U"\u271A\u2716+\u00D7X\u2717\u00B1\u00F7",                 // ✚✖+×X✗±÷
    U"\u2295\u2297\u2298\u03A6\u03C6\u262E",                   // ⊕⊗⊘Φφ☮
    U"\u229E\u25A6#",                                          // ⊞▦#
    U"\u22A0\u25A9",                                           // ⊠▩
    U"\u25A4\u25A5\u25A7\u25A8",                               // ▤▥▧▨
    U"\u2191\u2193\u2190\u2192\u2196\u2197\u2198\u2199",       // ↑↓←→↖↗↘↙
    U"\u2194\u2195",                                           // ↔↕
    U"\u266A\u266B",                                           // ♪♫
    U"\u2756\u25C8",                                           // ❖◈
    U"69bdpq\u0431\u03B4g\u0411",                              // 69bdpqбδgБ
    U"2ZN\u0418\u0419\u0438",                                  // 2ZNИЙи
    U"3\u03B5\u042D\u044D",                                    // 3εЭэ
    U"4\u0427\u0447",                                          // 4Чч
    U"5S$\u00A7",                                              // 5S$§
    U"8B\u03B2",                                               // 8Bβ
    U"7\u0393L",                                               // 7ΓL
    U"AV\u039B\u2200",                                         // AVΛ∀
    U"CGUu\u222A\u2229n\u03A0\u03C0\u0426\u0446\u041B\u043B",  // CGUu∪∩nΠπЦцЛл
    U"EF\u2203\u0428\u0429\u0448\u0449",                       // EF∃ШЩшщ
    U"MW\u03A3",                                               // MWΣ
    U"Kk\u0416\u0436",                                         // KkЖж
    U"PR\u042F\u044F\u00B6",                                   // PRЯя¶
    U"T\u22A5",                                                // T⊥
    U"Yy\u00A5\u03B3\u03BB",                                   // Yy¥γλ
    U"Q\u0398\u03B8\u03C3",                                    // QΘθσ
    U"\u039E\u2261=\u2260",                                    // Ξ≡=≠
    U"\u2248~",                                                // ≈~
    U"\u2282\u2283",                                           // ⊂⊃
    U"/\\",                                                    // slash, backslash
    U"<>",                                                     // <>
    U"\u00A9\u00AE@",                                          // ©®@
    U"\u03A8\u03C8\u042E\u044E",                               // ΨψЮю
    U"\u042A\u042B\u044A\u044B",                               // ЪЫъы
    U"h\u03B7",                                                // hη
    U"ft",                                                     // ft
    U"a\u03B1",                                                // aα
    U"\u2654\u2655\u265A\u265B",                               // ♔♕♚♛
    U"\u2657\u2659\u265D\u265F",                               // ♗♙♝♟
    U"\u2656\u265C",                                           // ♖♜
    U"\u2658\u265E",                                           // ♘♞
    U"\u2680\u2681\u2682\u2683\u2684\u2685",                   // ⚀⚁⚂⚃⚄⚅
    U"\u2622\u2623",                                           // ☢☣
    U"\u03B6\u03BE",                                           // ζξ
    U"\u00A2\u20AC",                                           // ¢€
    U"\u2665\u2660",                                           // ♥♠
    U"\u2661\u2664",                                           // ♡♤
    U"\u03BCu",                                                // μu
    U"hb",                                                     // hb
    U"JL",                                                     // JL
};

TEST(ChartPrint, NoLookAlikePairAmongTheFirstSixtySymbols) {
    std::map<char32_t, int> thread;
    // Maps each symbol's code to its thread number, so every family member can be found by code.
    for (int t = 1; t <= ChartSymbolCount; ++t) thread[ChartSymbolCode(t)] = t;
    for (const char32_t* family : LookAlikes) {
        std::vector<int> early;
        for (const char32_t* c = family; *c; ++c) {
            ASSERT_TRUE(thread.count(*c)) << "U+" << std::hex << unsigned(*c) << " is no symbol";
            // Only threads 1 to 60 count; look-alikes placed later are allowed.
            if (thread[*c] <= 60) early.push_back(thread[*c]);
        }
        // The failure message is built only when the check fails, so early[1] is read only when at
        // least two entries exist.
        EXPECT_LE(early.size(), 1u) << "symbols " << early[0] << " and " << early[1] << " look alike";
    }
    // The first threads keep the plainest marks.
    EXPECT_EQ(ChartSymbol(1), QStringLiteral("\u25A0"));
    EXPECT_EQ(ChartSymbol(2), QStringLiteral("\u25CF"));
}

TEST(ChartPrint, CellsShowColoursSymbolsAndTheHighlight) {
    Chart c = Bands(20, 10, 3);
    // Pure red and pure blue make the pixels of threads 1 and 2 countable by exact colour.
    c.threads[0].colour = 0xFF0000;
    c.threads[1].colour = 0x0000FF;
    auto draw = [&](ChartPaintStyle style) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        // The cell rectangle covers the whole 20 x 10 chart; at 10 pixels a cell it fills the 200
        // x 100 image, and one cell is 100 pixels.
        PaintChartCells(p, c, QRect(0, 0, 20, 10), QPointF(0, 0), 10, style);
        return image;
    };
    // Only the low 24 bits are compared, so the alpha byte of a pixel does not matter.
    auto count = [](const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    };
    const QImage colours = draw({ChartLook::Colours});
    EXPECT_GT(count(colours, 0xFF0000), 100);
    EXPECT_GT(count(colours, 0x0000FF), 100);
    ChartPaintStyle bw;
    bw.look = ChartLook::Symbols;
    bw.blackAndWhite = true;
    // In black and white every pixel must be grey, with red, green and blue equal, and more than a
    // cell's worth must be black.
    const QImage symbols = draw(bw);
    EXPECT_GT(count(symbols, 0x000000), 100);
    for (int y = 0; y < symbols.height(); ++y)
        for (int x = 0; x < symbols.width(); ++x) {
            const QColor p = symbols.pixelColor(x, y);
            ASSERT_TRUE(p.red() == p.green() && p.green() == p.blue()) << "colour at " << x << ", " << y;
        }
    // Thread 2 highlighted: its blue stays, the red of thread 1 fades.
    ChartPaintStyle highlight{ChartLook::Colours};
    highlight.highlight = 2;
    const QImage lit = draw(highlight);
    // With thread 2 highlighted its blue pixels stay the same in number while no pure red of
    // thread 1 is left.
    EXPECT_EQ(count(lit, 0x0000FF), count(colours, 0x0000FF));
    EXPECT_EQ(count(lit, 0xFF0000), 0);
}

TEST(ChartPrint, PagesHoldTheStitchesAskedOrTheMostThatFit) {
    struct Case {
        bool letter;
        int perPage;
        bool fit;
        int width, height;
        // Expected stitches per page in each direction, then the number of pages across and down.
        int columns, rows, across, down;
        double minCell, maxCell;  // mm
    };
    const Case cases[] = {
        // Asked exactly, both ways: a 150 x 100 chart on six pages of 60 x 60 with 3 mm cells.
        {false, 60, false, 150, 100, 60, 60, 3, 2, 3.0, 3.1},
        {true, 60, false, 150, 100, 60, 60, 3, 2, 3.1, 3.2},
        {false, 60, false, 60, 60, 60, 60, 1, 1, 3.0, 3.1},
        {false, 60, false, 61, 40, 60, 40, 2, 1, 3.0, 3.1},
        {false, 60, false, 117, 40, 60, 40, 2, 1, 3.0, 3.1},  // 60 + 57 new columns
        {false, 60, false, 118, 40, 60, 40, 3, 1, 3.0, 3.1},
        {false, 10, false, 10, 10, 10, 10, 1, 1, 10.0, 10.0},  // cells no larger than 10 mm
        // 200 do not fit A4 with 2 mm cells: the most that do.
        {false, 200, false, 999, 999, 90, 90, 12, 12, 2.0, 2.1},
        // Fit the page: as few pages as at 60 a page, the cells as large as those pages allow.
        {false, 60, true, 150, 100, 52, 74, 3, 2, 3.45, 3.5},
        {false, 60, true, 40, 30, 40, 30, 1, 1, 4.5, 4.6},
        {false, 60, true, 300, 300, 54, 78, 6, 4, 3.3, 3.32},
    };
    for (const Case& k : cases) {
        const Chart c = Bands(k.width, k.height, 2);
        ChartPrintOptions o;
        o.perPage = k.perPage;
        o.fitPage = k.fit;
        o.letter = k.letter;
        // Paper sizes in millimetres: letter is 215.9 x 279.4, A4 is 210 x 297.
        const double pw = k.letter ? 215.9 : 210, ph = k.letter ? 279.4 : 297;
        const ChartPagePlan plan = PlanChartPages(c, o, pw, ph);
        const std::string row = std::to_string(k.width) + "x" + std::to_string(k.height) + " at " +
                                std::to_string(k.perPage) + (k.fit ? " fit" : "") + (k.letter ? " letter" : " A4");
        EXPECT_EQ(plan.columns, k.columns) << row;
        EXPECT_EQ(plan.rows, k.rows) << row;
        EXPECT_EQ(plan.across, k.across) << row;
        EXPECT_EQ(plan.down, k.down) << row;
        EXPECT_GE(plan.cell, k.minCell) << row;
        EXPECT_LE(plan.cell, k.maxCell) << row;
        // The plan shows fewer per page than asked only in the 200 case, where that many do not
        // fit.
        EXPECT_EQ(plan.perPage < plan.asked, k.perPage == 200) << row;  // the cover says so
        // Every cell is on a page; neighbouring pages share exactly the overlap; every grid fits
        // its area on the sheet.
        for (int j = 0; j < plan.down; ++j)
            for (int i = 0; i < plan.across; ++i) {
                const QRect r = plan.Cells(c, i, j);
                ASSERT_FALSE(r.isEmpty()) << row;
                if (i > 0) {
                    // Neighbouring pages share 3 columns: with 60 a page the first holds 0 to 59
                    // and the next starts at 57, so each further page adds 57; 117 columns fit on
                    // 2 pages and 118 need 3. In the fit case 52 + 49 + 49 = 150.
                    EXPECT_EQ(plan.Cells(c, i - 1, j).right() - r.left() + 1, 3) << row;
                }
                if (j > 0) {
                    EXPECT_EQ(plan.Cells(c, i, j - 1).bottom() - r.top() + 1, 3) << row;
                }
                const QRectF grid = ChartPageGrid(plan, r);
                // A margin of a millionth of a millimetre keeps float rounding from failing
                // containment; each grid must also be centred across the sheet.
                EXPECT_TRUE(plan.area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(grid)) << row;
                EXPECT_NEAR(grid.center().x(), pw / 2, 1e-6) << row;
            }
        // The last page ends at the chart's bottom-right cell, so no cells are lost at the far
        // edges.
        EXPECT_EQ(plan.Cells(c, plan.across - 1, plan.down - 1).bottomRight(), QPoint(k.width - 1, k.height - 1));
    }
}

TEST(ChartPrint, TheKeyIsInNumberSymbolOrStitchOrder) {
    Chart c;
    c.width = 40;
    c.height = 1;
    const char* numbers[] = {"3865", "Ecru", "310", "B5200", "666", "3371", "White"};
    const int stitches[] = {4, 10, 6, 1, 10, 5, 4};
    for (const char* n : numbers)
        c.threads.push_back({QStringLiteral("DMC"), QLatin1String(n), QString(), 0x808080, 2});
    c.threads.push_back({QStringLiteral("Anchor"), QStringLiteral("403"), QString(), 0, 2});
    // The counts add up to 40, the row's width, so at never passes the end of cells.
    c.cells.assign(40, 0);
    std::size_t at = 0;
    for (int t = 1; t <= 7; ++t)
        for (int k = 0; k < stitches[t - 1]; ++k) c.cells[at++] = std::uint8_t(t);
    // Brand first, then numbers by value, then names.
    EXPECT_EQ(KeyOrderOf(c, KeyOrder::ByNumber), (std::vector<int>{8, 3, 5, 6, 1, 4, 2, 7}));
    EXPECT_EQ(KeyOrderOf(c, KeyOrder::BySymbol), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Most stitches first; equal counts by number.
    EXPECT_EQ(KeyOrderOf(c, KeyOrder::ByStitches), (std::vector<int>{5, 2, 3, 6, 1, 7, 4, 8}));
}

TEST(ChartPrint, SkeinsFollowTheStatedRule) {
    struct Case {
        long long stitches;
        int count, strands, skeins;
    };
    // One stitch of 14 count takes (2 sqrt 2 + 2) x 2.54 / 14 = 0.876 cm of each strand.
    const Case cases[] = {{0, 14, 2, 0},    {1, 14, 2, 1},    {2283, 14, 2, 1}, {2284, 14, 2, 2},
                          {4566, 14, 1, 1}, {4567, 14, 1, 2}, {1000, 8, 6, 3},  {10000, 18, 2, 4}};
    // With 0.876 cm a stitch, 2283 stitches of 2 strands need just under 4000 cm and 2284 just
    // over, so one skein covers about 4000 cm of single strand; 1000 stitches at 8 count with 6
    // strands need about 9198 cm, hence 3 skeins. No stitches need no skein, while any stitch
    // needs at least one.
    for (const Case& c : cases) EXPECT_EQ(Skeins(c.stitches, c.count, c.strands), c.skeins) << c.stitches;
}

TEST(ChartPrint, PdfOnA4AndLetter) {
    TestEnvironment env;
    const Chart c = Bands(150, 150, 30);
    for (const bool letter : {false, true}) {
        ChartPrintOptions o;
        o.letter = letter;
        // Letter is also written in black and white, so both looks are written and rendered.
        o.blackAndWhite = letter;
        o.programFolder = QStringLiteral(BW_PROGRAM_FOLDER);
        const QString path = env.Root() + (letter ? QStringLiteral("/letter.pdf") : QStringLiteral("/a4.pdf"));
        QString error;
        std::vector<float> progress;
        ASSERT_TRUE(WriteChartPdf(
            path, c, o, [&](float f) { progress.push_back(f); }, &error))
            << error.toStdString();
        const QByteArray pdf = ReadFile(path);
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        // The plan is computed the same way as the writer does, to learn how many chart pages to
        // expect.
        const ChartPagePlan plan = PlanChartPages(c, o, letter ? 215.9 : 210, letter ? 279.4 : 297);
        // Cover, the stitched look, one key page for 30 threads, the map and the chart pages.
        const int pages = 4 + plan.across * plan.down;
        // Page objects are counted with the line end after the type, so the /Pages tree node is
        // not counted.
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), pages);
        // Media box sizes in points: A4 is 595 x 842 and letter 612 x 792, with an optional
        // trailing .0.
        const QRegularExpression box(letter ? QStringLiteral("/MediaBox \\[0 0 612(\\.0+)? 792(\\.0+)?\\]")
                                            : QStringLiteral("/MediaBox \\[0 0 595(\\.0+)? 842(\\.0+)?\\]"));
        EXPECT_TRUE(box.match(QString::fromLatin1(pdf)).hasMatch());
        ASSERT_FALSE(progress.empty());
        // The last progress report must be exactly 1.
        EXPECT_EQ(progress.back(), 1.0f);

        // A PDF reader draws every page.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // Without pdftoppm only the rendering check is skipped for this paper; the checks above
        // have already run.
        if (pdftoppm.isEmpty()) continue;
        const CommandResult r =
            RunProgram(pdftoppm, {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), path,
                                  env.Root() + QStringLiteral("/page")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // Besides a zero exit code, no warning about the file may reach the error stream.
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    // A chart that cannot be written leaves nothing behind.
    QString error;
    // The folder none does not exist: writing fails, and the writer must not create it.
    EXPECT_FALSE(WriteChartPdf(env.Root() + QStringLiteral("/none/x.pdf"), c, {}, {}, &error));
    EXPECT_FALSE(QFile::exists(env.Root() + QStringLiteral("/none")));
}

namespace {

// The words pdftotext finds on a page, with their boxes in millimetres.
struct Word {
    QRectF box;
    QString text;
};

// Runs pdftotext with word boxes for one page and reads each word tag; boxes come in points and
// are turned into millimetres at 25.4 / 72 mm a point.
std::vector<Word> PageWords(const QString& pdf, int page, const QString& folder) {
    const QString out = folder + QStringLiteral("/words.html");
    const CommandResult r =
        RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                 QStringLiteral("-l"), QString::number(page), pdf, out});
    // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function returning
    // void.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    std::vector<Word> words;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const double mm = 25.4 / 72;
    for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(ReadFile(out)))) {
        const QPointF a(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm);
        const QPointF b(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm);
        words.push_back({QRectF(a, b), m.captured(5)});
    }
    return words;
}

// Layout mode keeps columns apart, and the output file "-" sends the text to standard output,
// which becomes r.out.
QString PageText(const QString& pdf, int page) {
    const CommandResult r = RunProgram(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out;
}

}  // namespace

// Other programs and tracking apps read a chart page's symbols as text: each must be the
// character of its cell's thread, at its cell.
TEST(ChartPrint, EveryCellsSymbolIsTextAtItsPlace) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
    TestEnvironment env;
    Chart c = Bands(23, 17, 5);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.At(x, y) = std::uint8_t((x * 3 + y * 5) % 6);
    ChartPrintOptions o;
    o.programFolder = QStringLiteral(BW_PROGRAM_FOLDER);
    const QString path = env.Root() + QStringLiteral("/cells.pdf");
    QString error;
    ASSERT_TRUE(WriteChartPdf(path, c, o, {}, &error)) << error.toStdString();
    const ChartPagePlan plan = PlanChartPages(c, o, 210, 297);
    // The 23 x 17 chart fits one page, so page 5 holds all of it and one grid covers every cell.
    ASSERT_EQ(plan.Pages(), 1);
    const QRect cells = plan.Cells(c, 0, 0);
    const QRectF grid = ChartPageGrid(plan, cells);

    // Cover, stitched look, key, map: the chart is page 5.
    std::map<std::pair<int, int>, QString> found;
    QStringList numbers;
    for (const Word& w : PageWords(path, 5, env.Root())) {
        // Words centred outside the grid are row and column numbers, collected for the count at
        // the end.
        if (!grid.contains(w.box.center())) {
            numbers << w.text;
            continue;
        }
        // Neighbouring symbols may make one word: each character has an equal share of its box.
        const qsizetype n = w.text.size();
        for (qsizetype k = 0; k < n; ++k) {
            // A word is split evenly among its characters: three characters in a 12 mm box have
            // centres at 2, 6 and 10 mm. Each centre, minus the grid's edge, divided by the cell
            // size and floored, gives its column.
            const double x = w.box.left() + (k + 0.5) * w.box.width() / n;
            const int column = int(std::floor((x - grid.left()) / plan.cell));
            const int row = int(std::floor((w.box.center().y() - grid.top()) / plan.cell));
            // emplace fails when the cell already holds a symbol, which catches two symbols in one
            // cell.
            EXPECT_TRUE(found.emplace(std::make_pair(column, row), w.text.mid(k, 1)).second)
                << "two symbols in cell " << column << ", " << row;
        }
    }
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const auto it = found.find({x, y});
            const QString symbol = ChartSymbol(c.At(x, y));
            // Thread 0 has an empty symbol, so fabric cells must have no text at all.
            if (symbol.isEmpty()) {
                EXPECT_TRUE(it == found.end()) << "a symbol on the fabric at " << x << ", " << y;
            } else {
                EXPECT_TRUE(it != found.end() && it->second == symbol)
                    << "cell " << x << ", " << y << ": " << (it == found.end() ? "nothing" : it->second.toStdString());
            }
        }
    // Column numbers above and below, row numbers left and right.
    EXPECT_EQ(numbers.count(QStringLiteral("10")), 4) << numbers.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(numbers.count(QStringLiteral("20")), 2) << numbers.join(QLatin1Char(' ')).toStdString();
}

// The key of a shop pattern: by number, full brand names, small threads marked, a total; and
// the document's properties.
TEST(ChartPrint, TheKeyReadsLikeAShopPatternsAndThePdfIsNamed) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
    TestEnvironment env;
    Chart c;
    c.width = 30;
    c.height = 10;
    c.threads = {{QStringLiteral("DMC"), QStringLiteral("3865"), QStringLiteral("Winter White"), 0xF9F7F1, 2},
                 {QStringLiteral("DMC"), QStringLiteral("310"), QStringLiteral("Black"), 0x000000, 2},
                 {QStringLiteral("DMC"), QStringLiteral("666"), QStringLiteral("Bright Red"), 0xE31D42, 2}};
    // Thread 1 fills every cell, then 4 cells go to thread 3 and a column of 10 to thread 2: 286,
    // 10 and 4 stitches, 300 in all.
    c.cells.assign(300, 1);
    for (int x = 0; x < 4; ++x) c.At(x, 0) = 3;  // 4 stitches of 666
    for (int y = 0; y < 10; ++y) c.At(29, y) = 2;
    c.info.Title = QStringLiteral("Winter rose");
    c.info.Author = QStringLiteral("A. Smith");
    ChartPrintOptions o;
    o.programFolder = QStringLiteral(BW_PROGRAM_FOLDER);
    // Without the stitched-look page the PDF has cover, key, map and chart, so the key is page 2
    // and pdfinfo must report 4 pages.
    o.stitchedPreview = false;
    const QString path = env.Root() + QStringLiteral("/key.pdf");
    QString error;
    ASSERT_TRUE(WriteChartPdf(path, c, o, {}, &error)) << error.toStdString();

    const QString key = PageText(path, 2);
    const qsizetype at310 = key.indexOf(QStringLiteral("310")), at666 = key.indexOf(QStringLiteral("666")),
                    at3865 = key.indexOf(QStringLiteral("3865"));
    // The key lists by number: 310, then 666, then 3865.
    EXPECT_TRUE(at310 >= 0 && at310 < at666 && at666 < at3865) << key.toStdString();
    // The brand's full name is printed once for each of the three threads.
    EXPECT_EQ(key.count(QStringLiteral("DMC Stranded Cotton")), 3) << key.toStdString();
    // Only thread 3, with 4 stitches, is marked with an asterisk; 310 has exactly 10 stitches and
    // is not marked.
    EXPECT_TRUE(key.contains(QRegularExpression(QStringLiteral("\\*\\s*4\\s")))) << key.toStdString();
    // Each thread needs one skein, since 286 stitches of 2 strands use about 501 cm, so the total
    // is 3 skeins.
    EXPECT_TRUE(key.contains(QStringLiteral("Total: 3 threads, 300 stitches, 3 skeins"))) << key.toStdString();
    EXPECT_TRUE(key.contains(QStringLiteral("fewer than 10 stitches"))) << key.toStdString();

    // pdfinfo reads the document properties: title and author from the chart's info, and a subject
    // built from its size and thread count.
    const CommandResult info = RunProgram(QStringLiteral("pdfinfo"), {path});
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Title: +Winter rose\n"))))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Author: +A. Smith\n")))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(
        QRegularExpression(QStringLiteral("Subject: +Cross-stitch chart, 30 x 10 stitches, 3 threads\n"))))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages: +4\n")))) << info.out.toStdString();
}

// The pages speak the language given, and a language file that lacks the chart's texts still
// gives whole English pages.
TEST(ChartPrint, PagesInTheLanguageGiven) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
    TestEnvironment env;
    const Chart c = Bands(30, 20, 3);
    TextCatalog french;
    ASSERT_TRUE(french.LoadFile(QStringLiteral(BW_PROGRAM_FOLDER "/Languages/French.lng")));
    // An empty catalog has no texts, so every chart text must fall back to the built-in English.
    TextCatalog empty;
    struct Case {
        const TextCatalog* texts;
        const char* key;
    };
    // Both runs write the same path, so each PDF replaces the one before it.
    for (const Case& k : {Case{&french, "Total : 3 fils"}, Case{&empty, "Total: 3 threads"}}) {
        ChartPrintOptions o;
        o.programFolder = QStringLiteral(BW_PROGRAM_FOLDER);
        o.texts = k.texts;
        const QString path = env.Root() + QStringLiteral("/lang.pdf");
        QString error;
        ASSERT_TRUE(WriteChartPdf(path, c, o, {}, &error)) << error.toStdString();
        // Cover, stitched look, then the key on page 3.
        const QString key = PageText(path, 3);
        EXPECT_TRUE(key.contains(QLatin1String(k.key))) << key.toStdString();
    }
    // The language files carry the same English texts as the built-in ones.
    TextCatalog english;
    ASSERT_TRUE(english.LoadFile(QStringLiteral(BW_PROGRAM_FOLDER "/Languages/English.lng")));
    // Each built-in English chart text must be in English.lng with the same wording and must be
    // present in French.lng in some wording.
    for (const TextCatalog::Entry& e : EnglishChartTexts().Entries()) {
        ASSERT_NE(english.Find(e.tag), nullptr) << std::hex << e.tag;
        EXPECT_EQ(*english.Find(e.tag), e.text) << std::hex << e.tag;
        EXPECT_NE(french.Find(e.tag), nullptr) << std::hex << e.tag;
    }
}

// Backstitches print over the symbols on every page they cross, and their threads have a key
// of their own with the length of their lines and the skeins of one strand.
TEST(ChartPrint, BackstitchesCrossPageEdgesAndHaveTheirOwnKey) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "no poppler tools";
    TestEnvironment env;
    Chart c = Bands(50, 20, 2);
    c.threads.push_back({QStringLiteral("DMC"), QStringLiteral("666"), QStringLiteral("Bright Red"), 0xFF0000, 2});
    // Across the whole chart on row 10's top edge (two pages of 30 with an overlap of 3), and a
    // short one ending at a cell's centre.
    c.backstitches = {{0, 20, 100, 20, 3}, {1, 1, 6, 1, 3}};
    ChartPrintOptions o;
    o.programFolder = QStringLiteral(BW_PROGRAM_FOLDER);
    o.stitchedPreview = false;
    // 30 a page makes the 50 columns need 2 pages across, 30 + 27 = 57, so the long line crosses a
    // page edge.
    o.perPage = 30;
    const ChartPagePlan plan = PlanChartPages(c, o, 210, 297);
    ASSERT_EQ(plan.across, 2);
    const QString path = env.Root() + QStringLiteral("/lines.pdf");
    QString error;
    ASSERT_TRUE(WriteChartPdf(path, c, o, {}, &error)) << error.toStdString();

    // Cover, key, backstitch key, map, then the chart pages.
    const QString key = PageText(path, 3);
    EXPECT_TRUE(key.contains(QStringLiteral("Backstitches"))) << key.toStdString();
    EXPECT_TRUE(key.contains(QStringLiteral("1 strand, on 14-count fabric"))) << key.toStdString();
    // 50 + 2.5 stitches of 2.54 / 14 cm: 9.5 cm, well within one skein.
    EXPECT_TRUE(key.contains(QRegularExpression(QStringLiteral("666\\s+Bright Red\\s+9\\.5\\s+1"))))
        << key.toStdString();
    // Threads 101 and 102 have no lines, so their numbers must not appear in this key.
    EXPECT_FALSE(key.contains(QStringLiteral("101"))) << key.toStdString();  // threads without lines stay out

    // The chart pages follow cover, key, backstitch key and map, so they run from page 5 to page 4
    // + Pages().
    for (int page = 5; page <= 4 + plan.Pages(); ++page) {
        const QString prefix = env.Root() + QStringLiteral("/p");
        const CommandResult r = RunProgram(QStringLiteral("pdftoppm"),
                                           {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                            QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                            QString::number(page), QStringLiteral("-singlefile"), path, prefix});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QImage image(prefix + QStringLiteral(".png"));
        ASSERT_FALSE(image.isNull());
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                // A pixel counts only when strongly red, so thread colours and grey symbols around
                // it are not counted.
                red += p.red() > 200 && p.green() < 60 && p.blue() < 60;
            }
        // The long line runs across the page's grid: some hundred pixels at this resolution.
        EXPECT_GT(red, 100) << "page " << page;
    }
}
