/*
 * Implements the helpers that every test shares. The first is a scripted random source. The second
 * is an environment that points HOME and TMPDIR into a temporary folder, copies the built
 * program's data folders there and restores the previous variables when it is destroyed. The rest
 * are a child-process runner, a palette loaded once, file helpers that create or tolerate missing
 * folders, and SamePicture, which checks that both buffers are consistent, then their sizes, then
 * each pixel per channel.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace bw {

// Prints only the size, so a failing comparison does not flood the log with pixel data.
void PrintTo(const PixelBuffer& picture, std::ostream* os) {
    *os << picture.width << " x " << picture.height << " picture";
}

}  // namespace bw

namespace bw::test {

int FixedClock::Random(int upper) {
    // With no scripted values, every call gives 7 % upper, for example 2 when upper is 5. Scripted
    // values are reduced modulo upper too, so a script entry of 12 with upper 5 also gives 2.
    if (randoms.empty()) return 7 % upper;
    const int r = randoms.front();
    randoms.pop_front();
    return r % upper;
}

namespace {

// Copies only the files at the top level of the folder, not subfolders; a file that fails to copy
// is silently skipped.
void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        QFile::copy(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
}

}  // namespace

TestEnvironment::TestEnvironment() {
    home = dir_.path() + QStringLiteral("/home");
    temp = dir_.path() + QStringLiteral("/tmp");
    program = dir_.path() + QStringLiteral("/program");
    QDir().mkpath(home);
    QDir().mkpath(temp);
    // Saves the previous values before overwriting them; the destructor treats a null value as a
    // variable that was unset.
    oldHome_ = qgetenv("HOME");
    oldTmp_ = qgetenv("TMPDIR");
    oldData_ = qgetenv("XDG_DATA_HOME");
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.toUtf8());
    qputenv("TMPDIR", temp.toUtf8());
    // Unsetting the XDG variables makes the locations derived from them fall back to defaults
    // under the new HOME, so no setting escapes into the user's real folders.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    // BW_PROGRAM_FOLDER is a build-time macro naming the built program folder; only the subfolders
    // listed below are copied.
    const QString built = QStringLiteral(BW_PROGRAM_FOLDER);
    for (const char* sub : {"Languages", "Sounds", "Tables", "Palettes", "Templates", "Textures", "Samples", "Shapes"})
        CopyFolder(built + QLatin1Char('/') + QLatin1String(sub), program + QLatin1Char('/') + QLatin1String(sub));
}

TestEnvironment::~TestEnvironment() {
    auto restore = [](const char* name, const QByteArray& value) {
        // A null saved value means the variable did not exist, so it is removed rather than set to
        // an empty string.
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    };
    restore("HOME", oldHome_);
    restore("TMPDIR", oldTmp_);
    restore("XDG_DATA_HOME", oldData_);
    restore("XDG_CONFIG_HOME", oldConfig_);
}

CommandResult RunProgram(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(program, args);
    CommandResult r;
    // On a timeout the process is killed and awaited, so QProcess is not destroyed while the child
    // still runs; code stays -1 and out stays empty. A program that cannot start also ends up
    // here.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // A crash gives -1 instead of whatever exit code QProcess reports.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

CommandResult RunBwpic(const QStringList& args) { return RunProgram(QStringLiteral(BW_PROGRAM_FOLDER "/bwpic"), args); }

const LoadedPalette& Dmc() {
    // The static local is initialised once, on the first call. The result of LoadPalette is not
    // checked, so a failed load leaves a default-constructed palette that every later call also
    // sees.
    static const LoadedPalette palette = [] {
        LoadedPalette p;
        LoadPalette(QStringLiteral(BW_PROGRAM_FOLDER "/Palettes"), QStringLiteral("DMC"), p);
        return p;
    }();
    return palette;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A file that cannot be opened is silently skipped; tests detect this when they read the file
    // back.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // An unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

std::string Hex(PixelColour c) {
    char text[16];
    // Prints the value as six uppercase hex digits, so 0x102030 becomes "102030"; a non-zero top
    // byte would widen it to eight.
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c));
    return text;
}

bool Close(PixelColour a, PixelColour b, int tolerance) {
    // Compares all four bytes, including the top one, which packed RGB values leave zero. With
    // tolerance 2, channels of 100 and 103 count as not close.
    for (int shift : {0, 8, 16, 24}) {
        const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(difference) > tolerance) return false;
    }
    return true;
}

// A buffer whose pixel count disagrees with its size would make At() read the wrong pixel.
bool Consistent(const PixelBuffer& p) {
    return p.width >= 0 && p.height >= 0 && p.pixels.size() == static_cast<std::size_t>(p.width) * p.height;
}

}  // namespace

::testing::AssertionResult SamePicture(const PixelBuffer& actual, const PixelBuffer& expected, int tolerance) {
    // Consistency is checked first because At on a mismatched buffer would compare the wrong
    // pixels.
    for (const auto& [name, p] : {std::pair{"actual", &actual}, std::pair{"expected", &expected}})
        if (!Consistent(*p))
            return ::testing::AssertionFailure() << "the " << name << " picture is " << p->width << " x " << p->height
                                                 << " but holds " << p->pixels.size() << " pixels";
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                             << expected.width << " x " << expected.height;
    int wrong = 0, firstX = 0, firstY = 0;
    // Counts from 1 to match At and the coordinates in the failure message.
    for (int y = 1; y <= actual.height; ++y)
        for (int x = 1; x <= actual.width; ++x)
            if (!Close(actual.At(x, y), expected.At(x, y), tolerance) && wrong++ == 0) firstX = x, firstY = y;
    if (wrong == 0) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "first wrong pixel (x, y, expected, actual) = (" << firstX << ", " << firstY << ", "
            << Hex(expected.At(firstX, firstY)) << ", " << Hex(actual.At(firstX, firstY)) << "); " << wrong << " of "
            << actual.pixels.size() << " pixels wrong";
    if (tolerance > 0) failure << " by more than " << tolerance << " in a channel";
    return failure;
}

}  // namespace bw::test
