#pragma once
// One window's UDP socket for the remote console: a target host and port, sends of single datagrams,
// and the datagrams that come back from that very target. No widget code. The socket itself lives in the
// network library, opened at the first send.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class UdpTransport;

class RconSocket : public QObject {
    Q_OBJECT
  public:
    explicit RconSocket(QObject* parent = nullptr);
    ~RconSocket() override;

    // The target of the following sends; kept until set again.
    void SetRemoteHost(const QString& host) { remoteHost_ = host; }
    QString RemoteHost() const { return remoteHost_; }
    // The port as the operator typed it: a whole number from 1 to 65535, else false with the failure's text.
    bool SetRemotePort(const QString& portText, QString* error);
    void SetRemotePort(quint16 port) { remotePort_ = port; }
    quint16 RemotePort() const { return remotePort_; }

    // Sends one datagram to the target; opens the socket when it is closed. False with the failure's
    // text when the host is empty or unknown, the port unset, or the send failed; then nothing went out.
    bool SendData(const QByteArray& datagram, QString* error);

    // 0 when closed, another value when open.
    int State() const;
    void Close();
    // The local port the replies come back to (0 while closed).
    quint16 LocalPort() const;

    // The failure text of a port that is no whole number from 1 to 65535.
    static QString PortFailureText();

  signals:
    // One datagram from the target, whole; each is reported by itself, in the order of arrival.
    void DataArrival(const QByteArray& datagram);
    // The datagrams from the target read at one wake-up, in the order of arrival, once each of them has been
    // reported by DataArrival: a window shows them with one update.
    void DataArrivals(const QList<QByteArray>& datagrams);

  private:
    QString remoteHost_;
    quint16 remotePort_ = 0;
    std::unique_ptr<UdpTransport> socket_;  // made at the first send
};
