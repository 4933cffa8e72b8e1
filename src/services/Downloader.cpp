#include "services/Downloader.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QShowEvent>
#include <QUrl>
#include <QWidget>
#include <climits>

#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace {

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

// The component starts with the default access type.
Downloader::Downloader(QObject* parent) : QObject(parent) {}

Downloader::~Downloader() {
    Cancel();
    RestorePointer();
}

void Downloader::Cancel() {
    if (Busy()) http_->Cancel();
}

void Downloader::SetPointer() {
    if (pointerSet_ || !HasGuiApplication()) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    pointerSet_ = true;
}

void Downloader::RestorePointer() {
    if (!pointerSet_) return;
    pointerSet_ = false;
    QGuiApplication::restoreOverrideCursor();
}

bool Downloader::Fail(DownloadFailure why) {
    lastFailure_ = why;
    return false;
}

bool Downloader::DownloadFile(const QString& baseAddress, const QString& folderAndFile,
                              const QString& localName, const QString& targetFolder,
                              const DownloadOptions& options, qint64 maxBytes) {
    // A second download started from an event handler while one runs: both end as failures.
    if (Busy()) {
        Cancel();
        return Fail(DownloadFailure::Busy);
    }
    lastFailure_ = DownloadFailure::None;
    lastErrorText_.clear();
    // The name comes from outside (a downloaded index): it must not leave the target folder.
    if (!IsPlainFileName(localName)) return Fail(DownloadFailure::BadLocalName);

    SetPointer();
    const auto restorePointer = qScopeGuard([this] { RestorePointer(); });

    if (options.access == QLatin1String("Default")) {
        proxy_ = {};
    } else if (options.access == QLatin1String("Direct")) {
        proxy_ = {HttpTransport::ProxyKind::Direct, QString(), 0};
    } else if (options.access == QLatin1String("Proxy")) {
        bool ok = false;
        const int port = options.port.trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535) return Fail(DownloadFailure::BadPort);
        const QString host = options.proxy.trimmed();
        // An empty host names no proxy: refuse rather than quietly go around it.
        if (host.isEmpty()) return Fail(DownloadFailure::BadProxy);
        proxy_ = {HttpTransport::ProxyKind::Http, host, static_cast<quint16>(port)};
    }

    bool ok = false;
    const qint64 seconds = options.timeout.trimmed().toLongLong(&ok);
    // Zero would mean waiting for ever on a server that never answers.
    if (!ok || seconds < 1) return Fail(DownloadFailure::BadTimeout);
    const int milliseconds = seconds > INT_MAX / 1000 ? INT_MAX : static_cast<int>(seconds * 1000);

    const QString address = baseAddress + folderAndFile;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Fail(DownloadFailure::BadAddress);

    if (!http_) {
        const NetworkLibrary* library = OpenNetworkLibrary(&lastErrorText_);
        if (!library) return Fail(DownloadFailure::Network);
        http_ = library->makeHttp();
    }
    const HttpTransport::Result answer = http_->Get(address, proxy_, milliseconds, maxBytes);
    switch (answer.outcome) {
        case HttpTransport::Outcome::TooLarge:
            return Fail(DownloadFailure::TooLarge);
        case HttpTransport::Outcome::TimedOut:
            return Fail(DownloadFailure::TimedOut);
        case HttpTransport::Outcome::Cancelled:
            return Fail(DownloadFailure::Cancelled);
        case HttpTransport::Outcome::Failed:
            lastErrorText_ = answer.errorText;
            return Fail(DownloadFailure::Network);
        case HttpTransport::Outcome::Answered:
            break;
    }
    // Checked before writing, so an error page never takes the place of a good file.
    if (const DownloadFailure why = CheckDownloadedAnswer(answer.httpStatus, answer.bytes, localName);
        why != DownloadFailure::None) {
        if (why == DownloadFailure::Network)
            lastErrorText_ = QStringLiteral("HTTP status %1").arg(answer.httpStatus);
        return Fail(why);
    }
    if (!WriteFileAtomically(QDir(targetFolder).filePath(localName), answer.bytes, &lastErrorText_))
        return Fail(DownloadFailure::WriteFailed);
    return true;
}

void FetchWhenShown(QWidget* window, const QShowEvent* e, std::function<void()> fetch) {
    if (e->spontaneous()) return;  // the window manager showing it again is no new opening
    QMetaObject::invokeMethod(
        window,
        [window, fetch = std::move(fetch)] {
            if (window->isVisible()) fetch();
        },
        Qt::QueuedConnection);
}

DownloadFailure CheckDownloadedAnswer(int httpStatus, const QByteArray& bytes, const QString& localName) {
    // The name comes from outside (a downloaded index): it must not leave the target folder.
    if (!IsPlainFileName(localName)) return DownloadFailure::BadLocalName;
    if (httpStatus != 0 && (httpStatus < 200 || httpStatus > 299)) return DownloadFailure::Network;
    if (bytes.isEmpty()) return DownloadFailure::EmptyAnswer;
    if (FirstLineOf(bytes) != QStringLiteral("ID=") + localName) return DownloadFailure::WrongIdentity;
    return DownloadFailure::None;
}

QString FirstLineOf(const QByteArray& bytes) {
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    return DecodeCp1252(bytes.left(end));
}

QString FormatVersionText(int major, int minor, int revision) {
    return QString::number(major) + u'.' + QString::number(minor) + QString::number(revision);
}

QString FormatVersionText() { return FormatVersionText(kVersionMajor, kVersionMinor, kVersionRevision); }

QString BuildUpdateNoticeText(const QStringList& lines, const QString& versionText) {
    const QString identity = QStringLiteral("ID=updates.dat");
    QString text;
    for (const QString& line : lines) {
        if (line == identity)
            text += QStringLiteral("You have Tarvane version ") + versionText + QStringLiteral("\n\n");
        else
            text += line + u'\n';
    }
    return text;
}

bool HoldsWordLongerThan(const QString& text, qsizetype length) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > length) return true;
    }
    return false;
}
