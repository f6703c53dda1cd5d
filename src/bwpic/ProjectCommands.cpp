// Subcommands over project files: info describes a project's current state, its steps and its
// pattern information.
#include <QFile>
#include <QFileInfo>

#include "base/Folders.h"
#include "bwpic/Command.h"
#include "model/pattern/ProjectFile.h"
#include "model/text/TextCatalog.h"
#include "model/work/Operations.h"

namespace bw::cli {
namespace {

// Decodes the file header first, to learn its archive kind. It then opens the whole project as the
// program does and prints its state line by line.
int ProjectInfo(const Context& c, const QString& path) {
    ProjectFile header;
    QString error;
    QByteArray bytes;
    if (!ReadProjectBytes(path, bytes, error)) return Fail(error);
    if (!DecodeProjectFile(bytes, header, error)) return Fail(QStringLiteral("%1: %2").arg(path, error));
    // Only the decoded header is needed from here on, so the raw bytes are freed.
    bytes.clear();

    // The project is opened as the program opens it, into a working folder of our own.
    PaletteKeys keys;
    keys.Load(c.programFolder + QStringLiteral("/Tables"));
    TextCatalog texts;
    texts.LoadFile(c.LanguageFile());
    ScratchFolder folder;
    if (!folder.IsValid()) return Fail(QStringLiteral("cannot make a temporary folder"));
    Work work;
    // work.folder must be set before OpenProject, which works in that folder.
    work.folder = folder.Path();
    const ProjectOpened opened =
        OpenProject(work, WorkEnvFor(c.programFolder, keys, texts), path, ProjectNaming::Keep);
    if (!opened.op.Ok()) return Fail(QStringLiteral("%1: %2").arg(path, opened.op.error));
    // Opening can succeed while the current step's data could not be read. This command treats
    // that case as a failure.
    if (!opened.stepDataRead)
        return Fail(QStringLiteral("%1: the pattern state of the current step is damaged").arg(path));
    const PixelBuffer& picture = work.picture;
    const PatternState& state = work.pattern;

    Print(QStringLiteral("Project: %1").arg(QFileInfo(path).fileName()));
    Print(QStringLiteral("Steps: %1").arg(work.stepCounter));
    Print(QStringLiteral("Archive: %1").arg(ArchiveKind(header.archive)));
    // A negative frame number is printed as "none".
    Print(QStringLiteral("Frame: %1").arg(opened.frame >= 0 ? QString::number(opened.frame) : QStringLiteral("none")));
    Print(QStringLiteral("Size: %1 x %2 stitches").arg(picture.width).arg(picture.height));
    Print(QStringLiteral("Converted: %1").arg(state.IsConverted() ? QStringLiteral("yes") : QStringLiteral("no")));
    // trimmed() drops the gap left when the code or the name is empty.
    Print(QStringLiteral("Palette: %1 %2").arg(state.PaletteCode, state.PaletteName).trimmed());
    if (state.IsConverted()) {
        // The clamp keeps the loop inside Threads. A count above MaxThreads prints only MaxThreads
        // rows, and a negative count prints none.
        const int count = std::clamp<int>(state.ColourCount, 0, MaxThreads);
        Print(QStringLiteral("Threads: %1").arg(count));
        for (int i = 0; i < count; ++i) {
            const ThreadRecord& t = state.Threads[static_cast<std::size_t>(i)];
            // Threads are numbered from 1 in the output, while the index starts at 0.
            Print(ThreadLine(i + 1, t.Reference, t.Name, t.ThreadColour, t.StitchCount));
        }
    }
    const PatternInfo& info = opened.storedInfo;
    Print(QStringLiteral("Title: %1").arg(info.Title));
    Print(QStringLiteral("Author: %1").arg(info.Author));
    Print(QStringLiteral("Rights notice: %1").arg(info.RightsNotice));
    Print(QStringLiteral("Web site: %1").arg(info.WebSite));
    Print(QStringLiteral("Notes:"));
    QString notes = info.Notes;
    // CRLF becomes LF so the split leaves no stray carriage returns. Each line is indented by two
    // spaces, and empty notes print nothing under "Notes:".
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!notes.isEmpty())
        for (const QString& line : notes.split(QLatin1Char('\n'))) Print(QStringLiteral("  ") + line);
    return 0;
}

}  // namespace

// The comparison ignores case, so "PLAN.BWP" counts as a project too.
bool IsProjectFileName(const QString& path) { return path.endsWith(QLatin1String(".bwp"), Qt::CaseInsensitive); }

int RunProjectInfo(Context& c) {
    if (c.args.size() != 1) return UsageError(QStringLiteral("info needs one file: info FILE"));
    const QString& path = c.args[0];
    if (IsProjectFileName(path)) return ProjectInfo(c, path);
    return Fail(QStringLiteral("%1: unsupported file").arg(path));
}

}  // namespace bw::cli
