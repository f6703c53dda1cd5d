/*
 * Holds the printed chart's English texts in the same tagged form as a language file, parsed once
 * into a catalogue. ChartText picks, for each tag separately, the chosen catalogue when it has
 * that tag and the English one otherwise.
 */
#include "model/exchange/ChartTexts.h"

#include "model/text/TextCatalog.h"

namespace bw {
namespace {

// In the language-file form (Windows-1252; "\xB7" is a middle dot). English.lng holds the same.
constexpr char English[] =
    "6B00\nUntitled chart\n"
    "6B01\npage %1 of %2\n"
    "6B02\n%1 x %2 stitches \xB7 @3(%3 thread,%3 threads) \xB7 %4 stitches in all\n"
    "6B03\nFinished size\n"
    "6B04\n%1 count (%2 per cm)\n"
    "6B05\n%1 x %2 cm, %3 x %4 in\n"
    "6B06\nThread key\n"
    "6B07\nSkeins for %1-count fabric with @2(%2 strand,%2 strands) (8 m skeins of six strands).\n"
    "6B08\nSymbol\n"
    "6B09\nBrand\n"
    "6B0A\nNumber\n"
    "6B0B\nName\n"
    "6B0C\nStitches\n"
    "6B0D\nSkeins\n"
    "6B0E\nTotal: @1(%1 thread,%1 threads), @2(%2 stitch,%2 stitches), @3(%3 skein,%3 skeins)\n"
    "6B0F\n* fewer than %1 stitches: a short length of the thread is enough\n"
    "6B10\nPage map\n"
    "6B11\nThe chart on @1(%1 page,%1 pages): %2 across, %3 down.\n"
    "6B12\nUp to %1 x %2 stitches a page; %3 rows and columns are repeated where pages meet (grey bars).\n"
    "6B13\npage %1\n"
    "6B14\nChart %1 of %2\n"
    "6B15\ncolumns %1-%2, rows %3-%4\n"
    "6B16\nAs stitched\n"
    "6B17\n%1 stitches per page do not fit on %2 with cells of at least %3 mm: each page holds %4.\n"
    "6B18\nOn %1-count fabric: %2 cm, %3 in.\n"
    "6B19\nCross-stitch chart, %1 x %2 stitches, @3(%3 thread,%3 threads)\n"
    "6B1A\nThe arrows point at the middle row and column.\n"
    "6B1B\nsorted by number\n"
    "6B1C\nsorted by symbol\n"
    "6B1D\nsorted by stitches\n"
    "6B1E\nBackstitches\n"
    "6B1F\nBackstitch threads: @1(%1 strand,%1 strands), on %2-count fabric; the length of the lines in "
    "centimetres\n"
    "6B20\nLength (cm)\n"
    "6B3F\n";

}  // namespace

// The static local is built on first use only. Its lambda loads the array without its terminating
// NUL (sizeof - 1), so the catalogue sees just the tag and text lines.
const TextCatalog& EnglishChartTexts() {
    static const TextCatalog catalog = [] {
        TextCatalog c;
        c.Load(QByteArrayView(English, qsizetype(sizeof(English) - 1)));
        return c;
    }();
    return catalog;
}

// The fallback is decided per tag, not per catalogue: a language file that lacks only some tags
// still gives its own text for all the others. A null `texts` always means English.
QString ChartText(const TextCatalog* texts, std::uint16_t tag, const QStringList& values) {
    const TextCatalog& from = texts && texts->Find(tag) ? *texts : EnglishChartTexts();
    return from.LookupText(tag, values);
}

}  // namespace bw
