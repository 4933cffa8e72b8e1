#pragma once
// The per-user options store: one INI file, one section "Options", every value text, read by QSettings. A
// write changes only the lines of the keys whose values changed (a new key goes into its section) and keeps
// every other byte as the operator left it; the file is replaced whole through WriteFileAtomically, so a
// failed write leaves it as it was and is reported. It is read as every file of the program is
// (ReadRegularFile), within its bound, and never written past it.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// The most the options file may hold: a few dozen short lines are all the program writes.
inline constexpr qint64 kOptionsFileMaxBytes = 1024 * 1024;

class OptionsStore {
  public:
    // filePath: the INI file. DefaultFilePath() gives the user's one. A missing file is an empty store.
    explicit OptionsStore(const QString& filePath);
    ~OptionsStore();

    // Why what stands at the path could not be read as the options file (a pipe, a folder, a file over its
    // bound, a failed read), or empty. The store then starts empty and leaves that file as it is: every
    // write is refused with this text, while the values still hold for the run.
    QString ReadError() const { return readError_; }
    // Takes the group's and others' permissions from the options file, when it is a regular file in its
    // place; what a link names, or anything else, keeps its mode. True when it took any away.
    bool KeepToOwner() const;

    static QString DefaultFilePath(const QString& applicationName);

    QString ReadOption(const QString& key, const QString& defaultValue) const;
    // False when the file could not be written (LastError() says why); the value still holds for this run.
    bool WriteOption(const QString& key, const QString& value);
    // Several values in one write of the file.
    bool WriteOptions(const QList<QPair<QString, QString>>& values);
    // Removes the keys that exist in one write of the file; false only when that write failed.
    bool RemoveOptions(const QStringList& keys);
    QString FilePath() const { return path_; }
    // Why the last write failed: the system's text, or ReadError() for a file left as it is.
    QString LastError() const { return lastError_; }

  private:
    bool Save();
    QString path_;
    QMap<QString, QString> values_;  // full key ("Options/Name") -> text
    QByteArray bytes_;               // the file as read or last written
    QStringList changed_;            // full keys changed (or removed) since, in the order of the change
    QString lastError_;
    QString readError_;
};
