/*
 * Tests reading the update list and the helpers around fetching an update. ReadUpdateList reads a
 * 16-bit record count and records of product, version, a field length F holding an optional size
 * and digest, and four notes, and picks an offer newer than the current version. Record and List
 * build such lists byte by byte with ByteWriter. Further tests cover version text, digit grouping,
 * addresses, MD5 digests of files, the choice of help file, downloads from a loopback HTTP test
 * server with their limits, and starting an installer.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <climits>

#include "base/Bytes.h"
#include "model/extras/Desktop.h"
#include "model/extras/FileDigest.h"
#include "model/extras/HelpFiles.h"
#include "model/extras/Network.h"
#include "model/extras/UpdateList.h"
#include "support/HttpTestServer.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// 11300 is version 1.13.00 in the scheme VersionText shows: the last two digits, the two before
// them, then the rest.
constexpr std::int32_t Current = 11300;
const QByteArray Digest = "0123456789ABCDEF0123456789ABCDEF";

// A 16-bit length followed by the bytes.
void Text16(ByteWriter& w, const QByteArray& text) {
    w.U16(static_cast<std::uint16_t>(text.size()));
    w.Append(text);
}

// One record as the server writes it: F holds the optional size (4 bytes) and digest (32) and
// then `skipped` bytes.
QByteArray Record(int product, std::int32_t version, int f, std::uint32_t size = 0, const QByteArray& digest = {},
                  const QByteArray& notes1 = " New thread palettes ", const QByteArray& notes2 = "Nouvelles palettes") {
    ByteWriter w;
    w.U16(static_cast<std::uint16_t>(product));
    w.I32(version);
    w.U16(static_cast<std::uint16_t>(f));
    int rest = f;
    // The size takes four bytes only when F has room for them (F of 4 or more).
    if (rest > 3) {
        w.U32(size);
        rest -= 4;
    }
    // The digest follows only when at least 32 bytes remain, so F 36 holds size and digest, F 35
    // the size and 31 filler bytes, and F 32 the size and 28.
    if (rest >= 32) {
        // Pads with 'x' or truncates to exactly 32 bytes.
        w.Append(digest.leftJustified(32, 'x', true));
        rest -= 32;
    }
    w.Append(QByteArray(rest, '\x7F'));
    // The first note has surrounding blanks that the reader trims.
    Text16(w, notes1);
    Text16(w, notes2);
    // Two more notes belong to the record; the next record can be read only if the reader skips
    // them.
    Text16(w, "skipped one");
    Text16(w, "skipped two");
    return w.Bytes();
}

// `count` is the record count written; by default the number of records given.
QByteArray List(const QList<QByteArray>& records, int count = INT_MIN) {
    ByteWriter w;
    // INT_MIN stands for "use the number of records", so other values can claim more or fewer
    // records than are present.
    w.I16(static_cast<std::int16_t>(count == INT_MIN ? records.size() : count));
    for (const QByteArray& r : records) w.Append(r);
    return w.Bytes();
}

}  // namespace

TEST(UpdateList, TheLastOfferWinsWithTheSizeAndDigestOfItsOwnRecord) {
    const UpdateList list = ReadUpdateList(
        List({Record(5, 11500, 36, 999, Digest), Record(7, 12000, 0), Record(5, 11300, 0), Record(5, 11400, 4, 4321)}),
        Current);
    ASSERT_TRUE(list.complete);
    ASSERT_TRUE(list.hasOffer);
    EXPECT_EQ(list.records, 4);
    EXPECT_EQ(list.offer.version, 11400);
    EXPECT_EQ(list.offer.versionText, QStringLiteral("1.14.00"));
    EXPECT_EQ(list.offer.installer, QStringLiteral("BrindlewaxPic-1.14.00-setup.exe"));
    EXPECT_EQ(list.offer.size, 4321u);
    // The earlier record's digest does not carry over: this offer has none.
    EXPECT_FALSE(list.offer.HasDigest());
    EXPECT_EQ(list.offer.notes[0], QStringLiteral("New thread palettes"));
    EXPECT_EQ(list.offer.notes[1], QStringLiteral("Nouvelles palettes"));
}

TEST(UpdateList, FieldLengthsFollowF) {
    struct Case {
        int f;
        std::uint32_t size;
        QByteArray digest;
    };
    const Case cases[] = {
        {36, 1234, Digest},                  // size and digest
        {40, 1234, Digest},                  // size, digest and 4 skipped bytes
        {4, 1234, {}},                       // size only
        {0, 0, {}},                          // neither
        {2, 0, {}},                          // two bytes skipped
        {3, 0, {}},         {32, 1234, {}},  // the size, then 28 bytes skipped
        {35, 1234, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        const UpdateList list = ReadUpdateList(List({Record(5, 11401, c.f, c.size, c.digest)}), Current);
        ASSERT_TRUE(list.complete);
        ASSERT_TRUE(list.hasOffer);
        EXPECT_EQ(list.offer.size, c.size);
        // The digest is empty whenever F leaves fewer than 32 bytes after the size.
        EXPECT_EQ(list.offer.digest, QString::fromLatin1(c.digest));
        EXPECT_EQ(list.offer.notes[1], QStringLiteral("Nouvelles palettes"));
    }
}

TEST(UpdateList, ABrokenListIsReadAsFarAsItIsSoundAndNeverCompletes) {
    const QByteArray good = Record(5, 11500, 36, 10, Digest);
    QByteArray fBeyond = Record(5, 11600, 0);
    // F sits at bytes 6 and 7, after the 2-byte product and 4-byte version.
    fBeyond[6] = '\xFF';  // F = 65535, far past the end
    fBeyond[7] = '\xFF';
    QByteArray noteBeyond = Record(5, 11600, 0);
    // With F 0 the first note's length is at bytes 8 and 9, here 0x7FF0.
    noteBeyond[8] = '\xF0';  // the first note's length runs past the end
    noteBeyond[9] = '\x7F';
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray(1, '\x01')},
        {"huge record count", List({good}, 32767)},
        {"F beyond the file", List({good, fBeyond})},
        {"note beyond the file", List({good, noteBeyond})},
        {"cut in the last note", List({good, good}).chopped(3)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const UpdateList list = ReadUpdateList(bytes, Current);
        EXPECT_FALSE(list.complete);
    }
    // A list of no records, or a negative count, is whole and offers nothing.
    EXPECT_TRUE(ReadUpdateList(List({}, 0), Current).complete);
    EXPECT_FALSE(ReadUpdateList(List({good}, -3), Current).hasOffer);
}

TEST(UpdateList, Versions) {
    EXPECT_EQ(VersionText(11400), QStringLiteral("1.14.00"));
    EXPECT_EQ(VersionText(11300), QStringLiteral("1.13.00"));
    EXPECT_EQ(VersionText(210503), QStringLiteral("21.05.03"));
    EXPECT_EQ(VersionNumber(QStringLiteral("1.13.00")), 11300);
    // Any text beyond the three digit groups makes the number -1.
    EXPECT_EQ(VersionNumber(QStringLiteral("1.13.00-x")), -1);
    EXPECT_TRUE(IsPlainVersionText(QStringLiteral("1.14.00")));
    // Only digit groups joined by dots pass; slashes or bare dots are refused.
    EXPECT_FALSE(IsPlainVersionText(QStringLiteral("1.14/../x")));
    EXPECT_FALSE(IsPlainVersionText(QStringLiteral("..")));
}

TEST(UpdateList, GroupDigitsAndProgressRule) {
    // Groups of three separated by spaces, with the sign kept in front.
    EXPECT_EQ(GroupDigits(1234567), QStringLiteral("1 234 567"));
    EXPECT_EQ(GroupDigits(123), QStringLiteral("123"));
    EXPECT_EQ(GroupDigits(1000), QStringLiteral("1 000"));
    EXPECT_EQ(GroupDigits(0), QStringLiteral("0"));
    EXPECT_EQ(GroupDigits(-12345), QStringLiteral("-12 345"));
    EXPECT_TRUE(ShowsDownloadProgress(50, 1000));   // 5 %
    EXPECT_FALSE(ShowsDownloadProgress(61, 1000));  // 6 %
    // With size 0 progress is shown for any count.
    EXPECT_TRUE(ShowsDownloadProgress(123, 0));     // size unknown: always
}

TEST(UpdateList, Addresses) {
    // A trailing slash is added, and https when no scheme is given.
    EXPECT_EQ(UpdateBaseAddress(QStringLiteral("https://www.brindlewax.org")),
              QStringLiteral("https://www.brindlewax.org/"));
    EXPECT_EQ(UpdateBaseAddress(QStringLiteral("www.brindlewax.org/updates/")),
              QStringLiteral("https://www.brindlewax.org/updates/"));
    EXPECT_EQ(WithWebScheme(QStringLiteral("HTTPS://site.org"), QStringLiteral("http://")),
              QStringLiteral("HTTPS://site.org"));
    // An existing http or https scheme is kept in any case; anything else gets the default prefix,
    // even text that begins with another scheme.
    EXPECT_EQ(WithWebScheme(QStringLiteral("site.org"), QStringLiteral("http://")), QStringLiteral("http://site.org"));
    // Another scheme is never opened as such.
    EXPECT_EQ(WithWebScheme(QStringLiteral("file:///etc/passwd"), QStringLiteral("http://")),
              QStringLiteral("http://file:///etc/passwd"));
}

TEST(FileDigest, CoversTheWholeFileInUpperCase) {
    QTemporaryDir dir;
    // Sizes around the 64-byte MD5 block, plus one large file.
    for (int n : {0, 1, 63, 64, 128, 129, 200000}) {
        SCOPED_TRACE(n);
        QByteArray bytes(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        const QString path = dir.filePath(QStringLiteral("f%1").arg(n));
        WriteFile(path, bytes);
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()).toUpper();
        EXPECT_EQ(FileDigest(path), expected);
    }
    // RFC 1321's own example.
    WriteFile(dir.filePath(QStringLiteral("abc")), "abc");
    EXPECT_EQ(FileDigest(dir.filePath(QStringLiteral("abc"))), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    // A missing file gives an empty string.
    EXPECT_EQ(FileDigest(dir.filePath(QStringLiteral("missing"))), QString());
}

TEST(HelpFiles, TheLanguageOrEnglish) {
    QTemporaryDir dir;
    const QString en = dir.filePath(QStringLiteral("BrindlewaxPic-en.html"));
    const QString fr = dir.filePath(QStringLiteral("BrindlewaxPic-fr.html"));
    // With no help files at all the result is empty.
    EXPECT_EQ(HelpFilePath(dir.path(), QStringLiteral("fr")), QString());
    WriteFile(en, "<html></html>");
    WriteFile(fr, "<html></html>");
    EXPECT_EQ(HelpFilePath(dir.path(), QStringLiteral("fr")), fr);
    EXPECT_EQ(HelpFilePath(dir.path(), QStringLiteral("de")), en);
    // A code that would lead out of the help folder is not followed.
    WriteFile(dir.filePath(QStringLiteral("x/BrindlewaxPic-.html")), "<html></html>");
    // A code that leads out of the folder is not followed; folder x has no English file, so
    // nothing is left, while in the main folder the same refusal falls back to English.
    EXPECT_EQ(HelpFilePath(dir.filePath(QStringLiteral("x")), QStringLiteral("../x/BrindlewaxPic-fr")), QString());
    EXPECT_EQ(HelpFilePath(dir.path(), QStringLiteral("../BrindlewaxPic-fr")), en);
}

// The download against a real server on the loopback address.
class DownloadTest : public ::testing::Test {
protected:
    HttpTestServer server;
    QtNetwork network{2000};
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("download"));
    // The server's address with the path appended.
    QString Url(const char* path) const { return server.Address() + QLatin1String(path); }
};

TEST_F(DownloadTest, AWholeBodyArrivesFreshWithProgress) {
    QByteArray body(5000, 'a');
    // Bytes cycle through 251 values, so a misplaced or repeated chunk changes the file.
    for (int i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 251);
    server.Serve(QStringLiteral("/file"), body);
    // The old contents must be replaced, not appended to.
    WriteFile(file, "old contents");
    std::vector<std::int64_t> seen;
    ASSERT_TRUE(Download(&network, Url("/file"), file, [&](std::int64_t n) { seen.push_back(n); }));
    EXPECT_EQ(ReadFile(file), body);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 5000);
    // Progress arrives at least once per 1024 bytes, and its last report is the full size.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i] - seen[i - 1], 1024);
    ASSERT_EQ(server.requests.size(), 1u);
    // Headers are lowered so their names and values match in any case.
    const QByteArray head = server.requests[0].head.toLower();
    EXPECT_TRUE(head.contains("cache-control: no-cache"));
    EXPECT_TRUE(head.contains("user-agent: brindlewaxpic"));
}

TEST_F(DownloadTest, FailuresLeaveNoFile) {
    // The third field is the claimed length: 1000 is claimed while 300 bytes are sent; the stalls
    // case sets the sixth field.
    server.Serve(QStringLiteral("/short"), HttpTestServer::Response{200, QByteArray(300, 'x'), 1000});
    server.Serve(QStringLiteral("/stalls"), HttpTestServer::Response{200, QByteArray(300, 'x'), 1000, 0, 0, true});
    server.Serve(QStringLiteral("/error"), HttpTestServer::Response{500, "oops"});
    for (const char* path : {"/missing", "/short", "/stalls", "/error"}) {
        SCOPED_TRACE(path);
        WriteFile(file, "old contents");
        EXPECT_FALSE(Download(&network, Url(path), file));
        // A failed download removes even the file that was there before.
        EXPECT_FALSE(QFile::exists(file));
    }
    // No network, or an address that is not a web address: nothing is fetched.
    EXPECT_FALSE(Download(nullptr, Url("/missing"), file));
    EXPECT_FALSE(Download(&network, QStringLiteral("file:///etc/hostname"), file));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(DownloadTest, ASlowResponseStillArrivesWhole) {
    const QByteArray body(4000, 's');
    // 700-byte pieces every 150 ms make six pieces of 4000 bytes, hence at least six progress
    // calls.
    server.Serve(QStringLiteral("/slow"), HttpTestServer::Response{200, body, -1, 700, 150});
    int pieces = 0;
    ASSERT_TRUE(Download(&network, Url("/slow"), file, [&](std::int64_t) { ++pieces; }));
    EXPECT_EQ(ReadFile(file), body);
    EXPECT_GE(pieces, 6);
}

TEST_F(DownloadTest, EndlessOversizedAndSlowDripDownloadsAreCutOff) {
    // Endless: 64 KB every 5 ms with a claimed length of a terabyte.
    server.Serve(QStringLiteral("/endless"),
                 HttpTestServer::Response{200, QByteArray(64 * 1024, 'e'), qint64(1) << 40, 64 * 1024, 5, false, true});
    // Oversized: 3 MB where at most 1 MB is wanted.
    server.Serve(QStringLiteral("/large"), QByteArray(3 * 1024 * 1024, 'l'));
    // Slow drip: a byte every 300 ms, never long enough apart for the stall timer.
    server.Serve(QStringLiteral("/drip"), HttpTestServer::Response{200, QByteArray(100, 'd'), -1, 1, 300});
    struct Case {
        const char* path;
        // The first limit is the byte count and the second the time in milliseconds; for the drip
        // only the time of 1500 can end it.
        DownloadLimits limits;
    };
    for (const Case& c :
         {Case{"/endless", {1024 * 1024, 20000}}, Case{"/large", {1024 * 1024, 20000}}, Case{"/drip", {-1, 1500}}}) {
        SCOPED_TRACE(c.path);
        std::int64_t most = 0;
        EXPECT_FALSE(Download(
            &network, Url(c.path), file, [&](std::int64_t n) { most = n; }, c.limits));
        EXPECT_FALSE(QFile::exists(file));
        if (c.limits.maxBytes > 0) {
            // Progress never reports more than the byte limit.
            EXPECT_LE(most, c.limits.maxBytes);
        }
    }
    // Within its limits the same download goes through.
    EXPECT_TRUE(Download(&network, Url("/large"), file, {}, {4 * 1024 * 1024, 20000}));
    EXPECT_EQ(QFileInfo(file).size(), 3 * 1024 * 1024);
}

TEST(SystemDesktop, StartsAVerifiedInstallerAsAProgramOfItsOwn) {
    QTemporaryDir dir;
    const QString installer = dir.filePath(QStringLiteral("BrindlewaxPic-1.14.00-setup.exe"));
    const QString marker = dir.filePath(QStringLiteral("installed"));
    // The script writes a relative file name, so the marker appears in dir only if the installer
    // runs with its own folder as working directory.
    WriteFile(installer, "#!/bin/sh\necho \"$0\" > installed\n");
    SystemDesktop desktop;
    ASSERT_TRUE(desktop.StartInstaller(installer));
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(marker) && waited.elapsed() < 20000) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marker));
    // A missing installer is not started.
    EXPECT_FALSE(desktop.StartInstaller(dir.filePath(QStringLiteral("missing-setup.exe"))));
}
