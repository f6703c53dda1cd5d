// Reading and writing the configuration file.
#include "model/settings/Settings.h"

#include <QFile>
#include <QStringList>
#include <QUrl>
#include <cmath>
#include <limits>

#include "base/Ansi.h"
#include "base/Shared.h"
#include "model/files/SafeFiles.h"

namespace bw {
namespace {

// The configuration file is a few kilobytes; anything far larger is not one.
constexpr qint64 MaxConfigurationBytes = 1024 * 1024;

// The signed 16-bit range that every ReadWord result falls in, whatever the file holds.
constexpr int MinNumber = -32768;
constexpr int MaxNumber = 32767;

// The file trims spaces only; tabs and other blanks belong to the key or value.
QStringView TrimSpaces(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

// Only "YES", in any case, is true; "NO", "1", "TRUE" and an empty value all give false, matching
// what PutBool writes.
bool ReadBool(QStringView value) { return value.toString().toUpper() == QLatin1String("YES"); }

// A 16-bit number: leading numeric part, limited before rounding so that huge values cannot
// overflow, then rounded halves to even.
int ReadWord(QStringView value) {
    // Clamping the double first keeps the cast in range: "40000" becomes 32767 and "-1e12" becomes
    // -32768.
    const double v = Clamp(LeadingNumber(value.toString()), double(MinNumber), double(MaxNumber));
    return static_cast<int>(RoundHalfEven(v));
}

// Clamped twice, first to the 16-bit range and then to [low, high]; RealCstr "15" gives 10 and
// "-3" gives 0.
int ReadNumber(QStringView value, int low, int high) { return Clamp(ReadWord(value), low, high); }

// Window coordinates in twips go beyond 16 bits on large screens, so only the int range limits them.
int ReadTwips(QStringView value) {
    const double v = Clamp(LeadingNumber(value.toString()), double(std::numeric_limits<int>::min()),
                           double(std::numeric_limits<int>::max()));
    return static_cast<int>(RoundHalfEven(v));
}

// Every double quote is removed wherever it stands, not only the outer pair that QuoteText writes,
// so a quote inside a text does not survive a save and a load.
QString ReadText(QStringView value) {
    QString s = value.toString();
    s.remove(QLatin1Char('"'));
    return s;
}

// Entries with no part in the text keep their earlier values; "1;2" sets only the first two and
// leaves the other four as they were.
void ReadShortcuts(const QString& text, std::array<std::int16_t, 6>& shortcuts) {
    if (text.isEmpty()) return;  // an empty text has no parts at all
    // At most six parts: the sixth keeps whatever follows its ";".
    qsizetype from = 0;
    for (std::size_t i = 0; i < shortcuts.size(); ++i) {
        // The sixth part does not look for a separator, so "1;2;3;4;5;6;7" hands "6;7" to ReadWord
        // for the last entry.
        const auto sep = i + 1 < shortcuts.size() ? text.indexOf(QLatin1Char(';'), from) : -1;
        const QStringView part = sep < 0 ? QStringView(text).mid(from) : QStringView(text).mid(from, sep - from);
        shortcuts[i] = static_cast<std::int16_t>(ReadWord(part));
        if (sep < 0) break;
        from = sep + 1;
    }
}

// Starts from the window already in `window`, so a part the text lacks keeps that value, and the
// result is then fitted to the screen.
void ReadWindow(const QString& text, QRect& window, const ScreenGeometry& screen) {
    int left = window.x(), top = window.y(), width = window.width(), height = window.height();
    QStringView rest(text);
    // Each of the first three parts counts only when a ";" follows it; the rest is the height.
    int* leading[] = {&left, &top, &width};
    for (int* field : leading) {
        const auto sep = rest.indexOf(QLatin1Char(';'));
        // A part without a following ";" leaves its field unchanged and does not shorten `rest`;
        // with "100;200;300" left is 100, top is 200, width stays, and height is 300.
        if (sep < 0) continue;
        *field = ReadTwips(rest.left(sep));
        rest = rest.mid(sep + 1);
    }
    height = ReadTwips(rest);

    // The size is kept between the design size and the screen size before the position is fitted,
    // because the position limits depend on the size.
    width = Clamp(width, screen.designWidth, screen.screenWidth);
    height = Clamp(height, screen.designHeight, screen.screenHeight);
    const QRect& area = screen.workArea;
    // Keeps the window inside the work area; with an area 28800 wide at x 0 and a width of 9480, a
    // left of 25000 becomes 19320.
    left = Clamp(left, area.x(), area.x() + area.width() - width);
    top = Clamp(top, area.y(), area.y() + area.height() - height);
    window = QRect(left, top, width, height);
}

// Keys compare case-sensitively and in full. An unknown key is ignored, and a key that appears
// twice takes the value of its last line.
void ApplyKey(QStringView key, QStringView value, Settings& s, const ScreenGeometry& screen) {
    auto is = [key](const char* name) { return key == QLatin1String(name); };

    if (is("$AutoChk")) s.autoCheck = ReadBool(value);
    else if (is("Language")) s.language = ReadText(value);
    else if (is("BckImage")) s.windowTexture = ReadText(value);
    else if (is("RealView")) s.realisticView = ReadBool(value);
    else if (is("RealCstr")) s.realisticContrast = ReadNumber(value, 0, 10) / 10.0;  // 7 gives exactly 0.7
    else if (is("RealIcon")) s.stitchTexture = ReadNumber(value, 0, 10);
    else if (is("ShortCut")) ReadShortcuts(ReadText(value), s.shortcuts);
    else if (is("InColour")) s.inColour = ReadBool(value);
    else if (is("CtlFocus")) s.controlFocus = ReadBool(value);
    else if (is("ShwHKeys")) s.showHotKeys = ReadBool(value);
    else if (is("PlaySnds")) s.playSounds = ReadBool(value);
    else if (is("CrssHair")) s.crossHair = ReadBool(value);
    else if (is("MgnGlass")) s.magnifyingGlass = ReadBool(value);
    else if (is("MagnifyX")) s.magnifyIndex = ReadNumber(value, 1, 9);
    else if (is("StayOpen")) s.stayOpen = ReadBool(value);
    else if (is("FillGrey")) s.fillGrey = ReadBool(value);
    else if (is("DsplZoom")) s.displayZoom = ReadNumber(value, 0, 3);
    else if (is("ShowGrid")) s.showGrid = ReadBool(value);
    else if (is("CurFrame")) s.currentFrame = ReadNumber(value, 0, 11);
    else if (is("EditGrid")) s.editGrid = ReadNumber(value, 0, 3);
    else if (is("EditReal")) s.editRealistic = ReadNumber(value, 0, 7);
    else if (is("DefInfo1")) s.defaultInfo[0] = ReadText(value);
    else if (is("DefInfo2")) s.defaultInfo[1] = ReadText(value);
    else if (is("DefInfo3")) s.defaultInfo[2] = ReadText(value);
    else if (is("FldOpPic")) s.openPictureFolder = ReadText(value);
    else if (is("FldSvPic")) s.savePictureFolder = ReadText(value);
    else if (is("FldOpPrj")) s.openProjectFolder = ReadText(value);
    else if (is("FldSvPrj")) s.saveProjectFolder = ReadText(value);
    else if (is("BestComp")) s.archive7z = ReadBool(value);
    else if (is("CurrStep")) s.oneStep = ReadBool(value);
    else if (is("SvFramed")) s.saveFramed = ReadBool(value);
    else if (is("DefltPal")) s.defaultPalette = PadText(ReadText(value), 3, QLatin1Char(' '), false);
    else if (is("ConvPrev")) s.conversionPreview = ReadBool(value);
    else if (is("ConvDist")) s.conversionDistinct = ReadBool(value);
    else if (is("RedColrs")) s.reduceTarget = ReadNumber(value, 0, 255);
    else if (is("FoldMinS")) s.foldStitches = ReadNumber(value, 1, 100);
    else if (is("SizeFbrc")) s.sizeFabric = ReadNumber(value, 1, 100);
    else if (is("SizeInch")) s.sizeInches = ReadBool(value);
    else if (key.size() == 7 && key.startsWith(QLatin1String("Recent")) && key[6] >= QLatin1Char('1') &&
             key[6] <= QLatin1Char('8')) {
        // Kept in the order of the numbers, whatever the order of the lines. The paths are file
        // addresses, so that every character of a name survives the single-byte file.
        const qsizetype at = key[6].unicode() - '1';
        while (s.recentFiles.size() <= at) s.recentFiles.append(QString());
        // A value that is not a strict, local file URL leaves an empty entry at its place rather
        // than being skipped.
        const QUrl url = QUrl::fromEncoded(ReadText(value).toLatin1(), QUrl::StrictMode);
        s.recentFiles[at] = url.isLocalFile() ? url.toLocalFile() : QString();
    } else if (is("HandOff")) {
        // Accepted only when exactly six hexadecimal digits, stored upper-case ("a1b2c3" becomes
        // "A1B2C3"); anything else keeps the current code.
        const QString code = ReadText(value).trimmed();
        bool hex = code.size() == 6;
        for (QChar ch : code) hex = hex && QLatin1String("0123456789ABCDEFabcdef").contains(ch);
        if (hex) s.handOffCode = code.toUpper();
    } else if (is("Maximize")) s.maximized = ReadBool(value);
    else if (is("WindowSz")) ReadWindow(ReadText(value), s.window, screen);
    else if (is("MkNotice")) s.makerNotice = ReadText(value);
    else if (is("MkContct")) s.contactAddress = ReadText(value);
    else if (is("AnimCred")) s.animationCredit = ReadText(value);
    else if (is("MkWebSit")) s.makerWebSite = ReadText(value).trimmed();
    else if (is("UpdServr")) s.updateServer = ReadText(value).trimmed();
}

// One "key=value" line as written. A line break inside a value would end the line early and
// turn the remainder into a line of its own, so breaks are written as spaces.
void Put(QString& out, const char* key, const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Lines end in CR LF, which ParseConfiguration takes as a single break.
    out += QLatin1String(key) + QLatin1Char('=') + v + QLatin1String("\r\n");
}
void PutBool(QString& out, const char* key, bool value) {
    Put(out, key, value ? QStringLiteral("YES") : QStringLiteral("NO"));
}
void PutNumber(QString& out, const char* key, long long value) { Put(out, key, QString::number(value)); }
void PutText(QString& out, const char* key, const QString& value) { Put(out, key, QuoteText(value)); }
void PutSection(QString& out, const char* name) {
    // A blank line, then a line that begins with an apostrophe and holds no "=", so
    // ParseConfiguration skips both.
    out += QLatin1String("\r\n'-=- ") + QLatin1String(name) + QLatin1String(" -=-\r\n");
}

}  // namespace

// The whole file is decoded from single-byte text at once and then split into lines, each applied
// in file order over the values already in `settings`.
void ParseConfiguration(QByteArrayView fileBytes, Settings& settings, const ScreenGeometry& screen) {
    const QString text = FromAnsi(fileBytes);
    QStringView rest(text);
    while (!rest.isEmpty()) {
        // Lines end at CR LF, CR or LF.
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != QLatin1Char('\r') && rest[end] != QLatin1Char('\n')) ++end;
        const QStringView line = rest.left(end);
        // A CR followed by LF is one break, so CR LF files give no empty lines in between; a lone
        // CR or LF is one break too.
        if (end < rest.size() && rest[end] == QLatin1Char('\r') && end + 1 < rest.size() &&
            rest[end + 1] == QLatin1Char('\n'))
            ++end;
        // The min keeps `rest` from going past the end when the last line has no break.
        rest = rest.mid(std::min(end + 1, rest.size()));

        // The header line and blank lines hold no "="; the section lines begin with an apostrophe.
        const auto eq = line.indexOf(QLatin1Char('='));
        // The split is at the first "=", so a value may itself contain "="; spaces around the key
        // and the value are trimmed, tabs are not.
        if (eq < 0 || line.startsWith(QLatin1Char('\''))) continue;
        ApplyKey(TrimSpaces(line.left(eq)), TrimSpaces(line.mid(eq + 1)), settings, screen);
    }
}

// A missing file and a failed or oversized read both return silently, leaving `settings` as the
// caller filled it.
void ReadConfiguration(const QString& path, Settings& settings, const ScreenGeometry& screen) {
    if (!FileExists(path)) return;
    QByteArray bytes;
    if (!ReadFileBytes(path, MaxConfigurationBytes, bytes)) return;
    ParseConfiguration(bytes, settings, screen);
}

// Writes the header, then the Interface, Edit and Main sections and an End marker. HandOff and the
// maker's texts are never written, and Maximize and WindowSz come from the arguments rather than
// from `s`.
QByteArray FormatConfiguration(const Settings& s, bool maximizedNow, const QRect& windowNow) {
    QString out;
    out += QLatin1String("[Brindlewax Pic]\r\n");
    Put(out, "$Version", QLatin1String(ProgramVersionText));
    PutBool(out, "$AutoChk", s.autoCheck);

    PutSection(out, "Interface");
    PutText(out, "Language", s.language);
    PutText(out, "BckImage", s.windowTexture);
    PutBool(out, "RealView", s.realisticView);
    // Rounding brings back the tenths that ReadNumber read, so a contrast of 0.7 is written as 7
    // even if the product is not exactly 7.0.
    PutNumber(out, "RealCstr", RoundHalfEven(s.realisticContrast * 10));
    PutNumber(out, "RealIcon", s.stitchTexture);
    QStringList shortcuts;
    // The defaults give "0;0;72;71;0;0", which ReadShortcuts splits back into six entries.
    for (const auto entry : s.shortcuts) shortcuts += QString::number(entry);
    PutText(out, "ShortCut", shortcuts.join(QLatin1Char(';')));
    PutBool(out, "InColour", s.inColour);
    PutBool(out, "CtlFocus", s.controlFocus);
    PutBool(out, "ShwHKeys", s.showHotKeys);
    PutBool(out, "PlaySnds", s.playSounds);
    PutBool(out, "CrssHair", s.crossHair);
    PutBool(out, "MgnGlass", s.magnifyingGlass);
    PutNumber(out, "MagnifyX", s.magnifyIndex);
    PutBool(out, "StayOpen", s.stayOpen);
    PutBool(out, "FillGrey", s.fillGrey);
    PutNumber(out, "DsplZoom", s.displayZoom);
    PutBool(out, "ShowGrid", s.showGrid);
    PutNumber(out, "CurFrame", s.currentFrame);

    PutSection(out, "Edit");
    PutNumber(out, "EditGrid", s.editGrid);
    PutNumber(out, "EditReal", s.editRealistic);
    PutText(out, "DefInfo1", s.defaultInfo[0]);
    PutText(out, "DefInfo2", s.defaultInfo[1]);
    PutText(out, "DefInfo3", s.defaultInfo[2]);

    PutSection(out, "Main");
    PutText(out, "FldOpPic", s.openPictureFolder);
    PutText(out, "FldSvPic", s.savePictureFolder);
    PutText(out, "FldOpPrj", s.openProjectFolder);
    PutText(out, "FldSvPrj", s.saveProjectFolder);
    PutBool(out, "BestComp", s.archive7z);
    PutBool(out, "CurrStep", s.oneStep);
    PutBool(out, "SvFramed", s.saveFramed);
    PutText(out, "DefltPal", PadText(s.defaultPalette, 3, QLatin1Char(' '), false));
    PutBool(out, "ConvPrev", s.conversionPreview);
    PutBool(out, "ConvDist", s.conversionDistinct);
    PutNumber(out, "RedColrs", s.reduceTarget);
    PutNumber(out, "FoldMinS", s.foldStitches);
    PutNumber(out, "SizeFbrc", s.sizeFabric);
    PutBool(out, "SizeInch", s.sizeInches);
    // Empty entries are skipped and the keys are numbered from 1 without gaps; at most eight are
    // written, however long the list.
    int recent = 0;
    for (const QString& path : s.recentFiles) {
        if (path.isEmpty() || recent == 8) continue;
        const QByteArray key = "Recent" + QByteArray::number(++recent);
        // Each path is written as an encoded file URL, so that characters the single-byte
        // conversion cannot hold still survive; a space, for example, becomes "%20".
        PutText(out, key.constData(), QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()));
    }
    PutBool(out, "Maximize", maximizedNow);
    // When maximized, WindowSz is left out, and the next read keeps the window the caller set.
    if (!maximizedNow) {
        const QString size = QStringLiteral("%1;%2;%3;%4")
                                 .arg(windowNow.x())
                                 .arg(windowNow.y())
                                 .arg(windowNow.width())
                                 .arg(windowNow.height());
        PutText(out, "WindowSz", size);
    }

    PutSection(out, "End");
    // The text is converted to single-byte form only here, after every line has been assembled.
    return ToAnsi(out);
}

bool WriteConfiguration(const QString& path, const Settings& settings, bool maximizedNow, const QRect& windowNow,
                        QString* error) {
    const QByteArray bytes = FormatConfiguration(settings, maximizedNow, windowNow);
    return WriteFileBytes(path, bytes, error);
}

}  // namespace bw
