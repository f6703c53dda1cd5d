// The open cross-stitch interchange file (".oxs"): XML that many cross-stitch programs read
// and write. The reader takes full stitches, backstitches (their ends in whole and half cells),
// the palette and the chart's texts; it accepts no
// document type with entities, and checks every number against the chart before using it.
// The writer commits whole files.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "model/exchange/Chart.h"

namespace bw {

// Reads the bytes of an interchange file; `defaultTitle` (the file's name) serves when the file
// gives no title. False with "line L, column C: reason" when the bytes are no chart this program
// can show. `warnings` collects what was left out (part and back stitches, missing colours).
bool ParseOxs(QByteArrayView bytes, const QString& defaultTitle, Chart& out, ChartWarnings* warnings = nullptr,
              QString* error = nullptr);

// The file's bytes: properties, the palette with the cloth first, full stitches row by row and
// the backstitches and the empty lists of the other stitch kinds. Thread symbols are those of ChartSymbols.
QByteArray EncodeOxs(const Chart& chart);

// Writes to a temporary file beside `path` and renames it; false with a reason when nothing was
// written.
bool WriteOxs(const QString& path, const Chart& chart, QString* error = nullptr);

}  // namespace bw
