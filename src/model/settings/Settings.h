// Every setting that survives a run, and the configuration file that keeps them
// ("BrindlewaxPic.cfg" in the data folder: single-byte text, one "key=value" per line).
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "base/Version.h"

namespace bw {

// Geometry the window rules need, in twips: the design size of Main, the screen size and the
// desktop work area. Filled from the screen at start-up; tests give their own.
struct ScreenGeometry {
    int designWidth = 9480;
    int designHeight = 6390;
    int screenWidth = 1920 * 15;
    int screenHeight = 1080 * 15;
    QRect workArea{0, 0, 1920 * 15, 1040 * 15};  // left, top, width, height in twips
};

struct Settings {
    bool autoCheck = true;  // $AutoChk
    // Interface
    QString language = QStringLiteral("English");               // Language
    QString windowTexture = QStringLiteral("_Default.jpg");     // BckImage
    bool realisticView = true;                                  // RealView
    double realisticContrast = 0.5;                             // RealCstr (tenths in the file)
    int stitchTexture = 0;                                      // RealIcon 0..10
    std::array<std::int16_t, 6> shortcuts{0, 0, 72, 71, 0, 0};  // ShortCut
    bool inColour = false;                                      // InColour
    bool controlFocus = false;                                  // CtlFocus
    bool showHotKeys = false;                                   // ShwHKeys
    bool playSounds = false;                                    // PlaySnds
    bool crossHair = true;                                      // CrssHair
    bool magnifyingGlass = true;                                // MgnGlass
    int magnifyIndex = 3;                                       // MagnifyX 1..9
    bool stayOpen = false;                                      // StayOpen
    bool fillGrey = false;                                      // FillGrey: removal leaves grey, not fabric
    int displayZoom = 0;                                        // DsplZoom 0..3
    bool showGrid = true;                                       // ShowGrid
    int currentFrame = 0;                                       // CurFrame 0..11
    // Edit
    int editGrid = 3;                    // EditGrid 0..3
    int editRealistic = 4;               // EditReal 0..5
    std::array<QString, 3> defaultInfo;  // DefInfo1..3: Author, RightsNotice, WebSite
    // Main
    QString openPictureFolder;                       // FldOpPic
    QString savePictureFolder;                       // FldSvPic
    QString openProjectFolder;                       // FldOpPrj
    QString saveProjectFolder;                       // FldSvPrj
    bool archive7z = false;                          // BestComp: YES 7z, NO Zip
    bool oneStep = false;                            // CurrStep
    bool saveFramed = false;                         // SvFramed
    QString defaultPalette = QStringLiteral("DMC");  // DefltPal, always three characters
    bool conversionPreview = false;                  // ConvPrev
    bool conversionDistinct = false;                 // ConvDist: one thread per picture colour
    int reduceTarget = 0;                            // RedColrs: last number of colours, 0 none yet
    int foldStitches = 5;                            // FoldMinS: last K of Fold rare threads, 1..100
    int sizeFabric = 14;                             // SizeFbrc: fabric count of the typed finished size
    bool sizeInches = false;                         // SizeInch: the finished size in inches, else cm
    // HandOff: the six hexadecimal digits of the companion program's hand-off switch.
    // Read when the file has it, never written, so the default serves unless set by hand.
    QString handOffCode = QStringLiteral("B7E51A");
    QStringList recentFiles;  // Recent1..Recent8: File > Recent, newest first
    bool maximized = false;   // Maximize
    QRect window;             // WindowSz: left, top, width, height in twips
    // The maker's lines of the About box, its web site and the update server. Read when the
    // file has them, never written, so the defaults serve unless set by hand.
    QString makerNotice = QStringLiteral("(c) 2026 The Brindlewax Pic team");  // MkNotice
    QString contactAddress = QStringLiteral("hello@brindlewax.org");           // MkContct
    QString animationCredit = QStringLiteral("The Brindlewax Pic team");       // AnimCred
    QString makerWebSite = QStringLiteral("https://www.brindlewax.org");       // MkWebSit
    QString updateServer = QStringLiteral("https://www.brindlewax.org");       // UpdServr

    bool operator==(const Settings&) const = default;
};

// Applies the file's keys over `settings` (which holds the defaults). Unknown keys, garbage
// lines and bad numbers never stop the reading.
void ParseConfiguration(QByteArrayView fileBytes, Settings& settings, const ScreenGeometry& screen);
// Reads the file when it exists; a missing or unreadable file leaves the defaults.
void ReadConfiguration(const QString& path, Settings& settings, const ScreenGeometry& screen);

// The whole file as written at shutdown (CR LF line ends). `windowNow` is Main's current
// geometry in twips, written as WindowSz unless `maximizedNow`.
QByteArray FormatConfiguration(const Settings& settings, bool maximizedNow, const QRect& windowNow);
// Writes to a temporary file beside `path` and renames it; false when that failed (the old
// file is then untouched).
bool WriteConfiguration(const QString& path, const Settings& settings, bool maximizedNow, const QRect& windowNow,
                        QString* error = nullptr);

}  // namespace bw
