#pragma once
// A stand-in for the desktop's xdg-open, first on PATH while one lives: a shell script that notes its
// arguments one per line, writes a line to its error output and ends with the given code (or keeps
// running for a while, as xdg-open does when it waits for the editor it started, or until the test
// releases it).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class FakeOpener {
  public:
    // keepRunningSeconds > 0: the script sleeps that long before it ends with exitCode. held: it ends only
    // once Release() was called.
    enum class Held { No, UntilReleased };
    explicit FakeOpener(int exitCode, const QByteArray& errorLine = {}, int keepRunningSeconds = 0,
                        Held held = Held::No)
        : oldPath_(qgetenv("PATH")) {
        QFile script(dir_.filePath(QStringLiteral("xdg-open")));
        QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(ArgumentsFile()) + "'\n";
        if (!errorLine.isEmpty()) {
            // Kept in a file of its own, so no quoting of the script can change it.
            QFile said(dir_.filePath(QStringLiteral("error-line")));
            if (said.open(QIODevice::WriteOnly)) said.write(errorLine + '\n');
            text += "cat '" + QFile::encodeName(said.fileName()) + "' >&2\n";
        }
        if (keepRunningSeconds > 0) text += "sleep " + QByteArray::number(keepRunningSeconds) + "\n";
        if (held == Held::UntilReleased)
            text += "while [ ! -e '" + QFile::encodeName(ReleaseFile()) + "' ]; do sleep 0.05; done\n";
        text += "exit " + QByteArray::number(exitCode) + "\n";
        if (script.open(QIODevice::WriteOnly) && script.write(text) == text.size()) {
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
    }
    ~FakeOpener() { qputenv("PATH", oldPath_); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    QString ArgumentsFile() const { return dir_.filePath(QStringLiteral("arguments")); }
    // Lets a held script end.
    void Release() const {
        QFile gate(ReleaseFile());
        gate.open(QIODevice::WriteOnly);
    }
    // The arguments the script got, one per line; empty when it did not run.
    QByteArray Arguments() const {
        QFile f(ArgumentsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private:
    QString ReleaseFile() const { return dir_.filePath(QStringLiteral("released")); }
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

// No xdg-open to be found on PATH while one lives.
class NoOpenerOnPath {
  public:
    NoOpenerOnPath() : oldPath_(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(empty_.path())); }
    ~NoOpenerOnPath() { qputenv("PATH", oldPath_); }
    NoOpenerOnPath(const NoOpenerOnPath&) = delete;
    NoOpenerOnPath& operator=(const NoOpenerOnPath&) = delete;

  private:
    QTemporaryDir empty_;
    QByteArray oldPath_;
};
