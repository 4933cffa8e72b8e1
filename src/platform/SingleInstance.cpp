#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The kernel's lock on an open file: it goes with the process however the process ends, so no lock is
// ever left stale, and nothing is written, so the start waits on no disk.
SingleInstance::SingleInstance(const QString& lockPath) : path_(lockPath) {}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);
}

QString SingleInstance::DefaultLockPath(const QString& applicationName) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + u'/' + applicationName + QStringLiteral(".lock");
}

bool SingleInstance::Acquire() {
    if (fd_ >= 0) return true;
    // Not through a link: in a shared temporary folder the name may be another user's.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock file that cannot be made at all says nothing about other copies.
    if (fd < 0) return true;
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0) {
        fd_ = fd;
        return true;
    }
    const bool heldByAnother = errno == EWOULDBLOCK;
    ::close(fd);
    // Only a lock held by another copy refuses the start; a file system without locks does not.
    return !heldByAnother;
}
