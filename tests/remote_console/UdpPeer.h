#pragma once
// A UDP server on 127.0.0.1 inside the test process: records what arrives and answers its sender.
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

struct UdpPeer {
    QUdpSocket socket;
    QList<QNetworkDatagram> received;

    explicit UdpPeer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost)) {
        socket.bind(address, 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams()) received.append(socket.receiveDatagram());
        });
    }
    quint16 Port() const { return socket.localPort(); }
    QString PortText() const { return QString::number(Port()); }
    bool WaitFor(int count, int ms = 2000) {
        return QTest::qWaitFor([&] { return received.size() >= count; }, ms);
    }
    // Answers the last sender with each datagram in turn, as the server does for a long reply.
    void Answer(const QList<QByteArray>& datagrams) {
        const QNetworkDatagram& last = received.last();
        for (const QByteArray& d : datagrams)
            socket.writeDatagram(d, last.senderAddress(), last.senderPort());
    }
};

// A reply datagram as the server sends it.
inline QByteArray ServerPrint(const QByteArray& text) { return QByteArray("\xFF\xFF\xFF\xFFprint\n") + text; }
