// Small file and text operations shared by every part of the program.
#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>

namespace bw {

// True when the file can be opened for reading. With `remember`, the path is kept as
// LastTestedPath() before the test, whatever the result.
bool FileExists(const QString& path, bool remember = false);
const QString& LastTestedPath();

// System folders by their classic numbers: -1 temporary (no trailing separator),
// 5 documents, 26 application data, 39 pictures. "" when the system has none.
// There are no short names here; the short-form flag leaves paths unchanged.
enum SpecialFolderId { TempFolder = -1, DocumentsFolder = 5, AppDataFolder = 26, PicturesFolder = 39 };
QString SpecialFolder(int number, bool shortForm = false);

// Path parts by flag bits, applied in this order: 0x10 short form (unchanged here),
// 1 file name, 2 folder, 4 without extension, 8 extension only.
enum SplitPathFlags { KeepName = 1, KeepFolder = 2, DropExtension = 4, KeepExtension = 8, ShortForm = 0x10 };
QString SplitPath(int flags, const QString& path);

// Creates the folder; every failure is ignored.
void MakeFolder(const QString& path);

// Starts a program with an argument list (never through a shell) and waits for it to end.
// Returns the exit code, or -1 when it could not be started or crashed.
int RunAndWait(const QString& program, const QStringList& arguments);

// Held while the program waits for an outside program (the converter, the archiver) with the
// window kept alive: a close request that arrives meanwhile must wait until the program is done.
class OutsideProgramWait {
public:
    OutsideProgramWait();
    ~OutsideProgramWait();
    OutsideProgramWait(const OutsideProgramWait&) = delete;
    OutsideProgramWait& operator=(const OutsideProgramWait&) = delete;
    static bool Running();
};

// Replaces every occurrence left to right, continuing after each inserted replacement.
QString ReplaceAll(const QString& find, const QString& replacement, const QString& text);

template <typename T>
constexpr T Clamp(T value, T low, T high) {
    return std::max(low, std::min(value, high));
}

// Returns when the time has passed, handling window events meanwhile.
void WaitSeconds(double seconds);

// Trims blanks, removes NUL characters at both ends and cuts at the first remaining NUL.
QString TrimNul(const QString& text);

// The text between double quotes, or between guillemets when `guillemets` is set.
QString QuoteText(const QString& text, bool guillemets = false);

// The value rounded to `digits` decimals (whole part of value x 10^digits + 0.5), as the
// shortest decimal text with "." and a leading "0" before a leading ".".
QString FormatRounded(double value, int digits);

// Right flag: the last `length` characters of (padding + text); otherwise the first
// `length` characters of (text + padding).
QString PadText(const QString& text, int length, QChar pad, bool right);

// The leading numeric part of a text as the classic Val() reads it: optional blanks and sign,
// digits with one ".", an exponent; "&H" reads hexadecimal. 0 when there is none.
double LeadingNumber(const QString& text);

// Nearest whole number, halves to even.
long long RoundHalfEven(double value);

}  // namespace bw
