#pragma once
// The program's text files: bytes of code page Windows-1252, lines ended by CR LF.
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Field separator of the multi-field files: byte 0xA4.
inline constexpr QChar FieldSeparator = QChar(0x00A4);

// Code page 1252 conversion with our own table. Characters outside the code page become '?'.
QString DecodeCp1252(const QByteArray& bytes);
QByteArray EncodeCp1252(const QString& text);
// True when every character of the text has a byte in code page 1252.
bool IsCp1252Encodable(const QString& text);

// Splits bytes into lines at CR LF, lone CR and lone LF. A terminator at the very end does not
// start another line, so "a\r\n" is one line and "a\r\n\r\n" is two (the second empty).
QStringList SplitLines(const QString& text);

struct TextReadResult {
    bool ok = false;
    QStringList lines;
    QString error;  // why the file could not be read
};
TextReadResult ReadTextLines(const QString& path);

// Every whole-file rewrite goes through here: the bytes go into a temporary file beside the target, each
// write is checked and the file synced, and only then is it renamed over the old one. A failed write of
// any size leaves the old file byte for byte; error gets the system's text. A target that is a symbolic
// link is written through to the file it names, and an existing file we may not write is refused.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Several files as one step: all are written to temporary files first, and renamed into place only when
// every one of them was written whole.
bool WriteFilesAtomically(const QList<QPair<QString, QByteArray>>& files, QString* error = nullptr);
// Copies a file whole through WriteFileAtomically; fails, with the system's text, when the source cannot
// be read or the copy cannot be written. An earlier copy stays whole when it fails.
bool CopyFileAtomically(const QString& from, const QString& to, QString* error = nullptr);
// Writes each line followed by CR LF through WriteFileAtomically.
bool WriteTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// True for the names of the temporary files the routines above make ("Menu.dat.tarvane-4piI1G").
bool IsAtomicWriteTemporaryName(const QString& fileName);
// Deletes the temporary files a killed write left in the folder (not in its sub-folders). Only plain files
// with the names those routines make are touched. Returns how many went.
int RemoveStaleTemporaryFiles(const QString& folder);

// While one lives, every file the routines above write on this thread gets mode 0600, whatever mode it had:
// for files that hold a secret.
class OwnerOnlyFiles {
public:
    OwnerOnlyFiles();
    ~OwnerOnlyFiles();
    OwnerOnlyFiles(const OwnerOnlyFiles&) = delete;
    OwnerOnlyFiles& operator=(const OwnerOnlyFiles&) = delete;

private:
    bool outer_;
};

// Joins fields with the separator / splits a line at every separator.
QString JoinFields(const QStringList& fields);
QStringList SplitFields(const QString& line);
