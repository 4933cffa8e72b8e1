#pragma once
// The HTTP download routine and the pure parts of the update notice.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/NetworkLibrary.h"

class QShowEvent;
class QWidget;

// The internet options as the options dialog holds them, texts as typed.
struct DownloadOptions {
    QString access = QStringLiteral("Default");  // "Default", "Direct" or "Proxy"; other text changes nothing
    QString timeout = QStringLiteral("20");      // seconds for the whole request
    QString proxy;                               // proxy host, used with "Proxy" only
    QString port;                                // proxy port, used with "Proxy" only
};

// Why an answer may not be stored.
enum class DownloadFailure {
    None,
    BadLocalName,  // not a plain file name
    Network,       // an HTTP error status
    EmptyAnswer,
    WrongIdentity,  // the first line is not "ID=" + the local name
};

// The main window's HTTP component: one request at a time, with access type, time-out and cancel.
// The access type stays between calls; an access text that is none of the three leaves it as it was.
// The transfer runs in the network library, opened at the first download.
class Downloader : public QObject {
    Q_OBJECT
  public:
    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    // Fetches baseAddress + folderAndFile and, when the answer's first line is exactly
    // "ID=" + localName, writes it unchanged to targetFolder/localName (through WriteFileAtomically, so any
    // failure leaves an older file of that name whole). Runs a local event loop while waiting.
    // Shows no message. A call while another download runs cancels that one and gives false.
    // An answer longer than maxBytes is stopped as it arrives and gives false.
    bool DownloadFile(const QString& baseAddress, const QString& folderAndFile, const QString& localName,
                      const QString& targetFolder, const DownloadOptions& options, qint64 maxBytes);

    // A request is still running.
    bool Busy() const { return http_ && http_->Busy(); }
    // Aborts the running request, if any; its DownloadFile then gives false.
    void Cancel();
    // Takes the hourglass away if a download put it up (the update window's Ok).
    void RestorePointer();

    // Why the latest download failed on the network, on its HTTP status or in the write, for diagnostics.
    const QString& LastErrorText() const { return lastErrorText_; }

  private:
    void SetPointer();

    std::unique_ptr<HttpTransport> http_;  // made at the first download
    HttpTransport::Proxy proxy_;           // the access type
    bool pointerSet_ = false;
    QString lastErrorText_;
};

// The size bound of the update notice: a few screens of text.
inline constexpr qint64 kUpdateNoticeMaxBytes = 256 * 1024;

// What every caller of DownloadFile says, once, when it gives false.
inline const QString kFileTransferError =
    QStringLiteral("An error has occured in the file transfer.  Please try again later.");

// For a window that fetches on every opening: runs `fetch` once its modal loop has started (so that hiding on
// failure ends the showing), when the show is the program's own and the window is still visible then.
void FetchWhenShown(QWidget* window, const QShowEvent* e, std::function<void()> fetch);

// What the downloader makes of an answer before anything is written: None when it may be stored as
// localName. httpStatus is the answer's HTTP status, or 0 when it has none (a file: address).
DownloadFailure CheckDownloadedAnswer(int httpStatus, const QByteArray& bytes, const QString& localName);

// The first line of downloaded bytes (code page 1252), up to the first CR or LF.
QString FirstLineOf(const QByteArray& bytes);

// This release's version numbers.
inline constexpr int kVersionMajor = 6;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 1;

// major + "." + minor + revision, no leading zeros: 6, 0, 1 give "6.01".
QString FormatVersionText(int major, int minor, int revision);
QString FormatVersionText();

// The update window's text from the lines of "updates.dat": every identity line becomes
// "You have Tarvane version " + version and an empty line; every other line stands as it is.
QString BuildUpdateNoticeText(const QStringList& lines, const QString& versionText);

// True when the text holds a run of more than `length` characters without a blank or line break.
bool HoldsWordLongerThan(const QString& text, qsizetype length);
