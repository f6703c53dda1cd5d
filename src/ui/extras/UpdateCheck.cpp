#include "ui/extras/UpdateCheck.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>

#include "base/Version.h"
#include "model/extras/Desktop.h"
#include "model/extras/FileDigest.h"
#include "model/extras/Network.h"
#include "model/files/SafeFiles.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"

namespace bw {
namespace {

// The update list is small; anything much larger is not one.
constexpr qint64 MaxListBytes = 4 * 1024 * 1024;
// The whole list arrives within a minute, or the server is not one to trust with the rest.
constexpr int ListDeadlineMs = 60 * 1000;
// The installer may exceed the size the list gives by this much at most (a list rounded down).
constexpr std::int64_t InstallerMarginBytes = 64 * 1024;
// Without a size in the list, no installer is larger than this.
constexpr std::int64_t MaxInstallerBytes = 1024 * 1024 * 1024;

// The installer's time: a minute, and a second for every 32 KB the list announces.
DownloadLimits InstallerLimits(std::uint32_t size) {
    if (size == 0) return {MaxInstallerBytes, 60 * 60 * 1000};
    return {std::int64_t(size) + InstallerMarginBytes, 60 * 1000 + int(std::min<std::int64_t>(size / 32, 3'600'000))};
}

// Escape pressed anywhere in the program while a download runs cancels it.
class EscapeCancels : public QObject {
public:
    explicit EscapeCancels(std::function<void()> cancel) : cancel_(std::move(cancel)) {
        qApp->installEventFilter(this);
    }
    ~EscapeCancels() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> cancel_;
};

}  // namespace

UpdateCheck::UpdateCheck(AppContext& ctx, QMainWindow& window, std::function<void()> quit)
    : ctx_(ctx), window_(window), quit_(std::move(quit)) {}

UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::Close() {
    closed_ = true;
    if (ctx_.services.network) ctx_.services.network->Close();
}

void UpdateCheck::CheckForUpdates(bool automatic) {
    if (running_ || closed_) return;
    running_ = true;
    AppState& s = ctx_.state;
    const bool wasAutomatic = s.automaticUpdateCheck;
    s.automaticUpdateCheck = automatic;
    Check(automatic);
    s.automaticUpdateCheck = wasAutomatic;
    running_ = false;
}

void UpdateCheck::Check(bool automatic) {
    AppState& s = ctx_.state;
    offer_ = UpdateOffer();
    const QString base = UpdateBaseAddress(s.settings.updateServer);

    // 1. The list.
    const QString listFile = s.folders.Work(QLatin1String(UpdateListName));
    UpdateList list;
    cancelled_ = false;
    if (!s.folders.workFolder.isEmpty() &&
        Download(base + QLatin1String(UpdateListName), listFile, {MaxListBytes, ListDeadlineMs})) {
        QByteArray bytes;
        if (ReadFileBytes(listFile, MaxListBytes, bytes))
            list = ReadUpdateList(bytes, VersionNumber(QLatin1String(ProgramVersionText)));
    }
    if (closed_ || cancelled_) return;
    if (!list.complete || !list.hasOffer) {
        if (!automatic) ShowMessage(ctx_, &window_, MsgUpdateNone);
        return;
    }
    offer_ = list.offer;

    // 2. Another copy would hold the program's files while the installer replaces them.
    if (AnotherCopyRuns(s.folders.workRoot, s.folders.workFolder)) {
        if (!automatic) ShowMessage(ctx_, &window_, MsgUpdateResult);
        return;
    }

    // 3. The offer.
    const WarnText question = ComposeQuestion(s.catalog, AskUpdate, offer_.versionText, offer_.installer,
                                              {offer_.notes[0], offer_.notes[1]}, s.settings.makerWebSite);
    const int answer = ctx_.services.prompter->Show(&window_, question, AskUpdate, true);
    window_.update();
    if (answer != 0) return;

    // 4-5. The installer, under the panel.
    ShowPanel();
    SetLabel(s.catalog.LookupText(0x6FFC, {offer_.versionText, QStringLiteral("0"), QStringLiteral("0")}));
    PointAtDefaultButton(imUpd);
    const QString installer = s.folders.Work(offer_.installer);
    if (!Download(base + offer_.installer, installer, InstallerLimits(offer_.size))) {
        HidePanel();
        if (!closed_ && !cancelled_) ShowMessage(ctx_, &window_, MsgDownloadFailed, offer_.installer);
        return;
    }

    // 6. The digest: an offer without one never passes.
    SetBusy(true);
    bool passed = false;
    if (offer_.HasDigest()) {
        SetLabel(s.catalog.LookupText(0x6FFD, {QStringLiteral("0")}));
        const QString digest = FileDigest(installer, [this](int percent) {
            SetLabel(ctx_.state.catalog.LookupText(0x6FFD, {QString::number(percent)}));
        });
        passed = !digest.isEmpty() && digest == offer_.digest;
    }

    // 7-8. Only a verified installer is started; the program then quits.
    bool started = false;
    if (passed && ctx_.services.desktop) started = ctx_.services.desktop->StartInstaller(installer);
    SetBusy(false);
    if (started) {
        HidePanel();
        if (quit_) quit_();
        return;
    }
    if (!passed) QFile::remove(installer);
    HidePanel();
    if (closed_) return;
    if (!passed) ShowMessage(ctx_, &window_, MsgUpdateFailed);
    else ShowMessage(ctx_, &window_, MsgInstallerNotStarted, offer_.installer);
}

bool UpdateCheck::Download(const QString& url, const QString& localFile, const DownloadLimits& limits) {
    SetBusy(true);
    const std::int64_t size = offer_.size;
    const QString versionText = offer_.versionText;
    Network* network = ctx_.services.network;
    const EscapeCancels escape([this, network] {
        cancelled_ = true;
        if (network) network->Close();
    });
    const bool ok = bw::Download(
        network, url, localFile,
        [&](std::int64_t bytes) {
            if (ShowsDownloadProgress(bytes, size))
                SetLabel(ctx_.state.catalog.LookupText(0x6FFC, {versionText, GroupDigits(bytes), GroupDigits(size)}));
        },
        limits);
    SetBusy(false);
    return ok && !cancelled_;
}

void UpdateCheck::ShowPanel() {
    QWidget* client = window_.centralWidget() ? window_.centralWidget() : &window_;
    if (!imUpd) {
        imUpd = new QLabel(client);
        imUpd->setObjectName(QStringLiteral("imUpd"));
        imUpd->setFocusPolicy(Qt::StrongFocus);
        eD0Upd = new QLabel(imUpd);
        eD0Upd->setObjectName(QStringLiteral("eD0Upd"));
        eD0Upd->setAlignment(Qt::AlignCenter);
        eD0Upd->setAutoFillBackground(true);
        eD0Upd->setMargin(12);
        eD0Upd->setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    // A copy of the window background under the panel.
    imUpd->setGeometry(client->rect());
    imUpd->setPixmap(client->grab());
    imUpd->show();
    imUpd->raise();
}

void UpdateCheck::HidePanel() {
    if (imUpd) imUpd->hide();
    window_.update();
}

void UpdateCheck::SetLabel(const QString& text) {
    if (!eD0Upd) return;
    eD0Upd->setText(text);
    eD0Upd->adjustSize();
    const QSize panel = imUpd->size();
    eD0Upd->move((panel.width() - eD0Upd->width()) / 2, (panel.height() - eD0Upd->height()) / 2);
}

}  // namespace bw
