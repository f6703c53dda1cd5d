// bwpic: the batch command. Runs the program's operations without windows.
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Folders.h"
#include "bwpic/Command.h"
#include "model/settings/Settings.h"
#include "model/text/TextCatalog.h"

using namespace bw::cli;

namespace {

void PrintHelp() {
    std::puts("bwpic - Brindlewax Pic without windows\n");
    std::puts("usage: bwpic [--program-folder DIR] [--language CODE] SUBCOMMAND ARGUMENTS...\n");
    for (const Command& c : Commands()) std::printf("  bwpic %s\n", c.usage);
    std::puts(
        "\nbwpic SUBCOMMAND --help describes one subcommand. Exit status: 0 success, 1 failure,\n"
        "2 usage error. The program folder (languages, palettes, tables) is found beside this\n"
        "program unless --program-folder names it. --language CODE (a code such as de, or a\n"
        "name such as German) chooses the language of the texts written into pattern files;\n"
        "without it the language chosen in the program's Options serves, else English.");
}

// The language named on the command line, else the one of the configuration when its file
// is there, else English. False when the one named is not in the program folder.
bool ChooseLanguage(Context& ctx, const QString& wanted, bool given) {
    const QString languages = ctx.programFolder + QStringLiteral("/Languages");
    if (given) {
        ctx.language = bw::FindLanguage(languages, wanted);
        return !ctx.language.isEmpty();
    }
    bw::Settings settings;
    bw::ReadConfiguration(bw::ResolveFolders(ctx.programFolder).configFile, settings, bw::ScreenGeometry{});
    const QString configured = bw::FindLanguage(languages, settings.language);
    ctx.language = configured.isEmpty() ? QStringLiteral("English") : configured;
    return true;
}

// Whether any subcommand's option of that name takes a value: an option written before the
// subcommand's name then still takes its value along.
bool AnyTakesValue(const QString& option) {
    for (const Command& c : Commands())
        for (const Option& o : c.options)
            if (o.takesValue && option == QLatin1String(o.name)) return true;
    return false;
}

const Option* FindOption(const Command& command, const QString& name) {
    for (const Option& o : command.options)
        if (name == QLatin1String(o.name)) return &o;
    return nullptr;
}

}  // namespace

// The toolkit's warnings (a picture library complaining about a damaged file, ...) would come
// before bwpic's own line and confuse it; they are shown only when BWPIC_DEBUG is set.
static void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("BWPIC_DEBUG"))
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

// The chart is drawn with fonts, which need the graphical application object (on the
// offscreen platform, so no display is needed).
static bool DrawsPages(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "chart") == 0) return true;
    return false;
}

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietMessages);
    std::unique_ptr<QCoreApplication> app;
    if (DrawsPages(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList all = QCoreApplication::arguments();
    all.removeFirst();

    Context ctx;
    ctx.programFolder = QCoreApplication::applicationDirPath();
    QString name;
    QString language;
    bool languageGiven = false;
    bool help = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString& a = all[i];
        if (a == QLatin1String("--program-folder")) {
            if (i + 1 >= all.size()) return UsageError(QStringLiteral("--program-folder needs a folder"));
            ctx.programFolder = all[++i];
        } else if (a.startsWith(QLatin1String("--program-folder="))) {
            ctx.programFolder = a.mid(17);
        } else if (a == QLatin1String("--language")) {
            if (i + 1 >= all.size()) return UsageError(QStringLiteral("--language needs a language code"));
            language = all[++i];
            languageGiven = true;
        } else if (a.startsWith(QLatin1String("--language="))) {
            language = a.mid(11);
            languageGiven = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
        } else if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            // Options that take a value are written "--name VALUE" or "--name=VALUE".
            const Command* command = name.isEmpty() ? nullptr : FindCommand(name);
            const Option* option = command ? FindOption(*command, a) : nullptr;
            const bool takesValue = command ? option && option->takesValue : AnyTakesValue(a);
            if (!a.contains(QLatin1Char('=')) && takesValue && i + 1 < all.size())
                ctx.options << a + QLatin1Char('=') + all[++i];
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
    const Command* command = FindCommand(name);
    if (!command) return UsageError(QStringLiteral("unknown subcommand \"%1\"").arg(name));
    if (help) {
        std::printf("usage: bwpic %s\n\n%s\n", command->usage, command->help);
        return 0;
    }
    // A misspelt option, or one of another subcommand, would otherwise be ignored and the
    // command run as if it had not been given.
    for (const QString& option : ctx.options) {
        const QString optionName = option.section(QLatin1Char('='), 0, 0);
        const Option* known = FindOption(*command, optionName);
        if (!known) return UsageError(QStringLiteral("%1 takes no option %2").arg(name, optionName));
        if (known->takesValue != option.contains(QLatin1Char('=')))
            return UsageError(known->takesValue ? QStringLiteral("%1 needs a value").arg(optionName)
                                                : QStringLiteral("%1 takes no value").arg(optionName));
    }
    if (!ChooseLanguage(ctx, language, languageGiven))
        return UsageError(
            QStringLiteral("no language \"%1\" in %2/Languages (there are: %3)")
                .arg(language, ctx.programFolder,
                     bw::ListLanguages(ctx.programFolder + QStringLiteral("/Languages")).join(QStringLiteral(", "))));
    return command->run(ctx);
}
