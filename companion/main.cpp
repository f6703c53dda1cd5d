// The companion viewer: shows a pattern (.uxs) or an interchange file (.oxs) as a chart, prints
// it and exports it as PDF or interchange file. View and print of the main program starts it
// as "Brindlewax.exe /G<code> FILE" and waits until it is closed.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

#include "base/Version.h"
#include "companion/CommandLine.h"
#include "companion/CompanionWindow.h"
#include "companion/Texts.h"
#include "model/pattern/CompanionRegistration.h"
#include "model/pattern/Handoff.h"

using namespace bw;
using namespace bw::companion;

namespace {

// Records this program's folder and version as the main program's HKLM entries of this user.
int Register(const QString& folder) {
    const QString ini = UserRegistryRootFile(QStringLiteral("HKLM"));
    QString error;
    if (!RegisterCompanion(ini, folder, QLatin1String(ProgramVersionText), &error)) {
        std::fprintf(stderr, "companion: %s\n", qUtf8Printable(error));
        return 1;
    }
    std::printf("Registered %s in %s\n", qUtf8Printable(folder), qUtf8Printable(ini));
    return 0;
}

bool RegisterOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--register") == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Registering needs no window (the build does it).
    if (RegisterOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        return Register(QCoreApplication::applicationDirPath());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindlewax Chart"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const Request request = ParseArguments(args);

    // The language the main program is set to.
    TextCatalog texts;
    LoadProgramLanguage(QCoreApplication::applicationDirPath(), texts);
    DialogPrompts prompts(&texts);
    RecentFiles recent(DefaultSettingsFile());
    CompanionWindow window(prompts, recent, &texts);
    window.show();
    if (!request.error.isEmpty()) prompts.Message(&window, request.error);
    // The main program's copy lives in its working folder, which goes when it ends.
    if (!request.file.isEmpty()) window.OpenFile(request.file, !request.handOff);
    return app.exec();
}
