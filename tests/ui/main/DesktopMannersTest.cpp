// The main window as a desktop program: the title says what is open and whether it is saved,
// each save and export is confirmed at the foot of the window, File > Recent, dropped files,
// the help window, the chart printed and exported from the main program, and the small things
// (radio marks, texture names, the About text's colour).
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QUrl>

#include "model/exchange/Chart.h"
#include "model/exchange/ChartPrint.h"
#include "model/picture/PictureFiles.h"
#include "model/text/Messages.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/common/Look.h"
#include "ui/common/StatusNote.h"
#include "ui/dialogs/ChartPages.h"
#include "ui/extras/HelpWindow.h"
#include "ui/extras/Info.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/FileCommands.h"
#include "ui/main/HelpCommands.h"
#include "ui/main/Main.h"
#include "ui/main/MainMenus.h"

using namespace bw;
using namespace bw::test;

namespace {

// Lets the periodic timer run a few ticks (the title and the menus follow the state there).
void Settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString MakePicture(const QString& path, int seed) {
    PixelBuffer p(12, 9);
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 12; ++x) p.At(x, y) = static_cast<PixelColour>((x * 20 + seed) << 16 | (y * 25) << 8);
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(PixelsToImage(p).save(path));
    return path;
}

int PdfPages(const QString& pdf) {
    const CommandResult r = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : r.out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Whether the PDF's pages are US Letter (a printer's own paper depends on the machine).
bool LetterPages(const QString& pdf) {
    return RunProgram(QStringLiteral("pdfinfo"), {pdf}).out.contains(QLatin1String("(letter)"));
}

struct Window {
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    AppState& s = env.state;
    QString pictures = env.Root() + QStringLiteral("/My Pictures");

    QString Note() const {
        QLabel* note = StatusNoteOf(main.get());
        return note && note->isVisibleTo(main.get()) ? note->text() : QString();
    }
    std::vector<int> Asked(bool questions) const {
        std::vector<int> ids;
        for (const auto& a : env.prompter.asked)
            if (a.question == questions) ids.push_back(a.id);
        return ids;
    }
    void Drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(main->width() / 2, main->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main.get(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        Settle();
    }
    // The items of File > Recent as the menu shows them when it opens.
    std::vector<QAction*> RecentItems() {
        QMenu* menu = Menu(*main, "m_Recent");
        emit menu->aboutToShow();
        std::vector<QAction*> items;
        for (QAction* a : menu->actions()) items.push_back(a);
        return items;
    }
};

}  // namespace

TEST(DesktopManners, TheTitleSaysWhatIsOpenAndWhetherItIsSaved) {
    Window w;
    Settle();
    EXPECT_EQ(w.main->windowTitle(), QStringLiteral("Brindlewax Pic"));
    EXPECT_FALSE(w.main->isWindowModified());

    // A picture opened is not kept anywhere yet: its name, marked unsaved.
    const QString rose = MakePicture(w.pictures + QStringLiteral("/rose.png"), 1);
    w.env.files.answers = {rose};
    Choose(*w.main, FileOp::OpenPicture);
    Settle();
    EXPECT_EQ(w.main->windowTitle(), QStringLiteral("rose.png[*] - Brindlewax Pic"));
    EXPECT_TRUE(w.main->isWindowModified());

    // Saved as a project: the project's name, no mark, and a note naming the file.
    const QString project = w.env.Root() + QStringLiteral("/projects/rose.bwp");
    QDir().mkpath(QFileInfo(project).absolutePath());
    w.env.files.answers = {project};
    Choose(*w.main, FileOp::SaveProjectAs);
    Settle();
    EXPECT_EQ(w.main->windowTitle(), QStringLiteral("rose.bwp[*] - Brindlewax Pic"));
    EXPECT_FALSE(w.main->isWindowModified());
    EXPECT_EQ(w.Note(), QStringLiteral("Project saved: ") + QDir::toNativeSeparators(project));

    // An edit marks it again; Save project takes the mark off.
    Choose(*w.main, ToolsOp::MirrorHorizontal);
    Settle();
    EXPECT_TRUE(w.main->isWindowModified());
    Choose(*w.main, FileOp::SaveProject);
    Settle();
    EXPECT_FALSE(w.main->isWindowModified());
    EXPECT_EQ(w.main->windowTitle(), QStringLiteral("rose.bwp[*] - Brindlewax Pic"));

    // A picture from the clipboard has no name yet.
    w.s.work.projectPath.clear();
    w.s.work.picturePath = QStringLiteral("<clp>");
    w.s.work.openedFrom.clear();
    Settle();
    EXPECT_EQ(w.main->windowTitle(), QStringLiteral("Untitled[*] - Brindlewax Pic"));
}

TEST(DesktopManners, RecentFilesKeepTheLastEightAndDropThoseThatWent) {
    Window w;
    EXPECT_EQ(w.RecentItems().size(), 1u);  // "(no recent files)", disabled
    EXPECT_FALSE(w.RecentItems()[0]->isEnabled());
    QStringList opened;
    for (int i = 1; i <= 9; ++i) {
        opened.prepend(MakePicture(w.pictures + QStringLiteral("/p%1.png").arg(i), i));
        w.env.files.answers = {opened.front()};
        Choose(*w.main, FileOp::OpenPicture);
    }
    ASSERT_EQ(w.s.settings.recentFiles, opened.mid(0, 8));
    QFile::remove(opened[1]);
    auto items = w.RecentItems();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0]->data().toString(), opened[0]);
    EXPECT_EQ(items[1]->data().toString(), opened[2]);
    EXPECT_TRUE(items[1]->text().startsWith(QStringLiteral("&2  p7.png  (")));
    EXPECT_EQ(w.s.settings.recentFiles.size(), 7);

    // Choosing one asks the save question first, as Open does, and then opens it.
    const std::size_t questions = w.Asked(true).size();
    w.env.prompter.answers = {2};  // Cancel
    items[3]->trigger();
    EXPECT_EQ(w.s.work.openedFrom, opened[0]);
    w.env.prompter.answers = {1};  // No
    items[3]->trigger();
    EXPECT_EQ(w.Asked(true).size(), questions + 2);
    EXPECT_EQ(w.s.work.openedFrom, opened[4]);
    EXPECT_EQ(w.s.settings.recentFiles.front(), opened[4]);

    // A saved project joins the list, and the list outlives the run.
    const QString project = w.env.Root() + QStringLiteral("/rose.bwp");
    w.env.files.answers = {project};
    Choose(*w.main, FileOp::SaveProjectAs);
    const QStringList before = w.s.settings.recentFiles;
    EXPECT_EQ(before.front(), project);
    ASSERT_TRUE(w.main->QuitRequest());
    w.main.reset();
    w.main = w.env.RestartMain();
    EXPECT_EQ(w.s.settings.recentFiles, before);
    // A project from the list reloads as the project.
    w.s.work.saved = true;
    w.RecentItems()[0]->trigger();
    EXPECT_EQ(w.s.work.projectPath, project);
    EXPECT_EQ(w.s.work.picture.width, 12);
}

TEST(DesktopManners, ADroppedPictureOpensAfterTheSaveQuestion) {
    Window w;
    w.main->show();
    const QString first = MakePicture(w.pictures + QStringLiteral("/first.png"), 3);
    w.Drop(first);
    EXPECT_EQ(w.s.work.openedFrom, first);
    EXPECT_TRUE(w.Asked(true).empty());  // nothing to save before the first picture was there

    // The work is unsaved now: Cancel keeps it, No lets the dropped picture in.
    const QString second = MakePicture(w.pictures + QStringLiteral("/second.png"), 4);
    w.env.prompter.answers = {2};
    w.Drop(second);
    EXPECT_EQ(w.s.work.openedFrom, first);
    w.env.prompter.answers = {1};
    w.Drop(second);
    EXPECT_EQ(w.s.work.openedFrom, second);
    EXPECT_EQ(w.Asked(true), (std::vector<int>{AskSaveWork, AskSaveWork}));
    EXPECT_EQ(w.s.settings.recentFiles.front(), second);

    // What is no file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.main.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST(DesktopManners, TheChartPrintsAndExportsAsTheViewerPrintsIt) {
    Window w;
    Settle();
    EXPECT_FALSE(Item(*w.main, FileOp::PrintChart)->isEnabled());
    EXPECT_FALSE(Item(*w.main, FileOp::ExportChartPdf)->isEnabled());
    w.s.work.picturePath = QStringLiteral("<clp>");
    ShowTwoThreadPattern(w.env, *w.main);
    w.s.work.info.Title = QStringLiteral("Two threads");
    Settle();
    EXPECT_TRUE(Item(*w.main, FileOp::PrintChart)->isEnabled());
    EXPECT_TRUE(Item(*w.main, FileOp::ExportChartPdf)->isEnabled());

    // The chart pages dialog first (10 stitches across, black and white), then the printer.
    bool paperOffered = true;
    w.env.services.showModal = [&](QDialog& d) {
        auto& pages = dynamic_cast<ChartPages&>(d);
        pages.perPage->setValue(10);
        pages.blackAndWhite->setChecked(true);
        paperOffered = pages.sheet->isVisibleTo(&pages);
        return int(QDialog::Accepted);
    };
    const QString printed = w.env.Root() + QStringLiteral("/printed.pdf");
    w.env.printing.answers = {printed};
    Choose(*w.main, FileOp::PrintChart);
    EXPECT_EQ(w.env.printing.asked, 1);
    EXPECT_FALSE(paperOffered);  // a printer has its own paper
    ASSERT_TRUE(QFileInfo(printed).size() > 0);
    EXPECT_TRUE(ReadFile(printed).startsWith("%PDF"));
    EXPECT_EQ(w.Note(), QStringLiteral("Chart printed on ") + printed);

    // The same pages as the chart printing writes them for the viewer.
    ChartPrintOptions options;
    options.perPage = 10;
    options.blackAndWhite = true;
    options.letter = LetterPages(printed);
    const Chart chart = ChartFromPatternModel(w.s.work.model, w.s.work.info);
    const QString reference = w.env.Root() + QStringLiteral("/reference.pdf");
    ASSERT_TRUE(WriteChartPdf(reference, chart, options));
    EXPECT_EQ(PdfPages(printed), PdfPages(reference));
    EXPECT_GT(PdfPages(printed), 1);

    // Export chart as PDF: the paper is offered; the name gets its extension; a note says where.
    if (options.letter) {
        options.letter = false;
        ASSERT_TRUE(WriteChartPdf(reference, chart, options));
    }
    w.env.files.answers = {w.env.Root() + QStringLiteral("/exported")};
    Choose(*w.main, FileOp::ExportChartPdf);
    EXPECT_TRUE(paperOffered);
    const QString exported = w.env.Root() + QStringLiteral("/exported.pdf");
    ASSERT_TRUE(QFileInfo::exists(exported));
    EXPECT_EQ(w.env.files.asked.back().title, QStringLiteral("Export chart as PDF"));
    EXPECT_EQ(PdfPages(exported), PdfPages(reference));
    EXPECT_EQ(w.Note(), QStringLiteral("Chart exported as PDF: ") + exported);

    // Cancelled at the printer or at the pages, nothing is printed; a file that cannot be
    // written is said.
    w.env.printing.answers = {QString()};
    Choose(*w.main, FileOp::PrintChart);
    w.env.services.showModal = [](QDialog&) { return int(QDialog::Rejected); };
    Choose(*w.main, FileOp::PrintChart);
    EXPECT_EQ(w.env.printing.asked, 2);
    w.env.services.showModal = [](QDialog&) { return int(QDialog::Accepted); };
    w.env.files.answers = {w.env.Root() + QStringLiteral("/no such folder/x.pdf")};
    Choose(*w.main, FileOp::ExportChartPdf);
    EXPECT_EQ(w.Asked(false), std::vector<int>{MsgChartNotWritten});
}

TEST(DesktopManners, HelpOpensInItsOwnWindowAndFollowsItsLinks) {
    Window w;
    const QString help = w.env.program + QStringLiteral("/Help/");
    // No help at all: a message names the page looked for.
    Choose(*w.main, QStringLiteral("m_Help(1)"));
    EXPECT_EQ(w.Asked(false), std::vector<int>{MsgHelpMissing});
    EXPECT_TRUE(w.env.prompter.asked.back().text.contains(help + QStringLiteral("BrindlewaxPic-en.html")));

    WriteFile(help + QStringLiteral("BrindlewaxPic-en.html"),
              "<html><body><h1>Help</h1><a href=\"more.html#print\">Printing</a>"
              "<a href=\"https://www.example.org/threads\">Threads</a><a href=\"gone.html\">Gone</a></body></html>");
    WriteFile(help + QStringLiteral("more.html"),
              "<html><body><p>More</p><h2><a name=\"print\">Print</a></h2></body></html>");
    Choose(*w.main, QStringLiteral("m_Help(1)"));
    HelpWindow* window = w.main->Help().HelpPages();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    QTextBrowser* browser = window->Browser();
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(help + QStringLiteral("BrindlewaxPic-en.html")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Printing")));
    EXPECT_TRUE(w.env.desktop.opened.empty());  // no browser is needed

    // A link to another page opens it here; Back and Forward move between them.
    emit browser->anchorClicked(QUrl(QStringLiteral("more.html#print")));
    EXPECT_EQ(browser->source().toLocalFile(), help + QStringLiteral("more.html"));
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("print"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("More")));
    auto* back = Find<QPushButton>(*window, "helpBack");
    auto* forward = Find<QPushButton>(*window, "helpForward");
    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(help + QStringLiteral("BrindlewaxPic-en.html")));
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("more.html"));
    back->click();

    // A page that is not there is said; the page shown stays.
    emit browser->anchorClicked(QUrl(QStringLiteral("gone.html")));
    EXPECT_EQ(w.env.prompter.asked.back().id, MsgHelpMissing);
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("BrindlewaxPic-en.html"));

    // A web address goes to the desktop; when nothing there opens it, a message gives it.
    emit browser->anchorClicked(QUrl(QStringLiteral("https://www.example.org/threads")));
    ASSERT_EQ(w.env.desktop.opened.size(), 1u);
    EXPECT_EQ(w.env.desktop.opened[0].toString(), QStringLiteral("https://www.example.org/threads"));
    const std::size_t messages = w.env.prompter.asked.size();
    w.env.desktop.opens = false;
    emit browser->anchorClicked(QUrl(QStringLiteral("https://www.example.org/threads")));
    ASSERT_EQ(w.env.prompter.asked.size(), messages + 1);
    EXPECT_EQ(w.env.prompter.asked.back().id, MsgLinkNotOpened);
    EXPECT_TRUE(w.env.prompter.asked.back().text.contains(QStringLiteral("https://www.example.org/threads")));
    // The same for the maker's web site from the Help menu.
    Choose(*w.main, QStringLiteral("m_Help(4)"));
    EXPECT_EQ(w.env.prompter.asked.back().id, MsgLinkNotOpened);
}

TEST(DesktopManners, ExclusiveChoicesShowRadioMarksAndTexturesTheirNames) {
    Window w;
    for (const char* name : {"m_Zoom(0)", "m_Zoom(3)", "m_Tex(0)", "m_Tex(1)", "m_Lang(0)", "m_ProjCmp(0)"}) {
        QAction* a = Item(*w.main, QLatin1String(name));
        ASSERT_TRUE(a && a->actionGroup()) << name;
        EXPECT_TRUE(a->actionGroup()->isExclusive()) << name;
    }
    EXPECT_FALSE(Item(*w.main, QStringLiteral("m_ProjCmp(3)"))->actionGroup());  // One step is a check box
    // "_Default.jpg" shows as "Default", and choosing it keeps the file's name in the settings.
    QAction* byDefault = nullptr;
    for (int i = 1; QAction* a = w.main->findChild<QAction*>(QStringLiteral("m_Tex(%1)").arg(i)); ++i) {
        EXPECT_FALSE(a->text().startsWith(QLatin1Char('_'))) << a->text().toStdString();
        EXPECT_FALSE(a->text().contains(QLatin1Char('.'))) << a->text().toStdString();
        if (a->data().toString() == QStringLiteral("_Default.jpg")) byDefault = a;
    }
    ASSERT_TRUE(byDefault);
    EXPECT_EQ(byDefault->text(), QStringLiteral("Default"));
    EXPECT_TRUE(byDefault->isChecked());
    Choose(*w.main, QStringLiteral("m_Tex(0)"));
    emit byDefault->triggered(true);
    EXPECT_EQ(w.s.settings.windowTexture, QStringLiteral("_Default.jpg"));
    EXPECT_TRUE(byDefault->isChecked());
}

TEST(DesktopManners, TheAboutTextTakesTheWindowsTextColour) {
    Window w;
    for (bool inColour : {false, true}) {
        w.s.settings.inColour = inColour;
        Info info(w.env.ctx, w.main.get(), {});
        const QColor text = WindowColours(w.s).text;
        EXPECT_EQ(info.Msg[0]->palette().color(QPalette::WindowText), text) << inColour;
        EXPECT_EQ(info.Msg[1]->palette().color(QPalette::WindowText), text) << inColour;
    }
}

// Pictures of the windows for a person to look at: run with BW_DESK_SHOTS=folder.
TEST(DesktopManners, Screenshots) {
    const QString folder = qEnvironmentVariable("BW_DESK_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set BW_DESK_SHOTS to a folder to take the pictures";
    Window w;
    w.main->resize(1000, 700);
    w.main->show();
    w.s.work.picturePath = QStringLiteral("<clp>");
    ShowTwoThreadPattern(w.env, *w.main);
    const QString project = w.env.Root() + QStringLiteral("/rose.bwp");
    w.env.files.answers = {project};
    Choose(*w.main, FileOp::SaveProjectAs);
    Settle();
    w.main->grab().save(folder + QStringLiteral("/main-note.png"));
    QMenu* file = Menu(*w.main, "m_File");
    file->popup(QPoint(0, 0));
    Settle();
    file->grab().save(folder + QStringLiteral("/file-menu.png"));
    file->hide();
    QMenu* recent = Menu(*w.main, "m_Recent");
    recent->popup(QPoint(0, 0));
    Settle();
    recent->grab().save(folder + QStringLiteral("/recent-menu.png"));
    recent->hide();
    QMenu* textures = Menu(*w.main, "m_Tex");
    textures->popup(QPoint(0, 0));
    Settle();
    textures->grab().save(folder + QStringLiteral("/texture-menu.png"));
    textures->hide();
    {
        ChartPages pages(w.env.ctx, w.main.get(), ChartPrintOptions{}, true);
        pages.show();
        Settle();
        pages.grab().save(folder + QStringLiteral("/chart-pages.png"));
    }
    WriteFile(w.env.program + QStringLiteral("/Help/BrindlewaxPic-en.html"),
              ReadFile(QStringLiteral(BW_PROGRAM_FOLDER "/Help/BrindlewaxPic-en.html")));
    for (const char* png : {"about.png", "demo-mode.png", "help-menu.png", "open-picture.png", "pattern.png"})
        QFile::copy(QStringLiteral(BW_PROGRAM_FOLDER "/Help/") + QLatin1String(png),
                    w.env.program + QStringLiteral("/Help/") + QLatin1String(png));
    Choose(*w.main, QStringLiteral("m_Help(1)"));
    Settle();
    w.main->Help().HelpPages()->grab().save(folder + QStringLiteral("/help.png"));
    for (const QString& texture : {QStringLiteral("_Default.jpg"), QStringLiteral("Midnight.jpg")}) {
        w.s.settings.windowTexture = texture;
        LoadWindowTexture(w.s);
        Info info(w.env.ctx, w.main.get(), {});
        info.show();
        Settle();
        info.grab().save(folder + QStringLiteral("/about-") + texture + QStringLiteral(".png"));
    }
}
