// What the program asks of the desktop: a web page or a help file opened in the default
// browser, and a downloaded installer started. Reached through this interface so that tests
// record what would open instead of opening it.
#pragma once

#include <QString>
#include <QUrl>

namespace bw {

class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens the address in the default web browser; false when nothing could open it.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Starts a downloaded, verified installer without waiting; false when it did not start.
    virtual bool StartInstaller(const QString& path) = 0;
};

class SystemDesktop : public Desktop {
public:
    bool OpenUrl(const QUrl& url) override;
    bool StartInstaller(const QString& path) override;
};

}  // namespace bw
