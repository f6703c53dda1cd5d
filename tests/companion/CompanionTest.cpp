// The companion viewer: its command line, the window on a chart (view, key, highlight, files)
// and the hand-off from View and print of the main program to the real viewer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <cstring>
#include <deque>

#include "base/Folders.h"
#include "companion/ChartView.h"
#include "companion/CommandLine.h"
#include "companion/CompanionWindow.h"
#include "companion/Texts.h"
#include "companion/ThreadKey.h"
#include "model/exchange/Oxs.h"
#include "model/pattern/PatternFile.h"
#include "model/settings/Settings.h"
#include "model/text/Messages.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/Main.h"
#include "ui/main/MainView.h"

using namespace bw;
using namespace bw::companion;
using namespace bw::test;

namespace {

// Stands in for the window's dialogs. File dialogs take their answers from the files queue in
// order, messages are collected instead of shown, and the print options dialog answers
// optionsAnswer.
class ScriptedPrompts : public Prompts {
public:
    std::deque<QString> files;  // answers of the file dialogs
    QStringList messages;
    bool optionsAnswer = true;
    void Message(QWidget*, const QString& text) override { messages << text; }
    QString AskOpen(QWidget*, const QString&) override { return Next(); }
    QString AskSave(QWidget*, const QString&, const QString&, const QString&) override { return Next(); }
    // Sets 40 per page on each call, whether the answer is yes or no.
    bool AskPrintOptions(QWidget*, ChartPrintOptions& options, bool) override {
        options.perPage = 40;
        return optionsAnswer;
    }

private:
    // Takes the next queued answer; an empty queue gives an empty string.
    QString Next() {
        if (files.empty()) return {};
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

// A 30 x 20 chart of three threads in vertical stripes, thread 3 only in column 29.
Chart Stripes() {
    Chart c;
    c.width = 30;
    c.height = 20;
    c.paletteCode = QStringLiteral("DMC");
    c.threads = {{QStringLiteral("DMC"), QStringLiteral("310"), QStringLiteral("Black"), 0x000000, 2},
                 {QStringLiteral("DMC"), QStringLiteral("666"), QStringLiteral("Bright Red"), 0xE31D42, 2},
                 {QStringLiteral("DMC"), QStringLiteral("798"), QStringLiteral("Dark Delft Blue"), 0x466A8E, 2}};
    // 600 cells, one for each of the 30 x 20 stitches, all set below through At.
    c.cells.assign(600, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) c.At(x, y) = x == 29 ? 3 : std::uint8_t((x / 5) % 3);
    c.info.Title = QStringLiteral("Stripes");
    return c;
}

QString WritePattern(const QString& path, const Chart& chart) {
    PatternModel model;
    PatternInfo info;
    // Converts the chart into a pattern model and info with the default keys, then writes them.
    // The path is returned so that the call can be passed straight to OpenFile.
    PatternFromChart(chart, PaletteKeys(), model, info);
    EXPECT_TRUE(WritePatternFile(path, model, info, QString()));
    return path;
}

// Members are built in declaration order. The environment therefore exists before recent reads the
// default settings file, and prompts and recent exist before the window that keeps them.
struct Viewer {
    WindowEnvironment env;  // its own home: recent files and settings stay in the test
    ScriptedPrompts prompts;
    RecentFiles recent{DefaultSettingsFile()};
    CompanionWindow window{prompts, recent};
    Viewer() {
        // The window is sized and shown so that the view has a real viewport to lay out, click and
        // grab.
        window.resize(900, 600);
        window.show();
    }
};

// Sends a left press and release at the same point, with the global position from mapToGlobal.
// sendEvent delivers both at once, so their effect is visible when the function returns.
void Click(QWidget* widget, QPoint at) {
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, {}, {});
    QApplication::sendEvent(widget, &release);
}

// Matches the exact item text, ampersands included, across each top-level menu. When nothing
// matches, it records a non-fatal failure and returns nullptr.
QAction* MenuAction(QWidget& window, const QString& text) {
    for (QAction* top : window.findChild<QMenuBar*>()->actions())
        for (QAction* a : top->menu()->actions())
            if (a->text() == text) return a;
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}

}  // namespace

TEST(CompanionCommandLine, TakesTheHandOffSwitchAndOneFile) {
    struct Case {
        QStringList args;
        bool handOff;
        const char* file;
        bool error;
    };
    // "/G" or "/g" followed by six hex digits is the hand-off switch, and the next argument is the
    // file. "/G12" is an error but still keeps the file. Unknown switches and a second file are
    // errors, and two files keep the first. No arguments is neither an error nor a hand-off.
    const Case cases[] = {
        {{QStringLiteral("/GB7E51A"), QStringLiteral("/w/BrindlewaxPic.uxs")}, true, "/w/BrindlewaxPic.uxs", false},
        {{QStringLiteral("/gc0ffee"), QStringLiteral("p.uxs")}, true, "p.uxs", false},
        {{QStringLiteral("/home/me/rose.oxs")}, false, "/home/me/rose.oxs", false},
        {{}, false, "", false},
        {{QStringLiteral("/G12"), QStringLiteral("p.uxs")}, false, "p.uxs", true},
        {{QStringLiteral("/I")}, false, "", true},
        {{QStringLiteral("--bogus")}, false, "", true},
        {{QStringLiteral("a.uxs"), QStringLiteral("b.uxs")}, false, "a.uxs", true},
    };
    for (const Case& c : cases) {
        const Request r = ParseArguments(c.args);
        EXPECT_EQ(r.handOff, c.handOff) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.file, QLatin1String(c.file)) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(!r.error.isEmpty(), c.error) << c.args.join(QLatin1Char(' ')).toStdString();
    }
    // The hand-off code comes back in upper case.
    EXPECT_EQ(ParseArguments({QStringLiteral("/gc0ffee")}).handOffCode, QStringLiteral("C0FFEE"));
    EXPECT_TRUE(ParseArguments({QStringLiteral("--register")}).registerOnly);
}

TEST(CompanionWindow, ShowsTheChartAndTheKeyHighlightsAThread) {
    Viewer v;
    const QString path = WritePattern(v.env.Root() + QStringLiteral("/stripes.uxs"), Stripes());
    // On failure, the collected messages are printed to say why.
    ASSERT_TRUE(v.window.OpenFile(path)) << v.prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(v.prompts.messages.isEmpty());
    EXPECT_EQ(v.window.ShownChart().cells, Stripes().cells);
    // A file opened normally names the window by its file name.
    EXPECT_TRUE(v.window.windowTitle().startsWith(QStringLiteral("stripes.uxs")));

    // The key: one row a thread with its stitch count.
    ThreadKey& key = v.window.Key();
    // Three rows, one for each of the threads 1 to 3; cell value 0 has no row.
    ASSERT_EQ(key.topLevelItemCount(), 3);
    EXPECT_EQ(key.topLevelItem(0)->text(0), QStringLiteral("DMC 310"));
    EXPECT_EQ(key.topLevelItem(1)->text(1), QStringLiteral("Bright Red"));
    // These are the counts worked out for Stripes: 200 for thread 1 and 20 for thread 3.
    EXPECT_EQ(key.topLevelItem(0)->text(2), QStringLiteral("200"));
    EXPECT_EQ(key.topLevelItem(2)->text(2), QStringLiteral("20"));

    // Choosing thread 2 in the key highlights it; clicking a stitch of thread 1 (columns 6-10)
    // moves it there.
    ChartView& view = v.window.View();
    // Selecting the second row of the key highlights thread 2, so the selection drives the view.
    key.topLevelItem(1)->setSelected(true);
    EXPECT_EQ(view.Highlight(), 2);
    // A fixed cell size and the top-left corner in view make the pixel positions predictable.
    view.SetCellSize(16);
    view.CentreOn(QPoint(0, 0));
    // Band is the margin before the first cell. With 16-pixel cells, 5*16+8 past it is the middle
    // of column 5 and Band+8 the middle of row 0, so CellAt gives (5, 0), which holds thread 1.
    const QPoint cell0(ChartView::Band + 5 * 16 + 8, ChartView::Band + 8);
    EXPECT_EQ(view.CellAt(cell0), QPoint(5, 0));
    Click(view.viewport(), cell0);
    // The click moves the highlight to thread 1 and the key's selection follows. Clicking the same
    // thread again clears the highlight to 0.
    EXPECT_EQ(view.Highlight(), 1);
    EXPECT_EQ(key.SelectedThread(), 1);
    Click(view.viewport(), cell0);
    EXPECT_EQ(view.Highlight(), 0);

    // What the window shows: the red of thread 2 in colours, none of it in symbols only.
    auto redPixels = [&] {
        const QImage shot = view.viewport()->grab().toImage();
        int n = 0;
        for (int y = ChartView::Band; y < shot.height(); ++y)
            for (int x = ChartView::Band; x < shot.width(); ++x) n += (shot.pixel(x, y) & 0xFFFFFF) == 0xE31D42;
        return n;
    };
    view.SetLook(ChartLook::Colours);
    // Colours alone must fill more than five cells' worth of 15 x 15 pixels. Both looks needs more
    // than five 8 x 8 squares, and symbols alone show none of the red.
    EXPECT_GT(redPixels(), 5 * 15 * 15);
    view.SetLook(ChartLook::Both);
    EXPECT_GT(redPixels(), 5 * 8 * 8);
    view.SetLook(ChartLook::Symbols);
    EXPECT_EQ(redPixels(), 0);

    // Zoom steps through the levels and scrolls at full zoom.
    view.SetCellSize(ChartView::ZoomLevels().back());
    view.ZoomIn();
    EXPECT_EQ(view.CellSize(), ChartView::ZoomLevels().back());
    view.ZoomOut();
    EXPECT_LT(view.CellSize(), ChartView::ZoomLevels().back());
}

TEST(CompanionWindow, BrokenFilesAreToldAndTheChartStays) {
    Viewer v;
    const QString good = WritePattern(v.env.Root() + QStringLiteral("/good.uxs"), Stripes());
    ASSERT_TRUE(v.window.OpenFile(good));
    QByteArray cut = ReadFile(good);
    // Dropping the last 20 bytes gives a pattern cut short; bad.oxs has a colour attribute that is
    // not hexadecimal.
    cut.chop(20);
    WriteFile(v.env.Root() + QStringLiteral("/cut.uxs"), cut);
    WriteFile(v.env.Root() + QStringLiteral("/bad.oxs"), "<chart><palette><palette_item color=\"nothex\"/>");
    struct Case {
        const char* file;
        const char* says;
    };
    // Each message names the file and where reading failed: a byte offset for the cut pattern, a
    // line and column for the XML, and "cannot be opened" for a missing file.
    const Case cases[] = {{"cut.uxs", "cut.uxs: at byte "},
                          {"bad.oxs", "bad.oxs: line 1, column 46: colour \"nothex\""},
                          {"none.uxs", "none.uxs: cannot be opened"}};
    for (const Case& c : cases) {
        v.prompts.messages.clear();
        EXPECT_FALSE(v.window.OpenFile(v.env.Root() + QLatin1Char('/') + QLatin1String(c.file)));
        // Each failed open gives exactly one message.
        ASSERT_EQ(v.prompts.messages.size(), 1);
        EXPECT_TRUE(v.prompts.messages[0].contains(QLatin1String(c.says))) << v.prompts.messages[0].toStdString();
        // After every failure, the window still shows the good file and its chart.
        EXPECT_EQ(v.window.ShownFile(), good);
        EXPECT_EQ(v.window.ShownChart().cells, Stripes().cells);
    }
}

TEST(CompanionWindow, RecentFilesSaveAsOxsAndExportPdf) {
    Viewer v;
    const QString a = WritePattern(v.env.Root() + QStringLiteral("/a.uxs"), Stripes());
    const QString handOff = WritePattern(v.env.Root() + QStringLiteral("/BrindlewaxPic.uxs"), Stripes());
    ASSERT_TRUE(v.window.OpenFile(a));
    ASSERT_TRUE(v.window.OpenFile(handOff, false));
    // The main program's working copy is not remembered; its title names the window.
    EXPECT_EQ(v.recent.Files(), QStringList{a});
    // This title comes from the chart's title, unlike the file name of a normal open.
    EXPECT_TRUE(v.window.windowTitle().startsWith(QStringLiteral("Stripes")));
    ASSERT_EQ(v.window.RecentMenu().actions().size(), 1);

    const QString oxs = v.env.Root() + QStringLiteral("/out/stripes");
    QDir().mkpath(v.env.Root() + QStringLiteral("/out"));
    // The answer has no extension, and the file is read back with ".oxs" added, so saving appends
    // it.
    v.prompts.files = {oxs};
    MenuAction(v.window, QStringLiteral("Save as &OXS..."))->trigger();
    Chart back;
    QString error;
    ASSERT_TRUE(ReadChartFile(oxs + QStringLiteral(".oxs"), back, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(back.cells, Stripes().cells);

    v.prompts.files = {v.env.Root() + QStringLiteral("/out/stripes.pdf")};
    EXPECT_TRUE(v.window.ExportPdf());
    EXPECT_TRUE(ReadFile(v.env.Root() + QStringLiteral("/out/stripes.pdf")).startsWith("%PDF-"));
    // A cancelled options dialog writes nothing.
    v.prompts.optionsAnswer = false;
    v.prompts.files = {v.env.Root() + QStringLiteral("/out/never.pdf")};
    // The options dialog answers false here, so ExportPdf returns false and the queued file is
    // never written.
    EXPECT_FALSE(v.window.ExportPdf());
    EXPECT_FALSE(QFile::exists(v.env.Root() + QStringLiteral("/out/never.pdf")));

    // The recent menu opens the file again; one that has gone is told and forgotten.
    v.window.RecentMenu().actions().front()->trigger();
    EXPECT_EQ(v.window.ShownFile(), a);
    QFile::remove(a);
    // Once a is removed, triggering its entry drops it from the recent files and adds a message
    // naming it.
    v.window.RecentMenu().actions().front()->trigger();
    EXPECT_TRUE(v.recent.Files().isEmpty());
    EXPECT_TRUE(v.prompts.messages.back().contains(QStringLiteral("a.uxs: cannot be opened")));
}

TEST(CompanionHandOff, ViewAndPrintStartsTheViewerAndWaitsForIt) {
    // The companion of the built program folder, registered as the build registers it, behind
    // a small wrapper that ends it after a few seconds and notes how it ended.
    WindowEnvironment env;
    const QString program = QStringLiteral(BW_PROGRAM_FOLDER);
    // The built program must be executable for --register to run.
    ASSERT_TRUE(QFileInfo(program + QStringLiteral("/Brindlewax.exe")).isExecutable());
    const CommandResult reg = RunProgram(program + QStringLiteral("/Brindlewax.exe"), {QStringLiteral("--register")});
    ASSERT_EQ(reg.code, 0) << reg.err.toStdString();
    // Registration writes an ini file under the test home's .config folder, and that file must
    // name the program folder as InstDir.
    const QString ini = QFileInfo(env.home + QStringLiteral("/.config/Brindlewax/HKLM.ini")).absoluteFilePath();
    ASSERT_TRUE(QFile::exists(ini));
    const QByteArray registered = ReadFile(ini);
    EXPECT_TRUE(registered.contains("InstDir=" + program.toUtf8())) << registered.constData();

    const QString wrapped = env.Root() + QStringLiteral("/wrapped");
    const QString record = env.Root() + QStringLiteral("/ended.txt");
    // The wrapper runs the real program on the offscreen platform under timeout 4, then writes the
    // exit status to the record file. timeout exits with 124 when it has to end the command.
    WriteFile(wrapped + QStringLiteral("/Brindlewax.exe"),
              QStringLiteral("#!/bin/sh\nQT_QPA_PLATFORM=offscreen timeout 4 '%1/Brindlewax.exe' \"$@\"\n"
                             "echo $? > '%2'\n")
                  .arg(program, record)
                  .toUtf8());
    // Owner read, write and execute permissions, so that the script can be started.
    QFile::setPermissions(wrapped + QStringLiteral("/Brindlewax.exe"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Points InstDir at the wrapper folder, so the main program starts the wrapper instead of the
    // real viewer.
    WriteFile(ini, "[Software\\Brindlewax]\nInstDir=" + wrapped.toUtf8() + "\nVersion=1.13.00\n");

    auto main = env.StartMain();
    AppState& s = env.state;
    // A 4 x 3 picture with one converted thread, enough for a pattern to hand to the viewer.
    s.work.picture = PixelBuffer(4, 3, 0x102030);
    s.work.pattern.PaletteCode = QStringLiteral("DMC");
    s.work.pattern.ColourCount = 1;
    s.work.pattern.Threads[0] = {0x302010, 0x302010, 0x10, 0x20, 0x30, QStringLiteral("310"), QStringLiteral("Black"),
                                 12};
    s.work.pattern.Converted = -1;
    // Shows the thread list and builds the pattern model from the state set above before View and
    // print is chosen.
    main->View().ShowThreadList();
    main->Frame().BuildPatternModel();
    // The window state is kept to compare with the state after the viewer ends.
    const Qt::WindowStates before = main->windowState();
    // The record file is read as soon as Choose returns, so the hand-off has to wait until the
    // wrapper has finished.
    Choose(*main, FileOp::ViewAndPrint);
    ASSERT_FALSE(env.prompter.asked.empty());
    EXPECT_EQ(env.prompter.asked.back().id, MsgCompanionStarting);
    // The viewer was still showing the pattern when the wrapper ended it (124), and the main
    // window is back as it was.
    EXPECT_EQ(QString::fromUtf8(ReadFile(record)).trimmed(), QStringLiteral("124"));
    EXPECT_EQ(main->windowState(), before);
}

TEST(CompanionHandOff, ExportPatternAsOxsWritesWhatTheViewerReads) {
    WindowEnvironment env;
    auto main = env.StartMain();
    ShowTwoThreadPattern(env, *main);
    ASSERT_TRUE(Item(*main, FileOp::ExportPatternOxs)->isEnabled());

    const QString path = env.Root() + QStringLiteral("/exported");
    // The answer has no extension, and the file is read back at the path plus ".oxs".
    env.files.answers = {path};
    Choose(*main, FileOp::ExportPatternOxs);
    ASSERT_EQ(env.files.asked.size(), 1u);
    // A successful export shows no message.
    EXPECT_TRUE(env.prompter.asked.empty());
    Chart chart;
    QString error;
    ASSERT_TRUE(ReadChartFile(path + QStringLiteral(".oxs"), chart, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(chart.width, 4);
    ASSERT_EQ(chart.ThreadCount(), 2);
    EXPECT_EQ(chart.threads[1].number, QStringLiteral("B5200"));
    // Cell values number the threads from 1, so cell (1,1) uses B5200 and cell (0,0) the first
    // thread.
    EXPECT_EQ(chart.At(1, 1), 2);
    EXPECT_EQ(chart.At(0, 0), 1);

    // A folder that does not exist: the message names the file.
    env.files.answers = {env.Root() + QStringLiteral("/no folder/x.oxs")};
    // A folder that does not exist gives exactly one MsgPatternNotWritten message, and it names
    // x.oxs.
    Choose(*main, FileOp::ExportPatternOxs);
    ASSERT_EQ(env.prompter.asked.size(), 1u);
    EXPECT_EQ(env.prompter.asked[0].id, MsgPatternNotWritten);
    EXPECT_TRUE(env.prompter.asked[0].text.contains(QStringLiteral("x.oxs")));
}

TEST(CompanionWindow, OpensTheHandWrittenSample) {
    Viewer v;
    ASSERT_TRUE(v.window.OpenFile(QStringLiteral(BW_TEST_DATA "/charts/heart.oxs")));
    const Chart& c = v.window.ShownChart();
    EXPECT_EQ(c.width, 7);
    EXPECT_EQ(c.height, 6);
    EXPECT_EQ(c.info.Title, QStringLiteral("Little heart"));
    // Stitch counts are given in thread order.
    EXPECT_EQ(c.StitchCounts(), (std::vector<std::int64_t>{15, 26, 1}));
    // The key is by number: 310 before 666.
    EXPECT_EQ(v.window.Key().topLevelItem(0)->text(0), QStringLiteral("DMC 310"));
    // The back stitch is read with the chart, so nothing is left out to report.
    EXPECT_EQ(c.backstitches.size(), 1u);
    EXPECT_TRUE(v.prompts.messages.empty());
}

TEST(CompanionWindow, ThePagesPrintOnAPrinter) {
    // The printer's own page (with its margins and resolution), written as PDF by the printer.
    TestEnvironment env;
    // With PDF output, the printer's own page size, margins and resolution drive the layout.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(env.Root() + QStringLiteral("/printed.pdf"));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QString error;
    // Default options and arguments.
    ASSERT_TRUE(PaintChart(printer, Stripes(), {}, {}, &error)) << error.toStdString();
    const QByteArray pdf = ReadFile(env.Root() + QStringLiteral("/printed.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // Cover, the stitched look, key, map and one chart page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 5);
}

// The viewer speaks the language the main program is set to: its configuration, in the data
// folder that the program folder decides (here the program folder itself, by its marker).
TEST(CompanionWindow, SpeaksTheLanguageOfTheProgram) {
    WindowEnvironment env;
    // A scratch program folder whose language files and configuration the test controls.
    const QString folder = env.Root() + QStringLiteral("/program");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Languages")));
    for (const char* language : {"English", "French"}) {
        const QString file = QStringLiteral("/Languages/%1.lng").arg(QLatin1String(language));
        // QFile::copy does not overwrite an existing file, so any old copy is removed first.
        QFile::remove(folder + file);
        ASSERT_TRUE(QFile::copy(QStringLiteral(BW_PROGRAM_FOLDER) + file, folder + file));
    }
    // An empty marker file is enough for the folder to count.
    QFile marker(folder + QLatin1Char('/') + QLatin1String(DataFolderMarker));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    struct Case {
        const char* language;
        const char* file;
        const char* exportPdf;
        const char* total;
    };
    // Klingon has no language file, so LoadProgramLanguage reports false and the window uses
    // English texts.
    const Case cases[] = {{"French", "&Fichier", "&Exporter en PDF...", "Total : 3 fils"},
                          {"English", "&File", "&Export PDF...", "Total: 3 threads"},
                          {"Klingon", "&File", "&Export PDF...", "Total: 3 threads"}};  // no such file
    for (const Case& k : cases) {
        Settings settings;
        settings.language = QLatin1String(k.language);
        // A fresh configuration is written for each case, with only the language set.
        ASSERT_TRUE(WriteConfiguration(folder + QStringLiteral("/BrindlewaxPic.cfg"), settings, false, QRect()));
        TextCatalog texts;
        EXPECT_EQ(LoadProgramLanguage(folder, texts), std::strcmp(k.language, "Klingon") != 0);
        ScriptedPrompts prompts;
        RecentFiles recent(DefaultSettingsFile());
        CompanionWindow window(prompts, recent, &texts);
        EXPECT_EQ(window.findChild<QMenuBar*>()->actions().front()->text(), QLatin1String(k.file));
        ASSERT_NE(MenuAction(window, QLatin1String(k.exportPdf)), nullptr);
        // The printed chart speaks it too.
        ASSERT_TRUE(window.OpenFile(WritePattern(env.Root() + QStringLiteral("/s.uxs"), Stripes())));
        const QString pdf = env.Root() + QStringLiteral("/s.pdf");
        // Each case has fresh prompts, so the PDF path is the only queued answer.
        prompts.files.push_back(pdf);
        ASSERT_TRUE(window.ExportPdf());
        // pdftotext writes the PDF's text to standard output ("-"), so the printed total can be
        // checked in the chosen language.
        const CommandResult text = RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.out.contains(QLatin1String(k.total))) << k.language << ": " << text.out.toStdString();
    }
}
