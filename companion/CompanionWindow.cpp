#include "companion/CompanionWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>

#include "companion/ChartView.h"
#include "companion/ThreadKey.h"
#include "model/exchange/ChartPrint.h"
#include "model/exchange/Oxs.h"

namespace bw::companion {

QString DefaultSettingsFile() {
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.config");
    return home + QStringLiteral("/Brindlewax/Companion.ini");
}

QStringList RecentFiles::Files() const {
    const QSettings s(path_, QSettings::IniFormat);
    return s.value(QStringLiteral("Recent/files")).toStringList().mid(0, Kept);
}

void RecentFiles::Add(const QString& file) {
    QStringList files = Files();
    const QString path = QFileInfo(file).absoluteFilePath();
    files.removeAll(path);
    files.prepend(path);
    Store(files.mid(0, Kept));
}

void RecentFiles::Remove(const QString& file) {
    QStringList files = Files();
    files.removeAll(file);
    Store(files);
}

void RecentFiles::Store(const QStringList& files) {
    QSettings s(path_, QSettings::IniFormat);
    s.setValue(QStringLiteral("Recent/files"), files);
    s.sync();
}

CompanionWindow::CompanionWindow(Prompts& prompts, RecentFiles& recent, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), recent_(recent) {
    auto* split = new QSplitter(this);
    view_ = new ChartView(split);
    key_ = new ThreadKey(split);
    split->addWidget(view_);
    split->addWidget(key_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({820, 320});
    setCentralWidget(split);
    hover_ = new QLabel(this);
    statusBar()->addWidget(hover_, 1);
    connect(view_, &ChartView::CellHovered, this, &CompanionWindow::ShowHover);
    connect(view_, &ChartView::ThreadClicked, this, [this](int t) {
        // A second click on the same thread's stitches ends the highlight.
        ChooseThread(t == view_->Highlight() ? 0 : t);
        key_->ShowThread(view_->Highlight());
    });
    connect(key_, &ThreadKey::ThreadChosen, this, &CompanionWindow::ChooseThread);
    BuildMenus();
    UpdateTitle();
    resize(1180, 800);
}

CompanionWindow::~CompanionWindow() = default;

void CompanionWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this, &CompanionWindow::OpenWithDialog);
    recentMenu_ = file->addMenu(tr("Open &recent"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &CompanionWindow::FillRecentMenu);
    FillRecentMenu();
    file->addSeparator();
    chartActions_ << file->addAction(tr("Save as &OXS..."), this, &CompanionWindow::SaveAsOxs);
    chartActions_ << file->addAction(tr("&Export PDF..."), this, &CompanionWindow::ExportPdf);
    chartActions_ << file->addAction(tr("&Print..."), QKeySequence::Print, this, &CompanionWindow::Print);
    file->addSeparator();
    file->addAction(tr("&Close"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    auto* looks = new QActionGroup(this);
    const std::pair<QString, ChartLook> lookItems[] = {{tr("&Symbols"), ChartLook::Symbols},
                                                       {tr("&Colours"), ChartLook::Colours},
                                                       {tr("Symbols &and colours"), ChartLook::Both}};
    for (const auto& [text, look] : lookItems) {
        QAction* a = view->addAction(text);
        a->setCheckable(true);
        a->setChecked(look == view_->Look());
        looks->addAction(a);
        connect(a, &QAction::triggered, this, [this, look = look] { view_->SetLook(look); });
    }
    view->addSeparator();
    view->addAction(tr("Zoom &in"), QKeySequence::ZoomIn, view_, &ChartView::ZoomIn);
    view->addAction(tr("Zoom &out"), QKeySequence::ZoomOut, view_, &ChartView::ZoomOut);
    view->addAction(tr("&Fit the window"), QKeySequence(Qt::CTRL | Qt::Key_0), view_, &ChartView::ZoomToFit);
    view->addAction(tr("Clear the &highlight"), QKeySequence(Qt::Key_Escape), this, [this] {
        ChooseThread(0);
        key_->ShowThread(0);
    });
    for (QAction* a : chartActions_) a->setEnabled(false);
}

void CompanionWindow::FillRecentMenu() {
    recentMenu_->clear();
    const QStringList files = recent_.Files();
    for (const QString& f : files) {
        const QString text = QStringLiteral("&%1 %2").arg(recentMenu_->actions().size() + 1).arg(f);
        recentMenu_->addAction(text, this, [this, f] {
            if (!OpenFile(f)) recent_.Remove(f);
        });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

bool CompanionWindow::OpenFile(const QString& path, bool remember) {
    Chart chart;
    ChartWarnings warnings;
    QString error;
    bool ok;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = ReadChartFile(path, chart, &warnings, &error);
        QApplication::restoreOverrideCursor();
    }
    if (!ok) {
        prompts_.Message(this, tr("The chart cannot be shown.\n\n%1").arg(error));
        return false;
    }
    chart_ = std::move(chart);
    file_ = path;
    remembered_ = remember;
    view_->SetChart(&chart_);
    key_->SetChart(&chart_);
    // The whole chart when it fits with readable cells, else its top left corner.
    view_->ZoomToFit();
    if (view_->CellSize() < 8) view_->SetCellSize(8);
    view_->CentreOn(QPoint(0, 0));
    for (QAction* a : chartActions_) a->setEnabled(true);
    if (remember) recent_.Add(path);
    FillRecentMenu();
    UpdateTitle();
    if (!warnings.isEmpty())
        prompts_.Message(this, tr("%1 was opened without some of its contents:\n\n%2")
                                   .arg(QFileInfo(path).fileName(), warnings.join(QLatin1Char('\n'))));
    return true;
}

void CompanionWindow::OpenWithDialog() {
    const QString folder = file_.isEmpty() || !remembered_ ? QString() : QFileInfo(file_).absolutePath();
    const QString path = prompts_.AskOpen(this, folder);
    if (!path.isEmpty()) OpenFile(path);
}

QString CompanionWindow::SuggestedName(const QString& suffix) const {
    // The main program's working copy has a name of its own; the title names the chart better.
    QString base = remembered_ ? QFileInfo(file_).completeBaseName() : chart_.info.Title;
    base.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    if (base.trimmed().isEmpty()) base = QStringLiteral("Chart");
    const QString folder = remembered_ ? QFileInfo(file_).absolutePath()
                                       : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(base + suffix);
}

bool CompanionWindow::SaveAsOxs() {
    if (file_.isEmpty()) return false;
    QString path = prompts_.AskSave(this, tr("Save as OXS"), SuggestedName(QStringLiteral(".oxs")),
                                    tr("Interchange files (*.oxs)"));
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".oxs");
    QString error;
    if (!WriteOxs(path, chart_, &error)) {
        prompts_.Message(this, tr("%1 was not written.\n\n%2").arg(QFileInfo(path).fileName(), error));
        return false;
    }
    statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path)), 5000);
    return true;
}

bool CompanionWindow::ExportPdf() {
    if (file_.isEmpty()) return false;
    if (!prompts_.AskPrintOptions(this, printOptions_, true)) return false;
    QString path =
        prompts_.AskSave(this, tr("Export PDF"), SuggestedName(QStringLiteral(".pdf")), tr("PDF files (*.pdf)"));
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    QProgressDialog progress(tr("Writing the chart pages..."), QString(), 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    QString error;
    const bool ok = WriteChartPdf(
        path, chart_, printOptions_,
        [&](float f) {
            progress.setValue(int(f * 100));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &error);
    progress.reset();
    if (!ok) {
        prompts_.Message(this, tr("%1 was not written.\n\n%2").arg(QFileInfo(path).fileName(), error));
        return false;
    }
    statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path)), 5000);
    return true;
}

void CompanionWindow::Print() {
    if (file_.isEmpty()) return;
    if (!prompts_.AskPrintOptions(this, printOptions_, false)) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(chart_.info.Title);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = PaintChart(printer, chart_, printOptions_, {}, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) prompts_.Message(this, tr("The chart was not printed.\n\n%1").arg(error));
}

void CompanionWindow::ChooseThread(int thread) { view_->SetHighlight(thread); }

void CompanionWindow::ShowHover(QPoint cell) {
    if (file_.isEmpty()) return;
    if (cell.x() < 0) {
        hover_->setText(
            tr("%1 x %2 stitches, %3 threads").arg(chart_.width).arg(chart_.height).arg(chart_.ThreadCount()));
        return;
    }
    const int t = chart_.At(cell.x(), cell.y());
    QString what = tr("fabric");
    if (t > 0) {
        const ChartThread& th = chart_.threads[std::size_t(t - 1)];
        what =
            (th.brand.isEmpty() ? th.number : th.brand + QLatin1Char(' ') + th.number) + QStringLiteral("  ") + th.name;
    }
    hover_->setText(tr("Column %1, row %2: %3").arg(cell.x() + 1).arg(cell.y() + 1).arg(what));
}

void CompanionWindow::UpdateTitle() {
    if (file_.isEmpty()) {
        setWindowTitle(QStringLiteral("Brindlewax Chart"));
        statusBar()->showMessage(tr("Open a pattern (.uxs) or an interchange file (.oxs) from the File menu."));
        return;
    }
    const QString name = remembered_ ? QFileInfo(file_).fileName() : chart_.info.Title;
    setWindowTitle(QStringLiteral("%1 - Brindlewax Chart").arg(name));
    statusBar()->clearMessage();
    ShowHover(QPoint(-1, -1));
}

}  // namespace bw::companion
