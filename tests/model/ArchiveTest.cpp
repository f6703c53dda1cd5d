/*
 * Tests the archive part of the pattern model: which file names count as step files, how the
 * archiver's technical listing is parsed, and how step files are extracted by running the
 * archiver. Real zip and 7z archives are built with MakeArchive, and some entries are then renamed
 * to names a hostile archive could carry. Each refusal case lists the working folder and its
 * neighbours before the call and requires them unchanged afterwards, so a refusal must happen
 * before anything is written. A successful extraction must leave only the step files and the
 * archive. Tests that need the archiver first assert that it was found.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ArchiveFixtures.h"

using namespace bw;
using namespace bw::test;

namespace {

// Hidden and system entries are included so a leftover dot-file temporary shows up, and the list
// is sorted so that before and after snapshots compare regardless of the order QDir returns.
QStringList FilesIn(const QString& folder) {
    QStringList all = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    all.sort();
    return all;
}

// The bytes given to picture and state entries, which the success test compares against after
// extraction.
const QByteArray Bmp = "picture", Dat = "state";

}  // namespace

// A name is accepted only as the exact prefix, a decimal number and a lowercase .bmp or .dat; 0
// and 120 pass, while no number, a suffix, other case, an extra extension, a folder, a trailing
// space or a six-digit number are refused.
TEST(Archive, StepFileNames) {
    for (const char* good : {"BrindlewaxPic1.bmp", "BrindlewaxPic0.bmp", "BrindlewaxPic120.dat"})
        EXPECT_TRUE(IsStepFileName(QLatin1String(good))) << good;
    for (const char* bad : {"BrindlewaxPic.bmp", "BrindlewaxPic1-sv.bmp", "brindlewaxpic1.bmp", "BrindlewaxPic1.BMP",
                            "BrindlewaxPic1.bmp.exe", "x/BrindlewaxPic1.bmp", "BrindlewaxPic1.bmp ", "IO.exe",
                            "BrindlewaxPic123456.bmp", "..", ""})
        EXPECT_FALSE(IsStepFileName(QLatin1String(bad))) << bad;
}

TEST(Archive, ListingsThatCannotBeTrustedAreRefused) {
    // The listing header up to the dash line; each case's body follows it as blocks of "Key =
    // value" lines separated by blank lines, one block per entry.
    const QString head = QStringLiteral("Path = p.7z\nType = 7z\n\n----------\n");
    struct Case {
        const char* name;
        QString body;
        bool ok;
        std::vector<ArchiveEntry> entries;
    };
    // A folder is recognised by the D attribute, a leading d in the mode or "Folder = +", and a
    // link by a leading l in the mode or a Symbolic Link field. A line with no key, or a key
    // repeated within one entry, makes the whole listing refused rather than guessed at.
    const Case cases[] = {
        {"plain files",
         QStringLiteral("Path = a\nAttributes = A -rw-r--r--\n\nPath = b\nFolder = -\n"),
         true,
         {{QStringLiteral("a"), false, false}, {QStringLiteral("b"), false, false}}},
        {"folder by attribute",
         QStringLiteral("Path = d\nAttributes = D drwxr-xr-x\n"),
         true,
         {{QStringLiteral("d"), true, false}}},
        {"folder flag", QStringLiteral("Path = d\nFolder = +\n"), true, {{QStringLiteral("d"), true, false}}},
        {"windows folder", QStringLiteral("Path = d\nAttributes = D\n"), true, {{QStringLiteral("d"), true, false}}},
        {"link by mode",
         QStringLiteral("Path = l\nAttributes =  lrwxrwxrwx\n"),
         true,
         {{QStringLiteral("l"), false, true}}},
        {"link field", QStringLiteral("Path = l\nSymbolic Link = /etc\n"), true, {{QStringLiteral("l"), false, true}}},
        {"stray line", QStringLiteral("Path = BrindlewaxPic1.bmp\nevil\nSize = 1\n"), false, {}},
        {"repeated key", QStringLiteral("Path = BrindlewaxPic1.bmp\nSize = 1\nSize = 2\n"), false, {}},
    };
    for (const Case& c : cases) {
        std::vector<ArchiveEntry> entries;
        EXPECT_EQ(ParseArchiveListing(head + c.body, entries), c.ok) << c.name;
        // When a listing is refused, whatever the parser left in entries is not checked.
        if (!c.ok) continue;
        ASSERT_EQ(entries.size(), c.entries.size()) << c.name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].path, c.entries[i].path) << c.name;
            EXPECT_EQ(entries[i].folder, c.entries[i].folder) << c.name;
            EXPECT_EQ(entries[i].link, c.entries[i].link) << c.name;
        }
    }
    std::vector<ArchiveEntry> entries;
    // Text with no header and dash line is refused as a whole.
    EXPECT_FALSE(ParseArchiveListing(QStringLiteral("no listing at all\n"), entries));
}

// Each layout holds exactly one thing that must stop extraction; every case runs once for zip and
// once for 7z.
TEST(Archive, HostileArchivesAreRefusedBeforeAnythingIsWritten) {
    ASSERT_FALSE(Archiver().isEmpty());
    struct Case {
        const char* name;
        ArchiveLayout layout;
    };
    // The added empty QString turns the QLatin1String into a QString, so the pair has the type the
    // layout's files vector holds.
    const auto step = [](const char* name, const QByteArray& bytes) {
        return std::pair{QLatin1String(name) + QString(), bytes};
    };
    const Case cases[] = {
        {"an entry in a folder", {{step("BrindlewaxPic1.bmp", Bmp), step("sub/BrindlewaxPic1.dat", Dat)}, {}, {}}},
        {"an entry climbing out",
         {{step("BrindlewaxPic1.bmp", Bmp), step("BrindlewaxPic1.dat", Dat)},
          {},
          {{QStringLiteral("BrindlewaxPic1.dat"), QStringLiteral("../../BrindlewaxPic1.dat")}}}},
        {"a bare ..",
         {{step("BrindlewaxPic1.bmp", Bmp), step("x", Dat)}, {}, {{QStringLiteral("x"), QStringLiteral("..")}}}},
        {"an absolute name",
         {{step("BrindlewaxPic1.bmp", Bmp), step("BrindlewaxPic1.dat", Dat)},
          {},
          {{QStringLiteral("BrindlewaxPic1.dat"), QStringLiteral("@ABS@/BrindlewaxPic1.dat")}}}},
        {"a link to a folder",
         {{step("BrindlewaxPic1.bmp", Bmp)}, {{QStringLiteral("BrindlewaxPic1.dat"), QStringLiteral("@OUT@")}}, {}}},
        {"a link to a file",
         {{step("BrindlewaxPic1.bmp", Bmp)},
          {{QStringLiteral("BrindlewaxPic1.dat"), QStringLiteral("/etc/hostname")}},
          {}}},
        {"an unexpected name",
         {{step("BrindlewaxPic1.bmp", Bmp), step("BrindlewaxPic1.dat", Dat), step("run.sh", "#!")}, {}, {}}},
        {"a backup name", {{step("BrindlewaxPic1.bmp", Bmp), step("BrindlewaxPic1-sv.dat", Dat)}, {}, {}}},
        {"a line break in a name",
         {{step("BrindlewaxPic1.bmp", Bmp), step("BrindlewaxPic1.dat", Dat)},
          {},
          {{QStringLiteral("BrindlewaxPic1.dat"), QStringLiteral("BrindlewaxPic1.dat\nComment2 = x")}}}},
    };
    for (const char* format : {"zip", "7z"}) {
        for (const Case& c : cases) {
            const std::string label = std::string(format) + ": " + c.name;
            QTemporaryDir root;
            // work sits two levels down, so names climbing one or two levels up still land inside
            // the temporary root.
            const QString work = root.filePath(QStringLiteral("a/b/work")),
                          outside = root.filePath(QStringLiteral("a/b"));
            QDir().mkpath(work);
            // A file already in the working folder, which a refused extraction must leave in
            // place.
            WriteFile(work + QStringLiteral("/IO.exe"), "converter");
            ArchiveLayout layout = c.layout;
            // The placeholders become the absolute path of this run's temporary folder, which
            // exists only once the QTemporaryDir has been made.
            for (auto& [from, to] : layout.renames) to.replace(QStringLiteral("@ABS@"), outside);
            for (auto& [name, target] : layout.links) target.replace(QStringLiteral("@OUT@"), outside);
            const QString archive = work + QStringLiteral("/Project.") + QLatin1String(format);
            ASSERT_TRUE(MakeArchive(root.filePath(QStringLiteral("src")), archive, layout)) << label;
            // The snapshots are taken after packing, so any difference afterwards comes from
            // ExtractStepFiles alone.
            const QStringList workBefore = FilesIn(work), outsideBefore = FilesIn(outside),
                              rootBefore = FilesIn(root.path());

            QStringList extracted;
            QString error;
            // A refusal must give a reason, report nothing as extracted and leave all three
            // folders exactly as they were.
            EXPECT_FALSE(ExtractStepFiles(Archiver(), archive, work, extracted, error)) << label;
            EXPECT_FALSE(error.isEmpty()) << label;
            EXPECT_TRUE(extracted.isEmpty()) << label;
            EXPECT_EQ(FilesIn(work), workBefore) << label;
            EXPECT_EQ(FilesIn(outside), outsideBefore) << label;
            EXPECT_EQ(FilesIn(root.path()), rootBefore) << label;
        }
    }
}

TEST(Archive, StepFilesComeOutAndNothingElseIsLeft) {
    for (const char* format : {"zip", "7z"}) {
        QTemporaryDir root;
        const QString work = root.filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        WriteFile(work + QStringLiteral("/BrindlewaxPic1.bmp"), "older");
        const QString archive = work + QStringLiteral("/Project.7z");  // the name used whatever the format
        // The archive is built outside work and then moved in under the 7z name, so a zip must
        // extract even though its extension says 7z.
        const QString made = root.filePath(QStringLiteral("made.")) + QLatin1String(format);
        ASSERT_TRUE(MakeArchive(root.filePath(QStringLiteral("src")), made,
                                {{{QStringLiteral("BrindlewaxPic1.bmp"), Bmp},
                                  {QStringLiteral("BrindlewaxPic1.dat"), Dat},
                                  {QStringLiteral("BrindlewaxPic2.bmp"), "two"}},
                                 {},
                                 {}}));
        ASSERT_TRUE(QFile::rename(made, archive));
        QStringList extracted;
        QString error;
        ASSERT_TRUE(ExtractStepFiles(Archiver(), archive, work, extracted, error))
            << format << " " << error.toStdString();
        extracted.sort();
        EXPECT_EQ(extracted, QStringList({QStringLiteral("BrindlewaxPic1.bmp"), QStringLiteral("BrindlewaxPic1.dat"),
                                          QStringLiteral("BrindlewaxPic2.bmp")}));
        EXPECT_EQ(ReadFile(work + QStringLiteral("/BrindlewaxPic1.bmp")), Bmp);
        EXPECT_EQ(ReadFile(work + QStringLiteral("/BrindlewaxPic2.bmp")), QByteArray("two"));
        // Work ends with only the three step files and the archive, so nothing extra is left over
        // from extraction.
        EXPECT_EQ(FilesIn(work),
                  QStringList({QStringLiteral("BrindlewaxPic1.bmp"), QStringLiteral("BrindlewaxPic1.dat"),
                               QStringLiteral("BrindlewaxPic2.bmp"), QStringLiteral("Project.7z")}));
    }
    // Garbage or a missing archiver: refused with a reason.
    QTemporaryDir root;
    // A file that is no archive is refused, and so is a call with an empty archiver path.
    WriteFile(root.filePath(QStringLiteral("Project.7z")), "not an archive");
    QStringList extracted;
    QString error;
    EXPECT_FALSE(
        ExtractStepFiles(Archiver(), root.filePath(QStringLiteral("Project.7z")), root.path(), extracted, error));
    EXPECT_FALSE(
        ExtractStepFiles(QString(), root.filePath(QStringLiteral("Project.7z")), root.path(), extracted, error));
    // Only the error of the second call is checked, since each call writes into the same string.
    EXPECT_FALSE(error.isEmpty());
}

TEST(Archive, NamesTwiceTooManyEntriesAndBombsAreRefusedBeforeAnythingIsWritten) {
    ASSERT_FALSE(Archiver().isEmpty());
    // 1 << 30 bytes is 1 GiB.
    EXPECT_EQ(MaxUnpackedBytes, qint64(1) << 30);  // as the README says
    // 3 MiB of zeros packs to little but unpacks past the 1 MB limit given in its case, so the
    // limit must apply to unpacked size.
    QByteArray big(3 * 1024 * 1024, '\0');
    ArchiveLayout many;
    // One entry more than MaxArchiveEntries, each with a valid step name, so only their number is
    // wrong.
    for (int i = 1; i <= MaxArchiveEntries + 1; ++i)
        many.files.push_back({QStringLiteral("BrindlewaxPic%1.dat").arg(i), "s"});
    struct Case {
        const char* name;
        ArchiveLayout layout;
        qint64 limit;
        const char* said;
    };
    const Case cases[] = {
        {"a name twice",
         {{{QStringLiteral("BrindlewaxPic1.bmp"), Bmp},
           {QStringLiteral("BrindlewaxPic1.dat"), Dat},
           {QStringLiteral("x"), "other"}},
          {},
          {{QStringLiteral("x"), QStringLiteral("BrindlewaxPic1.dat")}}},
         MaxUnpackedBytes,
         "twice"},
        {"more than the limit unpacked",
         {{{QStringLiteral("BrindlewaxPic1.bmp"), big}, {QStringLiteral("BrindlewaxPic1.dat"), Dat}}, {}, {}},
         1024 * 1024,
         "more than 1 MB"},
        {"too many entries", many, MaxUnpackedBytes, "too many entries"},
        {"a link",
         {{{QStringLiteral("BrindlewaxPic1.bmp"), Bmp}},
          {{QStringLiteral("BrindlewaxPic1.dat"), QStringLiteral("/etc/hostname")}},
          {}},
         MaxUnpackedBytes,
         "link"},
        {"an escape in a name",
         {{{QStringLiteral("BrindlewaxPic1.bmp"), Bmp}, {QStringLiteral("x"), Dat}},
          {},
          {{QStringLiteral("x"), QStringLiteral("\x1b[2Jevil")}}},
         MaxUnpackedBytes,
         "\\x1b[2Jevil"},
    };
    for (const char* format : {"zip", "7z"}) {
        for (const Case& c : cases) {
            const std::string label = std::string(format) + ": " + c.name;
            QTemporaryDir root;
            const QString work = root.filePath(QStringLiteral("work"));
            QDir().mkpath(work);
            const QString archive = work + QStringLiteral("/Project.") + QLatin1String(format);
            ASSERT_TRUE(MakeArchive(root.filePath(QStringLiteral("src")), archive, c.layout)) << label;
            const QStringList before = FilesIn(work);
            QStringList extracted;
            QString error;
            // The limit argument replaces the default, so the size case can be tested with 3 MiB
            // rather than over 1 GiB.
            EXPECT_FALSE(ExtractStepFiles(Archiver(), archive, work, extracted, error, c.limit)) << label;
            EXPECT_TRUE(error.contains(QLatin1String(c.said))) << label << ": " << error.toStdString();
            EXPECT_FALSE(error.contains(QChar(0x1b))) << label;
            EXPECT_EQ(FilesIn(work), before) << label;
        }
    }
}

TEST(Archive, AnArchiveThatUnpacksToMoreThanItListsIsStopped) {
    // A Zip whose entry says it holds 10 bytes while its data inflates to 4 MB.
    QTemporaryDir root;
    const QString work = root.filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    const QString archive = work + QStringLiteral("/Project.zip");
    ASSERT_TRUE(MakeArchive(root.filePath(QStringLiteral("src")), archive,
                            {{{QStringLiteral("BrindlewaxPic1.bmp"), QByteArray(4 * 1024 * 1024, 'x')}}, {}, {}}));
    QByteArray zip = ReadFile(archive);
    // Writes v little-endian, the byte order Zip uses for its integers, at byte offset `at`.
    const auto put32 = [&](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i) zip[at + i] = char(v >> (8 * i));
    };
    // The file must open with a local file header for the fixed offset below to mean anything.
    ASSERT_TRUE(zip.startsWith("PK\x03\x04"));
    // Offset 22 of the local file header holds the uncompressed size; it now says 10.
    put32(22, 10);
    const qsizetype central = zip.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // Offset 24 of the central directory record holds the uncompressed size too; both are changed
    // so the two headers agree.
    put32(central + 24, 10);
    WriteFile(archive, zip);

    std::vector<ArchiveEntry> entries;
    QString error;
    ASSERT_TRUE(ArchiveList(Archiver(), archive, entries, error)) << error.toStdString();
    ASSERT_EQ(entries.size(), 1u);
    // The archiver's listing reports the false 10 bytes, so the listing alone cannot reveal the
    // real size.
    EXPECT_EQ(entries[0].size, 10);
    const QStringList before = FilesIn(work);
    QStringList extracted;
    // Both the listed 10 bytes and the real 4 MB are far under MaxUnpackedBytes, so the limit
    // alone does not explain this refusal; what differs is that the data outgrows its listed size.
    EXPECT_FALSE(ExtractStepFiles(Archiver(), archive, work, extracted, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FilesIn(work), before);
}
