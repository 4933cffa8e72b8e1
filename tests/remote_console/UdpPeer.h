#pragma once
// A UDP server on 127.0.0.1 inside the test process: records what arrives and answers its sender.
#include <QFile>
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

// Whether a UDP socket of this machine bound to the port has datagrams it has not read yet, as the kernel
// tells (the receive queue of /proc/net/udp and udp6); false when no such socket is there.
inline bool UnreadDatagramsAt(quint16 port) {
    const QByteArray hexPort = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly)) continue;
        f.readLine();  // the heading
        for (QByteArray line = f.readLine(); !line.isEmpty(); line = f.readLine()) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // sl, local address:port, remote address:port, state, tx_queue:rx_queue, ...
            if (fields.size() < 5 || !fields[1].endsWith(':' + hexPort)) continue;
            if (fields[4].split(':').value(1).toLongLong(nullptr, 16) != 0) return true;
        }
    }
    return false;
}
