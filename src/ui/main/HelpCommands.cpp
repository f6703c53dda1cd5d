/*
 * Runs the Help menu's commands for the main window. Run turns a menu index into a HelpOp and
 * calls the matching command; the step replay goes to DemoMode. The help window is made on first
 * use and then reused, while the update check is owned from construction. ShowAbout can call Run
 * again to open the help or start the update check.
 */
#include "ui/main/HelpCommands.h"

#include <QDialog>
#include <QMainWindow>
#include <QUrl>

#include "model/extras/Desktop.h"
#include "model/extras/HelpFiles.h"
#include "model/extras/UpdateList.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "ui/extras/HelpWindow.h"
#include "ui/extras/Info.h"
#include "ui/extras/UpdateCheck.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/DemoMode.h"
#include "ui/main/MenuIndices.h"

namespace bw {

HelpCommands::HelpCommands(CommandFrame& frame, DemoMode& demo, std::function<void()> quit)
    : frame_(frame),
      demo_(demo),
      updates_(
          std::make_unique<UpdateCheck>(frame.Context(), static_cast<QMainWindow&>(frame.Window()), std::move(quit))) {}

HelpCommands::~HelpCommands() = default;

// An index that matches no HelpOp still plays the sound but runs nothing.
void HelpCommands::Run(int index) {
    PlaySound(frame_.Context(), Sound::CommandStarts);
    switch (static_cast<HelpOp>(index)) {
        case HelpOp::Contents: OpenHelp(); break;
        case HelpOp::CheckForUpdates: CheckForUpdates(false); break;
        case HelpOp::Website: OpenWebSite(); break;
        case HelpOp::DemoMode: demo_.Start(); break;
        case HelpOp::About: ShowAbout(); break;
        default: break;
    }
}

void HelpCommands::OpenHelp() {
    AppContext& ctx = frame_.Context();
    const AppState& s = ctx.state;
    const QString folder = s.folders.Sub(QStringLiteral("Help"));
    QString path = HelpFilePath(folder, s.catalog.LookupText(0x0FFF));
    // Neither the language's page nor the English one: the message names the English one.
    if (path.isEmpty()) path = folder + QStringLiteral("/BrindlewaxPic-en.html");
    // help_ is a QPointer, so it reads null again once the window has been destroyed, and a new
    // one is made.
    if (!help_) help_ = new HelpWindow(ctx, &frame_.Window());
    help_->Open(path);
}

void HelpCommands::OpenWebSite() {
    AppContext& ctx = frame_.Context();
    const QUrl address(WithWebScheme(ctx.state.settings.makerWebSite, QStringLiteral("http://")));
    bool opened = false;
    {
        BusyScope busy;
        // Fails when there is no desktop service, when the address is invalid, or when OpenUrl
        // reports false.
        opened = ctx.services.desktop && address.isValid() && ctx.services.desktop->OpenUrl(address);
    }
    // The password is stripped from the address shown in the message.
    if (!opened) ShowMessage(ctx, &frame_.Window(), MsgLinkNotOpened, address.toString(QUrl::RemovePassword));
}

void HelpCommands::ShowAbout() {
    AppContext& ctx = frame_.Context();
    Info::Result request = Info::Quit;
    {
        BusyScope busy;
        Info info(ctx, &frame_.Window(), [this] { OpenWebSite(); });
        // The busy scope covers only building the box, not the time it stays open.
        busy.End();
        if (ctx.services.showModal) ctx.services.showModal(info);
        else info.exec();
        request = info.Requested();
    }
    frame_.Window().update();
    if (request == Info::Quit) return;
    // Run plays the start sound again, so it is muted for this call.
    ctx.state.muteNextSound = true;
    Run(Index(request == Info::Help ? HelpOp::Contents : HelpOp::CheckForUpdates));
}

void HelpCommands::CheckForUpdates(bool automatic) { updates_->CheckForUpdates(automatic); }

}  // namespace bw
