// The scripted HTTP server of the download tests.
#include "support/ScriptedHttpServer.h"

#include <QTcpSocket>
#include <QUrl>

ScriptedHttpServer::ScriptedHttpServer() {
    // Port 0 lets the system choose a free port, which Port() reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Parented to the server, so each socket is deleted along with it.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        }
    });
}

QByteArray ScriptedHttpServer::Answer(int status, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\nContent-Type: text/plain\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void ScriptedHttpServer::Read(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    // A request split over several reads builds up in its socket's buffer until the blank line
    // ending the headers; only the request line is used, and the buffer is then cleared for the
    // next request.
    if (!buffer.contains("\r\n\r\n")) return;
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    const QString target = requestLine.value(1);
    targets.append(target);
    // An origin-form target such as "/x" gets a dummy host so QUrl can parse it, while a proxy's
    // absolute target parses as it is; both give the path that routes are keyed by.
    const QString path = QUrl(target.startsWith(u'/') ? "http://origin" + target : target).path();
    const QByteArray answer = routes.value(path, Answer(404, "<html>Not Found</html>"));
    // A stalled route writes nothing and leaves the socket open.
    if (answer == Stall()) return;
    socket->write(answer);
    socket->disconnectFromHost();
}

// Binds a free port and closes it at once, so nothing listens there unless another process takes
// it.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
