// Subcommands over charts: the printable chart as a PDF file, and the exchange with other
// cross-stitch programs through the interchange file (.oxs) in both directions.
#include <QFileInfo>

#include "bwpic/Command.h"
#include "model/exchange/Chart.h"
#include "model/exchange/ChartPrint.h"
#include "model/exchange/Oxs.h"
#include "model/palette/Palette.h"
#include "model/pattern/PatternFile.h"
#include "model/text/TextCatalog.h"

namespace bw::cli {
namespace {

// The comparison ignores case, so "OUT.PDF" passes as well as "out.pdf". Only the end of the path
// is compared.
bool HasSuffix(const QString& path, const char* suffix) {
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// Each warning is prefixed with the file it came from, giving lines such as "in.oxs: <warning>".
void PrintWarnings(const ChartWarnings& warnings, const QString& path) {
    for (const QString& w : warnings) Warn(QStringLiteral("%1: %2").arg(path, w));
}

}  // namespace

int RunChart(Context& c) {
    // Exactly two plain arguments are needed. Options are held in c.options and are not counted
    // here.
    if (c.args.size() != 2) return UsageError(QStringLiteral("chart needs IN.uxs|IN.oxs OUT.pdf"));
    const QString& in = c.args[0];
    const QString& out = c.args[1];
    if (!HasSuffix(out, ".pdf")) return UsageError(QStringLiteral("%1: the chart is written as a .pdf file").arg(out));
    ChartPrintOptions options;
    if (c.HasOption(QStringLiteral("--per-page"))) {
        bool ok = false;
        options.perPage = c.OptionValue(QStringLiteral("--per-page")).toInt(&ok);
        // toInt leaves ok false for text such as "ten". The range check then refuses numbers
        // outside MinStitchesPerPage..MaxStitchesPerPage before any file is read.
        if (!ok || options.perPage < MinStitchesPerPage || options.perPage > MaxStitchesPerPage)
            return UsageError(
                QStringLiteral("--per-page takes %1..%2 stitches").arg(MinStitchesPerPage).arg(MaxStitchesPerPage));
    }
    options.blackAndWhite = c.HasOption(QStringLiteral("--bw"));
    if (c.HasOption(QStringLiteral("--paper"))) {
        // The value is lowered first, so "A4" and "Letter" are accepted; the error message shows
        // the lowered text.
        const QString paper = c.OptionValue(QStringLiteral("--paper")).toLower();
        if (paper != QLatin1String("a4") && paper != QLatin1String("letter"))
            return UsageError(QStringLiteral("--paper is a4 or letter, not \"%1\"").arg(paper));
        // Without --paper, options.letter keeps the default from ChartPrintOptions.
        options.letter = paper == QLatin1String("letter");
    }
    Chart chart;
    ChartWarnings warnings;
    QString error;
    // A read error is passed on exactly as ReadChartFile wrote it. Only write errors get the
    // output path put in front.
    if (!ReadChartFile(in, chart, &warnings, &error)) return Fail(error);
    // Warnings are printed before the PDF is written, so they appear even when writing then fails.
    PrintWarnings(warnings, in);
    if (!WriteChartPdf(out, chart, options, {}, &error)) return Fail(QStringLiteral("%1: %2").arg(out, error));
    return 0;
}

int RunOxs(Context& c) {
    if (c.args.size() != 2) return UsageError(QStringLiteral("oxs needs IN.uxs OUT.oxs"));
    const QString& in = c.args[0];
    const QString& out = c.args[1];
    if (!HasSuffix(out, ".oxs")) return UsageError(QStringLiteral("%1: the chart is written as an .oxs file").arg(out));
    Chart chart;
    QString error;
    // No warnings list is passed, so this subcommand reports no reading warnings.
    if (!ReadChartFile(in, chart, nullptr, &error)) return Fail(error);
    if (!WriteOxs(out, chart, &error)) return Fail(QStringLiteral("%1: %2").arg(out, error));
    return 0;
}

int RunUxs(Context& c) {
    if (c.args.size() != 2) return UsageError(QStringLiteral("uxs needs IN.oxs OUT.uxs"));
    const QString& in = c.args[0];
    const QString& out = c.args[1];
    if (!HasSuffix(out, ".uxs"))
        return UsageError(QStringLiteral("%1: the pattern is written as a .uxs file").arg(out));
    Chart chart;
    ChartWarnings warnings;
    QString error;
    if (!ReadChartFile(in, chart, &warnings, &error)) return Fail(error);
    PrintWarnings(warnings, in);

    // The same tables serve to choose the palette and, later, to build the pattern in
    // PatternFromChart.
    PaletteKeys keys;
    keys.Load(c.programFolder + QStringLiteral("/Tables"));
    // An explicit --palette wins. Otherwise the code is picked from the chart for the brand "DMC".
    const QString code = c.HasOption(QStringLiteral("--palette"))
                             ? c.OptionValue(QStringLiteral("--palette"))
                             : PaletteCodeForBrand(chart, keys, QStringLiteral("DMC"));
    LoadedPalette palette;
    const PaletteProblem problem = LoadPalette(c.programFolder + QStringLiteral("/Palettes"), code, palette);
    // When the palette cannot be loaded, the command stops before any colour matching or writing.
    if (problem != PaletteProblem::None) return Fail(DescribePaletteProblem(problem, code));
    // The entry may be null when the code is not in the tables; the code itself then stands in as
    // the brand name.
    const PaletteKey* key = keys.Entry(keys.FindPaletteKey(code));
    // A positive count is only a warning. For example, 3 gives "in.oxs: 3 colours name no CODE
    // thread and took the nearest one", and the file is still written.
    const int nearest = MatchChartToPalette(chart, palette, code, key ? key->Brand : code);
    if (nearest > 0)
        Warn(QStringLiteral("%1: %2 colours name no %3 thread and took the nearest one")
                 .arg(in, QString::number(nearest), code));

    PatternModel model;
    PatternInfo info;
    PatternFromChart(chart, keys, model, info);
    TextCatalog texts;
    texts.LoadFile(c.LanguageFile());
    // The creator line written into the pattern comes from the chosen language's texts.
    if (!WritePatternFile(out, model, info, CreatorLine(texts), &error))
        return Fail(QStringLiteral("%1: %2").arg(out, error));
    return 0;
}

}  // namespace bw::cli
