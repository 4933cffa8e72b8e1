#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath)) {
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultLockPath(const QString& applicationName) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + u'/' + applicationName + QStringLiteral(".lock");
}

bool SingleInstance::Acquire() {
    if (lock_->tryLock(0)) return true;
    // Only a lock held by another copy refuses the start; a lock file that cannot be made at all
    // says nothing about other copies.
    return lock_->error() != QLockFile::LockFailedError;
}
