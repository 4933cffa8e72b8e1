#include "platform/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// A folder of this user's alone: a folder itself (no link), owned by the user, closed to everyone else.
bool IsOwnFolder(const QString& folder) {
    struct stat st {};
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

SingleInstance::SingleInstance(const QString& lockPath) : path_(lockPath), lock_(lockPath) {}

QString SingleInstance::DefaultLockPath(const QString& applicationName, const QString& dataFolder) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = QDir::isAbsolutePath(runtime) && IsOwnFolder(runtime)
                               ? runtime
                               : dataFolder + QStringLiteral("/.tarvane-lock");
    return folder + u'/' + applicationName + QStringLiteral(".lock");
}

SingleInstance::Result SingleInstance::Acquire() {
    error_.clear();
    const QString folder = QFileInfo(path_).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    struct stat st {};
    if (::lstat(folderName.constData(), &st) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        if (::mkdir(folderName.constData(), 0700) != 0 && errno != EEXIST) {
            error_ = folder + QStringLiteral(": ") + SystemText(errno);
            return Result::Failed;
        }
    }
    // Where others may make or replace files, the lock could be theirs.
    if (!IsOwnFolder(folder)) {
        error_ = folder + QStringLiteral(": not a folder of this user's alone");
        return Result::Failed;
    }
    switch (lock_.TryLock(&error_)) {
        case FileLock::Result::Locked:
            return Result::Locked;
        case FileLock::Result::HeldElsewhere:
            return Result::HeldElsewhere;
        case FileLock::Result::Failed:
            break;
    }
    return Result::Failed;
}
