// HTTP through QNetworkAccessManager: the access type, a time-out for the whole request and a size bound.
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

#include "network/Transports.h"

namespace {

// Access type "Default": whatever the desktop is configured with (http_proxy and friends).
class SystemProxyFactory : public QNetworkProxyFactory {
  public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

class QtHttpTransport : public HttpTransport {
  public:
    // The manager owns each factory it is given; the system proxy stays in use until a Get asks
    // for another kind.
    QtHttpTransport() { manager_.setProxyFactory(new SystemProxyFactory); }
    ~QtHttpTransport() override {
        if (reply_) reply_->abort();
    }

    // Blocks in a local event loop until the reply finishes or is aborted by the deadline, the
    // size check or Cancel; the flags those paths set decide the outcome.
    Result Get(const QString& address, const Proxy& proxy, int timeoutMs, qint64 maxBytes) override {
        switch (proxy.kind) {
            case ProxyKind::System:
                manager_.setProxyFactory(new SystemProxyFactory);
                break;
            case ProxyKind::Direct:
                manager_.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
                break;
            case ProxyKind::Http:
                manager_.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host, proxy.port));
                break;
        }
        QNetworkRequest request{QUrl(address)};
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        // The transport is reused, so each request starts with all three flags cleared.
        cancelled_ = false;
        timedOut_ = false;
        tooLarge_ = false;
        QNetworkReply* reply = manager_.get(request);
        reply_ = reply;
        // Runs on every return: reply_ goes null so Busy() turns false, and the reply is deleted
        // later rather than inside code still using it.
        const auto dropReply = qScopeGuard([this, reply] {
            reply_ = nullptr;
            reply->deleteLater();
        });

        QTimer deadline;
        deadline.setSingleShot(true);
        // A bound on the whole request, not on silence: a slow but steady answer is still cut off
        // at timeoutMs.
        QObject::connect(&deadline, &QTimer::timeout, reply, [this, reply] {
            timedOut_ = true;
            reply->abort();
        });
        // Stopped as soon as the announced or the received size passes the bound, so an endless or huge
        // answer never fills the memory.
        const auto checkSize = [this, reply, maxBytes](qint64 received, qint64 total) {
            // With maxBytes 1000, an announced length of 5000 aborts at once; an unknown total of
            // -1 passes until the received bytes exceed 1000.
            if (tooLarge_ || (received <= maxBytes && total <= maxBytes)) return;
            tooLarge_ = true;
            reply->abort();
        };
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, checkSize);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, checkSize] {
            bool known = false;
            const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known) checkSize(0, length);
        });
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        deadline.start(timeoutMs);
        // A reply already finished would never emit finished again, and exec() would then wait
        // until the deadline.
        if (!reply->isFinished()) loop.exec();
        deadline.stop();

        Result r;
        // An abort also shows as a reply error, so the flags are checked first to name the real
        // cause.
        if (tooLarge_) return Ended(Outcome::TooLarge);
        if (timedOut_) return Ended(Outcome::TimedOut);
        if (cancelled_) return Ended(Outcome::Cancelled);
        if (reply->error() != QNetworkReply::NoError) {
            r.errorText = reply->errorString();
            return r;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        r.httpStatus = status.isValid() ? status.toInt() : 0;
        r.bytes = reply->readAll();
        // A body over the bound is still reported as too large even if no progress signal caught
        // it.
        r.outcome = r.bytes.size() > maxBytes ? Outcome::TooLarge : Outcome::Answered;
        return r;
    }

    // The QPointer also goes null if the reply is deleted elsewhere.
    bool Busy() const override { return !reply_.isNull(); }

    // Meant to be called while Get waits in its loop; the abort emits finished, which ends that
    // loop.
    void Cancel() override {
        if (!reply_) return;
        cancelled_ = true;
        reply_->abort();
    }

  private:
    static Result Ended(Outcome why) {
        Result r;
        r.outcome = why;
        return r;
    }

    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    bool cancelled_ = false;
    bool timedOut_ = false;
    bool tooLarge_ = false;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeQtHttpTransport() { return std::make_unique<QtHttpTransport>(); }
