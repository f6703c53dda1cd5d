/*
 * Dialog for the chart printing options: stitches per page, black and white, sheet size, fabric
 * count and strands. Each control has an object name and starts from the given ChartPrintOptions.
 * Options copies the original options and overwrites those five fields from the controls, so every
 * other field passes through unchanged. AskChartPages runs the dialog through services.showModal
 * when that is set, otherwise through exec. It writes the options back only when the dialog is
 * accepted.
 */
#include "ui/dialogs/ChartPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Services.h"

namespace bw {

ChartPages::ChartPages(AppContext& ctx, QWidget* owner, const ChartPrintOptions& options, bool paper)
    : QDialog(owner), options_(options) {
    setObjectName(QStringLiteral("ChartPages"));
    const TextCatalog& c = ctx.state.catalog;
    setWindowTitle(PlainCaption(c, 0x6E00));
    auto* form = new QFormLayout(this);

    perPage = new QSpinBox(this);
    perPage->setObjectName(QStringLiteral("perPage"));
    // A start value outside the range is clamped by QSpinBox.
    perPage->setRange(MinStitchesPerPage, MaxStitchesPerPage);
    perPage->setValue(options.perPage);
    perPage->setSuffix(QLatin1Char(' ') + PlainCaption(c, 0x6E02));
    form->addRow(PlainCaption(c, 0x6E01), perPage);

    blackAndWhite = new QCheckBox(KeyCaption(c, 0x6E03), this);
    blackAndWhite->setObjectName(QStringLiteral("blackAndWhite"));
    blackAndWhite->setChecked(options.blackAndWhite);
    form->addRow(QString(), blackAndWhite);

    sheet = new QComboBox(this);
    sheet->setObjectName(QStringLiteral("sheet"));
    sheet->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    sheet->setCurrentIndex(options.letter ? 1 : 0);
    // Without paper the combo is hidden but still holds the original choice, so Options returns
    // the incoming letter value.
    if (paper) form->addRow(PlainCaption(c, 0x6E04), sheet);
    else sheet->hide();

    fabricCount = new QSpinBox(this);
    fabricCount->setObjectName(QStringLiteral("fabricCount"));
    // Fabric counts run from 6 to 40; strands, below, run from 1 to 6.
    fabricCount->setRange(6, 40);
    fabricCount->setValue(options.fabricCount);
    fabricCount->setSuffix(QLatin1Char(' ') + PlainCaption(c, 0x6E06));
    form->addRow(PlainCaption(c, 0x6E05), fabricCount);

    strands = new QSpinBox(this);
    strands->setObjectName(QStringLiteral("strands"));
    strands->setRange(1, 6);
    strands->setValue(options.strands);
    form->addRow(PlainCaption(c, 0x6E07), strands);

    auto* buttons = new QDialogButtonBox(this);
    // The accept button is the default, so Enter accepts the dialog.
    buttons->addButton(KeyCaption(c, 0x6E08), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(KeyCaption(c, 0x6E09), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ChartPrintOptions ChartPages::Options() const {
    ChartPrintOptions o = options_;
    o.perPage = perPage->value();
    o.blackAndWhite = blackAndWhite->isChecked();
    // Index 1 is Letter and index 0 is A4, matching the order in which the items were added.
    o.letter = sheet->currentIndex() == 1;
    o.fabricCount = fabricCount->value();
    o.strands = strands->value();
    return o;
}

bool AskChartPages(AppContext& ctx, QWidget* owner, ChartPrintOptions& options, bool paper) {
    ChartPages dialog(ctx, owner, options, paper);
    // A test's showModal result is compared with Accepted exactly as exec's result would be.
    const int result = ctx.services.showModal ? ctx.services.showModal(dialog) : dialog.exec();
    // On cancel the caller's options are left untouched.
    if (result != QDialog::Accepted) return false;
    options = dialog.Options();
    return true;
}

}  // namespace bw
