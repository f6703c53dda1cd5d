/*
 * Implements the scripted window seams, each of which takes its next answer from the front of a
 * deque and records every request it receives. WindowEnvironment wires the Services to these seams
 * and to the inherited clock. StartMain builds a Main on ctx, which refers to state and services,
 * so anything a test changes in them before or after start-up is what the window sees.
 */
#include "support/ui/WindowSupport.h"

#include <QPrinter>

#include "ui/main/CommandFrame.h"
#include "ui/main/Main.h"
#include "ui/main/MainView.h"

namespace bw::test {

int ScriptedPrompter::Show(QWidget*, const WarnText& text, int id, bool question) {
    asked.push_back({id, question, text.mode, text.text});
    // With the script used up, a message gets 0 and a question gets 1.
    if (answers.empty()) return question ? 1 : 0;
    const int a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedFiles::Ask(QWidget*, const FileRequest& request) {
    asked.push_back(request);
    // With the script used up, the dialog acts as if it were cancelled and returns an empty path.
    if (answers.empty()) return {};
    QString a = answers.front();
    answers.pop_front();
    return a;
}

bool ScriptedPrinting::Ask(QWidget*, QPrinter& printer) {
    ++asked;
    if (answers.empty()) return false;
    const QString pdf = answers.front();
    answers.pop_front();
    // An empty answer cancels the dialog, but it is still taken from the script and counted in
    // asked.
    if (pdf.isEmpty()) return false;
    // The printer writes to the given PDF file, so a test can check its output without a real
    // printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
}

WindowEnvironment::WindowEnvironment() {
    // Points the state at the program folder that TestEnvironment filled with copies of the built
    // data.
    state.folders.program = program;
    services.clock = &clock;
    services.sound = &sound;
    services.prompter = &prompter;
    services.files = &files;
    services.printing = &printing;
    services.desktop = &desktop;
}

std::unique_ptr<Main> WindowEnvironment::StartMain(const QStringList& arguments) {
    return std::make_unique<Main>(ctx, arguments);
}

std::unique_ptr<Main> WindowEnvironment::RestartMain(const QStringList& arguments) {
    // Resetting the state also clears its folders, so the program folder is set again; ctx still
    // refers to the same state object, so the new Main sees the fresh state.
    state = AppState{};
    state.folders.program = program;
    return StartMain(arguments);
}

void ShowTwoThreadPattern(WindowEnvironment& env, Main& main) {
    AppState& s = env.state;
    // A 4 x 3 picture filled with 0x102030 plus one white pixel at (2, 2), counted from 1.
    s.work.picture = PixelBuffer(4, 3, 0x102030);
    s.work.picture.At(2, 2) = 0xFFFFFF;
    s.work.pattern.PaletteCode = QStringLiteral("DMC");
    s.work.pattern.ColourCount = 2;
    s.work.pattern.Threads[0] = {0x302010, 0x302010, 0x10, 0x20, 0x30, QStringLiteral("310"), QStringLiteral("Black"),
                                 11};
    s.work.pattern.Threads[1] = {
        0xFFFFFF, 0xFFFFFF, 255, 255, 255, QStringLiteral("B5200"), QStringLiteral("Snow White"), 1};
    s.work.pattern.Converted = -1;
    main.View().ShowThreadList();
    main.Frame().BuildPatternModel();
}

}  // namespace bw::test
