#pragma once
// The program's text files: bytes of code page Windows-1252, lines ended by CR LF.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Field separator of the multi-field files: byte 0xA4.
inline constexpr QChar FieldSeparator = QChar(0x00A4);

// Code page 1252 conversion with our own table. Characters outside the code page become '?'.
QString DecodeCp1252(QByteArrayView bytes);
// Decodes the bytes into `out`, which has room for one character a byte; returns where they end.
QChar* DecodeCp1252(QByteArrayView bytes, QChar* out);
QByteArray EncodeCp1252(const QString& text);
// The byte of one character in code page 1252; -1 when the code page has none.
int Cp1252Byte(char16_t c);
// True when every character of the text has a byte in code page 1252.
bool IsCp1252Encodable(const QString& text);

// The most a reader takes of a file when its kind sets no tighter bound.
inline constexpr qint64 kDefaultReadBound = 64 * 1024 * 1024;

struct FileBytesResult {
    bool ok = false;
    bool missing = false;  // nothing is there (or a link names nothing)
    QByteArray bytes;
    QString error;  // why the file could not be read
};
// Every read of the program's files goes through here. Only a regular file (or a link to one) is read: a
// folder, a pipe, a device or a socket is refused without being opened, so nothing waits on a writer or reads
// without end. A file longer than maxBytes is refused ("File too large"), or with cutLonger gives its first
// maxBytes bytes.
FileBytesResult ReadRegularFile(const QString& path, qint64 maxBytes, bool cutLonger = false);

struct TextReadResult {
    bool ok = false;
    QStringList lines;
    QString error;  // why the file could not be read
};
// A text file through ReadRegularFile, split into lines at CR LF, lone CR and lone LF. A terminator at the
// very end starts no other line, so "a\r\n" is one line and "a\r\n\r\n" is two (the second empty).
TextReadResult ReadTextLines(const QString& path, qint64 maxBytes = kDefaultReadBound);

// Every whole-file rewrite goes through here: the bytes go into a temporary file beside the target, each
// write is checked and the file synced, and only then is it renamed over the old one. A failed write of
// any size leaves the old file byte for byte; error gets the system's text. The file written is the user's
// alone (0600). A target that is a symbolic
// link is written through to the file it names, and an existing file we may not write is refused, as is
// anything there that is not a regular file (a folder, a pipe, a device).
// The temporary file has no name while it is written (where the file system allows); it is named only in
// the folder ".tarvane-writing" beside the target, which exists only while a write runs, just before the
// rename, so a write that is killed leaves nothing an operator could have made.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Several files as one step: all are written to temporary files first, and renamed into place only when
// every one of them was written whole.
bool WriteFilesAtomically(const QList<QPair<QString, QByteArray>>& files, QString* error = nullptr);
// Copies a file whole (read through ReadRegularFile) through WriteFileAtomically; fails, with the system's
// text, when the source cannot be read or the copy cannot be written. An earlier copy stays whole when it
// fails.
bool CopyFileAtomically(const QString& from, const QString& to, QString* error = nullptr,
                        qint64 maxBytes = kDefaultReadBound);
// Writes each line followed by CR LF through WriteFileAtomically.
bool WriteTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// The folder, beside a written file, that holds the write's temporary file once it has a name.
inline constexpr char kAtomicWriteFolder[] = ".tarvane-writing";
// Deletes what a killed write left in the folder's ".tarvane-writing" (the temporary files, then the folder
// when that empties it). Nothing outside that folder is touched. Returns how many files went.
int RemoveStaleTemporaryFiles(const QString& folder);
// Tests only: false makes every write take the path of a file system without unnamed temporary files.
void UseUnnamedTemporaryFiles(bool use);

// Every file the routines above write is the user's alone (0600), whatever mode a file there had. While one
// of these lives, a write on this thread over an existing file keeps that file's mode instead: for a file of
// the operator's own that the program reaches through a link and that holds no secret.
class KeepExistingMode {
  public:
    KeepExistingMode();
    ~KeepExistingMode();
    KeepExistingMode(const KeepExistingMode&) = delete;
    KeepExistingMode& operator=(const KeepExistingMode&) = delete;

  private:
    bool outer_;
};

// Joins fields with the separator / splits a line at every separator.
QString JoinFields(const QStringList& fields);
QStringList SplitFields(const QString& line);
