// What the viewer asks the user through dialogs: messages, the file dialogs and the print
// options. Tests answer from a script; the program shows the real dialogs.
#pragma once

#include <QString>

#include "model/exchange/ChartPrint.h"

class QWidget;

namespace bw::companion {

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void Message(QWidget* owner, const QString& text) = 0;
    // A file to open, "" when cancelled.
    virtual QString AskOpen(QWidget* owner, const QString& folder) = 0;
    // A file to write, "" when cancelled; `filter` as in "PDF files (*.pdf)".
    virtual QString AskSave(QWidget* owner, const QString& caption, const QString& suggested,
                            const QString& filter) = 0;
    // The stitches per page, colour, paper, fabric count and strands; false when cancelled.
    // `paper` is offered only for PDF files (a printer has its own).
    virtual bool AskPrintOptions(QWidget* owner, ChartPrintOptions& options, bool paper) = 0;
};

// The real dialogs.
class DialogPrompts : public Prompts {
public:
    void Message(QWidget* owner, const QString& text) override;
    QString AskOpen(QWidget* owner, const QString& folder) override;
    QString AskSave(QWidget* owner, const QString& caption, const QString& suggested, const QString& filter) override;
    bool AskPrintOptions(QWidget* owner, ChartPrintOptions& options, bool paper) override;
};

}  // namespace bw::companion
