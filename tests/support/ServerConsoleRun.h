#pragma once
// What the tests of the started server's console share: a stand-in server (a shell script), the console it
// writes to (this process's output, caught in a pipe while a start runs) and a stand-in for the desktop's
// terminal.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "support/EnvironmentVariable.h"

// Writes an executable shell script at path.
inline bool WriteScript(const QString& path, const QByteArray& body) {
    QFile script(path);
    const QByteArray text = "#!/bin/sh\n" + body;
    if (!script.open(QIODevice::WriteOnly) || script.write(text) != text.size()) return false;
    script.close();
    return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A server's lines: its arguments one per line in brackets, its working folder and its session, then the
// given lines, the last of them on its error output. Shell built-ins only, so it runs on any PATH.
inline QByteArray ServerScript(QByteArray firstLine, QByteArray lastLine, int exitCode = 0) {
    firstLine.replace("'", "'\\''");
    lastLine.replace("'", "'\\''");
    return "echo '" + firstLine +
           "'\n"
           "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
           "echo \"folder $(pwd)\"\n"
           "read -r pid name state parent group session rest < /proc/$$/stat\n"
           "echo \"session $session\"\n"
           "echo '" +
           lastLine + "' >&2\nexit " + QByteArray::number(exitCode) + "\n";
}

// Catches what the programs started meanwhile write to this process's output, for as long as they run.
class ConsoleOutput {
  public:
    // From here on, what is started writes into the pipe.
    ConsoleOutput() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        readEnd_ = ends[0];
        saved_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        ::fflush(stdout);
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[1]);
    }
    ~ConsoleOutput() {
        Restore();
        if (readEnd_ >= 0) ::close(readEnd_);
    }
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // Reads until text has come (true), or the programs have ended or the bound passed (false); what was
    // read stays for UntilEnded.
    bool Until(const QByteArray& text, int boundMs = 60000) {
        QDeadlineTimer deadline(boundMs);
        char buffer[65536];
        while (!read_.contains(text)) {
            pollfd p{readEnd_, POLLIN, 0};
            if (::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime()))) <= 0) return false;
            const ssize_t n = ::read(readEnd_, buffer, sizeof buffer);
            if (n <= 0) return false;
            read_.append(buffer, n);
        }
        return true;
    }
    // Gives this process its output back and reads what the started programs write until the last of
    // them has closed it; empty after a bound that a working run never reaches.
    QByteArray UntilEnded(int boundMs = 60000) {
        Restore();
        QByteArray all = read_;
        QDeadlineTimer deadline(boundMs);
        char buffer[65536];
        while (readEnd_ >= 0) {
            pollfd p{readEnd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
            if (ready <= 0) return {};
            const ssize_t n = ::read(readEnd_, buffer, sizeof buffer);
            if (n <= 0) break;
            all.append(buffer, n);
        }
        ended_ = true;
        return all;
    }
    bool Ended() const { return ended_; }
    // What Until has read so far.
    const QByteArray& SoFar() const { return read_; }

  private:
    void Restore() {
        if (saved_ < 0) return;
        ::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    int readEnd_ = -1;
    int saved_ = -1;
    QByteArray read_;
    bool ended_ = false;
};

// Puts a folder first on PATH while one lives, holding an x-terminal-emulator when given one. Without one
// there is no display either, so a terminal the machine has is not taken; with one, a display is named for
// it.
class TerminalOnPath {
  public:
    // script: the body of x-terminal-emulator; empty: none.
    explicit TerminalOnPath(const QByteArray& script = {})
        : path_("PATH", QFile::encodeName(dir_.path()) + ":/usr/bin:/bin"),
          display_("DISPLAY", script.isEmpty() ? QByteArray() : QByteArray(":99")),
          wayland_("WAYLAND_DISPLAY", QByteArray()) {
        if (!script.isEmpty()) WriteScript(dir_.filePath(QStringLiteral("x-terminal-emulator")), script);
    }
    TerminalOnPath(const TerminalOnPath&) = delete;
    TerminalOnPath& operator=(const TerminalOnPath&) = delete;

    QString File(const QString& name) const { return dir_.filePath(name); }
    // A terminal that runs what follows its "-e", showing its output (this process's output).
    static QByteArray Showing() { return "[ \"$1\" = -e ] && shift && exec \"$@\"\nexit 1\n"; }
    // A terminal that notes its arguments one per line, then runs what follows its "-e".
    static QByteArray Recording(const QString& argumentsFile) {
        return "printf '%s\\n' \"$@\" > '" + QFile::encodeName(argumentsFile) +
               "'\n"
               "[ \"$1\" = -e ] && shift && exec \"$@\"\nexit 1\n";
    }

  private:
    QTemporaryDir dir_;
    EnvironmentVariable path_, display_, wayland_;
};
