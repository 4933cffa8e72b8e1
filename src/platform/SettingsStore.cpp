#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString Key(const QString& key) { return QStringLiteral("Options/") + key; }
}  // namespace

SettingsStore::SettingsStore(const QString& filePath)
    : path_(filePath), settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::DefaultFilePath(const QString& applicationName) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return dir + QStringLiteral("/") + applicationName + QStringLiteral("/") + applicationName +
           QStringLiteral(".ini");
}

QString SettingsStore::ReadSetting(const QString& key, const QString& defaultValue) const {
    const QVariant v = settings_->value(Key(key));
    if (!v.isValid()) return defaultValue;
    return v.toString();
}

bool SettingsStore::WriteSetting(const QString& key, const QString& value) {
    settings_->setValue(Key(key), value);
    Sync();
    return settings_->status() == QSettings::NoError;
}

bool SettingsStore::RemoveSetting(const QString& key) {
    if (!settings_->contains(Key(key))) return false;
    settings_->remove(Key(key));
    Sync();
    return true;
}

bool SettingsStore::Contains(const QString& key) const { return settings_->contains(Key(key)); }

void SettingsStore::Sync() {
    // Written at once: the program may end without any further step.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    settings_->sync();
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
