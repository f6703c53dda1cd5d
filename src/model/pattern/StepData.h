// The pattern state as a step's ".dat" file: converted flag, palette code and name, and the
// thread table, little-endian without padding, texts as Windows-1252 bytes. The project file
// carries the same files.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "model/pattern/PatternState.h"

namespace bw {

QByteArray EncodeStepData(const PatternState& state);

// Reads the bytes of a ".dat" file over `state`: Converted, PaletteCode, PaletteName,
// ColourCount and entries 1..ColourCount of Threads (later entries keep what they held).
// A file that is cut short, or whose counts and lengths run past its end, leaves `state`
// unchanged and says why in `error`. Bytes after the last entry are ignored.
bool DecodeStepData(QByteArrayView bytes, PatternState& state, QString& error);

}  // namespace bw
