#pragma once
// The per-user options store: one INI file, one section "Options", every value text.
#include <QString>
#include <memory>

class QSettings;

class SettingsStore {
public:
    // filePath: the INI file. DefaultFilePath() gives the user's one.
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();

    static QString DefaultFilePath(const QString& applicationName);

    QString ReadSetting(const QString& key, const QString& defaultValue) const;
    // False when the store refused the write.
    bool WriteSetting(const QString& key, const QString& value);
    // False when the key does not exist.
    bool RemoveSetting(const QString& key);
    bool Contains(const QString& key) const;
    QString FilePath() const { return path_; }

private:
    void Sync();
    QString path_;
    std::unique_ptr<QSettings> settings_;
};
