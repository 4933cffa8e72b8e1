// The remote console's UDP socket: replies are accepted only from the address and port last sent to.
#include "remote_console/RconSocket.h"

#include <QHostInfo>

RconSocket::RconSocket(QObject* parent) : QObject(parent) {
    connect(&socket_, &QUdpSocket::readyRead, this, &RconSocket::ReadPending);
}

QString RconSocket::PortFailureText() { return QStringLiteral("Invalid port number"); }

bool RconSocket::SetRemotePort(const QString& portText, QString* error) {
    bool ok = false;
    const int port = portText.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
        if (error) *error = PortFailureText();
        return false;
    }
    remotePort_ = static_cast<quint16>(port);
    return true;
}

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
}  // namespace

bool RconSocket::SendData(const QByteArray& datagram, QString* error) {
    if (remoteHost_.isEmpty()) {
        if (error) *error = QStringLiteral("No server address is set");
        return false;
    }
    if (remotePort_ == 0) {
        if (error) *error = PortFailureText();
        return false;
    }
    // A numeric address is parsed once and kept while the host text stays; a name is resolved each time.
    if (remoteHost_ != resolvedHost_) {
        resolvedHost_.clear();
        if (resolvedAddress_.setAddress(remoteHost_)) resolvedHost_ = remoteHost_;
    }
    const QHostAddress address =
        ThisMachineAsLoopback(resolvedHost_.isNull() ? ResolveHost(remoteHost_, error) : resolvedAddress_);
    if (address.isNull()) return false;
    if (socket_.state() == QAbstractSocket::UnconnectedState && !socket_.bind(QHostAddress::Any, 0)) {
        if (error) *error = socket_.errorString();
        return false;
    }
    sentTo_ = address;
    sentToPort_ = remotePort_;
    if (socket_.writeDatagram(datagram, address, remotePort_) != datagram.size()) {
        if (error) *error = socket_.errorString();
        return false;
    }
    return true;
}

void RconSocket::Close() {
    if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.close();
}

void RconSocket::ReadPending() {
    // A handler may open a message box; datagrams that arrive meanwhile wait here and are taken in turn.
    // The size of the next datagram also tells whether there is one (-1 when none).
    QHostAddress from;
    quint16 fromPort = 0;
    qint64 size = 0;
    while (socket_.state() != QAbstractSocket::UnconnectedState && (size = socket_.pendingDatagramSize()) >= 0) {
        // Read into the buffer kept from the last datagram: no allocation unless a handler kept a copy
        // of it, which then stays as it was.
        buffer_.resize(size);
        const qint64 read = socket_.readDatagram(buffer_.data(), size, &from, &fromPort);
        if (read < 0) break;
        if (fromPort != sentToPort_ || !from.isEqual(sentTo_, QHostAddress::TolerantConversion))
            continue;  // not the server we sent to: dropped unseen
        buffer_.resize(read);
        emit DataArrival(buffer_);
    }
}
