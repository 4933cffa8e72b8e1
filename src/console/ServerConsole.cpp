// tarvane-console LOGFILE PROGRAM [ARGUMENT...]
//
// Runs the game server as its child where the operator can see it: the server reads this program's input (the
// terminal it was started in, so console commands can be typed there), and everything it writes to its output
// and error output is copied to this program's output and into LOGFILE. Ends with the server's exit code; the
// server ends with it too, even when it is killed.
//
// The server never waits on the terminal: a terminal that does not read (Ctrl+S, a frozen window) falls
// behind by at most kTerminalBound bytes, past which what it would show is dropped and a line says so; the
// log gets everything meanwhile. The terminal is written as fast as it takes it, also once the server made it
// non-blocking (its input and this program's output are one open terminal), and shows every line from the
// note on. Once the server has ended, a hang-up or termination ends this program at once, even when the
// terminal still has to take what is queued: the log has it.
//
// The log keeps one earlier run: LOGFILE of the run before is renamed to LOGFILE.old at the start, and the
// new log is a file this program creates itself (0600). Anything else at LOGFILE (a link, a pipe, a folder, a
// run before that cannot be moved aside) is left as it is and the run goes without a log. A log that gets a
// second name later is no longer written. Before a write would take it past kLogBound bytes it is cut to its
// last kLogKept bytes, from the start of a line, so a server that runs for weeks keeps its latest output in a
// bounded file.
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr off_t kLogBound = 8 * 1024 * 1024;
constexpr off_t kLogKept = 4 * 1024 * 1024;
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kTerminalBound = 256 * 1024;

volatile sig_atomic_t serverPid = 0;
volatile sig_atomic_t serverEnded = 0;  // the server has ended, with exitCode
volatile sig_atomic_t exitCode = 0;

// A hang-up (the terminal window closed) or a termination of this program is passed on to the server, which
// ends as it would in a console of its own; its last output is still kept. Once it has ended there is no one
// to pass it to, and this program ends itself: it may be waiting on a terminal that takes nothing.
void PassOn(int signal) {
    if (serverEnded) ::_exit(exitCode);
    if (serverPid > 0) ::kill(serverPid, signal);
}

// A write past the file-size limit fails with EFBIG (the log is given up with a note) instead of ending this
// program. Caught, not ignored, so that the server gets the signal's default with its start.
void FileTooLarge(int) {}

// Writes all of data; a descriptor made non-blocking by someone else (the server, on the terminal they
// share) is waited on until it takes more.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// This program's output, written by a thread of its own so that a terminal that does not read holds up
// nothing else. Notes of this program start on a line of their own.
class Terminal {
  public:
    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() { Finish(); }

    // Where what the terminal missed can be found, for the note that says so; empty: nowhere.
    void SetKeptIn(const std::string& place) {
        std::lock_guard lock(mutex_);
        keptIn_ = place;
    }

    void Output(const char* data, size_t size) {
        std::lock_guard lock(mutex_);
        if (gone_ || size == 0) return;
        if (dropped_ > 0) {
            // Behind: nothing more until half the room is free again, and then from the start of a line.
            if (queue_.size() > kTerminalBound / 2) {
                Drop(data, size);
                return;
            }
            if (!dropEndsLine_) {
                const void* end = std::memchr(data, '\n', size);
                if (!end) {
                    Drop(data, size);
                    return;
                }
                const size_t skipped = size_t(static_cast<const char*>(end) - data) + 1;
                Drop(data, skipped);
                data += skipped;
                size -= skipped;
            }
            QueueDroppedNote();
        }
        if (queue_.size() + size > kTerminalBound) {
            Drop(data, size);
            return;
        }
        Queue(data, size);
    }

    void Note(const std::string& text) {
        std::lock_guard lock(mutex_);
        QueueNote(text);
    }

    // Writes from here on, in a thread of its own.
    void Start() {
        writer_ = std::thread([this] { Write(); });
    }

    // Gives the terminal what it still has to show and waits for it to take it.
    void Finish() {
        {
            std::lock_guard lock(mutex_);
            if (dropped_ > 0) QueueDroppedNote();
            finishing_ = true;
        }
        wake_.notify_one();
        if (writer_.joinable()) writer_.join();
        if (!gone_ && !queue_.empty()) WriteAll(STDOUT_FILENO, queue_.data(), queue_.size());
        queue_.clear();
    }

  private:
    void Queue(const char* data, size_t size) {
        if (size == 0) return;
        queue_.append(data, size);
        atLineStart_ = data[size - 1] == '\n';
        wake_.notify_one();
    }
    void QueueNote(const std::string& text) {
        if (gone_) return;
        const std::string line = std::string(atLineStart_ ? "" : "\n") + "tarvane-console: " + text + "\n";
        Queue(line.data(), line.size());
    }
    void Drop(const char* data, size_t size) {
        dropped_ += size;
        dropEndsLine_ = data[size - 1] == '\n';
    }
    // The note of what was dropped is queued past the bound: it is one line, and at most one is queued per
    // time the terminal fell behind.
    void QueueDroppedNote() {
        const std::string where =
            keptIn_.empty() ? std::string("they are not kept") : "they are in " + keptIn_;
        QueueNote(std::to_string(dropped_) + " bytes of the server's output were not shown here, the " +
                  "terminal was behind; " + where + ".");
        dropped_ = 0;
    }
    // Everything queued stays in the queue until the terminal has taken it, so that the bound holds what
    // the terminal still has to take, in whole.
    void Write() {
        std::string taken;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty() || finishing_; });
            if (queue_.empty()) return;
            taken.assign(queue_, 0, std::min(queue_.size(), kChunk));
            lock.unlock();
            const bool written = WriteAll(STDOUT_FILENO, taken.data(), taken.size());
            lock.lock();
            if (!written) {
                // The terminal is gone: the server runs on, its output kept in the log alone.
                gone_ = true;
                queue_.clear();
                continue;
            }
            queue_.erase(0, taken.size());
            // Caught up after a drop that ended with a line: the note now, and every line from here on.
            if (dropped_ > 0 && dropEndsLine_ && queue_.size() <= kTerminalBound / 2) QueueDroppedNote();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread writer_;
    std::string queue_;
    std::string keptIn_;
    size_t dropped_ = 0;
    bool dropEndsLine_ = false;  // the last byte dropped ended a line
    bool atLineStart_ = true;
    bool finishing_ = false;
    bool gone_ = false;
};

// What stands at a path where the log goes, in words.
std::string WhatItIs(mode_t mode) {
    if (S_ISLNK(mode)) return "it is a symbolic link";
    if (S_ISFIFO(mode)) return "it is a named pipe";
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISSOCK(mode)) return "it is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    return "it is not a regular file";
}

class Log {
  public:
    Log(const std::string& path, Terminal& terminal) : path_(path), terminal_(terminal) {
        // The run before becomes the .old log; only a regular file is ours to move (moving a name leaves the
        // file as it is). Whatever stays in the way is left alone: the new log is only ever a file of our own
        // making, never one that stood there.
        const std::string old = path + ".old";
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) {
                Fail(WhatItIs(st.st_mode) + ", left as it is");
                return;
            }
            if (::rename(path.c_str(), old.c_str()) != 0) {
                Fail("the run before could not be moved to " + old + " (" + std::strerror(errno) +
                     "), left as it is");
                return;
            }
        }
        fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            Fail(errno == EEXIST ? std::string("something else took its place, left as it is")
                                 : std::string(std::strerror(errno)));
            return;
        }
        if (::fchmod(fd_, 0600) != 0) {
            Fail(std::strerror(errno));
            return;
        }
        terminal_.SetKeptIn(path_);
    }
    ~Log() {
        if (fd_ >= 0) ::close(fd_);
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Append(const char* data, size_t size) {
        if (fd_ < 0) return;
        // A file that got a second name is someone else's too: it is neither written nor cut any more.
        struct stat st {};
        if (::fstat(fd_, &st) == 0) {
            if (st.st_nlink > 1) {
                Fail("it has got another name too (a hard link), left as it is from here on");
                return;
            }
            // Another program may have emptied or cut it meanwhile: what comes goes at its end as it is now,
            // never past it (the gap would read as NUL bytes).
            size_ = st.st_size;
        }
        if (size_ + off_t(size) > kLogBound && !Cut()) return;
        if (!WriteAt(data, size, -1)) return;
        size_ += off_t(size);
    }

  private:
    // Writes at the offset at, or at the file's end when at is negative.
    bool WriteAt(const char* data, size_t size, off_t at) {
        while (size > 0) {
            const ssize_t n = at < 0 ? ::write(fd_, data, size) : ::pwrite(fd_, data, size, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Fail(n < 0 ? std::strerror(errno) : "nothing written");
                return false;
            }
            data += n;
            size -= size_t(n);
            if (at >= 0) at += n;
        }
        return true;
    }

    // Moves the last kLogKept bytes, from the first line that starts in them, to the front of the file. The
    // file is written at its end only (O_APPEND) but here, where the front is rewritten.
    bool Cut() {
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_APPEND) != 0) {
            Fail(std::strerror(errno));
            return false;
        }
        const bool cut = CutFront();
        if (fd_ >= 0 && ::fcntl(fd_, F_SETFL, flags) != 0) {
            Fail(std::strerror(errno));
            return false;
        }
        return cut;
    }
    bool CutFront() {
        std::vector<char> buffer(kChunk);
        off_t from = size_ - kLogKept;
        for (off_t at = from; at < size_;) {
            const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            if (const void* end = std::memchr(buffer.data(), '\n', size_t(n))) {
                from = at + (static_cast<const char*>(end) - buffer.data()) + 1;
                break;
            }
            at += n;
        }
        off_t to = 0;
        while (from < size_) {
            const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), from);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Fail(n < 0 ? std::strerror(errno) : "the log ended early");
                return false;
            }
            if (!WriteAt(buffer.data(), size_t(n), to)) return false;
            from += n;
            to += n;
        }
        if (::ftruncate(fd_, to) != 0) {
            Fail(std::strerror(errno));
            return false;
        }
        size_ = to;
        return true;
    }

    // The server runs on without a log; the console says why.
    void Fail(const std::string& why) {
        terminal_.Note(path_ + ": " + why + "; the server's output is not kept in it.");
        terminal_.SetKeptIn({});
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    std::string path_;
    Terminal& terminal_;
    int fd_ = -1;
    off_t size_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: tarvane-console LOGFILE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    // Ctrl+C and Ctrl+\ in the terminal reach the server itself; this program stays to keep what it
    // writes until it ends. A console that went away ends nothing.
    const int ignored[] = {SIGINT, SIGQUIT, SIGPIPE};
    const int passedOn[] = {SIGHUP, SIGTERM};
    for (int s : ignored) std::signal(s, SIG_IGN);
    struct sigaction pass {};
    pass.sa_handler = PassOn;
    pass.sa_flags = SA_RESTART;
    sigemptyset(&pass.sa_mask);
    for (int s : passedOn) ::sigaction(s, &pass, nullptr);
    struct sigaction tooLarge {};
    tooLarge.sa_handler = FileTooLarge;
    sigemptyset(&tooLarge.sa_mask);
    ::sigaction(SIGXFSZ, &tooLarge, nullptr);

    Terminal terminal;
    Log log(argv[1], terminal);
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        terminal.Note(std::string("no pipe for the server's output: ") + std::strerror(errno));
        return 127;
    }
    const pid_t relay = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        terminal.Note(std::string("the server could not be started: ") + std::strerror(errno));
        return 127;
    }
    if (pid == 0) {
        // The server ends with this program, even when it is killed outright: an orphaned server would hold
        // its port with no console to show or stop it. One whose console ended already does not start.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != relay) ::_exit(127);
        for (int s : ignored) std::signal(s, SIG_DFL);
        for (int s : passedOn) std::signal(s, SIG_DFL);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ::execv(argv[2], argv + 2);
        const std::string why = std::string("tarvane-console: ") + argv[2] +
                                " could not be started: " + std::strerror(errno) + "\n";
        WriteAll(STDOUT_FILENO, why.data(), why.size());
        ::_exit(127);
    }
    serverPid = pid;
    ::close(output[1]);
    // Started only now: the child above is made from a process of one thread.
    terminal.Start();

    std::vector<char> buffer(kChunk);
    for (;;) {
        const ssize_t n = ::read(output[0], buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        terminal.Output(buffer.data(), size_t(n));
        log.Append(buffer.data(), size_t(n));
    }
    ::close(output[0]);
    // Waited for without taking its number away yet, so that a signal passed on meanwhile reaches no other
    // process.
    siginfo_t ended{};
    while (::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    exitCode = ended.si_code == CLD_EXITED ? ended.si_status : 128 + ended.si_status;
    serverEnded = 1;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    serverPid = 0;  // its number may be another process's from now on
    terminal.Finish();
    return exitCode;
}
