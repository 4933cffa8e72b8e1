#pragma once
// Tells whether another copy of the program runs for this user.
#include <QString>
#include <memory>

class QLockFile;

class SingleInstance {
public:
    // lockPath: a file in the user's runtime folder; DefaultLockPath() gives it.
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance();
    static QString DefaultLockPath(const QString& applicationName);
    // True unless another copy holds the lock; the lock is held until this object goes.
    bool Acquire();

private:
    std::unique_ptr<QLockFile> lock_;
};
