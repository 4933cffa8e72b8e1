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

bool Downloader::DownloadFile(const QString& baseAddress, const QString& folderAndFile,
                              const QString& localName, const QString& targetFolder,
                              const DownloadOptions& options, qint64 maxBytes) {
    // A second download started from an event handler while one runs: both end as failures.
    if (Busy()) {
        Cancel();
        return false;
    }
    lastErrorText_.clear();
    // The name comes from outside (a downloaded index): it must not leave the target folder.
    if (!IsPlainFileName(localName)) return false;

    SetPointer();
    const auto restorePointer = qScopeGuard([this] { RestorePointer(); });

    if (options.access == QLatin1String("Default")) {
        proxy_ = {};
    } else if (options.access == QLatin1String("Direct")) {
        proxy_ = {HttpTransport::ProxyKind::Direct, QString(), 0};
    } else if (options.access == QLatin1String("Proxy")) {
        bool ok = false;
        const int port = options.port.trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535) return false;
        const QString host = options.proxy.trimmed();
        // An empty host names no proxy: refuse rather than quietly go around it.
        if (host.isEmpty()) return false;
        proxy_ = {HttpTransport::ProxyKind::Http, host, static_cast<quint16>(port)};
    }

    bool ok = false;
    const qint64 seconds = options.timeout.trimmed().toLongLong(&ok);
    // Zero would mean waiting for ever on a server that never answers.
    if (!ok || seconds < 1) return false;
    const int milliseconds = seconds > INT_MAX / 1000 ? INT_MAX : static_cast<int>(seconds * 1000);

    const QString address = baseAddress + folderAndFile;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;

    if (!http_) {
        const NetworkLibrary* library = OpenNetworkLibrary(&lastErrorText_);
        if (!library) return false;
        http_ = library->makeHttp();
    }
    const HttpTransport::Result answer = http_->Get(address, proxy_, milliseconds, maxBytes);
    // Past the size bound (stopped as it came), timed out, cancelled or failed: nothing is written.
    if (answer.outcome != HttpTransport::Outcome::Answered) {
        if (answer.outcome == HttpTransport::Outcome::Failed) lastErrorText_ = answer.errorText;
        return false;
    }
    // Checked before writing, so an error page never takes the place of a good file.
    if (const DownloadFailure why = CheckDownloadedAnswer(answer.httpStatus, answer.bytes, localName);
        why != DownloadFailure::None) {
        if (why == DownloadFailure::Network)
            lastErrorText_ = QStringLiteral("HTTP status %1").arg(answer.httpStatus);
        return false;
    }
    if (!WriteFileAtomically(QDir(targetFolder).filePath(localName), answer.bytes, &lastErrorText_))
        return false;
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
