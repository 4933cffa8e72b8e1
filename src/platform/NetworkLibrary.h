#pragma once
// What reaches the network and the desktop's secret store lives in a library of its own beside the program
// file, opened when one of them is first needed: QtNetwork and QtKeychain with the libraries under them cost
// a start 1.6 MB of memory and their dynamic linking, and most starts never send a datagram or download a
// file. The interfaces are header-only, so the library refers to nothing of the program's own.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QObject;

// An HTTP GET, one at a time, waiting in a local event loop.
class HttpTransport {
  public:
    virtual ~HttpTransport() = default;

    enum class ProxyKind { System, Direct, Http };
    struct Proxy {
        ProxyKind kind = ProxyKind::System;
        QString host;
        quint16 port = 0;
    };
    enum class Outcome { Answered, Failed, TimedOut, Cancelled, TooLarge };
    struct Result {
        Outcome outcome = Outcome::Failed;
        int httpStatus = 0;  // 0 when the answer has none
        QByteArray bytes;
        QString errorText;  // of a failure
    };
    // Stops when the time is up, or as soon as the announced or received size passes maxBytes.
    virtual Result Get(const QString& url, const Proxy& proxy, int timeoutMs, qint64 maxBytes) = 0;
    virtual bool Busy() const = 0;
    // Aborts the running Get, which then gives Cancelled.
    virtual void Cancel() = 0;
};

// A UDP socket that sends single datagrams and passes on the datagrams that come back from the very address
// and port the last one went to.
class UdpTransport {
  public:
    virtual ~UdpTransport() = default;
    // host: a numeric address or a name. False with the failure's text when nothing went out.
    virtual bool Send(const QString& host, quint16 port, const QByteArray& datagram, QString* error) = 0;
    virtual bool Open() const = 0;
    virtual void Close() = 0;
    virtual quint16 LocalPort() const = 0;
};

// The desktop's secret store (QtKeychain) under the program's name, each call answered once through its
// callback, at the latest after timeoutMs.
class SecretTransport {
  public:
    virtual ~SecretTransport() = default;
    virtual void Read(const QString& key, std::function<void(bool ok, const QString& secret)> done) = 0;
    virtual void Write(const QString& key, const QString& secret, std::function<void(bool ok)> done) = 0;
    virtual void Delete(const QString& key, std::function<void(bool ok)> done) = 0;
};

// The library's one entry point, by this C name.
struct NetworkLibrary {
    std::unique_ptr<HttpTransport> (*makeHttp)();
    // arrived gets the accepted datagrams of one wake-up, in the order of arrival; it is called from the
    // event loop, never from inside Send.
    std::unique_ptr<UdpTransport> (*makeUdp)(std::function<void(const QList<QByteArray>&)> arrived);
    std::unique_ptr<SecretTransport> (*makeSecrets)(int timeoutMs);
};
#define TARVANE_NETWORK_ENTRY "TarvaneNetworkLibrary"
using NetworkLibraryEntry = const NetworkLibrary* (*)();

// The library beside the program file, loaded on the first call; null with the reason when it cannot be
// loaded, and tried again at the next call.
const NetworkLibrary* OpenNetworkLibrary(QString* error = nullptr);
// The library's file name and where it is looked for: the program file's folder unless a test sets another
// (an empty folder gives the program's own again).
QString NetworkLibraryFileName();
QString NetworkLibraryPath();
void SetNetworkLibraryFolder(const QString& folder);
