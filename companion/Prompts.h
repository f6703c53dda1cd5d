// What the viewer asks the user through dialogs: messages, the file dialogs and the print
// options. Tests answer from a script; the program shows the real dialogs.
#pragma once

#include <QString>
#include <cstdint>

#include "model/exchange/ChartPrint.h"

class QWidget;

namespace bw {
class TextCatalog;
}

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
    // The stitches per page or Fit the page, colour, paper, fabric count and strands, the key's
    // order and the stitched page; false when cancelled. `paper` is offered only for PDF files (a
    // printer has its own).
    virtual bool AskPrintOptions(QWidget* owner, ChartPrintOptions& options, bool paper) = 0;
};

// The real dialogs, in the language of `texts` (nullptr: English; kept by the caller).
class DialogPrompts : public Prompts {
public:
    explicit DialogPrompts(const TextCatalog* texts = nullptr) : texts_(texts) {}
    void Message(QWidget* owner, const QString& text) override;
    QString AskOpen(QWidget* owner, const QString& folder) override;
    QString AskSave(QWidget* owner, const QString& caption, const QString& suggested, const QString& filter) override;
    bool AskPrintOptions(QWidget* owner, ChartPrintOptions& options, bool paper) override;

private:
    QString T(std::uint16_t tag) const;
    const TextCatalog* texts_;
};

}  // namespace bw::companion
