// tarvane-console LOGFILE PROGRAM [ARGUMENT...]
//
// Runs the game server as its child where the operator can see it: the server reads this program's input (the
// terminal it was started in, so console commands can be typed there), and everything it writes to its output
// and error output is copied to this program's output and into LOGFILE. Ends with the server's exit code.
//
// The log keeps one earlier run: LOGFILE of the run before is renamed to LOGFILE.old at the start. It is the
// user's alone (0600), never opened through a link, and written only when it is a regular file. Past
// kLogBound bytes it is cut to its last kLogKept bytes, from the start of a line, so a server that runs for
// weeks keeps its latest output in a bounded file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr off_t kLogBound = 8 * 1024 * 1024;
constexpr off_t kLogKept = 4 * 1024 * 1024;

volatile sig_atomic_t serverPid = 0;

// A hang-up (the terminal window closed) or a termination of this program is passed on to the server, which
// ends as it would in a console of its own; its last output is still kept.
void PassOn(int signal) {
    if (serverPid > 0) ::kill(serverPid, signal);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

void Say(const std::string& text) {
    const std::string line = "tarvane-console: " + text + "\n";
    WriteAll(STDOUT_FILENO, line.data(), line.size());
}

class Log {
  public:
    explicit Log(const std::string& path) : path_(path) {
        // The run before becomes the .old log; only a regular file is ours to move (a link or pipe planted
        // there stays as it is, and is not written through below).
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::rename(path.c_str(), (path + ".old").c_str());
        // Non-blocking, so a pipe without a reader cannot hold the start.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            Fail(std::strerror(errno));
            return;
        }
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            Fail("not a regular file");
            return;
        }
        if (::fchmod(fd_, 0600) != 0 || ::ftruncate(fd_, 0) != 0) Fail(std::strerror(errno));
    }
    ~Log() {
        if (fd_ >= 0) ::close(fd_);
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Append(const char* data, size_t size) {
        if (fd_ < 0) return;
        if (!WriteAt(data, size, size_)) return;
        size_ += off_t(size);
        if (size_ > kLogBound) Cut();
    }

  private:
    bool WriteAt(const char* data, size_t size, off_t at) {
        while (size > 0) {
            const ssize_t n = ::pwrite(fd_, data, size, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Fail(n < 0 ? std::strerror(errno) : "nothing written");
                return false;
            }
            data += n;
            size -= size_t(n);
            at += n;
        }
        return true;
    }

    // Moves the last kLogKept bytes, from the first line that starts in them, to the front of the file.
    void Cut() {
        std::vector<char> buffer(64 * 1024);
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
                return;
            }
            if (!WriteAt(buffer.data(), size_t(n), to)) return;
            from += n;
            to += n;
        }
        if (::ftruncate(fd_, to) != 0) {
            Fail(std::strerror(errno));
            return;
        }
        size_ = to;
    }

    // The server runs on without a log; the console says why.
    void Fail(const std::string& why) {
        Say(path_ + ": " + why + "; the server's output is not kept in it.");
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    std::string path_;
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

    Log log(argv[1]);
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        Say(std::string("no pipe for the server's output: ") + std::strerror(errno));
        return 127;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        Say(std::string("the server could not be started: ") + std::strerror(errno));
        return 127;
    }
    if (pid == 0) {
        for (int s : ignored) std::signal(s, SIG_DFL);
        for (int s : passedOn) std::signal(s, SIG_DFL);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ::execv(argv[2], argv + 2);
        Say(std::string(argv[2]) + " could not be started: " + std::strerror(errno));
        ::_exit(127);
    }
    serverPid = pid;
    ::close(output[1]);

    bool console = true;  // false once the terminal is gone
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(output[0], buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (console) console = WriteAll(STDOUT_FILENO, buffer.data(), size_t(n));
        log.Append(buffer.data(), size_t(n));
    }
    ::close(output[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}
