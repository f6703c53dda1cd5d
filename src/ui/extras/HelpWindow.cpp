/*
 * Shows help pages in a separate top-level window that is reused: closing only hides it, so its
 * history stays. Open sets the captions, checks the file and loads it. Each clicked link then goes
 * through FollowLink, which keeps local pages in the browser and hands other addresses to the
 * desktop service. Back and Forward track the browser's history through its availability signals.
 */
#include "ui/extras/HelpWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "model/extras/Desktop.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Services.h"

namespace bw {

HelpWindow::HelpWindow(AppContext& ctx, QWidget* owner) : QWidget(owner, Qt::Window), ctx_(ctx) {
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing hides the window instead of deleting it, so the owner can call Open again on the
    // same object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    back_ = new QPushButton(this);
    back_->setObjectName(QStringLiteral("helpBack"));
    // Back and Forward use the platform's standard shortcuts and stay disabled until the browser
    // reports history.
    back_->setShortcut(QKeySequence::Back);
    back_->setEnabled(false);
    forward_ = new QPushButton(this);
    forward_->setObjectName(QStringLiteral("helpForward"));
    forward_->setShortcut(QKeySequence::Forward);
    forward_->setEnabled(false);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Every link comes here first: pages of the help open in place, the rest on the desktop.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);

    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);

    // Half the screen's width, most of its height: room for the pages without covering the work.
    const QScreen* screen = owner && owner->screen() ? owner->screen() : nullptr;
    // Without a screen, a 1280 by 900 area is assumed, giving 640 by 720. A 1920 by 1040 area
    // gives 960 by 832.
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1280, 900);
    resize(std::max(640, area.width() / 2), std::max(480, area.height() * 4 / 5));
}

bool HelpWindow::Open(const QString& path) {
    // The captions of the language chosen now.
    const TextCatalog& c = ctx_.state.catalog;
    // Captions are set on each Open, not in the constructor, so a language changed in between
    // shows.
    setWindowTitle(PlainCaption(c, 0x0410));
    back_->setText(KeyCaption(c, 0x0411));
    forward_->setText(KeyCaption(c, 0x0412));
    // An empty path, or one that is not a regular file, shows MsgHelpMissing over the owner and
    // leaves the window as it was.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ShowMessage(ctx_, parentWidget(), MsgHelpMissing, path);
        return false;
    }
    browser_->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
    return true;
}

void HelpWindow::FollowLink(const QUrl& link) {
    // Relative links resolve against the page being shown, so links between help files work
    // wherever the help folder lies.
    const QUrl target = browser_->source().resolved(link);
    if (target.isLocalFile()) {
        // Another page of the help, or a place on this one.
        if (!QFileInfo(target.toLocalFile()).isFile()) {
            ShowMessage(ctx_, this, MsgHelpMissing, target.toLocalFile());
            return;
        }
        browser_->setSource(target);
        return;
    }
    Desktop* desktop = ctx_.services.desktop;
    // A missing desktop service, or one that cannot open the address, brings a message. The
    // password part is dropped from the address shown.
    if (!desktop || !desktop->OpenUrl(target))
        ShowMessage(ctx_, this, MsgLinkNotOpened, target.toString(QUrl::RemovePassword));
}

}  // namespace bw
