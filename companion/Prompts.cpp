#include "companion/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <QSpinBox>

namespace bw::companion {

void DialogPrompts::Message(QWidget* owner, const QString& text) {
    QMessageBox::warning(owner, QStringLiteral("Brindlewax Chart"), text);
}

QString DialogPrompts::AskOpen(QWidget* owner, const QString& folder) {
    return QFileDialog::getOpenFileName(owner, QObject::tr("Open chart"), folder,
                                        QObject::tr("Charts (*.uxs *.oxs);;Patterns (*.uxs);;Interchange files "
                                                    "(*.oxs);;All files (*)"));
}

QString DialogPrompts::AskSave(QWidget* owner, const QString& caption, const QString& suggested,
                               const QString& filter) {
    return QFileDialog::getSaveFileName(owner, caption, suggested, filter);
}

bool DialogPrompts::AskPrintOptions(QWidget* owner, ChartPrintOptions& options, bool paper) {
    QDialog dialog(owner);
    dialog.setWindowTitle(QObject::tr("Chart pages"));
    auto* form = new QFormLayout(&dialog);
    auto* perPage = new QSpinBox(&dialog);
    perPage->setRange(MinStitchesPerPage, MaxStitchesPerPage);
    perPage->setValue(options.perPage);
    perPage->setSuffix(QObject::tr(" stitches across"));
    form->addRow(QObject::tr("Each page:"), perPage);
    auto* bw = new QCheckBox(QObject::tr("Black and white (symbols only)"), &dialog);
    bw->setChecked(options.blackAndWhite);
    form->addRow(QString(), bw);
    auto* sheet = new QComboBox(&dialog);
    sheet->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    sheet->setCurrentIndex(options.letter ? 1 : 0);
    if (paper) form->addRow(QObject::tr("Paper:"), sheet);
    else sheet->hide();
    auto* count = new QSpinBox(&dialog);
    count->setRange(6, 40);
    count->setValue(options.fabricCount);
    count->setSuffix(QObject::tr(" stitches per inch"));
    form->addRow(QObject::tr("Fabric for the skeins:"), count);
    auto* strands = new QSpinBox(&dialog);
    strands->setRange(1, 6);
    strands->setValue(options.strands);
    form->addRow(QObject::tr("Strands:"), strands);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return false;
    options.perPage = perPage->value();
    options.blackAndWhite = bw->isChecked();
    options.letter = sheet->currentIndex() == 1;
    options.fabricCount = count->value();
    options.strands = strands->value();
    return true;
}

}  // namespace bw::companion
