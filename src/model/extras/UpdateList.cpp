/*
 * Parses the binary update list record by record and keeps the last record that offers a newer
 * version of this product. It also holds the small conversions around an offer: version number to
 * text and back, installer name, digit grouping, when to show progress, and the server's base
 * address.
 */
#include "model/extras/UpdateList.h"

#include "base/Ansi.h"
#include "base/Bytes.h"

namespace bw {
namespace {

// A text is a 16-bit length followed by that many bytes. A length past the end leaves the reader
// failed, and false is returned without touching `text`.
bool ReadText16(ByteReader& r, QString* text) {
    const std::uint16_t n = r.U16();
    const QByteArrayView bytes = r.Take(n);
    if (!r.Ok()) return false;
    if (text) *text = FromAnsi(bytes).trimmed();
    return true;
}

}  // namespace

UpdateList ReadUpdateList(QByteArrayView bytes, std::int32_t currentVersion) {
    UpdateList list;
    ByteReader r(bytes);
    // A negative count runs no record, so the list is complete with zero records.
    const std::int16_t count = r.I16();
    if (!r.Ok()) return list;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t product = r.U16();
        const std::int32_t version = r.I32();
        // f tells what follows the version. Above 3, a 32-bit size takes 4 of it; 32 or more left
        // after that, a 32-byte digest takes 32; whatever remains is skipped. For example f = 38
        // reads the size and the digest, then skips 2; f = 3 skips 3 bytes.
        std::uint32_t f = r.U16();
        std::uint32_t size = 0;
        QString digest;
        if (f > 3) {
            size = r.U32();
            f -= 4;
        }
        if (f >= 32) {
            digest = FromAnsi(r.Take(32));
            f -= 32;
        }
        r.Skip(f);
        QString notes[2];
        if (!ReadText16(r, &notes[0]) || !ReadText16(r, &notes[1]) || !ReadText16(r, nullptr) ||
            !ReadText16(r, nullptr) || !r.Ok())
            return list;
        // Counted before the filters, so records of other products or older versions still count
        // as read whole.
        ++list.records;
        if (product != UpdateProduct || version <= currentVersion) continue;
        const QString text = VersionText(version);
        if (!IsPlainVersionText(text)) continue;
        // Each later qualifying record overwrites the offer completely, so the last one wins even
        // if an earlier one had a higher version.
        UpdateOffer& o = list.offer;
        o.version = version;
        o.versionText = text;
        o.installer = InstallerName(text);
        o.size = size;
        o.digest = digest;
        o.notes[0] = notes[0];
        o.notes[1] = notes[1];
        list.hasOffer = true;
    }
    list.complete = true;
    return list;
}

QString VersionText(std::int32_t version) {
    const QString digits = QString::number(version);
    if (version < 0) return digits;
    // 11400 gives "1.14.00". 5 is padded to "00005" and gives "0.00.05". A negative number stays
    // as "-5", which IsPlainVersionText then rejects.
    const QString padded = digits.size() < 5 ? digits.rightJustified(5, QLatin1Char('0')) : digits;
    const qsizetype n = padded.size();
    return padded.left(n - 4) + QLatin1Char('.') + padded.mid(n - 4, 2) + QLatin1Char('.') + padded.right(2);
}

bool IsPlainVersionText(const QString& text) {
    bool digit = false;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digit = true;
        else if (c != QLatin1Char('.')) return false;
    }
    return digit;
}

std::int32_t VersionNumber(const QString& text) {
    if (!IsPlainVersionText(text)) return -1;
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    // Dots are removed first, so "1.13.00" reads as 11300. A number too large for int makes toInt
    // fail and gives -1.
    const int n = digits.toInt(&ok);
    return ok ? n : -1;
}

QString InstallerName(const QString& versionText) {
    return QStringLiteral("BrindlewaxPic-") + versionText + QStringLiteral("-setup.exe");
}

QString GroupDigits(std::int64_t n) {
    const bool negative = n < 0;
    const QString digits = QString::number(n).remove(QLatin1Char('-'));
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A space goes before each digit that has a multiple of three digits after it: for
        // "1234567" that is before '2' and before '5'.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(' ');
        out += digits[i];
    }
    return negative ? QLatin1Char('-') + out : out;
}

bool ShowsDownloadProgress(std::int64_t bytes, std::int64_t size) {
    if (size <= 0) return true;
    // Integer per cent: 512 bytes of 10000 is 5 %, which shows; 600 bytes is 6 %, which does not.
    return (bytes * 100 / size) % 5 == 0;
}

QString WithWebScheme(const QString& address, const QString& scheme) {
    const QString a = address.trimmed();
    if (a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return a;
    return scheme + a;
}

QString UpdateBaseAddress(const QString& serverAddress) {
    QString base = WithWebScheme(serverAddress, QStringLiteral("https://"));
    // Only a missing trailing slash is added, so an address that already ends in "/" is left as it
    // is.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base;
}

}  // namespace bw
