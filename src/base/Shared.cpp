/*
 * File, path and text helpers shared by the program. FileExists can record the path it tests in
 * file-scope state that LastTestedPath hands back afterwards. RunAndWait keeps the event loop
 * turning while an outside program runs and counts the waits through OutsideProgramWait. The text
 * and number helpers follow classic Basic conventions: Val-style number reading, fixed-width
 * padding and rounding to decimals.
 */
#include "base/Shared.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cmath>

namespace bw {
namespace {
// Written only by FileExists with `remember` set; PrepareFolders reads it back right after such a
// call to pick the file to copy.
QString lastTested;
}

bool FileExists(const QString& path, bool remember) {
    if (remember) lastTested = path;
    if (path.isEmpty()) return false;
    QFileInfo info(path);
    // Folders and missing paths fail here; the open then tests that the file can be read.
    if (!info.isFile()) return false;
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

const QString& LastTestedPath() { return lastTested; }

// Unknown numbers give "", and shortForm has no effect.
QString SpecialFolder(int number, bool /*shortForm*/) {
    QStandardPaths::StandardLocation loc;
    switch (number) {
        case TempFolder: loc = QStandardPaths::TempLocation; break;
        case DocumentsFolder: loc = QStandardPaths::DocumentsLocation; break;
        case AppDataFolder: loc = QStandardPaths::GenericDataLocation; break;
        case PicturesFolder: loc = QStandardPaths::PicturesLocation; break;
        default: return {};
    }
    // Trailing separators are chopped, but a lone "/" is kept.
    QString path = QStandardPaths::writableLocation(loc);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

// Each step works on the result of the one before: flags 1|4 on "/a/b.tar.gz" give "b" after step
// one and "b.tar" after dropping the last extension.
QString SplitPath(int flags, const QString& path) {
    QString s = path;
    const QChar sep = QLatin1Char('/');
    if (flags & KeepName) {
        const auto i = s.lastIndexOf(sep);
        if (i >= 0) s = s.mid(i + 1);
    }
    if (flags & KeepFolder) {
        const auto i = s.lastIndexOf(sep);
        // Without a separator there is no folder part, so the result is "".
        s = i >= 0 ? s.left(i) : QString();
    }
    if (flags & DropExtension) {
        const auto i = s.lastIndexOf(QLatin1Char('.'));
        if (i >= 0) s = s.left(i);
    }
    if (flags & KeepExtension) {
        const auto i = s.lastIndexOf(QLatin1Char('.'));
        if (i >= 0) s = s.mid(i + 1);
    }
    return s;
}

void MakeFolder(const QString& path) {
    // The user's standard folders may not exist yet on a fresh account: make the parents too.
    if (!path.isEmpty()) QDir().mkpath(path);
}

namespace {
// Counts the live OutsideProgramWait objects; nested waits just raise the count, and Running is
// true while any of them exists.
int outsideProgramWaits = 0;
}

OutsideProgramWait::OutsideProgramWait() { ++outsideProgramWaits; }
OutsideProgramWait::~OutsideProgramWait() { --outsideProgramWaits; }
bool OutsideProgramWait::Running() { return outsideProgramWaits > 0; }

int RunAndWait(const QString& program, const QStringList& arguments) {
    // The guard lives for the whole call, so every return path lowers the count again.
    OutsideProgramWait waiting;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    // Error output goes to this program's own error stream and standard output is discarded.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start();
    // -1 waits without a time limit for the start; a failed start returns -1.
    if (!p.waitForStarted(-1)) return -1;
    // Keep the window alive (timer, repaints) while the outside program works.
    while (!p.waitForFinished(20)) {
        // waitForFinished also returns false once the process is gone, so this check ends the
        // loop.
        if (p.state() == QProcess::NotRunning) break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // A crash gives -1, the same value as a program that itself exits with -1.
    if (p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

QString ReplaceAll(const QString& find, const QString& replacement, const QString& text) {
    // An empty search text would match at every position forever, so the text is returned
    // unchanged.
    if (find.isEmpty()) return text;
    QString out;
    qsizetype from = 0;
    for (;;) {
        // Searching resumes in the original text after each match, so replacements are never
        // rescanned: "aaaa" with "aa" replaced by "a" gives "aa".
        const auto i = text.indexOf(find, from);
        if (i < 0) break;
        out += QStringView(text).mid(from, i - from);
        out += replacement;
        from = i + find.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

void WaitSeconds(double seconds) {
    // A time of zero has expired already, so the function returns at once.
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (!deadline.hasExpired()) {
        // Events are handled only when an application object exists; the 1 ms sleep keeps the loop
        // from spinning.
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

QString TrimNul(const QString& text) {
    // trimmed() does not treat NUL as blank, hence the separate loops: "  ab\0cd\0 " becomes
    // "ab\0cd\0", then "ab\0cd", then "ab".
    QString s = text.trimmed();
    while (!s.isEmpty() && s.front() == QChar(0)) s.remove(0, 1);
    while (!s.isEmpty() && s.back() == QChar(0)) s.chop(1);
    const auto i = s.indexOf(QChar(0));
    if (i >= 0) s.truncate(i);
    return s;
}

QString QuoteText(const QString& text, bool guillemets) {
    return guillemets ? QChar(0xAB) + text + QChar(0xBB) : QLatin1Char('"') + text + QLatin1Char('"');
}

QString FormatRounded(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    // Halves round upward: 1.25 with one digit gives 13, so "1.3", and -1.25 gives floor(-12) =
    // -12, so "-1.2".
    const double whole = std::floor(value * scale + 0.5);
    QString s = QString::number(whole / scale, 'f', digits);
    // Zeros are trimmed only after a decimal point, so "2.50" becomes "2.5" while "100" stays as
    // it is.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    if (s.startsWith(QLatin1Char('.'))) s.prepend(QLatin1Char('0'));
    return s;
}

// "7" padded right to 3 with '0' gives "007"; a text that is too long is cut, so "12345" gives
// "345" from the right and "123" from the left.
QString PadText(const QString& text, int length, QChar pad, bool right) {
    if (length <= 0) return {};
    if (right) {
        const QString s = QString(length, pad) + text;
        return s.right(length);
    }
    return (text + QString(length, pad)).left(length);
}

double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    // No sign may come before "&H", and "&H" followed by no digit gives 0.
    if (i + 1 < n && text[i] == QLatin1Char('&') && text[i + 1].toUpper() == QLatin1Char('H')) {
        i += 2;
        // Collected unsigned: sixteen digits would overflow a signed value. Beyond eight digits
        // the result wraps to 64 bits.
        unsigned long long u = 0;
        int count = 0;
        while (i < n && count < 16) {
            const char16_t c = text[i].unicode();
            int d = -1;
            if (c >= u'0' && c <= u'9') d = c - u'0';
            else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
            else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
            if (d < 0) break;
            u = u * 16 + static_cast<unsigned>(d);
            ++i;
            ++count;
        }
        long long v = static_cast<long long>(u);
        // Four hexadecimal digits form a signed 16-bit value, eight a signed 32-bit one.
        if (count <= 4 && v > 0x7FFF) v -= 0x10000;
        else if (count > 4 && count <= 8 && v > 0x7FFFFFFF) v -= 0x100000000LL;
        return static_cast<double>(v);
    }
    QString num;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) num += text[i++];
    bool digits = false, dot = false;
    while (i < n) {
        const QChar c = text[i];
        // Only ASCII digits count, because isDigit also accepts the digits of other scripts.
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !dot) {
            num += c;
            dot = true;
        } else break;
        ++i;
    }
    // A sign or dot with no digit, such as "-." or "+", gives 0.
    if (!digits) return 0;
    // The exponent is taken only when digits follow it: "2e" reads 2 and "2e3x" reads 2000.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) exp += text[j++];
        bool expDigits = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            exp += text[j++];
            expDigits = true;
        }
        if (expDigits) num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0;
}

long long RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    // nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<long long>(std::nearbyint(value));
}

}  // namespace bw
