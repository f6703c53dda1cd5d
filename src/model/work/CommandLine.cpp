/*
 * Turns the program's arguments into one request: the joined line, with every quote removed, is
 * compared without regard to case, so "/i" greets and "C:\A b.Bwp" reloads a project, its path
 * keeping the spaces and case.
 */
#include "model/work/CommandLine.h"

namespace bw {

CommandLineRequest ParseCommandLine(const QStringList& arguments) {
    QString line = arguments.join(QLatin1Char(' '));
    line.remove(QLatin1Char('"'));
    const QString upper = line.toUpper();
    CommandLineRequest r;
    if (upper == QLatin1String("/I")) {
        r.kind = CommandLineRequest::Greeting;
    } else if (upper.endsWith(QLatin1String(".BWP"))) {
        r.kind = CommandLineRequest::ReloadProject;
        r.projectPath = line;
    } else if (!line.trimmed().isEmpty()) {
        r.kind = CommandLineRequest::OpenPicture;
        r.picturePath = line;
    }
    return r;
}

}  // namespace bw
