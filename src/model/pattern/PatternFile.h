// The companion pattern file (".uxs"): the header "Brindlewax UXS" 10500, the pattern's
// information texts, the thread records and the stitch grid as runs of equal cells. The writer
// commits whole files; the reader checks every length against the file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "model/pattern/PatternInfo.h"
#include "model/pattern/PatternModel.h"

namespace bw {

class TextCatalog;

inline constexpr const char* PatternFileMagic = "Brindlewax UXS";
inline constexpr std::uint32_t PatternFileVersion = 10500;
// A run of equal cells holds at most this many.
inline constexpr int MaxRunLength = 32767;

// The line put in front of the notes: text 0FFD with "«Brindlewax Pic v<version>»", then CR LF.
QString CreatorLine(const TextCatalog& catalog);

// The file's bytes; the notes are written with `creatorLine` in front of them and with their
// line breaks as CR LF. `info` is not changed.
QByteArray EncodePatternFile(const PatternModel& model, const PatternInfo& info, const QString& creatorLine);

// WritePatternFile: writes to a temporary file beside `path` and renames it over `path`, so a
// failed write leaves any previous file as it was. False with a reason when nothing was written.
bool WritePatternFile(const QString& path, const PatternModel& model, const PatternInfo& info,
                      const QString& creatorLine, QString* error = nullptr);

// What a pattern file holds, read back.
struct PatternFileContents {
    std::int16_t width = 0, height = 0;
    std::int16_t headerA = 0, headerB = 0;
    float scale = 0;
    std::array<QString, 10> texts;  // Author, RightsNotice, Title, fabric colour, fabric, Notes, "", "", WebSite, ""
    std::vector<PatternThread> threads;
    std::vector<StitchCell> cells;  // width x height, row by row
    int runs = 0;
};

// Reads a pattern file's bytes. False with the byte position and the reason when they are not
// a pattern file this program writes (other versions, non-empty line records or lists included).
bool ParsePatternFile(QByteArrayView bytes, PatternFileContents& out, QString* error = nullptr);

}  // namespace bw
