// The help window: the shipped help pages in a text browser inside the program, with their
// links, Back and Forward. Links to other pages of the help open here; web and mail addresses go
// to the desktop, with a message when nothing there can open them.
#pragma once

#include <QUrl>
#include <QWidget>

#include "ui/common/Shell.h"

class QPushButton;
class QTextBrowser;

namespace bw {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(AppContext& ctx, QWidget* owner);

    // Shows the help page (a local file) and brings the window forward; a page that does not
    // exist is said in a message and false returned.
    bool Open(const QString& path);
    QTextBrowser* Browser() const { return browser_; }

private:
    void FollowLink(const QUrl& link);

    AppContext& ctx_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
};

}  // namespace bw
