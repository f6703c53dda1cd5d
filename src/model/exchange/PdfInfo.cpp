/*
 * Adds a new document information dictionary to a finished PDF as an incremental update appended
 * to its end. AddPdfDocumentInfo finds the last "startxref" and the trailer before it, and takes
 * /Size, /Root and /ID from that trailer. It also copies the /CreationDate of the old /Info object
 * when one is found. It then appends the new object, a one-entry cross-reference section, and a
 * trailer whose /Prev points at the previous section. PdfText encodes the property texts and
 * Capture pulls single values out with regular expressions.
 */
#include "model/exchange/PdfInfo.h"

#include <QRegularExpression>

namespace bw {
namespace {

// A text string in UTF-16BE with its byte order mark, written in hexadecimal.
QByteArray PdfText(const QString& text) {
    QByteArray out("<FEFF");
    // OR-ing with 0x10000 gives five hex digits, and mid(1) drops the leading 1, so each UTF-16
    // code unit becomes exactly four digits: 'A' (0x41) becomes 0x10041, then "10041", then
    // "0041".
    for (const QChar ch : text) out += QByteArray::number(ch.unicode() | 0x10000, 16).mid(1).toUpper();
    return out + '>';
}

QByteArray Capture(const QByteArray& text, const char* pattern) {
    // Reading the bytes as Latin-1 maps each byte to one character, so toLatin1 gives the captured
    // bytes back unchanged; it returns empty when there is no match.
    const QRegularExpressionMatch m = QRegularExpression(QLatin1String(pattern)).match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

}  // namespace

bool AddPdfDocumentInfo(QByteArray& pdf, const PdfDocumentInfo& info) {
    const qsizetype start = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = pdf.lastIndexOf("trailer", start);
    if (start < 0 || trailerAt < 0) return false;
    // The offset after the last "startxref" is the previous cross-reference section, which becomes
    // /Prev of the new trailer.
    const QByteArray previous = Capture(pdf.mid(start, 40), "startxref\\s+(\\d+)");
    const QByteArray trailer = pdf.mid(trailerAt, start - trailerAt);
    const QByteArray size = Capture(trailer, "/Size\\s+(\\d+)");
    const QByteArray root = Capture(trailer, "/Root\\s+(\\d+\\s+\\d+\\s+R)");
    if (previous.isEmpty() || size.isEmpty() || root.isEmpty()) return false;
    const QByteArray id = Capture(trailer, "(/ID\\s*\\[[^\\]]*\\])");

    // The creation date of the dictionary replaced is kept.
    QByteArray created;
    const QByteArray oldInfo = Capture(trailer, "/Info\\s+(\\d+)\\s+\\d+\\s+R");
    if (!oldInfo.isEmpty()) {
        const qsizetype at = pdf.lastIndexOf("\n" + oldInfo + " 0 obj", trailerAt);
        if (at >= 0) created = Capture(pdf.mid(at, pdf.indexOf("endobj", at) - at), "/CreationDate\\s*(\\([^)]*\\))");
    }

    // The new object takes the number /Size, the first unused one, so /Size 12 gives object 12 and
    // a new /Size of 13.
    const int number = size.toInt();
    QByteArray dictionary = "<<";
    const std::pair<const char*, const QString*> entries[] = {
        {"/Title", &info.title},       {"/Author", &info.author},   {"/Subject", &info.subject},
        {"/Keywords", &info.keywords}, {"/Creator", &info.creator}, {"/Producer", &info.producer}};
    for (const auto& [key, text] : entries)
        if (!text->isEmpty()) dictionary += '\n' + QByteArray(key) + ' ' + PdfText(*text);
    if (!created.isEmpty()) dictionary += "\n/CreationDate " + created;
    dictionary += "\n>>";

    QByteArray update;
    if (!pdf.endsWith('\n')) update += '\n';
    // The byte offset of the new object in the final file counts the newline that may have been
    // added before it.
    const qsizetype objectAt = pdf.size() + update.size();
    update += QByteArray::number(number) + " 0 obj\n" + dictionary + "\nendobj\n";
    const qsizetype xrefAt = pdf.size() + update.size();
    // Each entry is a 10-digit offset, a 5-digit generation, "n" and " \n", which makes the fixed
    // 20 bytes per entry; the subsection "number 1" lists only the new object.
    update += "xref\n" + QByteArray::number(number) + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
              " 00000 n \n";
    update += "trailer\n<< /Size " + QByteArray::number(number + 1) + " /Root " + root + " /Info " +
              QByteArray::number(number) + " 0 R /Prev " + previous + (id.isEmpty() ? "" : " " + id) + " >>\n";
    update += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    pdf += update;
    return true;
}

}  // namespace bw
