// The started server's console: tarvane-console runs a stand-in server (a shell script) started through the
// real detached start, shows its output and keeps it in a log; the desktop's terminal is a stand-in script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>

#include "platform/Processes.h"
#include "server_config/ServerConsoleRun.h"
#include "support/FullDisk.h"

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
    bool started = false;
};

const QStringList kArguments = {"+set", "sv_hostname", "My \"Quoted\" Server", "+set", "g_motd",
                                "a  b", "+exec",       "Tarvane.cfg"};
const QByteArray kArgumentLines =
    "[+set]\n[sv_hostname]\n[My \"Quoted\" Server]\n[+set]\n[g_motd]\n[a  b]\n[+exec]\n[Tarvane.cfg]\n";

}  // namespace

// Without a terminal the server runs where the start put it: its output, the error output too, reaches this
// program's output and the log in the data folder, which only the user may read. The server is in a session
// of its own, so a hang-up of the starter's terminal does not end it.
TEST(ServerConsole, WithoutATerminalTheOutputGoesToTheStartersOutputAndTheLog) {
    TerminalOnPath none;
    ServerRun run;
    const QByteArray console = run.Start(kArguments);

    const QByteArray expected =
        "first line\n" + kArgumentLines + "folder " + QFile::encodeName(run.game) + "\nsession ";
    EXPECT_TRUE(console.startsWith(expected)) << console.toStdString();
    EXPECT_TRUE(console.endsWith("\nlast line\n")) << console.toStdString();
    EXPECT_EQ(Read(run.log), console);
    EXPECT_EQ(Mode(run.log), mode_t(S_IFREG | 0600));
    EXPECT_FALSE(QFileInfo::exists(run.log + ".old"));
    const QByteArray session = console.mid(expected.size()).split('\n').value(0);
    EXPECT_NE(session.toLongLong(), qint64(::getsid(0))) << session.toStdString();
}

// Each start keeps the run before it once, as Server.log.old; the one before that is gone.
TEST(ServerConsole, EachStartKeepsTheRunBeforeOnce) {
    TerminalOnPath none;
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
// 4 MiB, from the start of a line. The console gets everything.
TEST(ServerConsole, TheLogKeepsTheLastMegabytesFromTheStartOfALine) {
    TerminalOnPath none;
    // 4 KiB lines of a numbered filler, 2,400 of them (9.4 MiB), between a first and a last line.
    const QByteArray script =
        "echo 'first line'\n"
        "f=0123456789abcdef; for i in 1 2 3 4 5 6 7 8; do f=$f$f; done\n"  // 4,096 characters
        "f=${f%????????}\n"
        "i=0; while [ $i -lt 2400 ]; do printf '%07d%s\\n' $i \"$f\"; i=$((i+1)); done\n"
        "echo 'last line'\n";
    ServerRun run(script);
    const QByteArray console = run.Start();

    const int lineBytes = 7 + 4088 + 1;
    ASSERT_EQ(console.size(), 11 + 2400 * lineBytes + 10) << console.left(300).toStdString();
    const QByteArray log = Read(run.log);
    EXPECT_LE(log.size(), 8 * 1024 * 1024);
    EXPECT_GE(log.size(), 4 * 1024 * 1024 - lineBytes);
    EXPECT_TRUE(console.endsWith(log));
    EXPECT_TRUE(log.endsWith("\nlast line\n"));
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
    } cases[] = {
        {"link to a file", "link", "Server.log", false},
        {"link to a missing file", "dangling", "Server.log", false},
        {"pipe with a reader", "pipe", "Server.log", false},
        {"folder", "folder", "Server.log", false},
        {"link where the run before goes", "link", "Server.log.old", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOnPath none;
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
            EXPECT_TRUE(console.startsWith("tarvane-console: " + QFile::encodeName(run.log) + ": "))
                << console.toStdString();
            EXPECT_TRUE(console.contains("; the server's output is not kept in it.\n"));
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
    TerminalOnPath none;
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
        TerminalOnPath none;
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
    const QByteArray console = run.Start(kArguments);
    EXPECT_FALSE(QFileInfo::exists(argumentsFile)) << "the terminal was started";
    EXPECT_TRUE(console.startsWith("first line\n" + kArgumentLines)) << console.toStdString();
    EXPECT_EQ(Read(run.log), console);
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
