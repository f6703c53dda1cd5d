// The printed chart: its symbols, the cells as drawn, the page plan, the skeins and the PDF file.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <set>

#include "model/exchange/ChartPainter.h"
#include "model/exchange/ChartPrint.h"
#include "model/exchange/ChartSymbols.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// A chart of `threads` threads in diagonal bands.
Chart Bands(int width, int height, int threads) {
    Chart c;
    c.width = width;
    c.height = height;
    for (int t = 1; t <= threads; ++t)
        c.threads.push_back({QStringLiteral("DMC"), QString::number(100 + t), QStringLiteral("Thread %1").arg(t),
                             PixelColour((t * 0x3F2917u) & 0xFFFFFF), 2});
    c.cells.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) c.At(x, y) = std::uint8_t(((x + y) / 7) % (threads + 1));
    c.info.Title = QStringLiteral("Bands");
    return c;
}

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
    EXPECT_EQ(ChartSymbolCode(0), 0u);
    EXPECT_EQ(ChartSymbolCode(256), 0u);
}

TEST(ChartPrint, CellsShowColoursSymbolsAndTheHighlight) {
    Chart c = Bands(20, 10, 3);
    c.threads[0].colour = 0xFF0000;
    c.threads[1].colour = 0x0000FF;
    auto draw = [&](ChartPaintStyle style) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        PaintChartCells(p, c, QRect(0, 0, 20, 10), QPointF(0, 0), 10, style);
        return image;
    };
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
    EXPECT_EQ(count(lit, 0x0000FF), count(colours, 0x0000FF));
    EXPECT_EQ(count(lit, 0xFF0000), 0);
}

TEST(ChartPrint, PagesCoverTheChartWithTheirOverlap) {
    struct Case {
        int width, height, perPage, across;
    };
    const Case cases[] = {{60, 60, 60, 1},    {61, 40, 60, 2}, {117, 40, 60, 2}, {118, 40, 60, 3},
                          {999, 999, 200, 6}, {10, 10, 10, 1}, {150, 150, 60, 3}};
    for (const Case& k : cases) {
        Chart c = Bands(k.width, k.height, 2);
        ChartPrintOptions o;
        o.perPage = k.perPage;
        const ChartPagePlan plan = PlanChartPages(c, o, 210, 297);
        EXPECT_LE(plan.columns, k.perPage);
        EXPECT_EQ(plan.across, k.across) << k.width << " / " << k.perPage;
        // Shared out evenly: the last page is not much narrower than the others.
        EXPECT_GE(plan.Cells(c, plan.across - 1, 0).width(), plan.columns - plan.across) << k.width;
        // Every cell is on a page; neighbouring pages share exactly the overlap.
        for (int j = 0; j < plan.down; ++j)
            for (int i = 0; i < plan.across; ++i) {
                const QRect r = plan.Cells(c, i, j);
                ASSERT_FALSE(r.isEmpty());
                if (i > 0) {
                    EXPECT_EQ(plan.Cells(c, i - 1, j).right() - r.left() + 1, 3);
                }
                if (j > 0) {
                    EXPECT_EQ(plan.Cells(c, i, j - 1).bottom() - r.top() + 1, 3);
                }
            }
        EXPECT_EQ(plan.Cells(c, plan.across - 1, plan.down - 1).bottomRight(), QPoint(k.width - 1, k.height - 1));
    }
}

TEST(ChartPrint, SkeinsFollowTheStatedRule) {
    struct Case {
        long long stitches;
        int count, strands, skeins;
    };
    // One stitch of 14 count takes (2 sqrt 2 + 2) x 2.54 / 14 = 0.876 cm of each strand.
    const Case cases[] = {{0, 14, 2, 0},    {1, 14, 2, 1},    {2283, 14, 2, 1}, {2284, 14, 2, 2},
                          {4566, 14, 1, 1}, {4567, 14, 1, 2}, {1000, 8, 6, 3},  {10000, 18, 2, 4}};
    for (const Case& c : cases) EXPECT_EQ(Skeins(c.stitches, c.count, c.strands), c.skeins) << c.stitches;
}

TEST(ChartPrint, PdfOnA4AndLetter) {
    TestEnvironment env;
    const Chart c = Bands(150, 150, 30);
    for (const bool letter : {false, true}) {
        ChartPrintOptions o;
        o.letter = letter;
        o.blackAndWhite = letter;
        const QString path = env.Root() + (letter ? QStringLiteral("/letter.pdf") : QStringLiteral("/a4.pdf"));
        QString error;
        std::vector<float> progress;
        ASSERT_TRUE(WriteChartPdf(
            path, c, o, [&](float f) { progress.push_back(f); }, &error))
            << error.toStdString();
        const QByteArray pdf = ReadFile(path);
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        const ChartPagePlan plan = PlanChartPages(c, o, letter ? 215.9 : 210, letter ? 279.4 : 297);
        // Cover, one key page for 30 threads, the map and the chart pages.
        const int pages = 3 + plan.across * plan.down;
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), pages);
        const QRegularExpression box(letter ? QStringLiteral("/MediaBox \\[0 0 612(\\.0+)? 792(\\.0+)?\\]")
                                            : QStringLiteral("/MediaBox \\[0 0 595(\\.0+)? 842(\\.0+)?\\]"));
        EXPECT_TRUE(box.match(QString::fromLatin1(pdf)).hasMatch());
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 1.0f);

        // A PDF reader draws every page.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty()) continue;
        const CommandResult r =
            RunProgram(pdftoppm, {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), path,
                                  env.Root() + QStringLiteral("/page")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    // A chart that cannot be written leaves nothing behind.
    QString error;
    EXPECT_FALSE(WriteChartPdf(env.Root() + QStringLiteral("/none/x.pdf"), c, {}, {}, &error));
    EXPECT_FALSE(QFile::exists(env.Root() + QStringLiteral("/none")));
}
