/*
 * Answers HTTP requests on loopback from inside the test process and scripts the login exchange on
 * top of that. Each connection's bytes collect in a buffer keyed by its socket until a whole
 * request is there; it is then logged, passed to a replaceable callback, and the returned answer
 * is written out. QrServer installs a callback that picks the answer by request path from fields a
 * test may change between requests. Everything runs on socket signals, so a test must keep its
 * event loop turning while it waits.
 */
#ifndef WARDEYE_TESTS_HTTPFIXTURE_H
#define WARDEYE_TESTS_HTTPFIXTURE_H

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

// A small HTTP server on the loopback address for the QR-code login's tests:
// it records each request and answers it with what `handler` returns (one
// answer per connection, then the connection is closed). An answer marked
// `hold` is not sent: the connection stays open until the client drops it,
// which `dropped` counts.
class HttpFixture : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        QMap<QByteArray, QByteArray> headers;
        bool hold = false;
    };

    std::function<Response(const Request&)> handler = [](const Request&) { return Response(); };
    QList<Request> requests;
    int dropped = 0;

    HttpFixture()
    {
        // No port is given, so the system picks a free one; url() reads it back from the server.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl url(const QString& path = QString()) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    static Response json(const QByteArray& body, int status = 200)
    {
        Response response;
        response.status = status;
        response.body = body;
        return response;
    }

    // Compares the whole request target, query string included: "/poll/1?a=b" does not count for
    // "/poll/1".
    int count(const QByteArray& path) const
    {
        int n = 0;
        for (const Request& request : requests)
            n += request.path == path;
        return n;
    }

    // An address where nothing listens.
    static QUrl unreachable(const QString& path)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        // Read before close(), after which serverPort() gives 0.
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
    }

private:
    void serve(QTcpSocket* socket)
    {
        // One request may arrive over several readyRead signals, so each run adds to the buffer
        // and returns until head and body are complete.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray* buffer = &m_buffers[socket];
            buffer->append(socket->readAll());
            const int headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const int length = request.headers.value("content-length").toInt();
            // The 4 is the blank line's "\r\n\r\n": with headEnd 100 and a content length of 20,
            // 124 bytes are needed. A missing length counts as 0.
            if (buffer->size() < headEnd + 4 + length)
                return;
            request.body = buffer->mid(headEnd + 4, length);
            buffer->clear();
            // Logged before the handler runs, so count() called from the handler includes the
            // current request.
            requests.append(request);
            const Response response = handler(request);
            if (response.hold) {
                socket->setProperty("held", true);
                return;
            }
            QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
            for (auto it = response.headers.constBegin(); it != response.headers.constEnd(); ++it)
                out += it.key() + ": " + it.value() + "\r\n";
            out += "Content-Type: application/json\r\nConnection: close\r\nContent-Length: "
                   + QByteArray::number(response.body.size()) + "\r\n\r\n" + response.body;
            socket->write(out);
            // Closes only after the pending bytes are written, so the answer is not cut short.
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (socket->property("held").toBool())
                ++dropped;
            m_buffers.remove(socket);
            // Deleted later because this runs inside the socket's own signal.
            socket->deleteLater();
        });
    }

    // Before the server: its sockets report their disconnection while it
    // is destroyed.
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QTcpServer m_server;
};

// The QR-code login's answer to the code request.
inline QByteArray qrAnswer(const QString& self, const QString& query)
{
    // Both values go in with one arg() call, so a "%2F" inside the first is not taken for a place
    // marker. They are not escaped for JSON.
    return QStringLiteral(R"({"login":[{"rel":"self","href":"%1"},{"rel":"query","href":"%2"}]})")
        .arg(self, query)
        .toUtf8();
}

// One server for a whole exchange: the code answer, the poll answers in turn
// (the last repeats), and the token answer.
struct QrServer
{
    HttpFixture server;
    QByteArray qr;
    QList<HttpFixture::Response> polls = {HttpFixture::json("{}")};
    HttpFixture::Response token = HttpFixture::json(R"({"access_token":"tk","openid":"u10000002"})");
    int polled = 0;

    QrServer()
    {
        // Needs the port, which the server member already has by the time this body runs.
        qr = qrAnswer(QStringLiteral("S1"), server.url(QStringLiteral("/poll/1")).toString());
        server.handler = [this](const HttpFixture::Request& request) {
            if (request.path == "/oauth/qrlogin") {
                HttpFixture::Response response = HttpFixture::json(qr);
                response.headers.insert("token", "hdr-token");
                return response;
            }
            // With two answers, successive polls take indexes 0, 1, 1; an empty list gives a
            // default answer, status 200 without a body.
            if (request.path.startsWith("/poll/"))
                return polls.value(qMin(polled++, polls.size() - 1));
            if (request.path == "/oauth/access_token")
                return token;
            return HttpFixture::json("", 404);
        };
    }
};

#endif // WARDEYE_TESTS_HTTPFIXTURE_H
