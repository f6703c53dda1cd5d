// The one request the command line can carry: the greeting after installation ("/I") or a
// project to reload (a path ending in ".bwp", with or without quotes). Nothing else is parsed.
#pragma once

#include <QString>
#include <QStringList>

namespace bw {

struct CommandLineRequest {
    enum Kind { None, Greeting, ReloadProject } kind = None;
    QString projectPath;
};

// `arguments` are the program's arguments without the program itself; they are joined by
// single spaces into the one command line the rules read.
CommandLineRequest ParseCommandLine(const QStringList& arguments);

}  // namespace bw
