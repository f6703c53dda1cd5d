// Subcommands of the road from picture to pattern: size, colour reduction, isolated stitches,
// conversion to threads with the pattern file, the whole road at once, palettes and pattern
// files described. Each runs the model functions the windows run.
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cmath>

#include "model/picture/PictureFiles.h"
#include "base/Shared.h"
#include "bwpic/Command.h"
#include "model/convert/ColourCount.h"
#include "model/convert/ColourReduction.h"
#include "model/palette/Conversion.h"
#include "image/IsolatedStitches.h"
#include "model/palette/Palette.h"
#include "model/convert/PatternSize.h"
#include "model/picture/ScaledLoad.h"
#include "model/pattern/Archive.h"
#include "model/pattern/PatternFile.h"
#include "model/pattern/ProjectFile.h"
#include "model/pattern/Steps.h"
#include "pictout/Quantize.h"
#include "model/text/TextCatalog.h"
#include "image/BmpFile.h"

namespace bw::cli {

bool TakesValue(const QString& option) {
    static const char* const names[] = {"--palette", "--title", "--author", "--rights", "--website",
                                        "--notes",   "--max-side", "--colours", "--project"};
    for (const char* n : names)
        if (option == QLatin1String(n)) return true;
    return false;
}

namespace {

std::filesystem::path Native(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

bool Load(const QString& path, PixelBuffer& picture, int& code) {
    QString why;
    if (LoadPicture(path, picture, &why)) return true;
    code = Fail(QStringLiteral("%1: %2").arg(path, why));
    return false;
}

int WriteBmp(const QString& path, const PixelBuffer& picture) {
    std::string why;
    if (!WriteBmpFile(Native(path), picture, why)) return Fail(QStringLiteral("%1: %2").arg(path, QString::fromStdString(why)));
    return 0;
}

bool ParseInt(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

int RemovalFlags(const Context& c) {
    return (c.HasOption(QStringLiteral("--singles")) ? RemoveSingles : 0) |
           (c.HasOption(QStringLiteral("--doubles")) ? RemoveDoubles : 0);
}

// "0.0" style: the rate rounded half up to one decimal, as the colour reduction message shows it.
QString OneDecimal(double value) { return QString::number(std::floor(value * 10 + 0.5) / 10, 'f', 1); }

// A working folder for one run, with the converter reached in the program folder.
struct Work {
    QTemporaryDir dir;
    ConverterPaths converter;
    explicit Work(const QString& programFolder) {
        converter.workFolder = dir.path();
        converter.fallback = programFolder + QStringLiteral("/Tables/PictOut.tbl");
    }
};

// The converter's own reduction, linked in: the batch road saves the start of a second program.
bool LinkedConverter(PixelBuffer& picture, int target, bool grey, std::string& error) {
    return grey ? ReduceToGrey(picture, target, error) : ReduceColours(picture, target, error);
}

// The colour reduction. The converter program reads the step's snapshot, so the step is saved
// first; `linked` reduces in this process, and then the step is saved only for a project.
int Reduce(Work& work, PixelBuffer& picture, PatternState& state, int& stepCounter, int target, bool grey, int flags,
           const QString& input, ReductionResult& result, bool keepSteps, const LinkedReduction& linked = {}) {
    StepWork steps{work.dir.path(), picture, state, stepCounter};
    QString why;
    if ((keepSteps || !linked) && !SaveStep(steps, false, true, &why))
        return Fail(QStringLiteral("%1: %2").arg(work.dir.path(), why));
    state.ColourCount = static_cast<std::int16_t>(target);
    result = ReduceColours(picture, work.converter, stepCounter, target, grey, flags, {}, linked);
    if (!result.reduced) {
        const QString reason = result.error.isEmpty() ? QStringLiteral("the image converter is missing") : result.error;
        return Fail(QStringLiteral("%1: %2").arg(input, reason));
    }
    return 0;
}

// The conversion road after the colours are few enough: nearest threads, the picture repainted
// and counted, the model built and the pattern file written.
struct PatternJob {
    QString programFolder;
    QString paletteCode;
    PatternInfo info;
    QString output;
    // A second file written with the pattern file (the project of auto): it runs once the
    // pattern file's bytes wait beside `output`, so that a failure of either leaves neither;
    // non-zero is its exit status. Should the pattern file then fail, `alongsidePath` is removed.
    std::function<int()> alongside;
    QString alongsidePath;
};

int ConvertAndWrite(const PatternJob& job, const QString& input, PixelBuffer& picture, PatternState& state,
                    StepWork* steps) {
    if (std::max(picture.width, picture.height) > MaxPatternSide)
        return Fail(QStringLiteral("%1: the picture is %2 x %3 pixels; a pattern has at most %4 stitches a side")
                        .arg(input)
                        .arg(picture.width)
                        .arg(picture.height)
                        .arg(MaxPatternSide));
    const int n = CountColours(picture, &state);
    if (n > MaxThreads)
        return Fail(QStringLiteral("%1: the picture has more than %2 colours; reduce them first").arg(input).arg(MaxThreads));
    state.ColourCount = static_cast<std::int16_t>(n);
    LoadedPalette palette;
    const PaletteProblem problem = LoadPalette(job.programFolder + QStringLiteral("/Palettes"), job.paletteCode, palette);
    if (problem != PaletteProblem::None) return Fail(DescribePaletteProblem(problem, job.paletteCode));
    PaletteKeys keys;
    keys.Load(job.programFolder + QStringLiteral("/Tables"));
    state.PaletteCode = job.paletteCode;
    state.PaletteName = palette.DisplayName;
    ColourLookup lookup;
    ConvertColours(state, palette, lookup);
    QString why;
    if (steps && !SaveStep(*steps, false, true, &why)) return Fail(why);
    ReplaceColours(picture, state, lookup, true, picture);
    if (steps && !SaveStep(*steps, true, false, &why)) return Fail(why);
    state.Converted = -1;

    TextCatalog catalog;
    catalog.LoadFile(job.programFolder + QStringLiteral("/Languages/English.lng"));
    PatternInfo info = job.info;
    PatternModel model;
    BuildPatternModel(ThreadListItems(state), picture, state.PaletteCode, keys, info,
                      {catalog.LookupText(0x2F01), false, {}}, model);
    const QByteArray bytes = EncodePatternFile(model, info, CreatorLine(catalog));
    // Written beside the target and renamed over it; never committed when anything fails.
    QSaveFile file(job.output);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return Fail(QStringLiteral("%1: %2").arg(job.output, file.errorString()));
    if (job.alongside)
        if (int rc = job.alongside()) return rc;
    if (!file.commit()) {
        if (!job.alongsidePath.isEmpty()) QFile::remove(job.alongsidePath);
        return Fail(QStringLiteral("%1: %2").arg(job.output, file.errorString()));
    }
    return 0;
}

bool ReadJob(const Context& c, PatternJob& job, int& code) {
    job.programFolder = c.programFolder;
    job.paletteCode = c.HasOption(QStringLiteral("--palette")) ? c.OptionValue(QStringLiteral("--palette")) : QStringLiteral("DMC");
    if (job.paletteCode.size() != 3) {
        code = UsageError(QStringLiteral("--palette needs a three-character palette code, not \"%1\"").arg(job.paletteCode));
        return false;
    }
    job.info.Title = c.OptionValue(QStringLiteral("--title")).trimmed();
    job.info.Author = c.OptionValue(QStringLiteral("--author")).trimmed();
    job.info.RightsNotice = c.OptionValue(QStringLiteral("--rights")).trimmed();
    job.info.WebSite = c.OptionValue(QStringLiteral("--website")).trimmed();
    job.info.Notes = c.OptionValue(QStringLiteral("--notes")).trimmed();
    return true;
}

}  // namespace

int RunSize(Context& c) {
    if (c.args.size() != 3) return UsageError(QStringLiteral("size needs PERCENT IN OUT.bmp"));
    int percent = 0;
    if (!ParseInt(c.args[0], percent)) return UsageError(QStringLiteral("PERCENT must be a whole number, not \"%1\"").arg(c.args[0]));
    PixelBuffer picture;
    int code = 0;
    if (!Load(c.args[1], picture, code)) return code;
    const SizeLimits limits = PatternSizeLimits(picture.width, picture.height);
    const int lowest = std::max(limits.lowest, 1);
    if (limits.lowest == 0)
        return UsageError(QStringLiteral("%1 is %2 x %3 pixels: too small to size (a pattern keeps at least 10 stitches a side)")
                              .arg(c.args[1])
                              .arg(picture.width)
                              .arg(picture.height));
    if (percent < lowest || percent > limits.highest)
        return UsageError(QStringLiteral("PERCENT must be %1..%2 for this %3 x %4 picture")
                              .arg(lowest)
                              .arg(limits.highest)
                              .arg(picture.width)
                              .arg(picture.height));
    if (!AdjustSize(picture, percent)) return Fail(QStringLiteral("%1: nothing left at %2 %").arg(c.args[1]).arg(percent));
    return WriteBmp(c.args[2], picture);
}

int RunReduce(Context& c) {
    if (c.args.size() != 3) return UsageError(QStringLiteral("reduce needs N IN OUT.bmp"));
    int target = 0;
    if (!ParseInt(c.args[0], target) || target < MinTargetColours || target > MaxTargetColours)
        return UsageError(QStringLiteral("N must be %1..%2, not \"%3\"").arg(MinTargetColours).arg(MaxTargetColours).arg(c.args[0]));
    PixelBuffer picture;
    int code = 0;
    if (!Load(c.args[1], picture, code)) return code;
    Work work(c.programFolder);
    PatternState state;
    int stepCounter = 0;
    ReductionResult result;
    if (int rc = Reduce(work, picture, state, stepCounter, target, c.HasOption(QStringLiteral("--grey")), RemovalFlags(c),
                        c.args[1], result, false))
        return rc;
    if (int rc = WriteBmp(c.args[2], picture)) return rc;
    Print(OneDecimal(result.isolatedRate));
    return 0;
}

int RunIsolated(Context& c) {
    if (c.args.size() != 3) return UsageError(QStringLiteral("isolated needs singles|doubles|both IN OUT.bmp"));
    const QString& which = c.args[0];
    const int flags = which == QLatin1String("singles") ? RemoveSingles
                      : which == QLatin1String("doubles") ? RemoveDoubles
                      : which == QLatin1String("both")    ? RemoveSingles | RemoveDoubles
                                                          : 0;
    if (!flags) return UsageError(QStringLiteral("isolated takes singles, doubles or both, not \"%1\"").arg(which));
    PixelBuffer picture;
    int code = 0;
    if (!Load(c.args[1], picture, code)) return code;
    const int singles = RemoveIsolatedStitches(picture, flags);
    if (int rc = WriteBmp(c.args[2], picture)) return rc;
    Print(QString::number(singles));
    return 0;
}

int RunConvert(Context& c) {
    if (c.args.size() != 2) return UsageError(QStringLiteral("convert needs IN OUT.uxs"));
    PatternJob job;
    int code = 0;
    if (!ReadJob(c, job, code)) return code;
    job.output = c.args[1];
    PixelBuffer picture;
    if (!Load(c.args[0], picture, code)) return code;
    PatternState state;
    return ConvertAndWrite(job, c.args[0], picture, state, nullptr);
}

int RunAuto(Context& c) {
    if (c.args.size() != 2) return UsageError(QStringLiteral("auto needs IN OUT.uxs"));
    PatternJob job;
    int code = 0;
    if (!ReadJob(c, job, code)) return code;
    job.output = c.args[1];
    int maxSide = 100, colours = 30;
    if (c.HasOption(QStringLiteral("--max-side")) &&
        (!ParseInt(c.OptionValue(QStringLiteral("--max-side")), maxSide) || maxSide < 1 || maxSide > MaxPatternSide))
        return UsageError(QStringLiteral("--max-side must be 1..%1").arg(MaxPatternSide));
    if (c.HasOption(QStringLiteral("--colours")) &&
        (!ParseInt(c.OptionValue(QStringLiteral("--colours")), colours) || colours < MinTargetColours ||
         colours > MaxTargetColours))
        return UsageError(QStringLiteral("--colours must be %1..%2").arg(MinTargetColours).arg(MaxTargetColours));
    const QString project = c.OptionValue(QStringLiteral("--project"));
    QString archiver;
    if (!project.isEmpty()) {
        archiver = FindArchiver(c.programFolder);
        if (archiver.isEmpty()) return Fail(QStringLiteral("%1: no archiver (7z) to pack the project with").arg(project));
    }

    PixelBuffer picture;
    QString why;
    if (!LoadPictureFitted(c.args[0], maxSide, picture, &why)) return Fail(QStringLiteral("%1: %2").arg(c.args[0], why));
    Work work(c.programFolder);
    PatternState state;
    int stepCounter = 0;
    ReductionResult result;
    if (int rc = Reduce(work, picture, state, stepCounter, colours, c.HasOption(QStringLiteral("--grey")), RemovalFlags(c),
                        c.args[0], result, !project.isEmpty(), LinkedConverter))
        return rc;
    StepWork steps{work.dir.path(), picture, state, stepCounter};
    if (!project.isEmpty()) {
        job.alongsidePath = project;
        job.alongside = [&] {
            ProjectSaveOptions options;
            options.info = job.info;
            if (options.info.Title.isEmpty()) {
                TextCatalog catalog;
                catalog.LoadFile(c.programFolder + QStringLiteral("/Languages/English.lng"));
                options.info.Title = catalog.LookupText(0x2F01);
            }
            return SaveProject(steps, archiver, options, project, why) ? 0 : Fail(QStringLiteral("%1: %2").arg(project, why));
        };
    }
    return ConvertAndWrite(job, c.args[0], picture, state, project.isEmpty() ? nullptr : &steps);
}

int RunPalette(Context& c) {
    if (c.args.size() != 1) return UsageError(QStringLiteral("palette needs CODE"));
    LoadedPalette palette;
    const PaletteProblem problem = LoadPalette(c.programFolder + QStringLiteral("/Palettes"), c.args[0], palette);
    if (problem != PaletteProblem::None) return Fail(DescribePaletteProblem(problem, c.args[0]));
    for (const PaletteThread& t : palette.Threads)
        Print(t.Reference + QLatin1Char('\t') + t.Name + QLatin1Char('\t') +
              QStringLiteral("%1").arg(SwapRedBlue(t.Colour) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
    return 0;
}

int RunInfo(Context& c) {
    if (c.args.size() != 1) return UsageError(QStringLiteral("info needs FILE"));
    const QString& path = c.args[0];
    if (!path.endsWith(QLatin1String(".uxs"), Qt::CaseInsensitive))
        return Fail(QStringLiteral("%1: not a pattern file (.uxs)").arg(path));
    std::vector<std::uint8_t> raw;
    std::string readError;
    if (!ReadWholeFile(Native(path), raw, readError, 64 * 1024 * 1024))
        return Fail(QStringLiteral("%1: %2").arg(path, QString::fromStdString(readError)));
    PatternFileContents f;
    QString why;
    if (!ParsePatternFile(QByteArrayView(reinterpret_cast<const char*>(raw.data()), qsizetype(raw.size())), f, &why))
        return Fail(QStringLiteral("%1: %2").arg(path, why));
    std::vector<std::int64_t> stitches(f.threads.size(), 0);
    for (const StitchCell& cell : f.cells)
        if (cell.b[0] < stitches.size()) ++stitches[cell.b[0]];
    Print(QStringLiteral("Size: %1 x %2 stitches").arg(f.width).arg(f.height));
    Print(QStringLiteral("Threads: %1").arg(f.threads.size() - 1));
    for (std::size_t i = 1; i < f.threads.size(); ++i) {
        const PatternThread& t = f.threads[i];
        // One pass of arg: a "%" in a reference or name stays as it is.
        Print(QStringLiteral("%1\t%2\t%3\t%4\t%5 stitches")
                  .arg(QString::number(i), t.References[0], t.Names[0],
                       QStringLiteral("%1").arg(SwapRedBlue(static_cast<std::uint32_t>(t.Colours[0])) & 0xFFFFFF, 6, 16,
                                                QLatin1Char('0')),
                       QString::number(stitches[i])));
    }
    Print(QStringLiteral("Fabric: %1 cells without a stitch").arg(stitches[0]));
    const std::pair<const char*, int> texts[] = {{"Title", 2}, {"Author", 0}, {"Rights notice", 1}, {"Web site", 8}};
    for (const auto& [label, index] : texts) Print(QLatin1String(label) + QStringLiteral(": ") + f.texts[std::size_t(index)]);
    Print(QStringLiteral("Notes:"));
    for (const QString& line : f.texts[5].split(QStringLiteral("\r\n"))) Print(QStringLiteral("  ") + line);
    return 0;
}

}  // namespace bw::cli
