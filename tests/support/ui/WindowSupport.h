// The window-side test seams: the message dialog and the file dialog answering from a script,
// and an environment that holds the shared state and services and starts the main window.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "model/work/AppState.h"
#include "support/DesktopRecorder.h"
#include "support/TestSupport.h"
#include "ui/common/Services.h"
#include "ui/common/Shell.h"

namespace bw {
class Main;
}

namespace bw::test {

class ScriptedPrompter : public Prompter {
public:
    struct Asked {
        int id;
        bool question;
        WarnMode mode;
        QString text;
    };
    std::deque<int> answers;  // next answers; when empty, messages get 0 and questions 1 (No)
    std::vector<Asked> asked;
    int Show(QWidget* owner, const WarnText& text, int id, bool question) override;
};

class ScriptedFiles : public FileDialogs {
public:
    std::deque<QString> answers;  // "" = cancelled
    std::vector<FileRequest> asked;
    QString Ask(QWidget* owner, const FileRequest& request) override;
};

// The printer dialog: each answer is the PDF file the "printer" writes ("" = cancelled).
class ScriptedPrinting : public PrintDialogs {
public:
    std::deque<QString> answers;
    int asked = 0;
    bool Ask(QWidget* owner, QPrinter& printer) override;
};

// The test folders with the shared state and the services wired to the scripted seams.
class WindowEnvironment : public TestEnvironment {
public:
    WindowEnvironment();

    AppState state;
    ScriptedPrompter prompter;
    ScriptedFiles files;
    ScriptedPrinting printing;
    RecordingSound sound;
    RecordingDesktop desktop;  // no browser opens and no installer starts in a test
    Services services;
    AppContext ctx{state, services};

    // Starts the main window with the given command line.
    std::unique_ptr<Main> StartMain(const QStringList& arguments = {});
    // Starts the program again, as a new run after the last one ended: what that run held is
    // gone, the home folder (the configuration) and the services stay. The window of the run
    // before must be closed and destroyed first.
    std::unique_ptr<Main> RestartMain(const QStringList& arguments = {});
};

// A converted two-thread pattern (DMC 310 and B5200 on a 4 x 3 picture) on screen in `main`.
void ShowTwoThreadPattern(WindowEnvironment& env, Main& main);

}  // namespace bw::test
