/*
 * Tests the project file format and the save and unpack path built on it. EncodeProjectFile and
 * DecodeProjectFile turn a ProjectFile (step counter, flags, frame, information and raw archive
 * bytes) into bytes and back. The decoder also reads an older layout that has no information
 * block, and it refuses damaged input without writing to its output. SaveProject packs a working
 * folder's numbered step files into one file through an external archiver, and UnpackProject
 * writes them into another folder. There RestoreStep, UndoStep and RedoStep can walk the steps
 * again, which lets the tests compare step files before and after.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ArchiveFixtures.h"
#include "model/pattern/ProjectFile.h"
#include "model/pattern/StepData.h"

using namespace bw;
using namespace bw::test;

namespace {

// The title has 255 characters, the author is beyond ASCII, and the notes keep 300 characters with
// a CR LF pair at index 100, since the replace swaps two characters for two. A round trip
// therefore covers long text, wide characters and line breaks.
PatternInfo SomeInfo() {
    return {QString(255, QLatin1Char('T')), QStringLiteral(u"Zoë Author"), QStringLiteral("(c) 2026"),
            QStringLiteral("https://example.org"),
            QString(300, QLatin1Char('n')).replace(100, 2, QStringLiteral("\r\n"))};
}

// A working folder with its state, as the windows hold it.
struct Work {
    QTemporaryDir dir;
    // Each Change gives this picture a new colour after saving a step, so consecutive steps hold
    // different pictures.
    PixelBuffer picture{5, 4, 0x00405060};
    PatternState pattern;
    int counter = 0;
    // This member is declared after dir, picture, pattern and counter because members are built in
    // declaration order. StepWork takes the folder path and refers to these members, so they must
    // already exist.
    StepWork steps{dir.path(), picture, pattern, counter};

    void Change(PixelColour colour) {
        // The state on screen is saved as the next step before it changes. The palette name then
        // carries the counter, so each step's data differs as well as its picture.
        ASSERT_TRUE(SaveStep(steps, false, true));
        picture = PixelBuffer(picture.width, picture.height, colour);
        pattern.PaletteName = QStringLiteral("after %1").arg(counter);
    }
    QStringList StepFiles() const {
        // Only files with the step prefix count, so project files or archives written into the
        // same folder stay out. Sorting makes two lists comparable element by element.
        QStringList all = QDir(dir.path()).entryList({QStringLiteral("BrindlewaxPic*")}, QDir::Files);
        all.sort();
        return all;
    }
    QByteArray Step(const QString& name) const { return ReadFile(dir.filePath(name)); }
};

}  // namespace

// Byte layouts are written field by field, several fields a line.
// clang-format off
TEST(ProjectFile, HeaderAndInformationBlockLayout) {
    ProjectFile p;
    p.stepCounter = 3;
    p.flags = 0;
    p.frame = 7;
    p.info = {QStringLiteral("Rose"), QStringLiteral(u"Zoë"), QString(), QStringLiteral("w"), QStringLiteral("a\r\nb")};
    p.archive = "ARCH";
    // L is 25 (0x19): 13 bytes for the flags, the frame, four one-byte lengths and one four-byte
    // length, plus 12 bytes of text. Zoë takes three bytes there. In the shown files a zero word
    // follows the counter where the older form keeps its archive length.
    const QByteArray expected = QByteArray::fromHex(
        "10270000" "0300" "00000000"
        "19000000"  // L = 13 + 4 + 3 + 0 + 1 + 4
        "00000000" "07" "04526f7365" "035a6feb" "00" "0177" "04000000" "610d0a62"
        "04000000" "41524348");
    // Comparing hex strings makes a failure print both byte sequences in readable form.
    EXPECT_EQ(EncodeProjectFile(p).toHex(), expected.toHex());
}

TEST(ProjectFile, ReadsBackWhatItWritesAndOlderFiles) {
    ProjectFile p;
    p.stepCounter = 12;
    p.flags = 1;
    p.frame = 11;
    p.info = SomeInfo();
    p.archive = QByteArray(1000, 'z');
    ProjectFile back;
    QString error;
    // The error text is printed only if decoding fails, so a refusal shows its reason.
    ASSERT_TRUE(DecodeProjectFile(EncodeProjectFile(p), back, error)) << error.toStdString();
    EXPECT_EQ(back.stepCounter, 12);
    EXPECT_TRUE(back.hasInfoBlock);
    EXPECT_TRUE(back.hasInfo);
    EXPECT_EQ(back.flags, 1u);
    EXPECT_EQ(back.frame, 11);
    EXPECT_EQ(back.info, p.info);
    EXPECT_EQ(back.archive, p.archive);

    // The older form: the archive length directly after the counter, nothing else.
    const QByteArray older = QByteArray::fromHex("10270000" "0200" "03000000") + "ARC" + "trailing";
    // The length 3 takes exactly three archive bytes and the rest is ignored. Frame -1 and flags 0
    // are what the decoder reports when no block was read.
    ASSERT_TRUE(DecodeProjectFile(older, back, error));
    EXPECT_FALSE(back.hasInfoBlock);
    EXPECT_FALSE(back.hasInfo);
    EXPECT_EQ(back.flags, 0u);
    EXPECT_EQ(back.frame, -1);
    EXPECT_EQ(back.stepCounter, 2);
    EXPECT_EQ(back.archive, QByteArray("ARC"));

    // A later writer's extra block bytes are skipped; a block of flags alone holds no frame.
    const QByteArray longer = QByteArray::fromHex("10270000" "0000" "00000000" "13000000" "00000000" "05" "00000000"
                                                  "00000000" "aabbccddeeff" "02000000") + "AR";
    // The block length 19 covers 13 bytes of flags, frame and empty information fields, plus 6
    // unknown bytes that are skipped to reach the archive length of 2.
    ASSERT_TRUE(DecodeProjectFile(longer, back, error)) << error.toStdString();
    EXPECT_EQ(back.frame, 5);
    EXPECT_EQ(back.archive, QByteArray("AR"));
    // A block length of 4 holds only the flags word (1). The frame stays -1 and no information is
    // reported.
    const QByteArray flagsOnly = QByteArray::fromHex("10270000" "0000" "00000000" "04000000" "01000000" "01000000") + "A";
    ASSERT_TRUE(DecodeProjectFile(flagsOnly, back, error));
    EXPECT_EQ(back.frame, -1);
    EXPECT_FALSE(back.hasInfo);
    EXPECT_EQ(back.flags, 1u);
}

TEST(ProjectFile, DamagedFilesAreRefused) {
    ProjectFile p;
    p.info = SomeInfo();
    p.archive = "ARCHIVE";
    const QByteArray good = EncodeProjectFile(p);
    // Copies the good encoding and overwrites bytes starting at the given offset. Offset 4 is the
    // step counter, offset 10 is the block length, and size - 7 - 4 is the length word in front of
    // the 7-byte archive.
    auto patched = [&](int at, const char* hex) {
        QByteArray b = good;
        const QByteArray v = QByteArray::fromHex(hex);
        b.replace(at, v.size(), v);
        return b;
    };
    std::vector<std::pair<std::string, QByteArray>> cases = {
        {"block longer than the file", patched(10, "ffffff00")},
        {"negative block", patched(10, "ffffffff")},
        {"block shorter than its flags", patched(10, "02000000")},
        {"title past the block", patched(10, "0a000000")},
        {"archive past the end", patched(good.size() - 7 - 4, "08000000")},
        {"negative archive", patched(good.size() - 7 - 4, "f0ffffff")},
        {"no archive", good.left(good.size() - 7 - 4) + QByteArray(4, '\0')},
        {"older form past the end", QByteArray::fromHex("10270000" "0000" "ff000000") + "A"},
        {"negative step counter", patched(4, "ffff")},
        {"header only", good.left(9)},
    };
    // Cuts are tried at every 37th byte starting from 0, so an empty input is refused too.
    for (qsizetype cut = 0; cut < good.size(); cut += 37) cases.push_back({"cut at " + std::to_string(cut), good.left(cut)});
    for (const auto& [name, bytes] : cases) {
        ProjectFile out;
        // A sentinel value that must survive, showing a refused decode leaves its output
        // untouched.
        out.stepCounter = 99;
        QString error;
        EXPECT_FALSE(DecodeProjectFile(bytes, out, error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_EQ(out.stepCounter, 99) << name;
    }
}
// clang-format on

TEST(ProjectFile, SavedAndUnpackedStepsAreTheSame) {
    // Every save and unpack below runs the external archiver, so without one the test stops here.
    ASSERT_FALSE(Archiver().isEmpty());
    for (bool sevenZip : {false, true}) {
        const std::string label = sevenZip ? "7z" : "zip";
        Work w;
        w.Change(0x00111111);
        w.Change(0x00222222);
        w.Change(0x00333333);
        // Undo first saves the state on screen as step 4 and then shows step 3, so the counter
        // becomes 2.
        ASSERT_EQ(UndoStep(w.steps), StepMove::Moved);  // a state Redo could reach is kept too
        const QStringList files = w.StepFiles();
        // Three saved steps plus the state kept by Undo, each stored as a .bmp and .dat pair, make
        // eight files.
        ASSERT_EQ(files.size(), 8);
        std::map<QString, QByteArray> contents;
        for (const QString& f : files) contents[f] = w.Step(f);

        ProjectSaveOptions o;
        o.sevenZip = sevenZip;
        o.frame = 4;
        o.info = SomeInfo();
        // The target sits in a subfolder and its name has a space, so paths reach the archiver
        // intact.
        const QString path = w.dir.filePath(QStringLiteral("out/My project.bwp"));
        QDir().mkpath(w.dir.filePath(QStringLiteral("out")));
        QString error;
        ASSERT_TRUE(SaveProject(w.steps, Archiver(), o, path, error)) << label << error.toStdString();
        // Saving does not move the counter, and the step files are byte for byte the same
        // afterwards.
        EXPECT_EQ(w.counter, 2) << label;
        EXPECT_EQ(w.StepFiles(), files) << label;  // nothing left behind
        EXPECT_FALSE(QFile::exists(w.dir.filePath(QStringLiteral("Project.zip"))));
        EXPECT_FALSE(QFile::exists(w.dir.filePath(QStringLiteral("Project.7z"))));

        ProjectFile read;
        ASSERT_TRUE(DecodeProjectFile(ReadFile(path), read, error));
        // ArchiveKind recognises the format from the archive bytes alone, so each pass checks that
        // the chosen archiver was used.
        EXPECT_EQ(ArchiveKind(read.archive), sevenZip ? QStringLiteral("7z") : QStringLiteral("zip")) << label;

        QTemporaryDir other;
        ProjectFile project;
        ASSERT_TRUE(UnpackProject(path, other.path(), Archiver(), project, error)) << label << error.toStdString();
        EXPECT_EQ(project.stepCounter, 2);
        EXPECT_EQ(project.frame, 4);
        EXPECT_EQ(project.info, SomeInfo());
        // The archive bytes come back empty, while the counter, frame and information match what
        // was saved.
        EXPECT_TRUE(project.archive.isEmpty());
        QStringList unpacked = QDir(other.path()).entryList(QDir::Files);
        unpacked.sort();
        EXPECT_EQ(unpacked, files) << label;
        for (const QString& f : files) EXPECT_EQ(ReadFile(other.filePath(f)), contents[f]) << label << f.toStdString();
    }
}

TEST(ProjectFile, BackstitchesOfEveryStepComeBackThroughUndoRedoAndTheProject) {
    const BackstitchList a{{0, 0, 2, 2, 1}}, b{{0, 0, 2, 2, 1}, {1, 1, 5, 1, 2}};
    Work w;
    BackstitchList lines = a;
    // With a backstitch list attached, saving and restoring a step also writes and reads its
    // lines.
    w.steps.lines = &lines;
    w.Change(0x00111111);  // step 1 with a
    lines = b;
    w.Change(0x00222222);  // step 2 with b
    lines.clear();         // on screen: none
    // This first Undo saves the empty screen as step 3 and shows step 2, whose lines are b.
    ASSERT_EQ(UndoStep(w.steps), StepMove::Moved);
    EXPECT_EQ(lines, b);
    EXPECT_FALSE(QFile::exists(StepLinesPath(w.dir.path(), 3)));  // a step without lines has no file
    ASSERT_EQ(UndoStep(w.steps), StepMove::Moved);
    EXPECT_EQ(lines, a);
    ASSERT_EQ(RedoStep(w.steps), StepMove::Moved);
    EXPECT_EQ(lines, b);
    // The second Redo returns to step 3, which was saved with no lines, so the list is empty
    // again.
    ASSERT_EQ(RedoStep(w.steps), StepMove::Moved);
    EXPECT_TRUE(lines.empty());

    // Saved with b on screen, unpacked elsewhere: every step brings its own lines back.
    lines = b;
    for (bool oneStep : {false, true}) {
        const QString path = w.dir.filePath(oneStep ? QStringLiteral("one.bwp") : QStringLiteral("all.bwp"));
        ProjectSaveOptions o;
        o.oneStep = oneStep;
        QString error;
        ASSERT_TRUE(SaveProject(w.steps, Archiver(), o, path, error)) << error.toStdString();
        // The one-step save puts step 1 back as it was, lines and all.
        EXPECT_EQ(ReadFile(StepLinesPath(w.dir.path(), 1)), EncodeBackstitches(a)) << oneStep;
        QTemporaryDir other;
        ProjectFile project;
        ASSERT_TRUE(UnpackProject(path, other.path(), Archiver(), project, error)) << error.toStdString();
        PixelBuffer shown;
        PatternState state;
        // The restored counter names the last step in the archive before the state on screen, so
        // counter + 1 is that state. That is step 3 for the full save and step 1 for the one-step
        // save.
        int counter = project.stepCounter;
        BackstitchList read;
        StepWork back{other.path(), shown, state, counter, &read};
        RestoreStep(back, counter + 1);
        EXPECT_EQ(read, b) << oneStep;
        if (!oneStep) {
            // Only the full save keeps step 1 with its own lines a.
            RestoreStep(back, 1);
            EXPECT_EQ(read, a);
        }
    }
}

TEST(ProjectFile, OneStepKeepsOnlyTheCurrentStateAndPutsStepOneBack) {
    Work w;
    w.Change(0x00111111);
    w.Change(0x00222222);
    // A snapshot of step 1, used to show that the one-step save restores it exactly.
    const QByteArray step1 =
        w.Step(QStringLiteral("BrindlewaxPic1.bmp")) + w.Step(QStringLiteral("BrindlewaxPic1.dat"));
    ProjectSaveOptions o;
    o.oneStep = true;
    const QString path = w.dir.filePath(QStringLiteral("one.bwp"));
    QString error;
    ASSERT_TRUE(SaveProject(w.steps, Archiver(), o, path, error)) << error.toStdString();
    // The counter is unchanged after the one-step save.
    EXPECT_EQ(w.counter, 2);
    EXPECT_EQ(w.Step(QStringLiteral("BrindlewaxPic1.bmp")) + w.Step(QStringLiteral("BrindlewaxPic1.dat")), step1);
    // The state on screen went into the archive as step 1; the folder is as it was.
    EXPECT_EQ(w.StepFiles(), QStringList({QStringLiteral("BrindlewaxPic1.bmp"), QStringLiteral("BrindlewaxPic1.dat"),
                                          QStringLiteral("BrindlewaxPic2.bmp"), QStringLiteral("BrindlewaxPic2.dat")}));

    QTemporaryDir other;
    ProjectFile project;
    ASSERT_TRUE(UnpackProject(path, other.path(), Archiver(), project, error)) << error.toStdString();
    // The archive holds one .bmp and .dat pair with counter 0, so step 1 is the state on screen.
    EXPECT_EQ(project.stepCounter, 0);
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files).size(), 2);
    PixelBuffer shown;
    PatternState state;
    int counter = project.stepCounter;
    StepWork back{other.path(), shown, state, counter};
    // The picture flag on the result reports that a picture was read for that step.
    ASSERT_TRUE(RestoreStep(back, 1).picture);
    EXPECT_TRUE(SamePicture(shown, w.picture));
    EXPECT_EQ(EncodeStepData(state), EncodeStepData(w.pattern));
}

TEST(ProjectFile, AFailedSaveLeavesTheOldFileWhole) {
    Work w;
    w.Change(0x00111111);
    const QString path = w.dir.filePath(QStringLiteral("kept.bwp"));
    WriteFile(path, "the old project");
    const QStringList files = w.StepFiles();
    struct Case {
        const char* name;
        QString archiver;
        QString path;
        bool oneStep;
    };
    // The cases cover no archiver, one that fails, one that does not exist, a folder that does not
    // exist, and a target that is itself a folder. oneStep alternates so both save modes are
    // covered.
    const Case cases[] = {
        {"no archiver", QString(), path, false},
        {"archiver fails", QStringLiteral("/bin/false"), path, true},
        {"archiver missing", w.dir.filePath(QStringLiteral("nowhere/7z")), path, false},
        {"folder missing", Archiver(), w.dir.filePath(QStringLiteral("missing/kept.bwp")), true},
        {"target is a folder", Archiver(), w.dir.path(), false},
    };
    for (const Case& c : cases) {
        ProjectSaveOptions o;
        o.oneStep = c.oneStep;
        QString error;
        EXPECT_FALSE(SaveProject(w.steps, c.archiver, o, c.path, error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // After each failure the old file still has its old contents.
        EXPECT_EQ(ReadFile(path), QByteArray("the old project")) << c.name;
        EXPECT_EQ(w.counter, 1) << c.name;
        // No file of this name is left behind by a failed save.
        EXPECT_FALSE(QFile::exists(w.dir.filePath(QStringLiteral("BrindlewaxPic1-sv.bmp")))) << c.name;
        // A save may leave the step it wrote for the state on screen; nothing else changes.
        QFile::remove(w.dir.filePath(QStringLiteral("BrindlewaxPic2.bmp")));
        QFile::remove(w.dir.filePath(QStringLiteral("BrindlewaxPic2.dat")));
        EXPECT_EQ(w.StepFiles(), files) << c.name;
    }
}

TEST(ProjectFile, UnpackRefusesDamagedProjects) {
    Work w;
    w.Change(0x00111111);
    const QString good = w.dir.filePath(QStringLiteral("good.bwp"));
    QString error;
    ASSERT_TRUE(SaveProject(w.steps, Archiver(), {}, good, error));
    const QByteArray bytes = ReadFile(good);
    ProjectFile parsed;
    ASSERT_TRUE(DecodeProjectFile(bytes, parsed, error));
    // Re-encodes the good header with another counter. Counter 5 names a step the archive does not
    // hold, so the current picture is missing.
    auto withCounter = [&](std::int16_t counter) {
        ProjectFile p = parsed;
        p.stepCounter = counter;
        return EncodeProjectFile(p);
    };
    auto withArchive = [&](QByteArray archive) {
        ProjectFile p = parsed;
        p.archive = std::move(archive);
        return EncodeProjectFile(p);
    };
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut short", bytes.left(bytes.size() / 2)},
        {"archive not readable", withArchive(QByteArray(500, 'x'))},
        {"archive cut short", withArchive(parsed.archive.left(parsed.archive.size() - 40))},
        {"current picture missing", withCounter(5)},
        {"not a project", QByteArray("GIF89a")},
    };
    for (const auto& [name, file] : cases) {
        QTemporaryDir other;
        const QString path = other.filePath(QStringLiteral("bad.bwp"));
        WriteFile(path, file);
        ProjectFile project;
        // A sentinel that must survive each refused unpack.
        project.stepCounter = 42;
        EXPECT_FALSE(UnpackProject(path, other.path(), Archiver(), project, error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_EQ(project.stepCounter, 42) << name;
        // After a refusal the folder holds only the bad project: no step files or folders are left
        // from a partial unpack.
        EXPECT_EQ(QDir(other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("bad.bwp")})
            << name;
    }
    ProjectFile project;
    // A project file that does not exist and an empty archiver path are refused as well.
    EXPECT_FALSE(
        UnpackProject(w.dir.filePath(QStringLiteral("missing.bwp")), w.dir.path(), Archiver(), project, error));
    EXPECT_FALSE(UnpackProject(good, w.dir.path(), QString(), project, error));
}
