/*
 * Carries out the commands on the open work. Most changes first record a step of the work as it
 * stands through RecordStep (which writes nothing when there is no working folder), then change
 * the picture and mark the work unsaved. A step that cannot be written refuses the change, with
 * stepNotWritten set. WorkEnvOf and WorkEnvFor gather the converter, archiver, palette keys and
 * catalogue texts these operations read. RebuildPatternModel rebuilds the model from the thread
 * list and the picture after a conversion, an opened project and a converted undo or redo. A
 * single cache of the last colour reduction lets the distinct-threads choice start from the
 * picture before that reduction.
 */
#include "model/work/Operations.h"
#include "model/exchange/Chart.h"
#include "model/exchange/Oxs.h"

#include <QFile>
#include <unordered_map>

#include "base/Shared.h"
#include "image/Effects.h"
#include "image/IsolatedStitches.h"
#include "image/Resize.h"
#include "model/convert/ColourCount.h"
#include "model/convert/PatternSize.h"
#include "model/pattern/Archive.h"
#include "model/pattern/PatternFile.h"
#include "model/text/TextCatalog.h"
#include "model/work/AppState.h"

namespace bw {
// Builds the chart from the model and the information and writes it in the OXS format; the
// writer's reason becomes the failure.
OpResult ExportPatternOxs(const Work& work, const QString& path) {
    QString why;
    if (!WriteOxs(path, ChartFromPatternModel(work.model, work.info), &why)) return OpResult::Failure(why);
    return {};
}

namespace {

// An empty reason gets a default text. stepNotWritten tells the caller that the work was left as
// it was.
OpResult StepNotSaved(const QString& why) {
    OpResult r = OpResult::Failure(why.isEmpty() ? QStringLiteral("the step could not be written") : why);
    r.stepNotWritten = true;
    return r;
}

// The picture before the last colour reduction and right after it, with its removal flags. While
// the work's picture is still the reduced one, the exact-threads road chooses its threads against
// the picture before the reduction, as the batch road does. A cache of the one open work, kept in
// memory only and checked against the picture before it is used.
struct LastReduction {
    // Used only for comparison with the address of a work, never read through.
    const Work* work = nullptr;
    PixelBuffer before, after;
    int flags = 0;
};
// A function-local static: one cache for the program. Each ReduceColours call resets it.
LastReduction& TheLastReduction() {
    static LastReduction last;
    return last;
}

// The step of the work as it is, before a change; false with the reason when it cannot be
// written (the work must then stay as it is).
bool RecordStep(Work& work, bool dataOnly, bool dropLater, QString& why) {
    // Without a working folder, no step is kept and the change goes ahead.
    if (work.folder.isEmpty()) return true;
    StepWork steps = work.Steps();
    return SaveStep(steps, dataOnly, dropLater, &why);
}

}  // namespace

// Tag 2F01 gives the default title in the user's language; a missing tag gives "2F01?". `keys`
// points into `s`, so the environment must not outlive the state.
WorkEnv WorkEnvOf(const AppState& s) {
    WorkEnv env;
    env.converter = ConverterPathsOf(s.folders);
    env.archiver = FindArchiver(s.folders.program);
    env.keys = &s.paletteKeys;
    env.defaultTitle = s.catalog.LookupText(0x2F01);
    env.defaultInfo = s.settings.defaultInfo;
    env.creatorLine = CreatorLine(s.catalog);
    return env;
}

// The converter's work folder is left empty, so ReduceColours uses the work's own folder.
// defaultInfo stays as WorkEnv leaves it.
WorkEnv WorkEnvFor(const QString& programFolder, const PaletteKeys& keys, const TextCatalog& english) {
    WorkEnv env;
    env.converter = {QString(), ConverterProgramIn(programFolder)};
    env.archiver = FindArchiver(programFolder);
    env.keys = &keys;
    env.defaultTitle = english.LookupText(0x2F01);
    env.creatorLine = CreatorLine(english);
    return env;
}

// Converted = 0 makes the pattern unconverted. The project, origin and step history are reset, and
// the backstitches are dropped along with the old picture.
void TakeNewPicture(Work& work, PixelBuffer picture, PictureSource source) {
    work.pattern.Converted = 0;
    work.picturePath = PicturePathOf(source);
    work.openedFrom.clear();
    work.projectPath.clear();
    work.projectFlags = 0;
    work.saved = false;
    work.infoDefaults = true;
    ResetSteps(work.folder, work.stepCounter, work.info);
    work.model.Backstitches.clear();
    work.picture = std::move(picture);
}

// The size is scaled before it is checked, so a percent in range can still be refused. For
// example, when a tiny picture scales to a side of 0 it is refused before any step is written.
OpResult AdjustSize(Work& work, int percent) {
    const NewSize size = ScaledSize(work.picture.width, work.picture.height, percent);
    // Such a size would write a step and mark the work unsaved while nothing changed.
    if (percent < 1 || percent > 100 || size.width < 1 || size.height < 1)
        return OpResult::Refused(QStringLiteral("%1 % of %2 x %3 pixels leaves no picture")
                                     .arg(percent)
                                     .arg(work.picture.width)
                                     .arg(work.picture.height));
    return ResizeTo(work, size.width, size.height);
}

OpResult AdjustSizeTo(Work& work, int width, int height) {
    const SizeProblem problem = CheckSize(work.picture.width, work.picture.height, {width, height});
    switch (problem) {
        // Only this case changes the picture; the others refuse with the sizes in the message.
        case SizeProblem::None: return ResizeTo(work, width, height);
        case SizeProblem::Zero: return OpResult::Refused(QStringLiteral("a side of 0 stitches is no pattern"));
        case SizeProblem::PastLimit:
            return OpResult::Refused(QStringLiteral("%1 x %2 stitches: a pattern has at most %3 stitches a side")
                                         .arg(width)
                                         .arg(height)
                                         .arg(MaxPatternSide));
        case SizeProblem::LargerThanPicture:
            return OpResult::Refused(QStringLiteral("%1 x %2 stitches is larger than the picture (%3 x %4); "
                                                    "Adjust size never enlarges")
                                         .arg(width)
                                         .arg(height)
                                         .arg(work.picture.width)
                                         .arg(work.picture.height));
    }
    // Reached only by a value outside the four cases: a refusal with no reason.
    return OpResult::Refused(QString());
}

OpResult ResizeTo(Work& work, int width, int height) {
    if (width < 1 || height < 1 || work.picture.Empty())
        return OpResult::Refused(QStringLiteral("%1 x %2 pixels is no picture").arg(width).arg(height));
    QString why;
    // The step keeps the picture before the resize, so an undo restores its old size.
    if (!RecordStep(work, false, true, why)) return StepNotSaved(why);
    work.picture = BoxResize(work.picture, width, height);
    work.saved = false;
    return {};
}

// A linked reduction may run without a working folder. Otherwise the folder is required, because
// the converter works on the step files there.
ReduceOutcome ReduceColours(Work& work, const WorkEnv& env, int target, bool grey, int flags, const Progress& progress,
                            const LinkedReduction& linked) {
    ReduceOutcome out;
    if (!linked && work.folder.isEmpty()) {
        out.op = OpResult::Failure(QStringLiteral("no working folder for the image converter"));
        return out;
    }
    // Set before the step, so that the step's data records the target count the converter is asked
    // for.
    work.pattern.ColourCount = static_cast<std::int16_t>(target);
    // The converter reads the snapshot of this step: the picture as it is now.
    QString why;
    if (!RecordStep(work, false, true, why)) {
        out.op = StepNotSaved(why);
        return out;
    }
    ConverterPaths converter = env.converter;
    // An environment built by WorkEnvFor has no work folder; the work's own folder takes its
    // place.
    if (converter.workFolder.isEmpty()) converter.workFolder = work.folder;
    // The picture as it was, kept for the cache below.
    PixelBuffer before = work.picture;
    out.result = bw::ReduceColours(work.picture, converter, work.stepCounter, target, grey, flags, progress, linked);
    LastReduction& last = TheLastReduction();
    // The cache is emptied on every call and filled only after a successful colour (not grey)
    // reduction, with the picture before and after and the removal flags.
    last = {};
    if (out.result.reduced && !grey) last = {&work, std::move(before), work.picture, flags};
    // The step is written either way: the work counts as changed, as the window has always done.
    work.saved = false;
    // A failed reduction with an empty error is reported as a missing converter.
    if (!out.result.reduced)
        out.op = OpResult::Failure(out.result.error.isEmpty() ? QStringLiteral("the image converter is missing")
                                                              : out.result.error);
    return out;
}

OpResult RemoveIsolatedStitches(Work& work, int flags, int* singles, const Progress& progress) {
    // At least one of RemoveSingles and RemoveDoubles must be set; otherwise nothing is recorded.
    if ((flags & (RemoveSingles | RemoveDoubles)) == 0) return OpResult::Refused(QStringLiteral("nothing to remove"));
    QString why;
    if (!RecordStep(work, false, true, why)) return StepNotSaved(why);
    const int replaced = bw::RemoveIsolatedStitches(work.picture, flags, progress);
    // `singles` may be null; it receives the number of stitches replaced.
    if (singles) *singles = replaced;
    work.saved = false;
    return {};
}

Convertible CountForConversion(Work& work, const Progress& progress) {
    // The longer side is checked first, so a picture that is too large is never counted.
    if (std::max(work.picture.width, work.picture.height) > MaxPatternSide) return Convertible::TooLarge;
    const int count = CountColours(work.picture, &work.pattern, progress);
    // Too many colours leaves ColourCount at 0, so the count stored in the pattern is not taken
    // for a usable one.
    if (count > MaxThreads) {
        work.pattern.ColourCount = 0;
        return Convertible::TooManyColours;
    }
    work.pattern.ColourCount = static_cast<std::int16_t>(count);
    return Convertible::Yes;
}

namespace {

// The picture the choice of `n` distinct threads starts from: the work's picture, or the picture
// before the last colour reduction while the work's is still the reduced one and `n` its colour
// count (`flags` then takes the reduction's removal flags too).
PixelBuffer DistinctSource(const Work& work, int n, int& flags, bool& fromSource) {
    const LastReduction& last = TheLastReduction();
    // All five must hold: the same work, a filled cache, a picture unchanged since the reduction,
    // `n` equal to its colour count, and a picture before it with at least `n` colours. Example:
    // reduced to 12 colours, asking for 12 threads starts from the earlier picture; asking for 10
    // starts from the work's picture.
    fromSource = last.work == &work && !last.before.Empty() && work.picture == last.after &&
                 n == CountColours(work.picture) && CountColours(last.before) >= n;
    if (!fromSource) return work.picture;
    flags |= last.flags;
    return last.before;
}

}  // namespace

// A preview only: the work is not changed, a problem shows the work's picture as it is, and the
// removal flags act on the copy.
PixelBuffer DistinctThreadsPreview(const Work& work, const LoadedPalette& palette, int n) {
    int flags = 0;
    bool fromSource = false;
    PixelBuffer picture = DistinctSource(work, n, flags, fromSource);
    DistinctThreads chosen;
    if (ReduceToDistinctThreads(picture, palette, n, chosen) != DistinctProblem::None) return work.picture;
    if (flags & (RemoveSingles | RemoveDoubles)) bw::RemoveIsolatedStitches(picture, flags);
    return picture;
}

ThreadsOutcome ReduceToThreads(Work& work, const LoadedPalette& palette, int n, int flags, const Progress& progress) {
    ThreadsOutcome out;
    if (std::max(work.picture.width, work.picture.height) > MaxPatternSide) {
        out.op =
            OpResult::Refused(QStringLiteral("the picture is %1 x %2 pixels; a pattern has at most %3 stitches a side")
                                  .arg(work.picture.width)
                                  .arg(work.picture.height)
                                  .arg(MaxPatternSide));
        return out;
    }
    // The upper bound is the smaller of MaxThreads and the palette's count of distinct thread
    // colours.
    const int most = std::min(MaxThreads, DistinctThreadColours(palette));
    if (n < 1 || n > most) {
        out.op = OpResult::Refused(
            QStringLiteral("the palette %1 offers 1..%2 distinct threads, not %3").arg(palette.Code).arg(most).arg(n));
        return out;
    }
    // The choice runs on a copy, so that a refusal leaves the picture and writes no step. A
    // picture still as the last colour reduction left it gives its threads the colours it had
    // before: one thread a reduced colour would pull large areas onto far threads whenever two
    // reduced colours want the same one.
    bool fromSource = false;
    // `flags` may take on the reduction's removal flags here, which changes the mapOnly test
    // below.
    PixelBuffer picture = DistinctSource(work, n, flags, fromSource);
    DistinctThreads chosen;
    const DistinctProblem problem = ReduceToDistinctThreads(picture, palette, n, chosen, progress);
    out.pictureColours = chosen.pictureColours;
    // Both refusals return before any step, so the picture stays as it was.
    if (problem == DistinctProblem::TooFewColours) {
        out.op =
            OpResult::Refused(QStringLiteral("the picture has %1 colours, fewer than the %2 distinct threads asked for")
                                  .arg(chosen.pictureColours)
                                  .arg(n));
        return out;
    }
    if (problem != DistinctProblem::None) {
        out.op = OpResult::Refused(
            QStringLiteral("the palette %1 cannot give %2 distinct threads").arg(palette.Code).arg(n));
        return out;
    }
    out.meanDifference = chosen.meanDifference;
    // Every colour with a thread of its own and nothing to remove: like the nearest threads, the
    // choice only maps the colours and the conversion repaints, so the command keeps one step.
    const bool mapOnly = !fromSource && n == chosen.pictureColours && (flags & (RemoveSingles | RemoveDoubles)) == 0;
    std::unordered_map<PixelColour, PixelColour> threadOf;  // picture colour -> thread colour
    if (mapOnly) {
        // `picture` is a copy of the work's picture of the same size, so pixel i of each pairs a
        // picture colour with its thread colour. The alpha byte is masked off the key, and emplace
        // keeps the first pair for a colour.
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            threadOf.emplace(work.picture.pixels[i] & 0xFFFFFF, picture.pixels[i]);
    } else {
        // Set to `n` before the step, so that the step's data records the count asked for.
        work.pattern.ColourCount = static_cast<std::int16_t>(n);
        QString why;
        if (!RecordStep(work, false, true, why)) {
            out.op = StepNotSaved(why);
            return out;
        }
        work.picture = std::move(picture);
        if (flags & (RemoveSingles | RemoveDoubles)) {
            out.singlesReplaced = bw::RemoveIsolatedStitches(work.picture, flags);
            const double area = double(work.picture.width) * double(work.picture.height);
            // The share of the area that was replaced, in percent; e.g. 30 stitches in 100 x 60
            // pixels give 0.5.
            out.isolatedRate = static_cast<float>(out.singlesReplaced * 100.0 / area);
        }
    }

    // The pattern state as the conversion dialog leaves it: each colour of the picture (now a
    // thread's own colour, unless only mapped) takes its thread.
    const int count = CountColours(work.picture, &work.pattern);
    work.pattern.ColourCount = static_cast<std::int16_t>(count);
    work.pattern.PaletteCode = palette.Code;
    work.pattern.PaletteName = palette.DisplayName;
    std::vector<std::pair<WindowColour, int>> pairs;
    for (int i = 1; i <= count; ++i) {
        ThreadRecord& e = work.pattern.Threads[std::size_t(i - 1)];
        // Records hold colours in window order and pixels in picture order. SwapRedBlue turns one
        // into the other, once to look up the map and once back for the palette test.
        const PixelColour source = SwapRedBlue(e.SourceColour);
        const WindowColour wanted = SwapRedBlue(mapOnly ? threadOf[source] : source);
        const auto t = std::find_if(chosen.threads.begin(), chosen.threads.end(), [&](int number) {
            return (palette.Threads[std::size_t(number - 1)].Colour & 0xFFFFFF) == wanted;
        });
        if (t == chosen.threads.end()) continue;  // cannot happen: every colour went to a chosen thread
        // A record takes the first chosen thread whose colour matches.
        AssignThread(e, palette.Threads[std::size_t(*t - 1)]);
        pairs.emplace_back(e.SourceColour, i);
    }
    // The lookup maps each source colour to its record number, 1..count.
    out.lookup.Rebuild(std::move(pairs));
    out.threads = count;
    work.saved = false;
    return out;
}

OpResult ConvertToThreads(Work& work, const WorkEnv& env, ColourLookup lookup, const Progress& progress) {
    // Zero until the model is rebuilt; set to -1 only after that.
    work.pattern.Converted = 0;
    QString why;
    if (!RecordStep(work, false, true, why)) return StepNotSaved(why);
    ReplaceColours(work.picture, work.pattern, lookup, true, work.picture, progress);
    // The step keeps the picture before the conversion with the new thread table and counts.
    RecordStep(work, true, false, why);
    RebuildPatternModel(work, env);
    work.pattern.Converted = -1;
    work.saved = false;
    return {};
}

void RebuildPatternModel(Work& work, const WorkEnv& env, const Progress& progress) {
    // An empty table, used when the environment carries no keys.
    static const PaletteKeys noKeys;
    const InfoDefaults defaults{env.defaultTitle, work.infoDefaults, env.defaultInfo};
    BuildPatternModel(ThreadListItems(work.pattern), work.picture, work.pattern.PaletteCode,
                      env.keys ? *env.keys : noKeys, work.info, defaults, work.model, progress);
}

ProjectOpened OpenProject(Work& work, const WorkEnv& env, const QString& path, ProjectNaming naming,
                          const Progress& progress) {
    // The project is unpacked into the working folder, so none is needed before anything is
    // touched.
    if (work.folder.isEmpty()) {
        ProjectOpened out;
        out.op = OpResult::Failure(QStringLiteral("no working folder to unpack the project into"));
        return out;
    }
    ProjectOpened out;
    // What a project that cannot be read must leave as it was.
    const PatternState pattern = work.pattern;
    const QString projectPath = work.projectPath;
    const bool saved = work.saved, infoDefaults = work.infoDefaults;
    const std::uint32_t flags = work.projectFlags;
    // Restores only these five fields. The steps and backstitches, once reset, stay reset.
    auto fail = [&](const QString& why) {
        work.pattern = pattern;
        work.projectPath = projectPath;
        work.saved = saved;
        work.infoDefaults = infoDefaults;
        work.projectFlags = flags;
        out.op = OpResult::Failure(why);
        return out;
    };

    work.pattern.Converted = 0;
    work.infoDefaults = false;
    ResetSteps(work.folder, work.stepCounter, work.info);
    work.model.Backstitches.clear();
    ProjectFile project;
    QString why;
    if (!UnpackProject(path, work.folder, env.archiver, project, why)) return fail(why);
    // The counter stored in the project chooses which step is restored as the current picture.
    work.stepCounter = project.stepCounter;
    StepWork steps = work.Steps();
    const RestoredStep restored = RestoreStep(steps, work.stepCounter + 1);
    out.stepDataRead = restored.data;
    if (!restored.picture) {
        ResetSteps(work.folder, work.stepCounter, work.info);
        work.model.Backstitches.clear();
        return fail(QStringLiteral("the current picture of the project cannot be read"));
    }
    // Flags come only from an information block; otherwise they are 0.
    work.projectFlags = project.hasInfoBlock ? project.flags : 0;
    if (project.hasInfo) work.info = project.info;
    out.storedInfo = work.info;
    work.saved = true;
    work.picturePath = PicturePathOf(PictureSource::File);
    work.openedFrom.clear();
    // An unnamed project holds the marker instead of a path, so a later save has no file to write
    // to yet.
    const bool unnamed = naming == ProjectNaming::Unnamed || naming == ProjectNaming::UnnamedWithPattern;
    work.projectPath = unnamed ? QString(UnnamedProjectMarker) : path;
    if (naming == ProjectNaming::WithPattern || naming == ProjectNaming::UnnamedWithPattern)
        work.patternPath = PatternPathFor(path);
    // Built for a picture too: its empty title takes the default, as a conversion would.
    RebuildPatternModel(work, env, progress);
    out.frame = project.frame;
    out.flags = work.projectFlags;
    return out;
}

OpResult SaveProject(Work& work, const WorkEnv& env, ProjectSaveOptions options, const QString& path) {
    // The options' information is always replaced by the work's. The work counts as saved only
    // after a successful write.
    options.info = work.info;
    StepWork steps = work.Steps();
    QString why;
    if (!bw::SaveProject(steps, env.archiver, options, path, why)) return OpResult::Failure(why);
    work.saved = true;
    return {};
}

OpResult WritePattern(const Work& work, const WorkEnv& env, const QString& path) {
    QString why;
    // The creator line goes in front of the notes written to the file.
    if (!WritePatternFile(path, work.model, work.info, env.creatorLine, &why)) return OpResult::Failure(why);
    return {};
}

namespace {

StepMove Move(Work& work, const WorkEnv& env, bool undo, QString* error, const Progress& progress) {
    // stepBusy keeps a nested undo or redo from running while one is in progress; that call
    // returns None.
    if (work.stepBusy) return StepMove::None;
    work.stepBusy = true;
    StepWork steps = work.Steps();
    const StepMove move = undo ? UndoStep(steps, error) : RedoStep(steps);
    if (move == StepMove::Moved) {
        // The model is rebuilt only for a converted pattern; otherwise the picture alone has
        // moved.
        if (work.pattern.IsConverted()) RebuildPatternModel(work, env, progress);
        work.saved = false;
    }
    work.stepBusy = false;
    return move;
}

}  // namespace

StepMove Undo(Work& work, const WorkEnv& env, QString* error, const Progress& progress) {
    return Move(work, env, true, error, progress);
}
StepMove Redo(Work& work, const WorkEnv& env, const Progress& progress) {
    return Move(work, env, false, nullptr, progress);
}

bool RecordEditStep(Work& work, QString* error) {
    QString why;
    if (RecordStep(work, false, true, why)) return true;
    // The caller gets a reason even when the step writer gave none.
    if (error) *error = why.isEmpty() ? QStringLiteral("the step could not be written") : why;
    return false;
}

StepMove FinishPatternEdit(Work& work, const WorkEnv& env, EditResult result, bool savedBefore, QString* error,
                           const Progress& progress) {
    // Kept only marks the work unsaved. Any result other than Discarded records and undoes
    // nothing.
    if (result == EditResult::Kept) work.saved = false;
    if (result != EditResult::Discarded) return StepMove::None;
    const StepMove move = Undo(work, env, error, progress);
    // After the undo, the step files two past the counter are removed, and the saved flag goes
    // back to what it was before the edit.
    if (move == StepMove::Moved && !work.folder.isEmpty()) {
        QFile::remove(StepPicturePath(work.folder, work.stepCounter + 2));
        QFile::remove(StepDataPath(work.folder, work.stepCounter + 2));
        work.saved = savedBefore;
    }
    return move;
}

namespace {

// A picture change as every preparation command makes it: refused without a picture, otherwise
// the step first, then the change on the picture, then the work unsaved.
template <typename Change>
OpResult ChangePicture(Work& work, Change change) {
    // The check comes before the step, so an empty picture writes no step.
    if (work.picture.Empty()) return OpResult::Refused(QStringLiteral("there is no picture"));
    QString why;
    if (!RecordStep(work, false, true, why)) return StepNotSaved(why);
    change(work.picture);
    work.saved = false;
    return {};
}

}  // namespace

bool IsPictureEffect(int index) {
    // The valid indices are 0..5, 11..16, 21, 22, 31 and 32; any other index is refused by
    // ApplyEffect.
    return (index >= 0 && index <= 5) || (index >= 11 && index <= 16) || index == 21 || index == 22 || index == 31 ||
           index == 32;
}

OpResult ApplyEffect(Work& work, PictureEffect effect, const Progress& progress) {
    const int index = static_cast<int>(effect);
    if (!IsPictureEffect(index)) return OpResult::Refused(QStringLiteral("no effect %1").arg(index));
    // Filter is taken before the ranges. Other indices up to 5 go to contours with mode = index,
    // and 11..16 to tints 1..6 (e.g. 14 gives tint 4).
    if (effect == PictureEffect::Filter) return SmoothPicture(work, progress);
    if (index <= 5) return ContourEffect(work, index, progress);
    if (index <= 16) return TintPicture(work, index - 10, progress);
    switch (effect) {
        case PictureEffect::ContrastUp: return ToneStep(work, 1, progress);
        case PictureEffect::ContrastDown: return ToneStep(work, -1, progress);
        case PictureEffect::BrightnessUp: return ToneStep(work, 2, progress);
        // The one index left (21, 22, 31 or 32 without a case above) lowers the brightness.
        default: return ToneStep(work, -2, progress);
    }
}

OpResult SmoothPicture(Work& work, const Progress& progress) {
    return ChangePicture(work, [&](PixelBuffer& p) { bw::SmoothPicture(p, progress); });
}

OpResult ContourEffect(Work& work, int mode, const Progress& progress) {
    if (mode < 1 || mode > 5) return OpResult::Refused(QStringLiteral("no contour effect %1").arg(mode));
    return ChangePicture(work, [&](PixelBuffer& p) { bw::ContourEffect(p, mode, progress); });
}

OpResult TintPicture(Work& work, int tint, const Progress& progress) {
    // Only tints 1..6 exist, matching effect indices 11..16.
    if (tint < 1 || tint > 6) return OpResult::Refused(QStringLiteral("no tint %1").arg(tint));
    return ChangePicture(work, [&](PixelBuffer& p) { bw::TintPicture(p, tint, progress); });
}

OpResult ToneStep(Work& work, int step, const Progress& progress) {
    // ±1 changes the contrast and ±2 the brightness, as ApplyEffect maps them.
    if (step == 0 || step < -2 || step > 2) return OpResult::Refused(QStringLiteral("no tone step %1").arg(step));
    return ChangePicture(work, [&](PixelBuffer& p) { bw::ToneStep(p, step, progress); });
}

OpResult RotateQuarter(Work& work, Turn turn, const Progress& progress) {
    return ChangePicture(work, [&](PixelBuffer& p) { bw::RotateQuarter(p, turn, progress); });
}

OpResult RotateByAngle(Work& work, int degrees, RemovedFill corners, const Progress& progress) {
    // 0 is refused, so a no-op rotation writes no step.
    if (degrees == 0 || degrees < -90 || degrees > 90)
        return OpResult::Refused(QStringLiteral("the angle must be -90..90 and not 0, not %1").arg(degrees));
    return ChangePicture(work, [&](PixelBuffer& p) { bw::RotateByAngle(p, degrees, corners, progress); });
}

OpResult MirrorPicture(Work& work, bool vertical, const Progress& progress) {
    return ChangePicture(work, [&](PixelBuffer& p) { bw::MirrorPicture(p, vertical, progress); });
}

OpResult RemoveBackground(Work& work, const Region& area, BackgroundMode mode, RemovedFill fill,
                          const Progress& progress, bool* cropped) {
    // Stays false unless the crop actually cut the picture.
    if (cropped) *cropped = false;
    return ChangePicture(work, [&](PixelBuffer& p) {
        // Inside fills the region itself; both outside modes fill around it, and OutsideAndCrop
        // then crops to the region's box.
        FillRegion(p, area, mode == BackgroundMode::Inside, fill, progress);
        if (mode == BackgroundMode::OutsideAndCrop) {
            const bool cut = CropPicture(p, area.Box());
            if (cropped) *cropped = cut;
        }
    });
}

}  // namespace bw
