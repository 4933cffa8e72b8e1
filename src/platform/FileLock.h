#pragma once
// A lock that the kernel holds on an open file for this process: it goes with the process however the
// process ends, so none is ever left stale, and taking it writes nothing, so it waits on no disk.
#include <QString>

class FileLock {
  public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Result { Locked, HeldElsewhere, Failed };
    // Makes the file when it is missing; never waits. Failed: the file could not be opened (not through
    // a link) or the file system has no locks.
    Result TryLock();
    void Unlock();

  private:
    QString path_;
    int fd_ = -1;
};
