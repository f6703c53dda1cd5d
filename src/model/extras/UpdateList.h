// The update list "_updates.dat" that the update server offers, and the small rules around an
// offer: version numbers and their texts, the installer's name, the server's addresses and the
// download progress texts.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace bw {

// The product number of this program in the update list.
inline constexpr int UpdateProduct = 5;
inline constexpr const char* UpdateListName = "_updates.dat";

// The newest offer of an update list.
struct UpdateOffer {
    std::int32_t version = 0;  // 11400 for 1.14.00
    QString versionText;       // "1.14.00"
    QString installer;         // "BrindlewaxPic-1.14.00-setup.exe"
    std::uint32_t size = 0;    // installer size in bytes; 0 when the record carries none
    QString digest;            // the expected MD5 digest (32 characters); "" when none
    QString notes[2];          // release notes: English, French (spaces trimmed)

    bool HasDigest() const { return !digest.isEmpty(); }
};

struct UpdateList {
    bool complete = false;  // every record was read to its end
    bool hasOffer = false;  // a record offers a newer version of this program
    UpdateOffer offer;      // the last offer of the list
    int records = 0;        // records read whole
};

// Reads an update list. A record is an offer when its product is this program's and its version
// is above `currentVersion`; the last offer wins, with the size and digest of its own record.
// The reading stops at the first record that runs past the end (a huge record count, a length or
// an F beyond the file): `complete` is then false. An offer whose version text would hold
// anything but digits and dots is not an offer.
UpdateList ReadUpdateList(QByteArrayView bytes, std::int32_t currentVersion);

// 11400 -> "1.14.00": the digits before the last four, ".", the next two, ".", the last two.
QString VersionText(std::int32_t version);
// "1.13.00" -> 11300; -1 for a text that is not digits and dots.
std::int32_t VersionNumber(const QString& text);
// Only digits and dots, at least one digit (a version text that may name a file).
bool IsPlainVersionText(const QString& text);
// "BrindlewaxPic-" + version text + "-setup.exe".
QString InstallerName(const QString& versionText);

// 1234567 -> "1 234 567".
QString GroupDigits(std::int64_t n);

// Whether the download label shows the bytes received after a piece: when the whole per cent of
// `bytes` in `size` is a multiple of 5, or always when the size is unknown (0).
bool ShowsDownloadProgress(std::int64_t bytes, std::int64_t size);

// An address with its scheme: kept when it starts with "http://" or "https://" (any case),
// otherwise `scheme` ("http://" or "https://") is put in front. Any other scheme is thereby
// never opened as such.
QString WithWebScheme(const QString& address, const QString& scheme);
// The update server's base address: the address with its scheme ("https://" when it has none)
// and one "/" behind.
QString UpdateBaseAddress(const QString& serverAddress);

}  // namespace bw
