// Brindlewax Pic: turns a picture into a counted cross-stitch pattern.
#include <QApplication>
#include <QIcon>

#include "model/extras/Desktop.h"
#include "model/extras/Network.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "ui/common/StopSignals.h"
#include "ui/main/Main.h"

// Starts the Qt application, builds the shared state and the platform services (clock, sound, file
// dialogs, network, desktop, prompter), joins them in one context and shows the main window with
// the command-line arguments, then runs the event loop. All of them live on main's stack and are
// declared before the window, so they are destroyed after it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrindlewaxPic"));
    // The desktop's entry and icon of the installed program, which name its windows too.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brindlewax.BrindlewaxPic"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.brindlewax.BrindlewaxPic")));

    bw::AppState state;
    bw::SystemClock clock;
    bw::QtSoundDevice sound;
    bw::QtFileDialogs files;
    bw::Services services;
    services.clock = &clock;
    services.sound = &sound;
    services.files = &files;
    bw::QtNetwork network;
    bw::SystemDesktop desktop;
    services.network = &network;
    services.desktop = &desktop;
    bw::AppContext ctx{state, services};
    // The prompter is built from the context, so it can only join the services once ctx exists.
    bw::WarnPrompter prompter(ctx);
    services.prompter = &prompter;

    QStringList arguments = QApplication::arguments();
    // The first argument is the program itself; only the rest go to Main.
    arguments.removeFirst();
    bw::Main main(ctx, arguments);
    bw::CloseOnStopSignals(&main);
    main.show();
    main.activateWindow();
    return QApplication::exec();
}
