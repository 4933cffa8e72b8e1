#pragma once
// Tells whether another copy of the program runs on this data folder.
#include <QString>

#include "platform/FileLock.h"

class SingleInstance {
  public:
    // lockPath: a file in a folder of the user's alone; DefaultLockPath() gives it.
    explicit SingleInstance(const QString& lockPath);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The lock in the folder ".tarvane-lock" of the data folder, which Acquire makes: one lock for one data
    // folder, whatever the environment, and never in a folder other users share.
    static QString DefaultLockPath(const QString& applicationName, const QString& dataFolder);

    enum class Result {
        Locked,         // this copy holds the lock until this object goes
        HeldElsewhere,  // another copy of this user runs
        Failed          // whether another copy runs is not known: Error() says why
    };
    // Makes the lock's folder (the user's alone) and the lock file when they are missing; never waits. The
    // lock's folder must be the user's and closed to others' writes (a folder others may only read is
    // closed to them), the lock a file there, not a link.
    Result Acquire();
    QString Error() const { return error_; }

  private:
    QString path_;
    FileLock lock_;
    QString error_;
};
