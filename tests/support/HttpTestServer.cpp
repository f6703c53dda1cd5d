/*
 * Serves fixed HTTP answers on a loopback port the system picks. Each accepted socket gathers
 * bytes until the blank line that ends a request head, then Answer records the request and writes
 * the route's response, or a 404 page for an unknown path. A response with pieceBytes set is sent
 * by a timer that belongs to the socket. All of this runs through signals on the server's thread,
 * so requests are served only while that thread runs an event loop.
 */
#include "support/HttpTestServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace bw::test {

HttpTestServer::HttpTestServer() : server_(new QTcpServer(this)) {
    // Port 0 lets the system choose a free port, which Address reads back. If listening fails,
    // qFatal ends the whole test program.
    if (!server_->listen(QHostAddress::LocalHost, 0)) qFatal("the test server cannot listen on the loopback address");
    connect(server_, &QTcpServer::newConnection, this, &HttpTestServer::OnConnection);
}

HttpTestServer::~HttpTestServer() { server_->close(); }

QString HttpTestServer::Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_->serverPort()); }

void HttpTestServer::OnConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // Parenting the socket to the server means any socket still open is deleted along with the
        // server.
        socket->setParent(this);
        // The buffer is shared by every readyRead call for this socket, because a request head may
        // arrive split over several reads.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray head = buffer->left(end);
            // Only the head and its blank line are dropped, so bytes after it stay for a later
            // head on the same connection.
            buffer->remove(0, end + 4);
            Answer(socket, head);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpTestServer::Answer(QTcpSocket* socket, const QByteArray& head) {
    // From a request line such as "GET /a HTTP/1.1", the second word becomes the path, query
    // string included. Route keys must match it exactly, and a request line with no space gives an
    // empty path.
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
    requests.push_back({path, head});
    Response r;
    if (routes_.contains(path)) r = routes_[path];
    else r = Response{404, QByteArray("<html><body>Not found</body></html>")};

    // A declaredLength larger than the body makes the client wait for bytes that never come, until
    // the server closes the connection.
    const qint64 length = r.declaredLength >= 0 ? r.declaredLength : r.body.size();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Error") + "\r\n";
    out += "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(length) + "\r\n";
    out += "Connection: close\r\n\r\n";
    socket->write(out);
    const bool closeAfter = !r.stallAfterBody;
    // A body cut short (declared longer than sent) ends with the connection closed.
    if (r.pieceBytes <= 0) {
        socket->write(r.body);
        if (closeAfter) socket->disconnectFromHost();
        return;
    }
    // The socket may be deleted after the client disconnects, so each tick checks the guard before
    // writing.
    QPointer<QTcpSocket> guard(socket);
    auto sent = std::make_shared<qsizetype>(0);
    auto timer = new QTimer(socket);
    timer->setInterval(r.pieceDelayMs);
    connect(timer, &QTimer::timeout, socket, [guard, sent, timer, r, closeAfter] {
        if (!guard) return;
        // An endless body sends its first pieceBytes bytes on every tick. Otherwise the next slice
        // is sent, starting at the count already sent.
        const QByteArray piece = r.endless ? r.body.left(r.pieceBytes) : r.body.mid(*sent, r.pieceBytes);
        guard->write(piece);
        *sent += piece.size();
        if (!r.endless && *sent >= r.body.size()) {
            timer->stop();
            if (closeAfter) guard->disconnectFromHost();
        }
    });
    timer->start();
}

}  // namespace bw::test
