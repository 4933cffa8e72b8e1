#pragma once
// Tells whether another copy of the program runs for this user.
#include <QString>

#include "platform/FileLock.h"

class SingleInstance {
  public:
    // lockPath: a file in the user's runtime folder; DefaultLockPath() gives it.
    explicit SingleInstance(const QString& lockPath) : lock_(lockPath) {}
    static QString DefaultLockPath(const QString& applicationName);
    // True unless another copy holds the lock; the lock is held until this object goes. A lock file that
    // cannot be made at all, or a file system without locks, says nothing about other copies.
    bool Acquire() { return lock_.TryLock() != FileLock::Result::HeldElsewhere; }

  private:
    FileLock lock_;
};
