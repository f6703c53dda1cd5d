/*
 * DialogPrompts answers the viewer's Prompts with Qt's standard message box and file dialogs, plus
 * a print-options form built here. Every text comes through ViewerText, so a tag missing from the
 * chosen language falls back to English. AskPrintOptions fills its form from the options it is
 * given and writes them back only when the user accepts.
 */
#include "companion/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <QSpinBox>

#include "companion/Texts.h"

namespace bw::companion {

QString DialogPrompts::T(std::uint16_t tag) const { return ViewerText(texts_, tag); }

// Every message is shown as a warning whose title is the program's name.
void DialogPrompts::Message(QWidget* owner, const QString& text) { QMessageBox::warning(owner, T(0x6A2F), text); }

QString DialogPrompts::AskOpen(QWidget* owner, const QString& folder) {
    // The filter string separates its choices with ";;", and the first one is preselected.
    return QFileDialog::getOpenFileName(owner, T(0x6A1D), folder, T(0x6A1E));
}

QString DialogPrompts::AskSave(QWidget* owner, const QString& caption, const QString& suggested,
                               const QString& filter) {
    return QFileDialog::getSaveFileName(owner, caption, suggested, filter);
}

bool DialogPrompts::AskPrintOptions(QWidget* owner, ChartPrintOptions& options, bool paper) {
    QDialog dialog(owner);
    dialog.setWindowTitle(T(0x6A1F));
    // The form and every widget are children of the dialog on the stack, so they are destroyed
    // when this function returns.
    auto* form = new QFormLayout(&dialog);
    auto* perPage = new QSpinBox(&dialog);
    // QSpinBox clamps setValue, so a stored value outside the range shows, and is saved, as the
    // nearest limit.
    perPage->setRange(MinStitchesPerPage, MaxStitchesPerPage);
    perPage->setValue(options.perPage);
    perPage->setToolTip(T(0x6A21));
    form->addRow(T(0x6A20), perPage);
    auto* fit = new QCheckBox(T(0x6A22), &dialog);
    fit->setChecked(options.fitPage);
    form->addRow(QString(), fit);
    auto* bw = new QCheckBox(T(0x6A23), &dialog);
    bw->setChecked(options.blackAndWhite);
    form->addRow(QString(), bw);
    auto* sheet = new QComboBox(&dialog);
    sheet->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    sheet->setCurrentIndex(options.letter ? 1 : 0);
    if (paper) form->addRow(T(0x6A24), sheet);
    else sheet->hide();
    auto* count = new QSpinBox(&dialog);
    count->setRange(6, 40);
    count->setValue(options.fabricCount);
    form->addRow(T(0x6A25), count);
    auto* strands = new QSpinBox(&dialog);
    strands->setRange(1, 6);
    strands->setValue(options.strands);
    form->addRow(T(0x6A26), strands);
    auto* order = new QComboBox(&dialog);
    order->addItems({T(0x6A28), T(0x6A29), T(0x6A2A)});
    // The combo's items must stay in the order of the KeyOrder values, since its index is cast to
    // and from the enum.
    order->setCurrentIndex(int(options.keyOrder));
    form->addRow(T(0x6A27), order);
    auto* stitched = new QCheckBox(T(0x6A2B), &dialog);
    stitched->setChecked(options.stitchedPreview);
    form->addRow(QString(), stitched);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // On cancel, `options` is left exactly as it came in.
    if (dialog.exec() != QDialog::Accepted) return false;
    options.perPage = perPage->value();
    options.fitPage = fit->isChecked();
    options.blackAndWhite = bw->isChecked();
    options.letter = sheet->currentIndex() == 1;
    options.fabricCount = count->value();
    options.strands = strands->value();
    options.keyOrder = static_cast<KeyOrder>(order->currentIndex());
    options.stitchedPreview = stitched->isChecked();
    return true;
}

}  // namespace bw::companion
