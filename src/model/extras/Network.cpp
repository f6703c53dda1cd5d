/*
 * QtNetwork runs one HTTP(S) GET at a time and blocks in a local event loop, passing body pieces
 * to a callback as they arrive. Close aborts the running reply, for example from a timer or from
 * that callback. Download writes the pieces to a file and stops on a deadline or a byte cap. It
 * deletes the file whenever the transfer fails, stops early or a write fails.
 */
#include "model/extras/Network.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace bw {
namespace {

// The system's proxy, except for the loopback address, which is always reached directly.
class SystemProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        const QString host = query.peerHostName();
        if (host == QLatin1String("localhost") || QHostAddress(host).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

}  // namespace

QtNetwork::QtNetwork(int stallMs) : manager_(std::make_unique<QNetworkAccessManager>()), stallMs_(stallMs) {
    // The access manager takes ownership of the factory.
    manager_->setProxyFactory(new SystemProxies);
    manager_->setCache(nullptr);
    // Redirects are followed, except from https to http.
    manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtNetwork::~QtNetwork() { Close(); }

bool QtNetwork::Fetch(const QString& url, const std::function<void(QByteArrayView)>& piece) {
    // A call made while a fetch is running, for example from inside a callback, returns false.
    if (running_) return false;
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        return false;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("BrindlewaxPic"));
    // This aborts only when no data arrives for stallMs; it does not limit the whole transfer.
    request.setTransferTimeout(stallMs_);

    // The QPointer becomes null if the reply is deleted while the loop runs.
    QPointer<QNetworkReply> reply = manager_->get(request);
    running_ = reply;
    bool failed = false;
    auto drain = [&] {
        if (!reply) return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A non-2xx reply is flagged and its body, such as an error page, is never passed to the
        // callback.
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            failed = true;
            return;
        }
        while (reply->bytesAvailable() > 0) {
            const QByteArray bytes = reply->read(1024);
            if (bytes.isEmpty()) break;
            if (piece) piece(bytes);
        }
    };
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit finished again, so exec would never return.
    if (!reply->isFinished()) loop.exec();
    if (!reply) {
        running_ = nullptr;
        return false;
    }
    // This passes on any bytes still buffered that readyRead did not deliver before finished.
    drain();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool ok = !failed && reply->error() == QNetworkReply::NoError && status.isValid() && status.toInt() >= 200 &&
                    status.toInt() <= 299;
    running_ = nullptr;
    reply->deleteLater();
    return ok;
}

void QtNetwork::Close() {
    // Aborting emits finished, which ends the loop in Fetch; Fetch then returns false because of
    // the reply's error.
    if (running_) running_->abort();
}

bool Download(Network* network, const QString& url, const QString& localFile,
              const std::function<void(std::int64_t)>& received, const DownloadLimits& limits) {
    // An old file is removed first, so a failed download leaves no stale file behind.
    if (QFile::exists(localFile)) QFile::remove(localFile);
    if (!network) return false;
    QFile file(localFile);
    if (!file.open(QIODevice::WriteOnly)) return false;
    std::int64_t bytes = 0;
    bool written = true, stopped = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The timer fires inside Fetch's event loop and aborts the fetch.
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        stopped = true;
        network->Close();
    });
    if (limits.deadlineMs > 0) deadline.start(limits.deadlineMs);
    const bool ok = network->Fetch(url, [&](QByteArrayView piece) {
        if (stopped) return;
        bytes += piece.size();
        // A negative maxBytes means no cap; with maxBytes 1000, a first piece of 1024 bytes stops
        // the download.
        if (limits.maxBytes >= 0 && bytes > limits.maxBytes) {
            // Far more than was announced: no reason to take another byte.
            stopped = true;
            network->Close();
            return;
        }
        // Once a write falls short, the short-circuit skips all later writes.
        written = written && file.write(piece.data(), piece.size()) == piece.size();
        if (received) received(bytes);
    });
    deadline.stop();
    // Flushing before close makes a failed buffered write count as a failure.
    written = file.flush() && written;
    file.close();
    if (!ok || !written || stopped) {
        QFile::remove(localFile);
        return false;
    }
    return QFile::exists(localFile);
}

}  // namespace bw
