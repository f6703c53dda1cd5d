// The window-side seams: the message dialog and the common file dialog, reached through small
// interfaces so that window tests can answer from a script. The real versions show the real
// dialogs.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "base/Seams.h"
#include "model/text/Messages.h"

class QDialog;
class QPrinter;
class QSoundEffect;
class QWidget;

namespace bw {

struct AppState;
class Desktop;
class Network;
struct SwatchList;

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the composed text in the message dialog and returns the button pressed:
    // 0 (OK or Yes), 1 (No), 2 (Cancel). `id` is the recipe's number; `question` tells the
    // two numberings apart.
    virtual int Show(QWidget* owner, const WarnText& text, int id, bool question) = 0;
};

struct FileRequest {
    bool save = false;            // a save dialog asks before overwriting
    bool refuseReadOnly = false;  // an open dialog does not accept a read-only file
    QString title;
    QString folder;       // start folder
    QString fileName;     // proposed name; a full path starts in its own folder
    QStringList filters;  // "Pictures (*.bmp *.gif *.jpg)"
};

// The dialog filters from the program's filter text, descriptions and patterns separated by
// "|" ("*.bmp, *.gif|*.bmp;*.gif|*.bmp|*.bmp"): one "description (patterns)" entry per pair.
QStringList DialogFilters(const QString& pipeText);

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or "" when cancelled.
    virtual QString Ask(QWidget* owner, const FileRequest& request) = 0;
};

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The printer dialog: the user chooses and sets up the printer (or a PDF file) in `printer`;
    // false when cancelled.
    virtual bool Ask(QWidget* owner, QPrinter& printer) = 0;
};

// What the windows reach the outside world through.
struct Services {
    Clock* clock = nullptr;
    SoundDevice* sound = nullptr;
    Prompter* prompter = nullptr;
    FileDialogs* files = nullptr;
    PrintDialogs* printing = nullptr;  // unset: the system's printer dialog
    // Shows a modal dialog and returns its result; tests drive the dialog here. Unset: exec().
    std::function<int(QDialog&)> showModal;
    // The update server (unset: no network) and the desktop's browser and program start
    // (unset: nothing opens).
    Network* network = nullptr;
    Desktop* desktop = nullptr;
    // Registers a dialog's swatch list in the main window's swatch slot (nullptr: the slot is
    // empty again), so that the periodic timer keeps its column in step. Unset: no column.
    std::function<void(int slot, SwatchList* list)> swatchSlots;
};

// The real versions.
struct AppContext;

class WarnPrompter : public Prompter {
public:
    explicit WarnPrompter(AppContext& ctx) : ctx_(ctx) {}
    int Show(QWidget* owner, const WarnText& text, int id, bool question) override;

private:
    AppContext& ctx_;
};

class QtFileDialogs : public FileDialogs {
public:
    QString Ask(QWidget* owner, const FileRequest& request) override;
};

class QtPrintDialogs : public PrintDialogs {
public:
    bool Ask(QWidget* owner, QPrinter& printer) override;
};
// The printer dialog the services name, or the system's one.
PrintDialogs& PrintDialogsOf(const Services& services);

class QtSoundDevice : public SoundDevice {
public:
    QtSoundDevice();
    ~QtSoundDevice() override;
    void Play(const QString& file, bool wait) override;

private:
    // One effect per file, kept for the run so that repeated clicks do not reload it.
    std::map<QString, std::unique_ptr<QSoundEffect>> effects_;
};

}  // namespace bw
