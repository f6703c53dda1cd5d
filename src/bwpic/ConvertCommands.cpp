// Subcommands of the road from picture to pattern: size, colour reduction, isolated stitches,
// conversion to threads with the pattern file, the whole road at once, palettes and pattern
// files described. Each runs the Work operations the windows run.
#include <QFile>
#include <cmath>

#include "base/Folders.h"
#include "bwpic/Command.h"
#include "image/BmpFile.h"
#include "image/IsolatedStitches.h"
#include "model/convert/PatternSize.h"
#include "model/exchange/Chart.h"
#include "model/files/SafeFiles.h"
#include "model/pattern/PatternFile.h"
#include "model/picture/PictureFiles.h"
#include "model/picture/ScaledLoad.h"
#include "model/text/TextCatalog.h"
#include "model/work/Operations.h"
#include "pictout/Quantize.h"

namespace bw::cli {

namespace {

// Converted with QFile::encodeName, the local file-name encoding, because WriteBmpFile takes a
// std::filesystem::path built from 8-bit text.
std::filesystem::path Native(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Adapts LoadInput to the "if (!Load(...)) return code;" pattern. It returns true only for code 0;
// on failure code carries 1 out for the caller to return.
bool Load(const QString& path, PixelBuffer& picture, int& code) {
    code = LoadInput(path, picture);
    return code == 0;
}

// Returns 0, or Fail's 1 with "path: reason" from the BMP writer.
int WriteBmp(const QString& path, const PixelBuffer& picture) {
    std::string why;
    if (!WriteBmpFile(Native(path), picture, why))
        return Fail(QStringLiteral("%1: %2").arg(path, QString::fromStdString(why)));
    return 0;
}

// value gets whatever toInt returns, which is 0 when the text is no whole number. Callers
// therefore test the result before any range check.
bool ParseInt(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// Either flag, both or neither. A result of 0 means no isolated stitches are removed.
int RemovalFlags(const Context& c) {
    return (c.HasOption(QStringLiteral("--singles")) ? RemoveSingles : 0) |
           (c.HasOption(QStringLiteral("--doubles")) ? RemoveDoubles : 0);
}

// "0.0" style: the rate rounded half up to one decimal, as the colour reduction message shows it.
QString OneDecimal(double value) { return QString::number(std::floor(value * 10 + 0.5) / 10, 'f', 1); }

// What a subcommand's operations need: the program folder's palette keys and the texts of the
// chosen language (for the pattern file), and a working folder when steps or the converter
// program need one.
struct Batch {
    // Loaded from the program folder's Tables before env, because WorkEnvFor is given them.
    PaletteKeys keys;
    TextCatalog texts;
    // Built from keys and texts in the constructor, after both are loaded.
    WorkEnv env;
    // Owns the scratch folder for as long as the Batch lives. It is declared before work, so work
    // is destroyed first and never outlives the folder it names.
    std::unique_ptr<ScratchFolder> folder;
    Work work;

    // withFolder is true only for operations that need a working folder on disk (reduce, and auto
    // with --project). The others run with work.folder empty.
    Batch(const Context& c, bool withFolder) {
        keys.Load(c.programFolder + QStringLiteral("/Tables"));
        texts.LoadFile(c.LanguageFile());
        env = WorkEnvFor(c.programFolder, keys, texts);
        if (withFolder) {
            folder = std::make_unique<ScratchFolder>();
            // work.folder stays empty when no folder was asked for or the ScratchFolder is not
            // valid. Callers that need it test isEmpty() and fail.
            if (folder->IsValid()) work.folder = folder->Path();
        }
    }
};

// The converter's own reduction, linked in: the batch road saves the start of a second program.
bool LinkedConverter(PixelBuffer& picture, int target, bool grey, std::string& error) {
    // grey picks ReduceToGrey, otherwise ReduceColours. Both take the same target and fill error,
    // which is why this one signature can stand in for the converter program.
    return grey ? ReduceToGrey(picture, target, error) : ReduceColours(picture, target, error);
}

// What the pattern file is made with.
struct PatternJob {
    // Always three characters once ReadJob accepts it.
    QString paletteCode;
    PatternInfo info;
};

// The conversion road once the colours are few enough: the colours counted, mapped to the
// nearest threads of the palette, the picture repainted, counted and the model built.
int Convert(Batch& b, const QString& programFolder, const PatternJob& job, const QString& input) {
    Work& work = b.work;
    // The switch handles each Convertible value. Only Yes goes on, so a refused picture never has
    // its palette loaded.
    switch (CountForConversion(work)) {
        case Convertible::TooLarge:
            // Example: a picture wider or taller than MaxPatternSide is refused here with its own
            // size and the limit in the message.
            return Fail(QStringLiteral("%1: the picture is %2 x %3 pixels; a pattern has at most %4 stitches a side")
                            .arg(input)
                            .arg(work.picture.width)
                            .arg(work.picture.height)
                            .arg(MaxPatternSide));
        case Convertible::TooManyColours:
            return Fail(QStringLiteral("%1: the picture has more than %2 colours; reduce them first")
                            .arg(input)
                            .arg(MaxThreads));
        case Convertible::Yes: break;
    }
    LoadedPalette palette;
    // The palette is looked up by code in the program folder's Palettes. Any problem becomes the
    // text DescribePaletteProblem gives for it.
    const PaletteProblem problem = LoadPalette(programFolder + QStringLiteral("/Palettes"), job.paletteCode, palette);
    if (problem != PaletteProblem::None) return Fail(DescribePaletteProblem(problem, job.paletteCode));
    // The code and display name are stored on the pattern before its colours are mapped.
    work.pattern.PaletteCode = job.paletteCode;
    work.pattern.PaletteName = palette.DisplayName;
    ColourLookup lookup;
    // ConvertColours fills lookup from the pattern's colours and the palette. lookup is then
    // handed to ConvertToThreads with std::move, so it must not be read after that call.
    ConvertColours(work.pattern, palette, lookup);
    // The texts from the options replace the work's information before ConvertToThreads builds the
    // model.
    work.info = job.info;
    const OpResult converted = ConvertToThreads(work, b.env, std::move(lookup));
    if (!converted.Ok()) return Fail(QStringLiteral("%1: %2").arg(work.folder, converted.error));
    return 0;
}

// The road to distinct threads: the palette loaded, the picture repainted in exactly `n` of its
// threads (0: one thread per colour, as far as the palette goes), then converted.
int ConvertDistinct(Batch& b, const QString& programFolder, const PatternJob& job, const QString& input, int n,
                    int flags) {
    Work& work = b.work;
    LoadedPalette palette;
    const PaletteProblem problem = LoadPalette(programFolder + QStringLiteral("/Palettes"), job.paletteCode, palette);
    if (problem != PaletteProblem::None) return Fail(DescribePaletteProblem(problem, job.paletteCode));
    // An n of 0 asks for one thread per colour, capped by the palette: a picture of 40 colours
    // with a palette of 30 distinct thread colours gets 30. This relies on
    // work.pattern.ColourCount already being counted, which RunConvert does before it passes 0.
    if (n == 0) n = std::min<int>(work.pattern.ColourCount, DistinctThreadColours(palette));
    // flags go to ReduceToThreads, so isolated stitches are removed as part of the reduction to
    // threads.
    const ThreadsOutcome reduced = ReduceToThreads(work, palette, n, flags);
    if (!reduced.op.Ok()) return Fail(QStringLiteral("%1: %2").arg(input, reduced.op.error));
    work.info = job.info;
    const OpResult converted = ConvertToThreads(work, b.env, reduced.lookup);
    if (!converted.Ok()) return Fail(QStringLiteral("%1: %2").arg(work.folder, converted.error));
    return 0;
}

bool ReadJob(const Context& c, PatternJob& job, int& code) {
    job.paletteCode =
        c.HasOption(QStringLiteral("--palette")) ? c.OptionValue(QStringLiteral("--palette")) : QStringLiteral("DMC");
    if (job.paletteCode.size() != 3) {
        code = UsageError(
            QStringLiteral("--palette needs a three-character palette code, not \"%1\"").arg(job.paletteCode));
        return false;
    }
    // Absent texts stay empty. Leading and trailing spaces are trimmed from each text given.
    job.info.Title = c.OptionValue(QStringLiteral("--title")).trimmed();
    job.info.Author = c.OptionValue(QStringLiteral("--author")).trimmed();
    job.info.RightsNotice = c.OptionValue(QStringLiteral("--rights")).trimmed();
    job.info.WebSite = c.OptionValue(QStringLiteral("--website")).trimmed();
    job.info.Notes = c.OptionValue(QStringLiteral("--notes")).trimmed();
    return true;
}

}  // namespace

int RunSize(Context& c) {
    // --width and --height exclude each other. With neither, the size comes from PERCENT.
    const bool byWidth = c.HasOption(QStringLiteral("--width")), byHeight = c.HasOption(QStringLiteral("--height"));
    if (byWidth && byHeight) return UsageError(QStringLiteral("give --width or --height, not both"));
    const bool bySide = byWidth || byHeight;
    // Two positional arguments with a side option, three with PERCENT first, so the indexes of IN
    // and OUT shift by one.
    if (c.args.size() != (bySide ? 2 : 3))
        return UsageError(QStringLiteral("size needs PERCENT IN OUT.bmp, or --width W or --height H with IN OUT.bmp"));
    int value = 0;
    const QString given =
        bySide ? c.OptionValue(byWidth ? QStringLiteral("--width") : QStringLiteral("--height")) : c.args[0];
    if (!ParseInt(given, value))
        return UsageError(QStringLiteral("%1 must be a whole number, not \"%2\"")
                              .arg(bySide ? (byWidth ? QStringLiteral("--width") : QStringLiteral("--height"))
                                          : QStringLiteral("PERCENT"),
                                   given));
    const QString& input = c.args[bySide ? 0 : 1];
    const QString& output = c.args[bySide ? 1 : 2];
    PixelBuffer picture;
    int code = 0;
    if (!Load(input, picture, code)) return code;
    Batch b(c, false);
    // The size is read before the move, which leaves picture empty.
    const int w = picture.width, h = picture.height;
    b.work.picture = std::move(picture);
    if (bySide) {
        const SizeChoice choice = byWidth ? SizeForWidth(w, h, value) : SizeForHeight(w, h, value);
        // The bound shown is the largest side within MaxPatternSide, scaled by integer division. A
        // 2000 x 1000 picture allows --width up to min(2000, 999*2000/2000) = 999 and --height up
        // to min(1000, 999*1000/2000) = 499. The value is at least 1 and comes with the catalog's
        // reason.
        if (!choice.Ok()) {
            const int most = byWidth ? std::min(w, MaxPatternSide * w / std::max(w, h))
                                     : std::min(h, MaxPatternSide * h / std::max(w, h));
            return UsageError(QStringLiteral("%1 must be 1..%2 for this %3 x %4 picture (%5)")
                                  .arg(byWidth ? QStringLiteral("--width") : QStringLiteral("--height"))
                                  .arg(std::max(1, most))
                                  .arg(w)
                                  .arg(h)
                                  .arg(SizeProblemText(b.texts, choice.problem, w, h)));
        }
        // The exact width and height the choice computed are applied, not a percentage.
        const OpResult sized = AdjustSizeTo(b.work, choice.size.width, choice.size.height);
        if (!sized.Ok()) return Fail(QStringLiteral("%1: %2").arg(input, sized.error));
        return WriteBmp(output, b.work.picture);
    }
    // The PERCENT range comes from the picture's size, with the same limits the size dialog uses.
    const SizeLimits limits = PatternSizeLimits(w, h);
    const int lowest = std::max(limits.lowest, 1);
    // A lowest of 0 marks a picture too small to size at all. It gets its own message before the
    // range check.
    if (limits.lowest == 0)
        return UsageError(
            QStringLiteral("%1 is %2 x %3 pixels: too small to size (a pattern keeps at least 10 stitches a side)")
                .arg(input)
                .arg(w)
                .arg(h));
    if (value < lowest || value > limits.highest)
        return UsageError(QStringLiteral("PERCENT must be %1..%2 for this %3 x %4 picture")
                              .arg(lowest)
                              .arg(limits.highest)
                              .arg(w)
                              .arg(h));
    // AdjustSize takes the validated percentage, and its result is written as a BMP.
    const OpResult sized = AdjustSize(b.work, value);
    if (!sized.Ok()) return Fail(QStringLiteral("%1: %2").arg(input, sized.error));
    return WriteBmp(output, b.work.picture);
}

int RunReduce(Context& c) {
    if (c.args.size() != 3) return UsageError(QStringLiteral("reduce needs N IN OUT.bmp"));
    int target = 0;
    // A non-number and a value outside MinTargetColours..MaxTargetColours get the same usage
    // message, with the text as given.
    if (!ParseInt(c.args[0], target) || target < MinTargetColours || target > MaxTargetColours)
        return UsageError(
            QStringLiteral("N must be %1..%2, not \"%3\"").arg(MinTargetColours).arg(MaxTargetColours).arg(c.args[0]));
    PixelBuffer picture;
    int code = 0;
    if (!Load(c.args[1], picture, code)) return code;
    // The converter program reads the picture from a step snapshot in a working folder.
    Batch b(c, true);
    // Unlike size and isolated, reduce cannot run without the working folder.
    if (b.work.folder.isEmpty()) return Fail(QStringLiteral("cannot make a temporary folder"));
    b.work.picture = std::move(picture);
    const ReduceOutcome reduced =
        ReduceColours(b.work, b.env, target, c.HasOption(QStringLiteral("--grey")), RemovalFlags(c));
    if (!reduced.op.Ok()) return Fail(QStringLiteral("%1: %2").arg(c.args[1], reduced.op.error));
    // The rate is printed only after the picture is written, so a write failure leaves standard
    // output empty.
    if (int rc = WriteBmp(c.args[2], b.work.picture)) return rc;
    // Rounded half up to one decimal: a rate of 7.25 becomes floor(72.5 + 0.5) / 10 = 7.3.
    Print(OneDecimal(reduced.result.isolatedRate));
    return 0;
}

int RunIsolated(Context& c) {
    if (c.args.size() != 3) return UsageError(QStringLiteral("isolated needs singles|doubles|both IN OUT.bmp"));
    const QString& which = c.args[0];
    // An unknown word maps to 0, which the next line refuses as a usage error.
    const int flags = which == QLatin1String("singles")   ? RemoveSingles
                      : which == QLatin1String("doubles") ? RemoveDoubles
                      : which == QLatin1String("both")    ? RemoveSingles | RemoveDoubles
                                                          : 0;
    if (!flags) return UsageError(QStringLiteral("isolated takes singles, doubles or both, not \"%1\"").arg(which));
    PixelBuffer picture;
    int code = 0;
    if (!Load(c.args[1], picture, code)) return code;
    Batch b(c, false);
    b.work.picture = std::move(picture);
    int singles = 0;
    // singles receives the number of single stitches replaced. Doubles are removed when asked but
    // are not counted in the output.
    const OpResult removed = RemoveIsolatedStitches(b.work, flags, &singles);
    if (!removed.Ok()) return Fail(QStringLiteral("%1: %2").arg(c.args[1], removed.error));
    // As with reduce, the count is printed only once the picture is on disk.
    if (int rc = WriteBmp(c.args[2], b.work.picture)) return rc;
    Print(QString::number(singles));
    return 0;
}

// Writes the pattern file of the work, with the project beside it when `project` is given: the
// pattern's bytes wait beside OUT.uxs while the project is written, and only then replace it, so
// that a failure of either leaves neither.
int WriteOutputs(Batch& b, const QString& output, const QString& project) {
    // The whole pattern file is encoded in memory first, with the creator line from env, before
    // anything touches the disk.
    const QByteArray bytes = EncodePatternFile(b.work.model, b.work.info, b.env.creatorLine);
    PendingWrite file;
    QString why;
    // The pending write holds the bytes beside OUT.uxs without replacing it yet.
    if (!file.Write(output, bytes, &why)) return Fail(why);
    if (!project.isEmpty()) {
        const OpResult saved = SaveProject(b.work, b.env, ProjectSaveOptions{}, project);
        if (!saved.Ok()) return Fail(QStringLiteral("%1: %2").arg(project, saved.error));
    }
    if (!file.Commit(&why)) {
        // The project was already written in full. It is removed so that a failed commit does not
        // leave a project without its pattern.
        if (!project.isEmpty()) QFile::remove(project);
        return Fail(why);
    }
    return 0;
}

int RunConvert(Context& c) {
    if (c.args.size() != 2) return UsageError(QStringLiteral("convert needs IN OUT.uxs"));
    PatternJob job;
    int code = 0;
    if (!ReadJob(c, job, code)) return code;
    PixelBuffer picture;
    if (!Load(c.args[0], picture, code)) return code;
    Batch b(c, false);
    b.work.picture = std::move(picture);
    // The colour count gives the number of distinct threads. A picture the conversion refuses
    // (too large, too many colours) takes the plain road, which says why; so does a picture of
    // background alone, which has no colour to give a thread.
    bool distinct = false;
    // The side check comes first, so a picture beyond MaxPatternSide skips the count and takes
    // Convert, which reports the size.
    if (c.HasOption(QStringLiteral("--distinct")) &&
        std::max(b.work.picture.width, b.work.picture.height) <= MaxPatternSide)
        distinct = CountForConversion(b.work) == Convertible::Yes && b.work.pattern.ColourCount > 0;
    // The distinct road gets n 0 and no removal flags, since convert accepts no --singles or
    // --doubles.
    if (int rc = distinct ? ConvertDistinct(b, c.programFolder, job, c.args[0], 0, 0)
                          : Convert(b, c.programFolder, job, c.args[0]))
        return rc;
    // Written directly with WritePattern. convert makes no project, so it needs no pending write.
    const OpResult written = WritePattern(b.work, b.env, c.args[1]);
    return written.Ok() ? 0 : Fail(QStringLiteral("%1: %2").arg(c.args[1], written.error));
}

int RunAuto(Context& c) {
    if (c.args.size() != 2) return UsageError(QStringLiteral("auto needs IN OUT.uxs"));
    PatternJob job;
    int code = 0;
    if (!ReadJob(c, job, code)) return code;
    // Defaults apply when the options are absent: the longer side becomes 100 stitches and the
    // picture is reduced to 30 colours.
    int maxSide = 100, colours = 30;
    // --max-side is range-checked before the check that only one side option is given, so a bad
    // value reports its range first.
    if (c.HasOption(QStringLiteral("--max-side")) &&
        (!ParseInt(c.OptionValue(QStringLiteral("--max-side")), maxSide) || maxSide < 1 || maxSide > MaxPatternSide))
        return UsageError(QStringLiteral("--max-side must be 1..%1").arg(MaxPatternSide));
    if (c.HasOption(QStringLiteral("--colours")) && (!ParseInt(c.OptionValue(QStringLiteral("--colours")), colours) ||
                                                     colours < MinTargetColours || colours > MaxTargetColours))
        return UsageError(QStringLiteral("--colours must be %1..%2").arg(MinTargetColours).arg(MaxTargetColours));
    // The size: the longer side, or one side exactly with the other in proportion.
    int width = 0, height = 0;
    // Counts the side options given. More than one is a usage error.
    const int sides = int(c.HasOption(QStringLiteral("--max-side"))) + int(c.HasOption(QStringLiteral("--width"))) +
                      int(c.HasOption(QStringLiteral("--height")));
    if (sides > 1) return UsageError(QStringLiteral("give one of --max-side, --width and --height"));
    if (c.HasOption(QStringLiteral("--width")) &&
        (!ParseInt(c.OptionValue(QStringLiteral("--width")), width) || width < 1 || width > MaxPatternSide))
        return UsageError(QStringLiteral("--width must be 1..%1").arg(MaxPatternSide));
    if (c.HasOption(QStringLiteral("--height")) &&
        (!ParseInt(c.OptionValue(QStringLiteral("--height")), height) || height < 1 || height > MaxPatternSide))
        return UsageError(QStringLiteral("--height must be 1..%1").arg(MaxPatternSide));
    // 0 means no folding at the end.
    int minStitches = 0;
    if (c.HasOption(QStringLiteral("--min-stitches")) &&
        (!ParseInt(c.OptionValue(QStringLiteral("--min-stitches")), minStitches) || minStitches < MinFoldStitches ||
         minStitches > MaxFoldStitches))
        return UsageError(QStringLiteral("--min-stitches must be %1..%2").arg(MinFoldStitches).arg(MaxFoldStitches));
    int threads = 0;
    // --threads sends the picture straight to distinct threads, so it excludes --colours (a
    // different reduction) and --grey.
    if (c.HasOption(QStringLiteral("--threads"))) {
        if (c.HasOption(QStringLiteral("--colours")))
            return UsageError(QStringLiteral("--colours and --threads cannot both be given"));
        if (c.HasOption(QStringLiteral("--grey")))
            return UsageError(QStringLiteral("--threads cannot be combined with --grey"));
        if (!ParseInt(c.OptionValue(QStringLiteral("--threads")), threads) || threads < 1 || threads > MaxThreads)
            return UsageError(QStringLiteral("--threads must be 1..%1").arg(MaxThreads));
    }
    // Empty when --project is absent, which also decides whether the Batch gets a working folder.
    const QString project = c.OptionValue(QStringLiteral("--project"));

    // Only a project keeps the steps; without one nothing is written but the pattern file.
    Batch b(c, !project.isEmpty());
    // The archiver and the folder are checked before the picture is loaded, so a project that
    // cannot be packed fails before any work is done.
    if (!project.isEmpty()) {
        if (b.env.archiver.isEmpty())
            return Fail(QStringLiteral("%1: no archiver (7z) to pack the project with").arg(project));
        if (b.work.folder.isEmpty()) return Fail(QStringLiteral("cannot make a temporary folder"));
    }
    // The window road decodes the whole picture and then shrinks it; --fast decodes a JPEG at a
    // reduced scale first, whose pixels differ slightly.
    const bool fast = c.HasOption(QStringLiteral("--fast"));
    PixelBuffer picture;
    if (fast) {
        QString why;
        bool partial = false;
        // The fitted decode is given maxSide as its bound. A partial file is refused with the same
        // message LoadInput uses.
        if (!LoadPictureFitted(c.args[0], maxSide, picture, &why, 4, &partial))
            return Fail(QStringLiteral("%1: %2").arg(c.args[0], why));
        if (partial)
            return Fail(
                QStringLiteral("%1: the picture file is cut short (it ends before its picture does)").arg(c.args[0]));
    } else if (const int code = LoadInput(c.args[0], picture, PictureIntake::Photo)) {
        return code;
    }
    // The history starts at the picture as opened; the information takes no defaults but the title.
    TakeNewPicture(b.work, std::move(picture), PictureSource::File);
    // With infoDefaults false, the information keeps only what the options gave (see the comment
    // above).
    b.work.infoDefaults = false;
    const int w = b.work.picture.width, h = b.work.picture.height;
    // The default size fits the longer side to maxSide. It is replaced below when --width or
    // --height is given.
    NewSize size = FitLongerSide(w, h, maxSide);
    if (width > 0 || height > 0) {
        // One side exactly; a picture already smaller keeps its size, as with --max-side.
        const SizeChoice choice = width > 0 ? SizeForWidth(w, h, width) : SizeForHeight(w, h, height);
        // An 80 x 60 picture with --width 120 is LargerThanPicture, and because its longer side is
        // within MaxPatternSide it keeps 80 x 60 instead of failing. A picture with a side beyond
        // MaxPatternSide gets the same problem reported with the catalog's text.
        if (choice.problem == SizeProblem::LargerThanPicture && std::max(w, h) <= MaxPatternSide) size = {w, h};
        else if (!choice.Ok())
            return Fail(QStringLiteral("%1: %2").arg(c.args[0], SizeProblemText(b.texts, choice.problem, w, h)));
        else size = choice.size;
    }
    // The picture is resized only when the size changes, so a picture already at its size is left
    // as decoded.
    if (size.width != w || size.height != h) {
        const OpResult sized = ResizeTo(b.work, size.width, size.height);
        if (!sized.Ok()) return Fail(QStringLiteral("%1: %2").arg(c.args[0], sized.error));
    }
    // threads > 0 takes the distinct road with the removal flags. Otherwise the picture is reduced
    // to colours and then mapped to the nearest threads.
    if (threads > 0) {
        if (int rc = ConvertDistinct(b, c.programFolder, job, c.args[0], threads, RemovalFlags(c))) return rc;
    } else {
        const ReduceOutcome reduced = ReduceColours(b.work, b.env, colours, c.HasOption(QStringLiteral("--grey")),
                                                    RemovalFlags(c), {}, LinkedConverter);
        if (!reduced.op.Ok()) return Fail(QStringLiteral("%1: %2").arg(c.args[0], reduced.op.error));
        if (int rc = Convert(b, c.programFolder, job, c.args[0])) return rc;
    }
    if (minStitches > 0) {
        // Folding runs on the finished threads, so the stitch counts it compares are those of the
        // converted pattern.
        const OpResult folded = FoldRareThreads(b.work, b.env, minStitches);
        // Nothing to fold is no failure of the road.
        if (folded.status == OpResult::Failed) return Fail(QStringLiteral("%1: %2").arg(c.args[0], folded.error));
    }
    // Outputs are written last, so nothing is written unless every step before succeeded.
    return WriteOutputs(b, c.args[1], project);
}

int RunFold(Context& c) {
    if (c.args.size() != 3) return UsageError(QStringLiteral("fold needs K IN.uxs OUT.uxs"));
    int k = 0;
    // K outside MinFoldStitches..MaxFoldStitches, or not a number, is a usage error that names the
    // text given.
    if (!ParseInt(c.args[0], k) || k < MinFoldStitches || k > MaxFoldStitches)
        return UsageError(
            QStringLiteral("K must be %1..%2, not \"%3\"").arg(MinFoldStitches).arg(MaxFoldStitches).arg(c.args[0]));
    // No working folder is needed, since FoldPatternFile reads IN.uxs and writes OUT.uxs itself.
    Batch b(c, false);
    std::vector<FoldedThread> folded;
    const OpResult result = FoldPatternFile(b.env, k, c.args[1], c.args[2], &folded);
    if (!result.Ok()) return Fail(result.error);
    // Prints one line per thread that went, in the order FoldPatternFile reports them. Nothing is
    // printed when no thread was folded.
    for (const FoldedThread& f : folded)
        Print(QStringLiteral("%1\t%2\t%3 stitches").arg(f.reference, f.name, QString::number(f.stitches)));
    return 0;
}

int RunPalette(Context& c) {
    if (c.args.size() != 1) return UsageError(QStringLiteral("palette needs CODE"));
    LoadedPalette palette;
    // The code is passed on as given, with no length check of its own; LoadPalette's problem
    // decides.
    const PaletteProblem problem = LoadPalette(c.programFolder + QStringLiteral("/Palettes"), c.args[0], palette);
    if (problem != PaletteProblem::None) return Fail(DescribePaletteProblem(problem, c.args[0]));
    for (const PaletteThread& t : palette.Threads)
        Print(t.Reference + QLatin1Char('\t') + t.Name + QLatin1Char('\t') + ColourHex(t.Colour));
    return 0;
}
int RunInfo(Context& c) {
    if (c.args.size() != 1) return UsageError(QStringLiteral("info needs FILE"));
    const QString& path = c.args[0];
    // Only the extension decides here, without regard to case. The content is checked below.
    if (!path.endsWith(QLatin1String(".uxs"), Qt::CaseInsensitive))
        return Fail(QStringLiteral("%1: not a pattern file (.uxs)").arg(path));
    QByteArray raw;
    QString why;
    // At most 64 MiB are read, and the reader's reason is reported with the path.
    if (!ReadFileBytesWhy(path, 64 * 1024 * 1024, raw, &why)) return Fail(QStringLiteral("%1: %2").arg(path, why));
    // The pattern is checked as the viewer checks it (threads beyond the table, no stitches).
    Chart chart;
    // The Chart is built only as a check and is not used further. The same bytes are then parsed
    // again for the fields printed.
    if (!ChartFromPatternFile(raw, chart, &why)) return Fail(QStringLiteral("%1: %2").arg(path, why));
    PatternFileContents f;
    if (!ParsePatternFile(raw, f, &why)) return Fail(QStringLiteral("%1: %2").arg(path, why));
    std::vector<std::int64_t> stitches(f.threads.size(), 0);
    // cell.b[0] is taken as the thread index, and values past the table are skipped. Index 0
    // counts the cells without a stitch, which are printed as Fabric.
    for (const StitchCell& cell : f.cells)
        if (cell.b[0] < stitches.size()) ++stitches[cell.b[0]];
    Print(QStringLiteral("Size: %1 x %2 stitches").arg(f.width).arg(f.height));
    // Entry 0 is not a thread, so the count leaves it out, and the threads are listed from 1 with
    // their own index as their number.
    Print(QStringLiteral("Threads: %1").arg(f.threads.size() - 1));
    for (std::size_t i = 1; i < f.threads.size(); ++i) {
        const PatternThread& t = f.threads[i];
        // Prints the first reference, name and colour of each thread, formatted by ThreadLine.
        Print(ThreadLine(static_cast<int>(i), t.References[0], t.Names[0], static_cast<std::uint32_t>(t.Colours[0]),
                         stitches[i]));
    }
    Print(QStringLiteral("Fabric: %1 cells without a stitch").arg(stitches[0]));
    // Each label is paired with its index into f.texts and printed in this order.
    const std::pair<const char*, int> texts[] = {{"Title", 2}, {"Author", 0}, {"Rights notice", 1}, {"Web site", 8}};
    for (const auto& [label, index] : texts)
        Print(QLatin1String(label) + QStringLiteral(": ") + f.texts[std::size_t(index)]);
    Print(QStringLiteral("Notes:"));
    // The notes are split at CRLF, and each line is printed indented by two spaces under "Notes:".
    for (const QString& line : f.texts[5].split(QStringLiteral("\r\n"))) Print(QStringLiteral("  ") + line);
    return 0;
}

}  // namespace bw::cli
