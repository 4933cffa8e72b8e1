#pragma once
// Tells whether another copy of the program runs for this user.
#include <QString>

class SingleInstance {
public:
    // lockPath: a file in the user's runtime folder; DefaultLockPath() gives it.
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    static QString DefaultLockPath(const QString& applicationName);
    // True unless another copy holds the lock; the lock is held until this object goes.
    bool Acquire();

private:
    QString path_;
    int fd_ = -1;
};
