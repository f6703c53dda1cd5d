// The chart pages dialog of Print chart and Export chart as PDF: the stitches across a page,
// black and white, the paper (PDF files only: a printer has its own), and the fabric count and
// strands the skeins are worked out for. The same choices as the companion viewer's.
#pragma once

#include <QDialog>

#include "model/exchange/ChartPrint.h"
#include "ui/common/Shell.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace bw {

class ChartPages : public QDialog {
    Q_OBJECT
public:
    // `paper`: the paper choice is offered (a PDF file).
    ChartPages(AppContext& ctx, QWidget* owner, const ChartPrintOptions& options, bool paper);

    // The choices as they stand in the dialog.
    ChartPrintOptions Options() const;

    QSpinBox* perPage = nullptr;
    QCheckBox* blackAndWhite = nullptr;
    QComboBox* sheet = nullptr;
    QSpinBox* fabricCount = nullptr;
    QSpinBox* strands = nullptr;

private:
    ChartPrintOptions options_;
};

// Shows the dialog (through the services' modal seam) and takes its choices into `options`;
// false when cancelled.
bool AskChartPages(AppContext& ctx, QWidget* owner, ChartPrintOptions& options, bool paper);

}  // namespace bw
