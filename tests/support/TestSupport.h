// Test versions of the seams (message dialog, file dialog, sounds, clock) that answer from a
// script and record what was asked, and an environment with its own home, temporary and
// program folders so that a test never touches the user's files.
#pragma once

#include <QDateTime>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <vector>

#include "app/AppState.h"
#include "app/Services.h"
#include "app/Shell.h"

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

class RecordingSound : public SoundDevice {
public:
    std::vector<std::pair<QString, bool>> played;
    void Play(const QString& file, bool wait) override { played.emplace_back(file, wait); }
};

class FixedClock : public Clock {
public:
    QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5));
    std::deque<int> randoms;  // next random numbers; 7 when empty
    QDateTime Now() override { return now; }
    int Random(int upper) override;
};

// A fresh home, temporary folder and program folder (with the built program's languages,
// sounds and tables), and the services wired to the scripted seams.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString Root() const { return dir_.path(); }

private:
    // Declared first so that it goes last, after the state has released its working folder.
    QTemporaryDir dir_;

public:
    QString home, temp, program;

    AppState state;
    ScriptedPrompter prompter;
    ScriptedFiles files;
    RecordingSound sound;
    FixedClock clock;
    Services services;
    AppContext ctx{state, services};

    // Starts the main window with the given command line.
    std::unique_ptr<Main> StartMain(const QStringList& arguments = {});

private:
    QByteArray oldHome_, oldTmp_, oldData_, oldConfig_;
};

// Runs a program with an argument list and collects what it said.
struct CommandResult {
    int code = -1;
    QString out, err;
};
CommandResult RunProgram(const QString& program, const QStringList& args, int timeoutMs = 120000);
// The batch command of the built program folder.
CommandResult RunBwpic(const QStringList& args);

// Writes bytes to a file, creating its folder.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

}  // namespace bw::test
