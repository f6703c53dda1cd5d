#include "support/ui/WindowSupport.h"

#include "ui/main/Main.h"

namespace bw::test {

int ScriptedPrompter::Show(QWidget*, const WarnText& text, int id, bool question) {
    asked.push_back({id, question, text.mode, text.text});
    if (answers.empty()) return question ? 1 : 0;
    const int a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedFiles::Ask(QWidget*, const FileRequest& request) {
    asked.push_back(request);
    if (answers.empty()) return {};
    QString a = answers.front();
    answers.pop_front();
    return a;
}

WindowEnvironment::WindowEnvironment() {
    state.folders.program = program;
    services.clock = &clock;
    services.sound = &sound;
    services.prompter = &prompter;
    services.files = &files;
    services.desktop = &desktop;
}

std::unique_ptr<Main> WindowEnvironment::StartMain(const QStringList& arguments) {
    return std::make_unique<Main>(ctx, arguments);
}

}  // namespace bw::test
