// What every test shares: the clock and sound seams that answer from a script and record what
// was asked, an environment with its own home, temporary and program folders so that a test
// never touches the user's files, running programs, small file helpers, and picture
// comparisons that name the first wrong pixel. No widgets: the tests of floors 1-3 link this.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <ostream>
#include <utility>
#include <vector>

#include "base/Seams.h"

// Readable QString failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace bw::test {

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
// sounds and tables).
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString Root() const { return dir_.path(); }

private:
    // Declared first so that it goes last, after everything that uses the folders.
    QTemporaryDir dir_;

public:
    QString home, temp, program;
    FixedClock clock;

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
