// The batch command's subcommands: each runs one operation of the model, the same function the
// windows call. A subcommand returns 0 on success, 1 on failure (one line on standard error),
// 2 on a usage error. The command table is the one place that lists each subcommand with its
// usage, its help and the options it takes.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/picture/PictureFiles.h"

namespace bw {
struct PixelBuffer;
}

namespace bw::cli {

struct Context {
    QString programFolder;
    QStringList args;     // positional arguments after the subcommand
    QStringList options;  // "--name" or "--name=value" options, in order
    // The language of the texts written into files: --language, else the configuration's.
    QString language = QStringLiteral("English");
    QString LanguageFile() const;  // its language file in the program folder
    bool HasOption(const QString& name) const;
    QString OptionValue(const QString& name) const;  // "" when absent
};

struct Option {
    const char* name;         // "--palette"
    bool takesValue = false;  // "--palette ANC" or "--palette=ANC"
};

struct Command {
    const char* name;
    const char* usage;  // one line after "bwpic "
    const char* help;   // what it does, several lines
    std::vector<Option> options;
    std::function<int(Context&)> run;
};

// Every subcommand, in the order of the help text.
const std::vector<Command>& Commands();
const Command* FindCommand(const QString& name);

// Output helpers: standard output gets UTF-8 lines; errors are one line "bwpic: ...".
void Print(const QString& line);
int Fail(const QString& message);
// A warning line "bwpic: ..." on standard error; the command goes on.
void Warn(const QString& message);

// Reads a picture argument with the program's loader. A file that ends before its picture does
// (a JPEG or GIF cut short) is a failure here, where the windows open it with a message.
// Returns 0, or 1 after the message naming the file.
int LoadInput(const QString& path, PixelBuffer& picture, PictureIntake intake = PictureIntake::AsStored);
int UsageError(const QString& message);

// One thread as info prints it: number, reference, name, colour as RRGGBB in capitals (a
// window colour, red in the low byte) and the stitch count.
QString ThreadLine(int number, const QString& reference, const QString& name, std::uint32_t windowColour,
                   long long stitches);
// A window colour as six hexadecimal digits RRGGBB in capitals, as palette and info print it.
QString ColourHex(std::uint32_t windowColour);

}  // namespace bw::cli
