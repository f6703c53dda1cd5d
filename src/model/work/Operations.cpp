#include "model/work/Operations.h"

#include "base/Shared.h"
#include "image/IsolatedStitches.h"
#include "image/Resize.h"
#include "model/convert/ColourCount.h"
#include "model/convert/PatternSize.h"
#include "model/pattern/Archive.h"
#include "model/pattern/PatternFile.h"
#include "model/text/TextCatalog.h"
#include "model/work/AppState.h"

namespace bw {
namespace {

OpResult StepNotSaved(const QString& why) {
    return OpResult::Failure(why.isEmpty() ? QStringLiteral("the step could not be written") : why);
}

// The step of the work as it is, before a change; false with the reason when it cannot be
// written (the work must then stay as it is).
bool RecordStep(Work& work, bool dataOnly, bool dropLater, QString& why) {
    if (work.folder.isEmpty()) return true;
    StepWork steps = work.Steps();
    return SaveStep(steps, dataOnly, dropLater, &why);
}

}  // namespace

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

WorkEnv WorkEnvFor(const QString& programFolder, const PaletteKeys& keys, const TextCatalog& english) {
    WorkEnv env;
    env.converter = {QString(), ConverterProgramIn(programFolder)};
    env.archiver = FindArchiver(programFolder);
    env.keys = &keys;
    env.defaultTitle = english.LookupText(0x2F01);
    env.creatorLine = CreatorLine(english);
    return env;
}

void TakeNewPicture(Work& work, PixelBuffer picture, PictureSource source) {
    work.pattern.Converted = 0;
    work.picturePath = PicturePathOf(source);
    work.projectPath.clear();
    work.projectFlags = 0;
    work.saved = false;
    work.infoDefaults = true;
    ResetSteps(work.folder, work.stepCounter, work.info);
    work.picture = std::move(picture);
}

OpResult AdjustSize(Work& work, int percent) {
    const NewSize size = ScaledSize(work.picture.width, work.picture.height, percent);
    // Such a size would write a step and mark the work unsaved while nothing changed.
    if (percent < 1 || percent > 100 || size.width < 1 || size.height < 1)
        return OpResult::Refused(QStringLiteral("%1 % of %2 x %3 pixels leaves no picture")
                                     .arg(percent)
                                     .arg(work.picture.width)
                                     .arg(work.picture.height));
    QString why;
    if (!RecordStep(work, false, true, why)) return StepNotSaved(why);
    work.picture = BoxResize(work.picture, size.width, size.height);
    work.saved = false;
    return {};
}

ReduceOutcome ReduceColours(Work& work, const WorkEnv& env, int target, bool grey, int flags, const Progress& progress,
                            const LinkedReduction& linked) {
    ReduceOutcome out;
    if (!linked && work.folder.isEmpty()) {
        out.op = OpResult::Failure(QStringLiteral("no working folder for the image converter"));
        return out;
    }
    work.pattern.ColourCount = static_cast<std::int16_t>(target);
    // The converter reads the snapshot of this step: the picture as it is now.
    QString why;
    if (!RecordStep(work, false, true, why)) {
        out.op = StepNotSaved(why);
        return out;
    }
    ConverterPaths converter = env.converter;
    if (converter.workFolder.isEmpty()) converter.workFolder = work.folder;
    out.result = bw::ReduceColours(work.picture, converter, work.stepCounter, target, grey, flags, progress, linked);
    // The step is written either way: the work counts as changed, as the window has always done.
    work.saved = false;
    if (!out.result.reduced)
        out.op = OpResult::Failure(out.result.error.isEmpty() ? QStringLiteral("the image converter is missing")
                                                              : out.result.error);
    return out;
}

OpResult RemoveIsolatedStitches(Work& work, int flags, int* singles, const Progress& progress) {
    if ((flags & (RemoveSingles | RemoveDoubles)) == 0) return OpResult::Refused(QStringLiteral("nothing to remove"));
    QString why;
    if (!RecordStep(work, false, true, why)) return StepNotSaved(why);
    const int replaced = bw::RemoveIsolatedStitches(work.picture, flags, progress);
    if (singles) *singles = replaced;
    work.saved = false;
    return {};
}

Convertible CountForConversion(Work& work, const Progress& progress) {
    if (std::max(work.picture.width, work.picture.height) > MaxPatternSide) return Convertible::TooLarge;
    const int count = CountColours(work.picture, &work.pattern, progress);
    if (count > MaxThreads) {
        work.pattern.ColourCount = 0;
        return Convertible::TooManyColours;
    }
    work.pattern.ColourCount = static_cast<std::int16_t>(count);
    return Convertible::Yes;
}

OpResult ConvertToThreads(Work& work, const WorkEnv& env, ColourLookup lookup, const Progress& progress) {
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
    static const PaletteKeys noKeys;
    const InfoDefaults defaults{env.defaultTitle, work.infoDefaults, env.defaultInfo};
    BuildPatternModel(ThreadListItems(work.pattern), work.picture, work.pattern.PaletteCode, env.keys ? *env.keys : noKeys,
                      work.info, defaults, work.model, progress);
}

ProjectOpened OpenProject(Work& work, const WorkEnv& env, const QString& path, ProjectNaming naming) {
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
    ProjectFile project;
    QString why;
    if (!UnpackProject(path, work.folder, env.archiver, project, why)) return fail(why);
    work.stepCounter = project.stepCounter;
    StepWork steps = work.Steps();
    if (!RestoreStep(steps, work.stepCounter + 1).picture) {
        ResetSteps(work.folder, work.stepCounter, work.info);
        return fail(QStringLiteral("the current picture of the project cannot be read"));
    }
    work.projectFlags = project.hasInfoBlock ? project.flags : 0;
    if (project.hasInfo) work.info = project.info;
    out.storedInfo = work.info;
    work.saved = true;
    work.picturePath = PicturePathOf(PictureSource::File);
    work.projectPath = naming == ProjectNaming::Unnamed ? QString(UnnamedProjectMarker) : path;
    if (naming == ProjectNaming::WithPattern) work.patternPath = PatternPathFor(path);
    // Built for a picture too: its empty title takes the default, as a conversion would.
    RebuildPatternModel(work, env);
    out.frame = project.frame;
    out.flags = work.projectFlags;
    return out;
}

OpResult SaveProject(Work& work, const WorkEnv& env, ProjectSaveOptions options, const QString& path) {
    options.info = work.info;
    StepWork steps = work.Steps();
    QString why;
    if (!bw::SaveProject(steps, env.archiver, options, path, why)) return OpResult::Failure(why);
    work.saved = true;
    return {};
}

OpResult WritePattern(const Work& work, const WorkEnv& env, const QString& path) {
    QString why;
    if (!WritePatternFile(path, work.model, work.info, env.creatorLine, &why)) return OpResult::Failure(why);
    return {};
}

namespace {

StepMove Move(Work& work, const WorkEnv& env, bool undo, QString* error) {
    if (work.stepBusy) return StepMove::None;
    work.stepBusy = true;
    StepWork steps = work.Steps();
    const StepMove move = undo ? UndoStep(steps, error) : RedoStep(steps);
    if (move == StepMove::Moved) {
        if (work.pattern.IsConverted()) RebuildPatternModel(work, env);
        work.saved = false;
    }
    work.stepBusy = false;
    return move;
}

}  // namespace

StepMove Undo(Work& work, const WorkEnv& env, QString* error) { return Move(work, env, true, error); }
StepMove Redo(Work& work, const WorkEnv& env) { return Move(work, env, false, nullptr); }

}  // namespace bw
