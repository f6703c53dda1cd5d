// The printed chart of the open work: the pattern model and its information as a chart, drawn
// by the chart printing that the companion viewer uses.
#include <QPagedPaintDevice>

#include "model/exchange/Chart.h"
#include "model/exchange/ChartPrint.h"
#include "model/work/Operations.h"

namespace bw {

OpResult ExportChartPdf(const Work& work, const ChartPrintOptions& options, const QString& path,
                        const Progress& progress) {
    if (!work.pattern.IsConverted()) return OpResult::Refused(QStringLiteral("the picture is not converted yet"));
    QString why;
    if (!WriteChartPdf(path, ChartFromPatternModel(work.model, work.info), options, progress, &why))
        return OpResult::Failure(why);
    return {};
}

OpResult PrintChart(const Work& work, const ChartPrintOptions& options, QPagedPaintDevice& device,
                    const Progress& progress) {
    if (!work.pattern.IsConverted()) return OpResult::Refused(QStringLiteral("the picture is not converted yet"));
    QString why;
    if (!PaintChart(device, ChartFromPatternModel(work.model, work.info), options, progress, &why))
        return OpResult::Failure(why);
    return {};
}

}  // namespace bw
