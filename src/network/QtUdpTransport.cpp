// The remote console's UDP socket: replies are accepted only from the address and port last sent to.
#include <QHostAddress>
#include <QHostInfo>
#include <QObject>
#include <QUdpSocket>
#include <QVariant>

#include "network/Transports.h"

namespace {

// A numeric address as it stands; a name through the resolver, an IPv4 address first.
QHostAddress ResolveHost(const QString& host, QString* error) {
    QHostAddress address;
    if (address.setAddress(host)) return address;
    const QHostInfo info = QHostInfo::fromName(host);
    const QList<QHostAddress> found = info.addresses();
    for (const QHostAddress& a : found)
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a;
    if (!found.isEmpty()) return found.first();
    if (error) *error = QStringLiteral("Host not found: ") + host;
    return {};
}

// A server set to listen on every address (0.0.0.0, ::) is reached on this machine through the loopback
// address, which is also where its answer comes from.
QHostAddress ThisMachineAsLoopback(const QHostAddress& address) {
    if (address.isEqual(QHostAddress(QHostAddress::AnyIPv6), QHostAddress::StrictConversion))
        return QHostAddress(QHostAddress::LocalHostIPv6);
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);  // also an IPv4 address written as IPv6
    if (isV4 && v4 == 0) return QHostAddress(QHostAddress::LocalHost);
    return address;
}

class QtUdpTransport : public UdpTransport {
  public:
    explicit QtUdpTransport(std::function<void(const QList<QByteArray>&)> arrived)
        : arrived_(std::move(arrived)) {
        QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { ReadPending(); });
    }

    bool Send(const QString& host, quint16 port, const QByteArray& datagram, QString* error) override {
        // A numeric address is parsed once and kept while the host text stays; a name is resolved each time.
        if (host != resolvedHost_) {
            resolvedHost_.clear();
            if (resolvedAddress_.setAddress(host)) resolvedHost_ = host;
        }
        const QHostAddress address =
            ThisMachineAsLoopback(resolvedHost_.isNull() ? ResolveHost(host, error) : resolvedAddress_);
        if (address.isNull()) return false;
        if (socket_.state() == QAbstractSocket::UnconnectedState) {
            if (!socket_.bind(QHostAddress::Any, 0)) {
                if (error) *error = socket_.errorString();
                return false;
            }
            socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
            const qint64 granted =
                socket_.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toLongLong();
            passBytes_ = granted > 0 ? granted : kReceiveBufferBytes;
        }
        sentTo_ = address;
        sentToPort_ = port;
        if (socket_.writeDatagram(datagram, address, port) != datagram.size()) {
            if (error) *error = socket_.errorString();
            return false;
        }
        return true;
    }

    bool Open() const override { return socket_.state() != QAbstractSocket::UnconnectedState; }

    void Close() override {
        if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.close();
    }

    quint16 LocalPort() const override { return socket_.localPort(); }

  private:
    // The server sends a long answer all at once, in pieces of at most some 1 KB: a listing of every file
    // of the game is 128 of them. While the program is busy they wait in the system's buffer, which by
    // default holds some 90 such pieces (it counts about 2.3 KB for each) and drops the rest unseen. The
    // system doubles what is asked; 1 MB asked holds about 900 pieces, and where the system caps it
    // (net.core.rmem_max, 208 KB by default) the cap still holds about 180.
    static constexpr int kReceiveBufferBytes = 1024 * 1024;
    // What the system counts for a datagram beyond its bytes, at the least.
    static constexpr qint64 kBytesPerDatagram = 512;

    // Each wake-up reads every datagram that waits and hands them on together, so a flood costs the window
    // one update per wake-up and not one per datagram: taken one by one, most of a flood was dropped by the
    // system while the window drew each. A pass reads at most what the system's buffer holds, which is all
    // that waited when it began: a server that sends faster than the program reads still lets the event loop
    // come round, and the datagrams that came meanwhile bring the next pass.
    void ReadPending() {
        // The size of the next datagram also tells whether there is one (-1 when none).
        QHostAddress from;
        quint16 fromPort = 0;
        qint64 size = 0;
        qint64 bytes = 0;
        QList<QByteArray> accepted;
        while (bytes < passBytes_ && socket_.state() != QAbstractSocket::UnconnectedState &&
               (size = socket_.pendingDatagramSize()) >= 0) {
            QByteArray datagram(size, Qt::Uninitialized);
            const qint64 read = socket_.readDatagram(datagram.data(), size, &from, &fromPort);
            if (read < 0) break;
            bytes += read + kBytesPerDatagram;
            if (fromPort != sentToPort_ || !from.isEqual(sentTo_, QHostAddress::TolerantConversion))
                continue;  // not the server we sent to: dropped unseen
            datagram.resize(read);
            accepted.append(std::move(datagram));
        }
        if (!accepted.isEmpty()) arrived_(accepted);
    }

    std::function<void(const QList<QByteArray>&)> arrived_;
    QUdpSocket socket_;
    // Where the last datagram went: only it may answer.
    QHostAddress sentTo_;
    quint16 sentToPort_ = 0;
    // The last numeric host text and its address; null text while the host is a name.
    QString resolvedHost_;
    QHostAddress resolvedAddress_;
    // What one pass reads at most: the size of the system's buffer, once the socket is open.
    qint64 passBytes_ = kReceiveBufferBytes;
};

}  // namespace

std::unique_ptr<UdpTransport> MakeQtUdpTransport(std::function<void(const QList<QByteArray>&)> arrived) {
    return std::make_unique<QtUdpTransport>(std::move(arrived));
}
