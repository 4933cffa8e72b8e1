// The remote console's UDP socket: the target as the operator gave it; the socket, which accepts replies only
// from the address and port last sent to, in the network library.
#include "remote_console/RconSocket.h"

#include "platform/NetworkLibrary.h"

// The parent goes to QObject only; the remote host and port start empty and 0, so a send before
// both are set fails.
RconSocket::RconSocket(QObject* parent) : QObject(parent) {}

RconSocket::~RconSocket() = default;

QString RconSocket::PortFailureText() { return QStringLiteral("Invalid port number"); }

// The text is trimmed before it is read: " 27960 " gives 27960, while "0", "70000", "abc" and ""
// fail and leave the port that was set before.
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

bool RconSocket::SendData(const QByteArray& datagram, QString* error) {
    if (remoteHost_.isEmpty()) {
        if (error) *error = QStringLiteral("No server address is set");
        return false;
    }
    if (remotePort_ == 0) {
        if (error) *error = PortFailureText();
        return false;
    }
    // The transport is made once, at the first send that has a host and port. Each wake-up's
    // replies are emitted one by one through DataArrival, and only then as one batch through
    // DataArrivals.
    if (!socket_) {
        const NetworkLibrary* library = OpenNetworkLibrary(error);
        if (!library) return false;
        socket_ = library->makeUdp([this](const QList<QByteArray>& replies) {
            for (const QByteArray& reply : replies) emit DataArrival(reply);
            emit DataArrivals(replies);
        });
    }
    return socket_->Send(remoteHost_, remotePort_, datagram, error);
}

// 1 only when the transport exists and reports itself open.
int RconSocket::State() const { return socket_ && socket_->Open() ? 1 : 0; }

void RconSocket::Close() {
    // socket_ is kept, so the next SendData reuses this transport rather than making a new one.
    if (socket_) socket_->Close();
}

quint16 RconSocket::LocalPort() const { return socket_ ? socket_->LocalPort() : 0; }
