#pragma once
// An HTTP server on 127.0.0.1 inside the test process that answers each path with a scripted response.
// Used as an origin server and as an HTTP proxy (a proxied request names the whole address).
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

class ScriptedHttpServer : public QObject {
  public:
    ScriptedHttpServer();
    quint16 Port() const { return server_.serverPort(); }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }

    // An answer that never comes: the connection stays open and silent.
    static QByteArray Stall() { return QByteArrayLiteral("<stall>"); }
    static QByteArray Answer(int status, const QByteArray& body);
    // Paths (percent-decoded) without an answer get a 404.
    QHash<QString, QByteArray> routes;
    // The request target of every request, as it came ("/x" direct, "http://host/x" through a proxy).
    QStringList targets;

  private:
    void Read(QTcpSocket* socket);

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

// A port on 127.0.0.1 where nothing listens.
quint16 ClosedPort();
