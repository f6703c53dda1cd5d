/*
 * Builds the viewer's main window and runs its File and View commands around one Chart held by
 * value in chart_. OpenFile reads a file into a local chart and, only when that succeeds, moves it
 * into chart_, points the ChartView and ThreadKey at that member and enables the chart commands.
 * Saving, PDF export and printing all work from chart_, and an empty file_ means nothing is open.
 * The highlighted thread lives in the view: clicks on the chart and choices in the key both go
 * through ChooseThread, and the key's selection is then set to match. RecentFiles reads and
 * rewrites its INI file on every call instead of caching the list.
 */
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
#include "companion/Texts.h"
#include "companion/ThreadKey.h"
#include "model/exchange/ChartPrint.h"
#include "model/exchange/Oxs.h"

namespace bw::companion {

QString DefaultSettingsFile() {
    // An unset or empty XDG_CONFIG_HOME both fall back to ~/.config.
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.config");
    return home + QStringLiteral("/Brindlewax/Companion.ini");
}

QStringList RecentFiles::Files() const {
    const QSettings s(path_, QSettings::IniFormat);
    // Only the first Kept (8) entries are returned, even if the INI file was edited to hold more.
    return s.value(QStringLiteral("Recent/files")).toStringList().mid(0, Kept);
}

void RecentFiles::Add(const QString& file) {
    QStringList files = Files();
    const QString path = QFileInfo(file).absoluteFilePath();
    // Each path appears at most once. Reopening the fifth entry of a full list moves it to the
    // front and the list stays at 8; a new file pushes the oldest one off the end.
    files.removeAll(path);
    files.prepend(path);
    Store(files.mid(0, Kept));
}

void RecentFiles::Remove(const QString& file) {
    QStringList files = Files();
    // Compared as given, not made absolute; the recent menu passes back the stored absolute path,
    // so it matches.
    files.removeAll(file);
    Store(files);
}

void RecentFiles::Store(const QStringList& files) {
    QSettings s(path_, QSettings::IniFormat);
    s.setValue(QStringLiteral("Recent/files"), files);
    // Written at once rather than when the QSettings object is destroyed.
    s.sync();
}

CompanionWindow::CompanionWindow(Prompts& prompts, RecentFiles& recent, QWidget* parent)
    : CompanionWindow(prompts, recent, nullptr, parent) {}

CompanionWindow::CompanionWindow(Prompts& prompts, RecentFiles& recent, const TextCatalog* texts, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), recent_(recent), texts_(texts) {
    // The printed and exported pages use the same language catalog as the window.
    printOptions_.texts = texts_;
    auto* split = new QSplitter(this);
    view_ = new ChartView(split);
    key_ = new ThreadKey(split);
    // The key's column headers come from the catalog, replacing the defaults the ThreadKey sets
    // itself.
    key_->setHeaderLabels({T(0x6A2C), T(0x6A2D), T(0x6A2E)});
    split->addWidget(view_);
    split->addWidget(key_);
    // When the window is resized, the chart takes the extra width and the key keeps its size.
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
        // The key is brought into line after the view has settled the highlight; ShowThread blocks
        // the key's signals, so this does not come back through ThreadChosen.
        key_->ShowThread(view_->Highlight());
    });
    connect(key_, &ThreadKey::ThreadChosen, this, &CompanionWindow::ChooseThread);
    BuildMenus();
    UpdateTitle();
    resize(1180, 800);
}

CompanionWindow::~CompanionWindow() = default;

void CompanionWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(T(0x6A00));
    file->addAction(T(0x6A01), QKeySequence::Open, this, &CompanionWindow::OpenWithDialog);
    recentMenu_ = file->addMenu(T(0x6A02));
    // Refilled each time the menu opens, because RecentFiles rereads its file and can change
    // between openings.
    connect(recentMenu_, &QMenu::aboutToShow, this, &CompanionWindow::FillRecentMenu);
    // Filled once now as well, so the menu starts disabled when the list is empty.
    FillRecentMenu();
    file->addSeparator();
    chartActions_ << file->addAction(T(0x6A03), this, &CompanionWindow::SaveAsOxs);
    chartActions_ << file->addAction(T(0x6A04), this, &CompanionWindow::ExportPdf);
    chartActions_ << file->addAction(T(0x6A05), QKeySequence::Print, this, &CompanionWindow::Print);
    file->addSeparator();
    file->addAction(T(0x6A06), QKeySequence::Quit, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(T(0x6A07));
    auto* looks = new QActionGroup(this);
    const std::pair<QString, ChartLook> lookItems[] = {
        {T(0x6A08), ChartLook::Symbols}, {T(0x6A09), ChartLook::Colours}, {T(0x6A0A), ChartLook::Both}};
    for (const auto& [text, look] : lookItems) {
        QAction* a = view->addAction(text);
        a->setCheckable(true);
        a->setChecked(look == view_->Look());
        looks->addAction(a);
        // The binding is copied into its own capture, because a structured binding cannot be
        // captured by name in C++17.
        connect(a, &QAction::triggered, this, [this, look = look] { view_->SetLook(look); });
    }
    view->addSeparator();
    view->addAction(T(0x6A0B), QKeySequence::ZoomIn, view_, &ChartView::ZoomIn);
    view->addAction(T(0x6A0C), QKeySequence::ZoomOut, view_, &ChartView::ZoomOut);
    view->addAction(T(0x6A0D), QKeySequence(Qt::CTRL | Qt::Key_0), view_, &ChartView::ZoomToFit);
    view->addAction(T(0x6A0E), QKeySequence(Qt::Key_Escape), this, [this] {
        ChooseThread(0);
        key_->ShowThread(0);
    });
    // Save, PDF and print stay disabled until OpenFile has loaded a chart.
    for (QAction* a : chartActions_) a->setEnabled(false);
}

void CompanionWindow::FillRecentMenu() {
    recentMenu_->clear();
    const QStringList files = recent_.Files();
    for (const QString& f : files) {
        // The running count gives access keys &1 to &8 in list order.
        const QString text = QStringLiteral("&%1 %2").arg(recentMenu_->actions().size() + 1).arg(f);
        recentMenu_->addAction(text, this, [this, f] {
            // OpenFile has already shown why the file could not be opened, so the entry is dropped
            // quietly; the menu shows the shorter list the next time it opens.
            if (!OpenFile(f)) recent_.Remove(f);
        });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

bool CompanionWindow::OpenFile(const QString& path, bool remember) {
    // Read into a local chart so that a failed read leaves the shown chart, file_ and the views
    // untouched.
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
        prompts_.Message(this, T(0x6A0F, {error}));
        return false;
    }
    // The view and the key keep pointers to this member, so they must be set again after every
    // move into it.
    chart_ = std::move(chart);
    file_ = path;
    remembered_ = remember;
    view_->SetChart(&chart_);
    key_->SetChart(&chart_);
    // The whole chart when it fits with readable cells, else its top left corner.
    view_->ZoomToFit();
    // Example: a large chart that fits the window only at 4 px cells is raised to 8 px and then
    // shows its top left corner.
    if (view_->CellSize() < 8) view_->SetCellSize(8);
    view_->CentreOn(QPoint(0, 0));
    for (QAction* a : chartActions_) a->setEnabled(true);
    // A hand-off copy (remember false) is kept off the list, but the menu is still refreshed.
    if (remember) recent_.Add(path);
    FillRecentMenu();
    UpdateTitle();
    if (!warnings.isEmpty())
        prompts_.Message(this, T(0x6A10, {QFileInfo(path).fileName(), warnings.join(QLatin1Char('\n'))}));
    return true;
}

void CompanionWindow::OpenWithDialog() {
    // No starting folder when nothing is open or when the open file is the main program's working
    // copy, so the dialog picks its own.
    const QString folder = file_.isEmpty() || !remembered_ ? QString() : QFileInfo(file_).absolutePath();
    const QString path = prompts_.AskOpen(this, folder);
    if (!path.isEmpty()) OpenFile(path);
}

QString CompanionWindow::SuggestedName(const QString& suffix) const {
    // The main program's working copy has a name of its own; the title names the chart better.
    QString base = remembered_ ? QFileInfo(file_).completeBaseName() : chart_.info.Title;
    // Characters that are not allowed in Windows file names become underscores: a title "A/B: C"
    // gives "A_B_ C".
    base.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    // An empty or all-blank title would leave only the suffix, so "Chart" is used instead.
    if (base.trimmed().isEmpty()) base = QStringLiteral("Chart");
    const QString folder = remembered_ ? QFileInfo(file_).absolutePath()
                                       : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(base + suffix);
}

bool CompanionWindow::SaveAsOxs() {
    if (file_.isEmpty()) return false;
    QString path = prompts_.AskSave(this, T(0x6A11), SuggestedName(QStringLiteral(".oxs")), T(0x6A12));
    if (path.isEmpty()) return false;
    // A suffix is added only when none was typed: "rose" becomes "rose.oxs", while "rose.txt" is
    // kept as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".oxs");
    QString error;
    if (!WriteOxs(path, chart_, &error)) {
        prompts_.Message(this, T(0x6A13, {QFileInfo(path).fileName(), error}));
        return false;
    }
    statusBar()->showMessage(T(0x6A14, {QDir::toNativeSeparators(path)}), 5000);
    return true;
}

bool CompanionWindow::ExportPdf() {
    if (file_.isEmpty()) return false;
    // Options come first, with paper offered because a PDF has no printer to choose it.
    if (!prompts_.AskPrintOptions(this, printOptions_, true)) return false;
    QString path = prompts_.AskSave(this, T(0x6A15), SuggestedName(QStringLiteral(".pdf")), T(0x6A16));
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    // An empty cancel text shows no cancel button; the dialog appears only if writing takes longer
    // than 400 ms.
    QProgressDialog progress(T(0x6A17), QString(), 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    QString error;
    const bool ok = WriteChartPdf(
        path, chart_, printOptions_,
        [&](float f) {
            // The writer reports a fraction from 0 to 1; 0.37 shows as 37.
            progress.setValue(int(f * 100));
            // Lets the progress dialog repaint while keeping clicks and keys away from the window
            // during the write.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &error);
    progress.reset();
    if (!ok) {
        prompts_.Message(this, T(0x6A13, {QFileInfo(path).fileName(), error}));
        return false;
    }
    statusBar()->showMessage(T(0x6A14, {QDir::toNativeSeparators(path)}), 5000);
    return true;
}

void CompanionWindow::Print() {
    if (file_.isEmpty()) return;
    // Paper is not offered here because the print dialog sets it.
    if (!prompts_.AskPrintOptions(this, printOptions_, false)) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(chart_.info.Title);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = PaintChart(printer, chart_, printOptions_, {}, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) prompts_.Message(this, T(0x6A18, {error}));
}

QString CompanionWindow::T(std::uint16_t tag, const QStringList& values) const {
    return ViewerText(texts_, tag, values);
}

void CompanionWindow::ChooseThread(int thread) { view_->SetHighlight(thread); }

void CompanionWindow::ShowHover(QPoint cell) {
    if (file_.isEmpty()) return;
    // A negative x means the pointer left the chart, so the line shows the chart's size and thread
    // count instead.
    if (cell.x() < 0) {
        hover_->setText(T(0x6A19, {QString::number(chart_.width), QString::number(chart_.height),
                                   QString::number(chart_.ThreadCount())}));
        return;
    }
    // 0 is bare fabric; a positive value is a thread number counted from 1, hence the index t - 1.
    const int t = chart_.At(cell.x(), cell.y());
    QString what = T(0x6A1A);
    if (t > 0) {
        const ChartThread& th = chart_.threads[std::size_t(t - 1)];
        what =
            (th.brand.isEmpty() ? th.number : th.brand + QLatin1Char(' ') + th.number) + QStringLiteral("  ") + th.name;
    }
    // Shown counted from 1: cell (0, 0) reads "Column 1, row 1".
    hover_->setText(T(0x6A1B, {QString::number(cell.x() + 1), QString::number(cell.y() + 1), what}));
}

void CompanionWindow::UpdateTitle() {
    if (file_.isEmpty()) {
        setWindowTitle(T(0x6A2F));
        statusBar()->showMessage(T(0x6A1C));
        return;
    }
    // A hand-off working copy is named by the chart's title, as in SuggestedName.
    const QString name = remembered_ ? QFileInfo(file_).fileName() : chart_.info.Title;
    setWindowTitle(name + QStringLiteral(" - ") + T(0x6A2F));
    statusBar()->clearMessage();
    // Puts the chart summary in the hover label until the pointer moves over a cell.
    ShowHover(QPoint(-1, -1));
}

}  // namespace bw::companion
