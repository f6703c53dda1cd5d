// The batch command's subcommands: each runs one operation of the model, the same function the
// windows call. A subcommand returns 0 on success, 1 on failure (one line on standard error),
// 2 on a usage error.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace bw::cli {

struct Context {
    QString programFolder;
    QStringList args;      // positional arguments after the subcommand
    QStringList options;   // "--name" or "--name=value" options, in order
    bool HasOption(const QString& name) const;
    QString OptionValue(const QString& name) const;  // "" when absent
};

struct Command {
    const char* name;
    const char* usage;  // one line after "bwpic "
    const char* help;   // what it does, several lines
    std::function<int(Context&)> run;
};

// Whether an option takes the next argument as its value ("--palette ANC").
bool TakesValue(const QString& option);

// Every subcommand, in the order of the help text.
const std::vector<Command>& Commands();

// Output helpers: standard output gets UTF-8 lines; errors are one line "bwpic: ...".
void Print(const QString& line);
int Fail(const QString& message);
int UsageError(const QString& message);

}  // namespace bw::cli
