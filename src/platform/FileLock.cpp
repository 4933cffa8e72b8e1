#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

}  // namespace

FileLock::FileLock(const QString& path) : path_(path) {}

FileLock::~FileLock() { Unlock(); }

FileLock::Result FileLock::TryLock(QString* error) {
    if (fd_ >= 0) return Result::Locked;
    const auto fail = [&](int err, const QString& why) {
        if (error) *error = path_ + QStringLiteral(": ") + (why.isEmpty() ? SystemText(err) : why);
        return Result::Failed;
    };
    // Not through a link: in a shared temporary folder the name may be another user's. Without waiting, so
    // a pipe in its place cannot hold the caller.
    const int fd = ::open(QFile::encodeName(path_).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return fail(errno, {});
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(0, QStringLiteral("Not a regular file"));
    }
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0) {
        fd_ = fd;
        return Result::Locked;
    }
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::HeldElsewhere;
    return fail(err, {});
}

void FileLock::Unlock() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}
