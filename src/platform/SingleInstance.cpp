#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The lock's folder as this user's alone: a folder itself (no link), owned by the user, into which no one
// else may write. One others may only read or enter (a backup restored with its modes widened) is closed to
// them here; one they may write into could hold their files, and is refused.
bool MakeOwnFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool own =
        ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
    if (own && (st.st_mode & 077) != 0) own = ::fchmod(fd, st.st_mode & 07700) == 0;
    ::close(fd);
    return own;
}

}  // namespace

SingleInstance::SingleInstance(const QString& lockPath) : path_(lockPath), lock_(lockPath) {}

QString SingleInstance::DefaultLockPath(const QString& applicationName, const QString& dataFolder) {
    return dataFolder + QStringLiteral("/.tarvane-lock/") + applicationName + QStringLiteral(".lock");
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
    if (!MakeOwnFolder(folder)) {
        error_ = folder +
                 QStringLiteral(": not a folder of this user's alone. Remove it, and Tarvane makes it anew.");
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
