// Edit information, in the window and on files.
#include "model/exchange/Chart.h"
#include "model/files/SafeFiles.h"
#include "model/pattern/PatternFile.h"
#include "model/pattern/ProjectFile.h"
#include "model/work/Operations.h"

namespace bw {
namespace {

// Largest pattern file read: a 999 x 999 grid of single runs and 255 long records is far less.
constexpr qint64 MaxPatternFileBytes = 64 * 1024 * 1024;
// Largest project read, as the project reader allows.
constexpr qint64 MaxProjectFileBytes = 1'500'000'000;

// Only the changes that carry a value replace their field; e.g. changes with just a title give
// back `info` with the new title and every other field as it was.
PatternInfo Changed(PatternInfo info, const InfoChanges& changes) {
    if (changes.title) info.Title = *changes.title;
    if (changes.author) info.Author = *changes.author;
    if (changes.rightsNotice) info.RightsNotice = *changes.rightsNotice;
    if (changes.webSite) info.WebSite = *changes.webSite;
    if (changes.notes) info.Notes = *changes.notes;
    return info;
}

// The reader's reason is wrapped, so a failure reads "cannot be opened (reason)".
bool ReadAll(const QString& path, qint64 limit, QByteArray& bytes, QString& why) {
    if (ReadFileBytesWhy(path, limit, bytes, &why)) return true;
    why = QStringLiteral("cannot be opened (%1)").arg(why);
    return false;
}

bool WriteAll(const QString& path, const QByteArray& bytes, QString& why) {
    if (WriteFileBytes(path, bytes, &why)) return true;
    why = QStringLiteral("cannot be written (%1)").arg(why);
    return false;
}

// Validates the bytes twice: the chart reader applies the viewer's rules, and only then is the
// file parsed into a work whose information is changed and written back over the same path.
OpResult PatternFileInformation(const WorkEnv& env, const QString& path, const InfoChanges& changes,
                                PatternInfo* stored) {
    QByteArray bytes;
    QString why;
    if (!ReadAll(path, MaxPatternFileBytes, bytes, why)) return OpResult::Failure(why);
    // A file the viewer would refuse (threads beyond the table, no stitches) is not rewritten.
    Chart chart;
    if (!ChartFromPatternFile(bytes, chart, &why))
        return OpResult::Failure(QStringLiteral("not a pattern file: ") + why);
    PatternFileContents f;
    if (!ParsePatternFile(bytes, f, &why)) return OpResult::Failure(QStringLiteral("not a pattern file: ") + why);

    Work work;
    WorkFromPatternFile(f, work);
    const PatternModel& m = work.model;
    // Kept before SetInformation, which may clean the notes.
    const QString storedNotes = work.info.Notes;  // the writer's line first

    SetInformation(work, env, Changed(work.info, changes));
    QString creatorLine = env.creatorLine;
    // Unchanged notes go back as they were read, and no creator line is added. This keeps a second
    // writer's line from being put in front of the one the notes already start with.
    if (!changes.notes) {
        work.info.Notes = storedNotes;
        creatorLine.clear();
    }
    if (!WritePatternFile(path, m, work.info, creatorLine, &why))
        return OpResult::Failure(QStringLiteral("cannot be written (%1)").arg(why));
    // The reported notes are the ones the file now holds: the creator line, when one was written,
    // followed by the notes.
    if (stored) {
        *stored = work.info;
        stored->Notes = creatorLine + work.info.Notes;
    }
    return {};
}

// A project read without an information block starts from cleared information. The changes are
// applied and cleaned against the default title, and hasInfo is set so that the block is written
// on re-encoding.
OpResult ProjectInformation(const WorkEnv& env, const QString& path, const InfoChanges& changes, PatternInfo* stored) {
    QByteArray bytes;
    QString why;
    if (!ReadAll(path, MaxProjectFileBytes, bytes, why)) return OpResult::Failure(why);
    ProjectFile project;
    if (!DecodeProjectFile(bytes, project, why)) return OpResult::Failure(why);
    if (!project.hasInfo) project.info.Clear();
    project.info = CleanPatternInfo(Changed(project.info, changes), env.defaultTitle);
    project.hasInfo = true;
    if (!WriteAll(path, EncodeProjectFile(project), why)) return OpResult::Failure(why);
    if (stored) *stored = project.info;
    return {};
}

}  // namespace

// Cleaned information equal to what the work holds leaves the work and its saved flag untouched,
// so retyping the same text does not mark the work unsaved.
void SetInformation(Work& work, const WorkEnv& env, const PatternInfo& typed) {
    const PatternInfo kept = CleanPatternInfo(typed, env.defaultTitle);
    if (kept == work.info) return;
    work.info = kept;
    work.saved = false;
}

// The extension alone chooses the road, without regard to case ("a.UXS" is a pattern file); the
// content is checked by the reader of that road.
OpResult SetFileInformation(const WorkEnv& env, const QString& path, const InfoChanges& changes, PatternInfo* stored) {
    if (path.endsWith(QLatin1String(".uxs"), Qt::CaseInsensitive))
        return PatternFileInformation(env, path, changes, stored);
    if (path.endsWith(QLatin1String(".bwp"), Qt::CaseInsensitive))
        return ProjectInformation(env, path, changes, stored);
    return OpResult::Failure(QStringLiteral("not a pattern file (.uxs) or a project (.bwp)"));
}

// The thread records are moved out of `f`, so `f` is not to be used for threads afterwards. The
// cells are read row by row, `width` to a row; e.g. x = 3, y = 2 with width 10 takes cells[12].
// Slots 3 and 4 of the texts become the fabric colour and the fabric.
void WorkFromPatternFile(PatternFileContents& f, Work& work) {
    PatternModel& m = work.model;
    m.PatternWidth = f.width;
    m.PatternHeight = f.height;
    m.HeaderA = f.headerA;
    m.HeaderB = f.headerB;
    m.FabricColour = f.texts[3];
    m.Fabric = f.texts[4];
    m.Threads = std::move(f.threads);
    for (int y = 1; y <= f.height; ++y)
        for (int x = 1; x <= f.width; ++x) m.Cell(x, y) = f.cells[std::size_t(y - 1) * std::size_t(f.width) + (x - 1)];
    work.info = {f.texts[2], f.texts[0], f.texts[1], f.texts[8], f.texts[5]};
}

}  // namespace bw
