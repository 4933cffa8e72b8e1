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
    // a link), is no regular file, or the file system has no locks; error then names the file and why.
    Result TryLock(QString* error = nullptr);
    void Unlock();

  private:
    QString path_;
    int fd_ = -1;
};
