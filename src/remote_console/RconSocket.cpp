// The remote console's UDP socket: replies are accepted only from the address and port last sent to.
#include "remote_console/RconSocket.h"

#include <QHostInfo>
#include <QNetworkDatagram>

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
    const QHostAddress address = ResolveHost(remoteHost_, error);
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
    while (socket_.state() != QAbstractSocket::UnconnectedState && socket_.hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_.receiveDatagram();
        if (d.senderPort() != sentToPort_ ||
            !d.senderAddress().isEqual(sentTo_, QHostAddress::TolerantConversion))
            continue;  // not the server we sent to: dropped unseen
        emit DataArrival(d.data());
    }
}
