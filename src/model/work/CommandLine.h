// The one request the command line can carry: the greeting after installation ("/I"), a
// project to reload (a path ending in ".bwp", with or without quotes), or else a picture to
// open (any other path; the loader decides by content whether it is one).
#pragma once

#include <QString>
#include <QStringList>

namespace bw {

struct CommandLineRequest {
    enum Kind { None, Greeting, ReloadProject, OpenPicture } kind = None;
    QString projectPath;
    QString picturePath;
};

// `arguments` are the program's arguments without the program itself; they are joined by
// single spaces into the one command line the rules read.
CommandLineRequest ParseCommandLine(const QStringList& arguments);

}  // namespace bw
