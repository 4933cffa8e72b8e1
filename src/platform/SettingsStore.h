#pragma once
// The per-user options store: one INI file, one section "Options", every value text. The file keeps the
// layout QSettings reads and writes, but every change rewrites it whole through WriteFileAtomically, so
// a failed write leaves the file as it was and is reported.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class SettingsStore {
  public:
    // filePath: the INI file. DefaultFilePath() gives the user's one.
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();

    static QString DefaultFilePath(const QString& applicationName);

    QString ReadSetting(const QString& key, const QString& defaultValue) const;
    // False when the file could not be written (LastError() says why); the value still holds for this run.
    bool WriteSetting(const QString& key, const QString& value);
    // Several values in one write of the file.
    bool WriteSettings(const QList<QPair<QString, QString>>& values);
    // False when the key does not exist or the file could not be written.
    bool RemoveSetting(const QString& key);
    // Removes the keys that exist in one write of the file; false only when that write failed.
    bool RemoveSettings(const QStringList& keys);
    bool Contains(const QString& key) const;
    QString FilePath() const { return path_; }
    // The system's text of the last failed write.
    QString LastError() const { return lastError_; }

    // The file's text for the given values (full keys "Section/Name"), as QSettings would write it.
    // asRead: values written as they stood in the file (full key -> the text after '=').
    static QByteArray IniText(const QMap<QString, QString>& values,
                              const QMap<QString, QByteArray>& asRead = {});

  private:
    bool Save();
    QString path_;
    QMap<QString, QString> values_;         // "Options/Name" -> text; other sections are kept as read
    QMap<QString, QByteArray> keptAsRead_;  // values QSettings reads as no single text, as they stood
    QString lastError_;
};
