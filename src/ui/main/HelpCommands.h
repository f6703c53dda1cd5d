// The Help menu's commands: the help file of the language, the maker's web site, the update
// check, the step replay and the About box.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "ui/extras/HelpWindow.h"

namespace bw {

class CommandFrame;
class DemoMode;
class UpdateCheck;

class HelpCommands {
public:
    // `quit` is the File menu's Quit (the update check runs it once the installer started).
    HelpCommands(CommandFrame& frame, DemoMode& demo, std::function<void()> quit);
    ~HelpCommands();

    // A Help menu item by its index: sound 1, then the command.
    void Run(int index);

    // Opens the help page of the language (the English one when it has none) in the help
    // window; a message when there is none.
    void OpenHelp();
    // The help window, once opened.
    HelpWindow* HelpPages() const { return help_; }
    // Opens the maker's web site in the browser; a message when nothing opens it.
    void OpenWebSite();
    // The About box, then the help or the update check when one of its buttons asked for it.
    void ShowAbout();
    void CheckForUpdates(bool automatic);
    UpdateCheck& Updates() { return *updates_; }

private:
    CommandFrame& frame_;
    DemoMode& demo_;
    std::unique_ptr<UpdateCheck> updates_;
    QPointer<HelpWindow> help_;
};

}  // namespace bw
