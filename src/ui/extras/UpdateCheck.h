// The update check: asks the update server for its list, offers a newer version, downloads its
// installer into the working folder under the update panel, verifies the installer's MD5 digest
// and starts it only when the digest matches, after which the program quits.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "model/extras/Network.h"
#include "model/extras/UpdateList.h"
#include "ui/common/Shell.h"

class QLabel;
class QMainWindow;

namespace bw {

class UpdateCheck {
public:
    // `quit` is the File menu's Quit, run once the installer has started.
    UpdateCheck(AppContext& ctx, QMainWindow& window, std::function<void()> quit);
    ~UpdateCheck();

    // The whole check. Automatic (at start-up): silent unless something is offered.
    void CheckForUpdates(bool automatic);
    // Closes the connections (at shutdown); a running check then ends without a message.
    void Close();
    bool Running() const { return running_; }

    // The offer of the last check.
    const UpdateOffer& Offer() const { return offer_; }
    // The update panel and its label (shown while the installer downloads and is checked).
    QLabel* Panel() const { return imUpd; }
    QLabel* Label() const { return eD0Upd; }

private:
    void Check(bool automatic);
    // Downloads `url` to `localFile` with the busy pointer, the label following the bytes,
    // within the limits; Escape cancels it (then `cancelled_` is set).
    bool Download(const QString& url, const QString& localFile, const DownloadLimits& limits);
    void ShowPanel();
    void HidePanel();
    void SetLabel(const QString& text);

    AppContext& ctx_;
    QMainWindow& window_;
    std::function<void()> quit_;
    UpdateOffer offer_;
    QLabel* imUpd = nullptr;
    QLabel* eD0Upd = nullptr;
    bool running_ = false;
    bool closed_ = false;
    bool cancelled_ = false;
};

}  // namespace bw
