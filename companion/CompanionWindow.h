// The viewer's main window: the chart view with the thread key beside it, the File menu (open,
// recent files, save as interchange file, export PDF, print) and the View menu (symbols,
// colours or both; zoom). One chart is open at a time.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include "companion/Prompts.h"
#include "model/exchange/Chart.h"
#include "model/exchange/ChartPrint.h"
#include "model/text/TextCatalog.h"

class QLabel;
class QMenu;
class QAction;

namespace bw::companion {

class ChartView;
class ThreadKey;

// The files opened last, newest first, kept in an INI file of the user's settings.
class RecentFiles {
public:
    explicit RecentFiles(QString iniPath) : path_(std::move(iniPath)) {}
    QStringList Files() const;
    void Add(const QString& file);
    void Remove(const QString& file);
    static constexpr int Kept = 8;

private:
    void Store(const QStringList& files);
    QString path_;
};

// $XDG_CONFIG_HOME (default ~/.config) + "/Brindlewax/Companion.ini".
QString DefaultSettingsFile();

class CompanionWindow : public QMainWindow {
    Q_OBJECT
public:
    CompanionWindow(Prompts& prompts, RecentFiles& recent, QWidget* parent = nullptr);
    // `texts`: the language of the window and of the printed chart (kept by the caller); nullptr
    // for English.
    CompanionWindow(Prompts& prompts, RecentFiles& recent, const TextCatalog* texts, QWidget* parent = nullptr);
    ~CompanionWindow() override;

    // Opens a chart file; a file that cannot be shown gives a message and leaves the open
    // chart as it was. `remember` puts it on the recent files (not the main program's copy).
    bool OpenFile(const QString& path, bool remember = true);
    // The commands of the File menu.
    void OpenWithDialog();
    bool SaveAsOxs();
    bool ExportPdf();
    void Print();

    const Chart& ShownChart() const { return chart_; }
    QString ShownFile() const { return file_; }
    ChartView& View() { return *view_; }
    ThreadKey& Key() { return *key_; }
    QMenu& RecentMenu() { return *recentMenu_; }

private:
    void BuildMenus();
    void FillRecentMenu();
    void ShowHover(QPoint cell);
    void ChooseThread(int thread);
    void UpdateTitle();
    QString SuggestedName(const QString& suffix) const;
    QString T(std::uint16_t tag, const QStringList& values = {}) const;

    Prompts& prompts_;
    RecentFiles& recent_;
    const TextCatalog* texts_ = nullptr;
    Chart chart_;
    QString file_;
    bool remembered_ = false;
    ChartView* view_ = nullptr;
    ThreadKey* key_ = nullptr;
    QLabel* hover_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QList<QAction*> chartActions_;
    ChartPrintOptions printOptions_;
};

}  // namespace bw::companion
