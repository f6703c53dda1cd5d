// The viewer's command line: "[/G<code>] [FILE]" as View and print of the main program starts
// it (the switch says the file is the main program's working copy), a file alone, or
// "--register", which records this program's folder and version where the main program looks.
#pragma once

#include <QString>
#include <QStringList>

namespace bw::companion {

struct Request {
    bool handOff = false;  // started by View and print
    QString handOffCode;   // the six hexadecimal digits of the switch
    QString file;          // "" for none
    bool registerOnly = false;
    QString error;  // a command line the viewer does not understand
};

// The arguments after the program's name.
Request ParseArguments(const QStringList& arguments);

}  // namespace bw::companion
