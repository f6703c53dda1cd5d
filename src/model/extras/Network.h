// The network, reached through a small interface so that the update check can be pointed at any
// server; the real one is Qt Network with the cache off and every load fresh.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace bw {

class Network {
public:
    virtual ~Network() = default;
    // Loads `url` afresh (never from a cache) and hands over the body in pieces of at most 1024
    // bytes; window events run meanwhile. True when the whole body arrived with a success status.
    virtual bool Fetch(const QString& url, const std::function<void(QByteArrayView piece)>& piece) = 0;
    // Ends a running fetch (it then fails) and closes the connections.
    virtual void Close() = 0;
};

class QtNetwork : public Network {
public:
    // `stallMs`: a transfer that receives nothing for this long is given up.
    explicit QtNetwork(int stallMs = 30000);
    ~QtNetwork() override;
    bool Fetch(const QString& url, const std::function<void(QByteArrayView)>& piece) override;
    void Close() override;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
    QNetworkReply* running_ = nullptr;
    int stallMs_;
};

// The bounds of one download: it is given up as soon as more than `maxBytes` have arrived, and
// when it has run `deadlineMs` in all, however steadily a server trickles bytes.
struct DownloadLimits {
    std::int64_t maxBytes = -1;  // -1: no cap
    int deadlineMs = 0;          // 0: no deadline (the stall timer of the network still holds)
};

// Download: deletes `localFile`, then fetches `url` into it; `received` hears the bytes so far
// after every piece. A failed, incomplete, oversized or late transfer leaves no file. True when
// the file exists afterwards. Without a network nothing is fetched. Network::Close cancels it.
bool Download(Network* network, const QString& url, const QString& localFile,
              const std::function<void(std::int64_t bytes)>& received = {}, const DownloadLimits& limits = {});

}  // namespace bw
