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
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

#include "base/Seams.h"
#include "image/PixelBuffer.h"
#include "model/palette/Palette.h"

// Readable QString failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace bw {
// A picture in a failure message is its size, not a dump of its bytes.
void PrintTo(const PixelBuffer& picture, std::ostream* os);
}  // namespace bw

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

// The DMC thread range of the built program folder, read once.
const LoadedPalette& Dmc();

// Writes bytes to a file, creating its folder.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Whole-picture comparison for EXPECT_TRUE / ASSERT_TRUE. A failure names the size that differs,
// or the first wrong pixel in reading order as (x, y, expected, actual) with x and y counted
// from 1 as PixelBuffer::At does and the colours as RRGGBB, and how many pixels are wrong.
// With a `tolerance`, each channel may differ by that much (for lossy files).
::testing::AssertionResult SamePicture(const PixelBuffer& actual, const PixelBuffer& expected, int tolerance = 0);

}  // namespace bw::test
