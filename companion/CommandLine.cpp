#include "companion/CommandLine.h"

#include <QRegularExpression>

namespace bw::companion {

Request ParseArguments(const QStringList& arguments) {
    Request r;
    static const QRegularExpression handOff(QStringLiteral("^/[Gg]([0-9A-Fa-f]{6})$"));
    for (const QString& a : arguments) {
        const QRegularExpressionMatch m = handOff.match(a);
        if (m.hasMatch()) {
            r.handOff = true;
            r.handOffCode = m.captured(1).toUpper();
        } else if (a == QLatin1String("--register")) {
            r.registerOnly = true;
        } else if (a.startsWith(QLatin1String("--")) ||
                   (a.startsWith(QLatin1Char('/')) && a.indexOf(QLatin1Char('/'), 1) < 0 &&
                    !a.contains(QLatin1Char('.')))) {
            // "/G" with a wrong code, or a switch of some other program; a path has a folder or a suffix.
            r.error = QStringLiteral("unknown switch %1").arg(a);
        } else if (r.file.isEmpty()) {
            r.file = a;
        } else {
            r.error = QStringLiteral("one file at a time, not also %1").arg(a);
        }
    }
    return r;
}

}  // namespace bw::companion
