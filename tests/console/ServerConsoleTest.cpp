// The started server's console: tarvane-console runs a stand-in server (a shell script) started through the
// real detached start, shows its output and keeps it in a log; the desktop's terminal is a stand-in script.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "platform/Processes.h"
#include "support/FullDisk.h"
#include "support/ServerConsoleRun.h"

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

mode_t Mode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

QString ConsoleProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/") + RealProcesses::kConsoleProgram;
}

// A game folder with a stand-in server in it, and the data folder's log.
struct ServerRun {
    QTemporaryDir dir;
    QString game = dir.filePath(QStringLiteral("game"));
    QString program = game + QStringLiteral("/ioq3ded");
    QString log = dir.filePath(QStringLiteral("Server.log"));

    explicit ServerRun(const QByteArray& script = ServerScript("first line", "last line")) {
        QDir().mkpath(game);
        WriteScript(program, script);
    }
    // Starts the server as the launcher does and returns what reached the console once it has ended.
    QByteArray Start(const QStringList& arguments = {}, QString* error = nullptr) {
        ConsoleOutput console;
        QString why;
        started = RealProcesses().StartInConsole(program, arguments, game, log, &why);
        if (error) *error = why;
        EXPECT_TRUE(started) << why.toStdString();
        const QByteArray output = console.UntilEnded();
        EXPECT_TRUE(console.Ended()) << "the server's console did not end";
        return output;
    }
    // Starts the server where no terminal shows it and waits for its console to end; what reached this
    // program's output is in starters.
    void StartUnseen(const QStringList& arguments, QByteArray* starters) {
        ConsoleOutput output;
        QString why;
        ConsoleStart how;
        started = RealProcesses().StartInConsole(program, arguments, game, log, &why, &how);
        EXPECT_TRUE(started) << why.toStdString();
        EXPECT_FALSE(how.inTerminal);
        const int ended = how.pid > 0 ? int(::syscall(SYS_pidfd_open, pid_t(how.pid), 0)) : -1;
        if (ended >= 0) {
            pollfd p{ended, POLLIN, 0};
            EXPECT_EQ(::poll(&p, 1, 60000), 1) << "the server's console did not end";
            ::close(ended);
        }
        *starters = output.UntilEnded();
    }
    bool started = false;
};

const QStringList kArguments = {"+set", "sv_hostname", "My \"Quoted\" Server", "+set", "g_motd",
                                "a  b", "+exec",       "Tarvane.cfg"};
const QByteArray kArgumentLines =
    "[+set]\n[sv_hostname]\n[My \"Quoted\" Server]\n[+set]\n[g_motd]\n[a  b]\n[+exec]\n[Tarvane.cfg]\n";

// The console program started straight from the test: its output (the terminal) into terminalFd, its input
// from inputFd (empty when none), and markerFd as the server's descriptor 9, where a stand-in server says how
// far it came.
pid_t StartConsole(const QString& log, const QString& server, int terminalFd, int markerFd = -1,
                   int inputFd = -1) {
    const QByteArray program = QFile::encodeName(ConsoleProgram());
    const QByteArray logPath = QFile::encodeName(log);
    const QByteArray serverPath = QFile::encodeName(server);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(logPath.constData()),
                    const_cast<char*>(serverPath.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, terminalFd, STDOUT_FILENO);
    if (markerFd >= 0) posix_spawn_file_actions_adddup2(&actions, markerFd, 9);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads fd until text has come or it ends, within boundMs.
QByteArray ReadUntil(int fd, const QByteArray& text, int boundMs = 60000) {
    QByteArray read;
    QDeadlineTimer deadline(boundMs);
    char buffer[65536];
    while (text.isEmpty() || !read.contains(text)) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime()))) <= 0) break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        read.append(buffer, n);
    }
    return read;
}

// Checks state until it holds, within boundMs.
bool Eventually(const std::function<bool()>& state, int boundMs = 60000) {
    QDeadlineTimer deadline(boundMs);
    while (!state()) {
        if (deadline.hasExpired()) return false;
        ::usleep(1000);
    }
    return true;
}

}  // namespace

// Without a terminal the server runs where the start put it: its output, the error output too, goes into the
// log in the data folder alone (which only the user may read), not into this program's output, which nobody
// bounds. The server is in a session of its own, so a hang-up of the starter's terminal does not end it.
TEST(ServerConsole, WithoutATerminalTheOutputGoesToTheLogAlone) {
    TerminalOnPath none;
    ServerRun run;
    QByteArray starters;
    run.StartUnseen(kArguments, &starters);
    EXPECT_EQ(starters, QByteArray());

    const QByteArray log = Read(run.log);
    const QByteArray expected =
        "first line\n" + kArgumentLines + "folder " + QFile::encodeName(run.game) + "\nsession ";
    EXPECT_TRUE(log.startsWith(expected)) << log.toStdString();
    EXPECT_TRUE(log.endsWith("\nlast line\n")) << log.toStdString();
    EXPECT_EQ(Mode(run.log), mode_t(S_IFREG | 0600));
    EXPECT_FALSE(QFileInfo::exists(run.log + ".old"));
    const QByteArray session = log.mid(expected.size()).split('\n').value(0);
    EXPECT_NE(session.toLongLong(), qint64(::getsid(0))) << session.toStdString();
}

// Each start keeps the run before it once, as Server.log.old; the one before that is gone.
TEST(ServerConsole, EachStartKeepsTheRunBeforeOnce) {
    TerminalOnPath shown(TerminalOnPath::Showing());
    ServerRun run;
    QByteArray runs[3];
    for (int i = 0; i < 3; ++i) {
        WriteScript(run.program, ServerScript("run " + QByteArray::number(i), "end"));
        runs[i] = run.Start();
        ASSERT_TRUE(runs[i].startsWith("run " + QByteArray::number(i) + "\n"));
    }
    EXPECT_EQ(Read(run.log), runs[2]);
    EXPECT_EQ(Read(run.log + ".old"), runs[1]);
    EXPECT_EQ(Mode(run.log), mode_t(S_IFREG | 0600));
    EXPECT_EQ(Mode(run.log + ".old"), mode_t(S_IFREG | 0600));
    EXPECT_EQ(QDir(run.dir.path()).entryList(QDir::Files), QStringList({"Server.log", "Server.log.old"}));
}

// A server that runs for long keeps its last output in a bounded log: past 8 MiB the log is cut to its last
// 4 MiB, from the start of a line, before it would grow past 8 MiB. (A terminal that falls behind such a
// flood misses part of it, with a note; the log does not.)
TEST(ServerConsole, TheLogKeepsTheLastMegabytesFromTheStartOfALine) {
    TerminalOnPath shown(TerminalOnPath::Showing());
    // 4 KiB lines of a numbered filler, 2,400 of them (9.4 MiB), between a first and a last line.
    const QByteArray script =
        "echo 'first line'\n"
        "f=0123456789abcdef; for i in 1 2 3 4 5 6 7 8; do f=$f$f; done\n"  // 4,096 characters
        "f=${f%????????}\n"
        "i=0; while [ $i -lt 2400 ]; do printf '%07d%s\\n' $i \"$f\"; i=$((i+1)); done\n"
        "echo 'last line'\n";
    const QByteArray filler = QByteArray("0123456789abcdef").repeated(256).left(4088);
    QByteArray output = "first line\n";
    for (int i = 0; i < 2400; ++i) output += QByteArray::number(i).rightJustified(7, '0') + filler + '\n';
    output += "last line\n";

    ServerRun run(script);
    QByteArray console;
    {
        // A log that ever stood past 8 MiB would meet the limit and be given up with a note.
        FullDisk atTheBound(8 * 1024 * 1024);
        console = run.Start();
    }

    const int lineBytes = 7 + 4088 + 1;
    EXPECT_FALSE(console.contains("the server's output is not kept")) << console.right(300).toStdString();
    EXPECT_TRUE(console.startsWith("first line\n"));
    const QByteArray log = Read(run.log);
    EXPECT_LE(log.size(), 8 * 1024 * 1024);
    EXPECT_GE(log.size(), 4 * 1024 * 1024 - lineBytes);
    EXPECT_TRUE(output.endsWith(log));
    EXPECT_FALSE(log.contains("first line"));
    // It begins with a whole filler line.
    EXPECT_EQ(log.indexOf('\n'), lineBytes - 1) << log.left(40).toStdString();
}

// What stands where the log goes and is not a log of ours is neither followed nor written through: the
// server still runs and shows its output, the console says the output is not kept, and the operator's
// file stays as it was. A link where the run before goes is replaced, not written through.
TEST(ServerConsole, ALinkOrPipeWhereTheLogGoesIsNotWrittenThrough) {
    const QByteArray kept = "the operator's own file\n";
    const struct {
        const char* name;
        const char* planted;  // what stands at the path
        const char* at;       // "Server.log" or "Server.log.old"
        bool logged;          // the run still has a log
        const char* found;    // the console's words for what stands at the log's place
    } cases[] = {
        {"link to a file", "link", "Server.log", false, "it is a symbolic link"},
        {"link to a missing file", "dangling", "Server.log", false, "it is a symbolic link"},
        {"pipe with a reader", "pipe", "Server.log", false, "it is a named pipe"},
        {"folder", "folder", "Server.log", false, "it is a folder"},
        {"link where the run before goes", "link", "Server.log.old", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOnPath shown(TerminalOnPath::Showing());
        ServerRun run;
        const QString own = run.dir.filePath(QStringLiteral("own.txt"));
        ASSERT_TRUE(Write(own, kept));
        const QString at = run.dir.filePath(QString::fromLatin1(c.at));
        const QByteArray atPath = QFile::encodeName(at);
        int reader = -1;
        const QString planted = QString::fromLatin1(c.planted);
        if (planted == "link") {
            ASSERT_TRUE(QFile::link(own, at));
        }
        if (planted == "dangling") {
            ASSERT_TRUE(QFile::link(run.dir.filePath("missing.txt"), at));
        }
        if (planted == "folder") {
            ASSERT_TRUE(QDir().mkpath(at));
        }
        if (planted == "pipe") {
            ASSERT_EQ(::mkfifo(atPath.constData(), 0600), 0);
            reader = ::open(atPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
        }
        if (c.logged) {
            ASSERT_TRUE(Write(run.log, "the run before\n"));
        }

        const QByteArray console = run.Start(kArguments);

        EXPECT_TRUE(console.contains("first line\n" + kArgumentLines)) << console.toStdString();
        EXPECT_TRUE(console.endsWith("last line\n"));
        EXPECT_EQ(Read(own), kept);
        EXPECT_FALSE(QFileInfo::exists(run.dir.filePath("missing.txt")));
        if (c.logged) {
            EXPECT_EQ(Read(run.log), console);
            EXPECT_EQ(Read(run.log + ".old"), QByteArray("the run before\n"));
            EXPECT_EQ(Mode(run.log + ".old") & S_IFMT, mode_t(S_IFREG));
        } else {
            EXPECT_TRUE(console.startsWith("tarvane-console: " + QFile::encodeName(run.log) + ": " + c.found +
                                           ", left as it is; the server's output is not kept in it.\n"))
                << console.toStdString();
            EXPECT_EQ(Mode(at) & S_IFMT, planted == "pipe"     ? mode_t(S_IFIFO)
                                         : planted == "folder" ? mode_t(S_IFDIR)
                                                               : mode_t(S_IFLNK));
            EXPECT_FALSE(QFileInfo::exists(run.log + ".old"));
        }
        if (reader >= 0) {
            char byte;
            EXPECT_LE(::read(reader, &byte, 1), 0);
            ::close(reader);
        }
    }
}

// A full disk (no byte may be written to a file) ends neither the console nor the server: everything still
// reaches the console, which says the output is not kept.
TEST(ServerConsole, AFullDiskLeavesTheConsoleShowingEverything) {
    TerminalOnPath shown(TerminalOnPath::Showing());
    ServerRun run;
    QByteArray console;
    {
        FullDisk full;
        console = run.Start(kArguments);
    }
    // The note comes after the first piece of output, which the log did not take.
    const QByteArray note = "tarvane-console: " + QFile::encodeName(run.log) +
                            ": File too large; the server's output is not kept in it.\n";
    EXPECT_EQ(console.count(note), 1) << console.toStdString();
    console.replace(note, "");
    EXPECT_TRUE(console.startsWith("first line\n" + kArgumentLines));
    EXPECT_TRUE(console.endsWith("last line\n"));
    EXPECT_EQ(Read(run.log), QByteArray());

    // Output that stops inside a line: the note still starts on a line of its own.
    WriteScript(run.program, "printf 'a line without its end'\n");
    {
        FullDisk full;
        console = run.Start();
    }
    EXPECT_EQ(console, "a line without its end\n" + note) << console.toStdString();
}

// The run before cannot be moved aside (a folder stands where it goes): it stays as it was, and so does an
// operator's file linked in its place (its bytes and its mode); the server still runs and shows its output,
// and the console says why it is not kept.
TEST(ServerConsole, TheRunBeforeStaysWhenItCannotBeMovedAside) {
    const QByteArray before = "the run before\n";
    const struct {
        const char* name;
        bool linked;  // Server.log is a hard link to the operator's own file
    } cases[] = {
        {"the log of the run before", false},
        {"a hard link to the operator's file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOnPath shown(TerminalOnPath::Showing());
        ServerRun run;
        const QString own = run.dir.filePath(QStringLiteral("own.txt"));
        ASSERT_TRUE(Write(own, before));
        ASSERT_TRUE(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther));
        if (c.linked) {
            ASSERT_EQ(::link(QFile::encodeName(own).constData(), QFile::encodeName(run.log).constData()), 0);
        } else {
            ASSERT_TRUE(Write(run.log, before));
        }
        ASSERT_TRUE(QDir().mkpath(run.log + ".old"));
        const mode_t logMode = Mode(run.log);

        const QByteArray console = run.Start(kArguments);

        EXPECT_TRUE(console.startsWith("tarvane-console: " + QFile::encodeName(run.log) +
                                       ": the run before could not be moved to " +
                                       QFile::encodeName(run.log) +
                                       ".old (Is a directory), left as it is; "
                                       "the server's output is not kept in it.\n"))
            << console.toStdString();
        EXPECT_TRUE(console.contains("first line\n" + kArgumentLines));
        EXPECT_TRUE(console.endsWith("last line\n"));
        EXPECT_EQ(Read(run.log), before);
        EXPECT_EQ(Mode(run.log), logMode);
        EXPECT_EQ(Read(own), before);
        EXPECT_EQ(Mode(own), mode_t(S_IFREG | 0644));
    }
}

// Ctrl+C in the terminal (an interrupt to the console's process group), the terminal closed (a hang-up to
// the console) or the console ended: the server ends as it would in a console of its own, and what it says
// as it ends still reaches the console and the log.
TEST(ServerConsole, TheServersLastWordsAreKeptWhenItIsStoppedFromTheConsole) {
    const struct {
        const char* name;
        int signal;
        bool group;  // to the console's process group, as the terminal's Ctrl+C; else to the console alone
    } cases[] = {
        {"Ctrl+C", SIGINT, true},
        {"Ctrl+\\", SIGQUIT, true},
        {"terminal closed", SIGHUP, false},
        {"console ended", SIGTERM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOnPath shown(TerminalOnPath::Showing());
        ServerRun run(
            "trap 'echo stopping; exit 5' INT QUIT HUP TERM\n"
            "read -r pid name state parent group rest < /proc/$$/stat\n"
            "echo \"group $group console $PPID server $$\"\n"
            // Busy until the signal, bounded should it never come.
            "i=0; while [ $i -lt 100000000 ]; do i=$((i+1)); done\n");
        ConsoleOutput console;
        QString error;
        ASSERT_TRUE(RealProcesses().StartInConsole(run.program, {}, run.game, run.log, &error))
            << error.toStdString();
        ASSERT_TRUE(console.Until("\n"));
        const QList<QByteArray> words = console.SoFar().trimmed().split(' ');
        ASSERT_EQ(words.size(), 6) << console.SoFar().toStdString();
        const pid_t group = words[1].toInt();
        // A failed check below leaves no server running.
        const QString server = QStringLiteral("/proc/") + QString::fromLatin1(words[5]);
        const auto stop = qScopeGuard([&] {
            if (Read(server + QStringLiteral("/cmdline")).contains(QFile::encodeName(run.program)))
                ::kill(words[5].toInt(), SIGKILL);
        });
        const pid_t target = c.group ? -group : words[3].toInt();
        ASSERT_NE(target, 0);
        ASSERT_EQ(::kill(target, c.signal), 0);
        const QByteArray all = console.UntilEnded();
        ASSERT_TRUE(console.Ended());
        EXPECT_TRUE(all.endsWith("\nstopping\n")) << all.toStdString();
        EXPECT_EQ(Read(run.log), all);
    }
}

// With the desktop's terminal on PATH the console runs inside it: the terminal gets "-e", the console program
// and its arguments one by one, and the server its arguments as they were.
TEST(ServerConsole, WithATerminalTheConsoleRunsInsideIt) {
    QTemporaryDir notes;
    const QString argumentsFile = notes.filePath(QStringLiteral("arguments"));
    TerminalOnPath terminal(TerminalOnPath::Recording(argumentsFile));
    ServerRun run;
    const QByteArray console = run.Start(kArguments);

    QStringList expected = {"-e", ConsoleProgram(), run.log, run.program};
    expected += kArguments;
    EXPECT_EQ(Read(argumentsFile), QFile::encodeName(expected.join(u'\n')) + "\n");
    EXPECT_TRUE(console.startsWith("first line\n" + kArgumentLines)) << console.toStdString();
    EXPECT_EQ(Read(run.log), console);
}

// Without a display a terminal could open no window and would end at once, taking the server with it: the
// console then runs without the terminal, though one is installed.
TEST(ServerConsole, WithoutADisplayTheTerminalIsNotTaken) {
    QTemporaryDir notes;
    const QString argumentsFile = notes.filePath(QStringLiteral("arguments"));
    TerminalOnPath terminal(TerminalOnPath::Recording(argumentsFile));
    qunsetenv("DISPLAY");  // put back by the terminal's guard
    ServerRun run;
    QByteArray starters;
    run.StartUnseen(kArguments, &starters);
    EXPECT_FALSE(QFileInfo::exists(argumentsFile)) << "the terminal was started";
    EXPECT_EQ(starters, QByteArray());
    EXPECT_TRUE(Read(run.log).startsWith("first line\n" + kArgumentLines)) << Read(run.log).toStdString();
}

// A start that cannot happen says why, and nothing runs: a server program that may not be run, a terminal
// on PATH that the system cannot start.
TEST(ServerConsole, AStartThatCannotHappenSaysWhy) {
    const struct {
        const char* name;
        QByteArray terminal;   // x-terminal-emulator's bytes; empty: none
        bool serverRunnable;   // the server program has its execute bits
        const char* errorHas;  // in the start's error
    } cases[] = {
        {"server not marked as executable",
         {},
         false,
         "Permission denied: the file is not marked as executable"},
        {"terminal the system cannot start", "\x01\x02 not a program", true, "x-terminal-emulator: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOnPath path;
        if (!c.terminal.isEmpty()) {
            const QString terminal = path.File(QStringLiteral("x-terminal-emulator"));
            ASSERT_TRUE(Write(terminal, c.terminal));
            ASSERT_TRUE(QFile::setPermissions(terminal, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            qputenv("DISPLAY", ":99");  // a terminal is taken only with a display (put back by the guard)
        }
        ServerRun run;
        if (!c.serverRunnable) {
            ASSERT_TRUE(QFile::setPermissions(run.program, QFileDevice::ReadOwner));
        }
        ConsoleOutput console;
        QString error;
        EXPECT_FALSE(RealProcesses().StartInConsole(run.program, kArguments, run.game, run.log, &error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.errorHas))) << error.toStdString();
        EXPECT_EQ(console.UntilEnded(), QByteArray());
        EXPECT_FALSE(QFileInfo::exists(run.log));
    }
}

// The console program ends as the server did, so a terminal that shows the exit status shows the server's.
TEST(ServerConsole, TheConsoleProgramEndsWithTheServersExitCode) {
    const struct {
        const char* name;
        QByteArray script;
        int exitCode;
    } cases[] = {
        {"normal end", "exit 0\n", 0},
        {"error end", "echo failed >&2; exit 3\n", 3},
        {"killed", "kill -9 $$\n", 128 + 9},
        {"program that cannot run", {}, 127},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString server = dir.filePath(QStringLiteral("server"));
        if (!c.script.isEmpty()) {
            ASSERT_TRUE(WriteScript(server, c.script));
        }
        QProcess console;
        console.setProgram(ConsoleProgram());
        console.setArguments({dir.filePath(QStringLiteral("Server.log")), server});
        console.setStandardInputFile(QProcess::nullDevice());
        console.start();
        ASSERT_TRUE(console.waitForFinished(60000));
        EXPECT_EQ(console.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(console.exitCode(), c.exitCode);
        if (c.script.isEmpty()) {
            EXPECT_TRUE(Read(dir.filePath("Server.log")).contains("could not be started: No such file"));
        }
    }
}

// A terminal that does not read (Ctrl+S, a frozen window; here a pipe nobody reads, of one page) holds up
// neither the server nor the log: the server writes all it has and ends, the log keeps everything, and the
// terminal, once it reads again, gets what it could take (what the pipe holds and the console's queue of at
// most 256 KiB) and one line that says how much it missed and where it is.
TEST(ServerConsole, TheServerNeverWaitsOnAStoppedTerminal) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Server.log"));
    const QString server = dir.filePath(QStringLiteral("server"));
    const QString flood = dir.filePath(QStringLiteral("flood"));
    // 2 MiB in numbered 1 KiB lines, written in large pieces, then the last line and word to the test that
    // it is through.
    const QByteArray filler = QByteArray("0123456789abcdef").repeated(64).left(1018);
    QByteArray lines;
    for (int i = 0; i < 2048; ++i) lines += QByteArray::number(i).rightJustified(5, '0') + filler + '\n';
    ASSERT_TRUE(Write(flood, lines));
    ASSERT_TRUE(WriteScript(server, "cat '" + QFile::encodeName(flood) +
                                        "'\n"
                                        "echo 'last line'\n"
                                        "echo through >&9\n"));
    int terminal[2], marker[2];
    ASSERT_EQ(::pipe2(terminal, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(marker, O_CLOEXEC), 0);
    const int pipeBytes = ::fcntl(terminal[1], F_SETPIPE_SZ, 4096);
    ASSERT_GT(pipeBytes, 0);
    const pid_t console = StartConsole(log, server, terminal[1], marker[1]);
    ::close(terminal[1]);
    ::close(marker[1]);
    ASSERT_GT(console, 0);
    const auto cleanUp = qScopeGuard([&] {
        ::kill(console, SIGKILL);
        ::waitpid(console, nullptr, 0);
        ::close(terminal[0]);
        ::close(marker[0]);
    });

    EXPECT_EQ(ReadUntil(marker[0], "through\n", 20000), QByteArray("through\n")) << "the server was held up";
    EXPECT_TRUE(Eventually([&] { return Read(log).endsWith("\nlast line\n"); }, 20000))
        << Read(log).size() << " bytes in the log";
    const QByteArray logged = Read(log);
    EXPECT_EQ(logged, lines + "last line\n");
    EXPECT_EQ(::waitpid(console, nullptr, WNOHANG), 0) << "the console ended before its terminal read";

    const QByteArray shown = ReadUntil(terminal[0], {});
    int status = -1;
    ASSERT_EQ(::waitpid(console, &status, 0), console);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(shown.count("tarvane-console: "), 1) << "one stall, one note";
    const qsizetype note = shown.indexOf("\ntarvane-console: ");
    ASSERT_GT(note, 0) << shown.right(300).toStdString();
    EXPECT_TRUE(logged.startsWith(shown.left(note))) << "what was shown before the note is not the output";
    EXPECT_LE(note, 256 * 1024 + pipeBytes) << "the queue went past its bound";
    EXPECT_GE(note, 128 * 1024) << "the queue held less than half its bound";
    const QByteArray noteLine = shown.mid(note + 1, shown.indexOf('\n', note + 1) - note);
    EXPECT_TRUE(
        noteLine.contains(" bytes of the server's output were not shown here, the terminal was behind; "
                          "they are in " +
                          QFile::encodeName(log) + ".\n"))
        << noteLine.toStdString();
    EXPECT_LT(shown.size(), logged.size());
}

// The engine makes its input non-blocking, and in a terminal window that input is the very terminal the
// console writes to. A terminal that falls behind (Ctrl+S, a flood) does not end what the console shows: once
// it catches up it shows the note of what it missed and every line after it, also one printed after a pause.
TEST(ServerConsole, ATerminalMadeNonBlockingShowsEveryLineOnceItCatchesUp) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Server.log"));
    const QString server = dir.filePath(QStringLiteral("server"));
    const QString go = dir.filePath(QStringLiteral("go"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(go).constData(), 0600), 0);
    ASSERT_TRUE(WriteScript(
        server,
        "python3 -c 'import fcntl, os; fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | "
        "os.O_NONBLOCK)' || exit 9\n"
        "echo 'first line'\n"
        "read -r word < '" +
            QFile::encodeName(go) +
            "'\n"
            "f=0123456789abcdef; for i in 1 2 3 4 5 6; do f=$f$f; done\n"  // 1,024 characters
            "f=${f%??????}\n"
            "i=0; while [ $i -lt 2048 ]; do printf '%05d%s\\n' $i \"$f\"; i=$((i+1)); done\n"
            "echo flooded >&9\n"
            "read -r word < '" +
            QFile::encodeName(go) +
            "'\n"
            "echo 'after the pause'\n"));
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(slave, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    int marker[2];
    ASSERT_EQ(::pipe2(marker, O_CLOEXEC), 0);
    // The terminal is the console's input and output, one open terminal, as a terminal window gives it.
    const pid_t console = StartConsole(log, server, slave, marker[1], slave);
    ::close(slave);
    ::close(marker[1]);
    ASSERT_GT(console, 0);
    const auto cleanUp = qScopeGuard([&] {
        ::kill(console, SIGKILL);
        ::waitpid(console, nullptr, 0);
        ::close(master);
        ::close(marker[0]);
    });
    const auto say = [&] {
        QFile fifo(go);
        ASSERT_TRUE(fifo.open(QIODevice::WriteOnly));
        fifo.write("go\n");
    };

    QByteArray shown = ReadUntil(master, "first line\n");
    ASSERT_EQ(shown, QByteArray("first line\n"));
    // The terminal stops reading; the server floods it.
    say();
    ASSERT_EQ(ReadUntil(marker[0], "flooded\n"), QByteArray("flooded\n")) << "the server was held up";
    ASSERT_TRUE(Eventually([&] { return Read(log).size() == 11 + 2048 * 1024; }))
        << Read(log).size() << " bytes in the log";
    // It reads again: it catches up and is told what it missed.
    const QByteArray noteEnd = "the terminal was behind; they are in " + QFile::encodeName(log) + ".\n";
    shown += ReadUntil(master, noteEnd);
    ASSERT_TRUE(shown.endsWith(noteEnd)) << shown.right(300).toStdString();
    // A line after a pause.
    say();
    shown += ReadUntil(master, {});
    int status = -1;
    ASSERT_EQ(::waitpid(console, &status, 0), console);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const QByteArray logged = Read(log);
    ASSERT_TRUE(logged.endsWith("\nafter the pause\n"));
    EXPECT_EQ(shown.count("tarvane-console: "), 1) << "one stall, one note";
    const qsizetype note = shown.indexOf("\ntarvane-console: ");
    ASSERT_GT(note, 0) << shown.right(300).toStdString();
    EXPECT_TRUE(logged.startsWith(shown.left(note + 1)))
        << "what was shown before the note is not the output";
    const qsizetype noteEndsAt = shown.indexOf('\n', note + 1) + 1;
    const qint64 missed = shown.mid(note + 1).split(' ').value(1).toLongLong();
    // Every byte is either shown or counted as missed; what follows the note starts a line, and it is all
    // of the rest.
    EXPECT_EQ(note + 1 + missed + (shown.size() - noteEndsAt), logged.size());
    EXPECT_EQ(logged[note + missed], '\n');
    EXPECT_EQ(shown.mid(noteEndsAt), QByteArray("after the pause\n"));
}

// Once the server has ended the console only has to hand the terminal what is queued. A terminal that does
// not read then holds it, until a hang-up (the window closed) or a termination ends it at once, the server's
// exit code kept; what the terminal did not show is in the log.
TEST(ServerConsole, AConsoleLeftWaitingOnItsTerminalEndsOnASignal) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("Server.log"));
        const QString server = dir.filePath(QStringLiteral("server"));
        // 128 KiB, past what the terminal's pipe holds and within what the console queues, then an exit code.
        ASSERT_TRUE(WriteScript(server,
                                "f=0123456789abcdef; for i in 1 2 3 4 5 6; do f=$f$f; done\n"
                                "f=${f%?}\n"
                                "i=0; while [ $i -lt 128 ]; do echo \"$f\"; i=$((i+1)); done\n"
                                "exit 4\n"));
        int terminal[2];
        ASSERT_EQ(::pipe2(terminal, O_CLOEXEC), 0);
        const pid_t console = StartConsole(log, server, terminal[1]);
        ::close(terminal[1]);
        ASSERT_GT(console, 0);
        const auto cleanUp = qScopeGuard([&] {
            ::kill(console, SIGKILL);
            ::waitpid(console, nullptr, 0);
            ::close(terminal[0]);
        });
        ASSERT_TRUE(Eventually([&] { return Read(log).size() == 128 * 1024; }));
        // The server has ended; its console still waits on the terminal.
        ASSERT_TRUE(Eventually(
            [&] { return !Read(QStringLiteral("/proc/%1/task/%1/children").arg(console)).contains(' '); }));
        int status = -1;
        EXPECT_EQ(::waitpid(console, &status, WNOHANG), 0) << "the console did not wait on its terminal";

        ASSERT_EQ(::kill(console, signal), 0);
        EXPECT_TRUE(Eventually([&] { return ::waitpid(console, &status, WNOHANG) == console; }, 20000))
            << "the console did not end";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << status;
        EXPECT_EQ(Read(log).size(), 128 * 1024);
    }
}

// A log that another program empties while the server runs (: > Server.log) goes on at its new end: it does
// not fill with NUL bytes up to where it ended before.
TEST(ServerConsole, ALogEmptiedMeanwhileGoesOnAtItsEnd) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Server.log"));
    const QString server = dir.filePath(QStringLiteral("server"));
    const QString go = dir.filePath(QStringLiteral("go"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(go).constData(), 0600), 0);
    ASSERT_TRUE(WriteScript(server, "echo one\nread -r word < '" + QFile::encodeName(go) + "'\necho two\n"));
    int terminal[2];
    ASSERT_EQ(::pipe2(terminal, O_CLOEXEC), 0);
    const pid_t console = StartConsole(log, server, terminal[1]);
    ::close(terminal[1]);
    ASSERT_GT(console, 0);
    ASSERT_EQ(ReadUntil(terminal[0], "one\n"), QByteArray("one\n"));
    ASSERT_TRUE(Eventually([&] { return Read(log) == "one\n"; }));
    ASSERT_EQ(::truncate(QFile::encodeName(log).constData(), 0), 0);
    {
        QFile fifo(go);
        ASSERT_TRUE(fifo.open(QIODevice::WriteOnly));
        fifo.write("go\n");
    }
    EXPECT_EQ(ReadUntil(terminal[0], {}), QByteArray("two\n"));
    ::close(terminal[0]);
    ASSERT_EQ(::waitpid(console, nullptr, 0), console);
    EXPECT_EQ(Read(log), QByteArray("two\n"));
}

// Server.log.old a hard link of Server.log: the move to .old succeeds and leaves both names. The file is not
// ours to take: its bytes and its mode stay as they were, and the run goes without a log.
TEST(ServerConsole, ALogWhoseOldNameIsAHardLinkStaysAsItWas) {
    TerminalOnPath shown(TerminalOnPath::Showing());
    ServerRun run;
    const QByteArray before = "the run before\n";
    ASSERT_TRUE(Write(run.log, before));
    ASSERT_TRUE(QFile::setPermissions(run.log, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_EQ(::link(QFile::encodeName(run.log).constData(), QFile::encodeName(run.log + ".old").constData()),
              0);

    const QByteArray console = run.Start(kArguments);

    EXPECT_TRUE(console.startsWith("tarvane-console: " + QFile::encodeName(run.log) +
                                   ": something else took its place, left as it is; the server's output is "
                                   "not kept in it.\n"))
        << console.toStdString();
    EXPECT_TRUE(console.endsWith("last line\n"));
    EXPECT_EQ(Read(run.log), before);
    EXPECT_EQ(Mode(run.log), mode_t(S_IFREG | 0644));
    EXPECT_EQ(Read(run.log + ".old"), before);
}

// The console killed outright (kill -9, no signal it can pass on): the server ends with it, as it would with
// a console of its own, and does not hold its port until it next writes a line.
TEST(ServerConsole, TheServerEndsWithItsConsole) {
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("server"));
    ASSERT_TRUE(WriteScript(server, "echo \"server $$\"\nexec sleep 600\n"));
    int terminal[2];
    ASSERT_EQ(::pipe2(terminal, O_CLOEXEC), 0);
    const pid_t console = StartConsole(dir.filePath(QStringLiteral("Server.log")), server, terminal[1]);
    ::close(terminal[1]);
    ASSERT_GT(console, 0);
    const QByteArray said = ReadUntil(terminal[0], "\n");
    const pid_t serverPid = said.trimmed().split(' ').value(1).toInt();
    ASSERT_GT(serverPid, 0) << said.toStdString();
    const int serverEnded = int(::syscall(SYS_pidfd_open, serverPid, 0));
    ASSERT_GE(serverEnded, 0);
    const auto cleanUp = qScopeGuard([&] {
        ::kill(serverPid, SIGKILL);
        ::close(serverEnded);
        ::close(terminal[0]);
    });

    ASSERT_EQ(::kill(console, SIGKILL), 0);
    ASSERT_EQ(::waitpid(console, nullptr, 0), console);
    pollfd p{serverEnded, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 20000), 1) << "the server runs on without its console";
}

// A log that gets a second name while the server runs (ln Server.log ~/notes.txt) is someone else's file
// too: what the server says from then on goes to the terminal alone, and the file keeps what it had.
TEST(ServerConsole, ALogLinkedElsewhereIsNoLongerWritten) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Server.log"));
    const QString server = dir.filePath(QStringLiteral("server"));
    const QString go = dir.filePath(QStringLiteral("go"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(go).constData(), 0600), 0);
    ASSERT_TRUE(WriteScript(server, "echo one\nread -r word < '" + QFile::encodeName(go) + "'\necho two\n"));
    int terminal[2];
    ASSERT_EQ(::pipe2(terminal, O_CLOEXEC), 0);
    const pid_t console = StartConsole(log, server, terminal[1]);
    ::close(terminal[1]);
    ASSERT_GT(console, 0);
    QByteArray shown = ReadUntil(terminal[0], "one\n");
    ASSERT_EQ(shown, QByteArray("one\n"));
    ASSERT_TRUE(Eventually([&] { return Read(log) == "one\n"; }));
    const QString other = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_EQ(::link(QFile::encodeName(log).constData(), QFile::encodeName(other).constData()), 0);
    {
        QFile fifo(go);
        ASSERT_TRUE(fifo.open(QIODevice::WriteOnly));
        fifo.write("go\n");
    }
    shown += ReadUntil(terminal[0], {});
    ::close(terminal[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(console, &status, 0), console);

    EXPECT_EQ(shown, "one\ntwo\ntarvane-console: " + QFile::encodeName(log) +
                         ": it has got another name too (a hard link), left as it is from here on; the "
                         "server's output is not kept in it.\n");
    EXPECT_EQ(Read(other), QByteArray("one\n"));
}
