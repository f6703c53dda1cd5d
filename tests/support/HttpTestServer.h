// A small HTTP server on the loopback address for the update check's tests: it serves the
// responses a test sets up (a status, a body, a body cut short, a slow one sent piece by piece,
// one that stalls) and records the requests it got. It runs on the test's own thread: the
// client's waiting loop serves it.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace bw::test {

class HttpTestServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body;
        qint64 declaredLength = -1;   // the Content-Length sent; -1 the body's size
        int pieceBytes = 0;           // > 0: the body goes out in pieces of this size ...
        int pieceDelayMs = 0;         // ... this far apart
        bool stallAfterBody = false;  // the connection stays open without sending more
        bool endless = false;         // with pieces: the body is sent again and again, never ending
    };
    struct Request {
        QString path;
        QByteArray head;  // the request line and headers as received
    };

    HttpTestServer();
    ~HttpTestServer() override;

    // "http://127.0.0.1:PORT"
    QString Address() const;
    void Serve(const QString& path, Response response) { routes_[path] = std::move(response); }
    void Serve(const QString& path, const QByteArray& body) { routes_[path] = Response{200, body}; }
    std::vector<Request> requests;

private:
    void OnConnection();
    void Answer(QTcpSocket* socket, const QByteArray& head);

    QTcpServer* server_;
    QMap<QString, Response> routes_;
};

}  // namespace bw::test
