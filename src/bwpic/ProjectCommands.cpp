// Subcommands over project files: info describes a project's current state, its steps and its
// pattern information.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bwpic/Command.h"
#include "model/pattern/Archive.h"
#include "model/pattern/ProjectFile.h"
#include "model/pattern/Steps.h"

namespace bw::cli {
namespace {

int ProjectInfo(const Context& c, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("%1: cannot be opened").arg(path));
    ProjectFile header;
    QString error;
    if (!DecodeProjectFile(file.readAll(), header, error)) return Fail(QStringLiteral("%1: %2").arg(path, error));
    file.close();

    // The steps are unpacked, checked as the program checks them, into a folder of our own.
    QTemporaryDir work;
    if (!work.isValid()) return Fail(QStringLiteral("cannot make a temporary folder"));
    ProjectFile project;
    if (!UnpackProject(path, work.path(), FindArchiver(c.programFolder), project, error))
        return Fail(QStringLiteral("%1: %2").arg(path, error));
    PixelBuffer picture;
    PatternState state;
    int counter = project.stepCounter;
    StepWork steps{work.path(), picture, state, counter};
    const RestoredStep current = RestoreStep(steps, counter + 1);
    if (!current.picture) return Fail(QStringLiteral("%1: the current picture cannot be read").arg(path));

    Print(QStringLiteral("Project: %1").arg(QFileInfo(path).fileName()));
    Print(QStringLiteral("Steps: %1").arg(project.stepCounter));
    Print(QStringLiteral("Archive: %1").arg(ArchiveKind(header.archive)));
    Print(QStringLiteral("Frame: %1").arg(project.frame >= 0 ? QString::number(project.frame) : QStringLiteral("none")));
    Print(QStringLiteral("Size: %1 x %2 stitches").arg(picture.width).arg(picture.height));
    Print(QStringLiteral("Converted: %1").arg(state.IsConverted() ? QStringLiteral("yes") : QStringLiteral("no")));
    Print(QStringLiteral("Palette: %1 %2").arg(state.PaletteCode, state.PaletteName).trimmed());
    if (state.IsConverted()) {
        const int count = std::clamp<int>(state.ColourCount, 0, MaxThreads);
        Print(QStringLiteral("Threads: %1").arg(count));
        for (int i = 0; i < count; ++i) {
            const ThreadRecord& t = state.Threads[static_cast<std::size_t>(i)];
            // One pass of arg: a "%" in a reference or name stays as it is.
            Print(QStringLiteral("%1\t%2\t%3\t%4\t%5 stitches")
                      .arg(QString::number(i + 1), t.Reference, t.Name,
                           QStringLiteral("%1").arg(SwapRedBlue(t.ThreadColour) & 0xFFFFFF, 6, 16, QLatin1Char('0')),
                           QString::number(t.StitchCount)));
        }
    }
    const PatternInfo& info = project.info;
    Print(QStringLiteral("Title: %1").arg(info.Title));
    Print(QStringLiteral("Author: %1").arg(info.Author));
    Print(QStringLiteral("Rights notice: %1").arg(info.RightsNotice));
    Print(QStringLiteral("Web site: %1").arg(info.WebSite));
    Print(QStringLiteral("Notes:"));
    QString notes = info.Notes;
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!notes.isEmpty())
        for (const QString& line : notes.split(QLatin1Char('\n'))) Print(QStringLiteral("  ") + line);
    return 0;
}

}  // namespace

bool IsProjectFileName(const QString& path) { return path.endsWith(QLatin1String(".bwp"), Qt::CaseInsensitive); }

int RunProjectInfo(Context& c) {
    if (c.args.size() != 1) return UsageError(QStringLiteral("info needs one file: info FILE"));
    const QString& path = c.args[0];
    if (IsProjectFileName(path)) return ProjectInfo(c, path);
    return Fail(QStringLiteral("%1: unsupported file").arg(path));
}

}  // namespace bw::cli
