// bwpic: the batch command. Runs the program's operations without windows.
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <cstdio>

#include "bwpic/Command.h"

using namespace bw::cli;

namespace {

void PrintHelp() {
    std::puts("bwpic - Brindlewax Pic without windows\n");
    std::puts("usage: bwpic [--program-folder DIR] SUBCOMMAND ARGUMENTS...\n");
    for (const Command& c : Commands()) std::printf("  bwpic %s\n", c.usage);
    std::puts("\nbwpic SUBCOMMAND --help describes one subcommand. Exit status: 0 success, 1 failure,\n"
              "2 usage error. The program folder (languages, palettes, tables) is found beside this\n"
              "program unless --program-folder names it.");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList all = QCoreApplication::arguments();
    all.removeFirst();

    Context ctx;
    ctx.programFolder = QCoreApplication::applicationDirPath();
    QString name;
    bool help = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString& a = all[i];
        if (a == QLatin1String("--program-folder")) {
            if (i + 1 >= all.size()) return UsageError(QStringLiteral("--program-folder needs a folder"));
            ctx.programFolder = all[++i];
        } else if (a.startsWith(QLatin1String("--program-folder="))) {
            ctx.programFolder = a.mid(17);
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
        } else if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            // Options that take a value are written "--name VALUE" or "--name=VALUE".
            if (!a.contains(QLatin1Char('=')) && TakesValue(a) && i + 1 < all.size()) ctx.options << a + QLatin1Char('=') + all[++i];
            else ctx.options << a;
        } else if (name.isEmpty()) {
            name = a;
        } else {
            ctx.args << a;
        }
    }
    if (name.isEmpty()) {
        PrintHelp();
        return help ? 0 : 2;
    }
    for (const Command& c : Commands()) {
        if (name != QLatin1String(c.name)) continue;
        if (help) {
            std::printf("usage: bwpic %s\n\n%s\n", c.usage, c.help);
            return 0;
        }
        // A misspelt option, or one of another subcommand, would otherwise be ignored and the
        // command run as if it had not been given.
        const QString usage = QLatin1String(c.usage);
        for (const QString& option : ctx.options) {
            const QString optionName = option.section(QLatin1Char('='), 0, 0);
            static const QRegularExpression word(QStringLiteral("^--[a-z-]+$"));
            const QRegularExpression known(QStringLiteral("(^|[ \\[])") + QRegularExpression::escape(optionName) +
                                           QStringLiteral("([] =]|$)"));
            if (!word.match(optionName).hasMatch() || !known.match(usage).hasMatch())
                return UsageError(QStringLiteral("%1 takes no option %2").arg(name, optionName));
        }
        return c.run(ctx);
    }
    return UsageError(QStringLiteral("unknown subcommand \"%1\"").arg(name));
}
