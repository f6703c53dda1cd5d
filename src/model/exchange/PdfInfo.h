// The document properties of a PDF file (title, author, subject, ...), which the PDF writer of
// Qt 6.4 only partly sets (title and creator). They are added as an incremental update: a new
// information dictionary and a cross-reference section appended to the file, as PDF editors
// do, so nothing of the file before is changed.
#pragma once

#include <QByteArray>
#include <QString>

namespace bw {

struct PdfDocumentInfo {
    QString title, author, subject, keywords, creator, producer;
};

// Appends the update to `pdf`. False (and `pdf` unchanged) when its end holds no classic
// cross-reference table and trailer (a PDF written with cross-reference streams).
bool AddPdfDocumentInfo(QByteArray& pdf, const PdfDocumentInfo& info);

}  // namespace bw
