#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cstdio>
#include <functional>

#include "platform/Processes.h"
#include "support/EnvironmentVariable.h"
#include "support/FakeOpener.h"
#include "support/ProcessEnded.h"

namespace {

// A program the program runs and waits for is its own: killed, the program takes it along, bounded or not.
TEST(Processes, ARunEndsWithTheProgramThatWaitsForItEvenWhenThatIsKilled) {
    for (const bool bounded : {false, true}) {
        SCOPED_TRACE(bounded ? "with run limits" : "without run limits");
        QTemporaryDir dir;
        const QString pidFile = dir.filePath("child.pid");
        std::fflush(nullptr);
        const pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            RealProcesses processes;
            std::unique_ptr<RunLimits> limits;
            if (bounded) limits = std::make_unique<RunLimits>(3600, 1000000);
            processes.RunAndWait(
                "/bin/sh",
                {"-c", QString("echo $$ > '%1.new' && mv '%1.new' '%1' && exec sleep 3600").arg(pidFile)},
                dir.path());
            _exit(0);
        }
        const bool started = QTest::qWaitFor([&] { return QFileInfo::exists(pidFile); }, 30000);
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        ASSERT_TRUE(started);
        QFile f(pidFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const pid_t child = f.readAll().trimmed().toInt();
        ASSERT_GT(child, 0);
        const bool ended = QTest::qWaitFor([&] { return ProcessEnded(child); }, 30000);
        EXPECT_TRUE(ended) << "the run outlived the program";
        if (!ended) kill(child, SIGKILL);
    }
}

TEST(Processes, RunLimitsEndALongRunAndBoundWhatItWrites) {
    QTemporaryDir dir;
    RealProcesses processes;
    {
        const RunLimits bounds(1, 1000);
        EXPECT_EQ(processes.RunAndWait("/bin/sh", {"-c", "sleep 10"}, dir.path()), -2);
        processes.RunAndWait("/bin/sh", {"-c", "head -c 5000 /dev/zero > bounded"}, dir.path());
    }
    EXPECT_EQ(QFileInfo(dir.path() + "/bounded").size(), 1000);
    // Without limits in force, the same run writes its whole file.
    EXPECT_EQ(processes.RunAndWait("/bin/sh", {"-c", "head -c 5000 /dev/zero > free"}, dir.path()), 0);
    EXPECT_EQ(QFileInfo(dir.path() + "/free").size(), 5000);
}

// An opener still running when the wait ends (here it is held until the test lets it go) counts as opened;
// should it then end with a failure, that is told when it ends, with the text of a failure in the wait,
// and not once the one who asked is gone. One that ends well is no failure.
TEST(Processes, AnOpenerThatFailsAfterTheWaitIsToldWhenItEnds) {
    const struct {
        const char* name;
        int exitCode;
        bool askerGone;
        QString told;  // empty: nothing told
    } cases[] = {
        {"fails late", 3, false,
         "xdg-open found no program to open the file with.\r\n"
         "xdg-open: no method available for opening 'ffa.cfg'\r\n"
         "Install a text editor, or make an installed one the default for text files:\r\n"
         "xdg-mime default EDITOR.desktop text/plain"},
        {"ends well", 0, false, {}},
        {"fails once the asker is gone", 3, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOpener opener(c.exitCode, "xdg-open: no method available for opening 'ffa.cfg'", 0,
                          FakeOpener::Held::UntilReleased);
        RealProcesses processes;
        processes.openerWaitMs = 0;
        auto asker = std::make_unique<QObject>();
        QStringList told;
        QString failure;
        EXPECT_TRUE(processes.OpenInEditor("/tmp/ffa.cfg", &failure, asker.get(),
                                           [&](const QString& text) { told << text; }));
        EXPECT_EQ(failure, QString());
        const auto keptOpeners = [] {
            return qApp->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).size();
        };
        ASSERT_EQ(keptOpeners(), 1);
        if (c.askerGone) asker.reset();
        opener.Release();
        // The kept opener is let go once it has ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return keptOpeners() == 0; }, 30000));
        EXPECT_EQ(opener.Arguments(), "/tmp/ffa.cfg\n");
        EXPECT_EQ(told, c.told.isEmpty() ? QStringList() : QStringList{c.told});
    }
}

// Whether SIGXFSZ is at its default in the /proc/PID/status text: neither ignored nor caught.
bool FileSizeSignalAtDefault(const QByteArray& status) {
    bool ignored = true, caught = true;
    for (const QByteArray& line : status.split('\n')) {
        const bool ign = line.startsWith("SigIgn:"), cgt = line.startsWith("SigCgt:");
        if (!ign && !cgt) continue;
        bool ok = false;
        const bool set = (line.mid(7).trimmed().toULongLong(&ok, 16) >> (SIGXFSZ - 1)) & 1;
        if (!ok) return false;
        (ign ? ignored : caught) = set;
    }
    return !ignored && !caught;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program keeps a file-size limit from ending it, and every program it starts meets the limit as
// programs do: SIGXFSZ at its default (a run it waits for, such as unzip; a detached start; the server's
// console, the desktop's terminal and the server; the editor's opener).
TEST(Processes, EveryProgramStartedGetsTheFileSizeSignalsDefault) {
    CatchFileSizeSignal();  // as the program's start does
    ASSERT_FALSE(FileSizeSignalAtDefault(ReadFile(QStringLiteral("/proc/self/status"))));
    QTemporaryDir dir;
    const QString said = dir.filePath(QStringLiteral("status"));
    // Notes its own dispositions, then goes on as the program it stands in for.
    const QByteArray note = "grep -E '^Sig(Ign|Cgt):' /proc/self/status > '" + QFile::encodeName(said) +
                            "'.$$\n"
                            "cat '" +
                            QFile::encodeName(said) + "'.$$ >> '" + QFile::encodeName(said) + "'\n";
    const auto script = [&](const QString& path, const QByteArray& rest) {
        QFile f(path);
        const QByteArray text = "#!/bin/sh\n" + note + rest;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        f.close();
        ASSERT_TRUE(
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    };
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString program = dir.filePath(QStringLiteral("program"));
    script(program, "exit 0\n");
    script(bin + QStringLiteral("/x-terminal-emulator"), "[ \"$1\" = -e ] && shift && exec \"$@\"\nexit 1\n");
    script(bin + QStringLiteral("/xdg-open"), "exit 0\n");
    const EnvironmentVariable path("PATH", QFile::encodeName(bin) + ":/usr/bin:/bin");
    const EnvironmentVariable display("DISPLAY", ":99");
    const struct {
        const char* name;
        int programs;  // how many programs note their dispositions
        std::function<bool()> start;
    } cases[] = {
        {"a run waited for", 1, [&] { return RealProcesses().RunAndWait(program, {}, dir.path()) == 0; }},
        {"a detached start", 1,
         [&] { return RealProcesses().StartDetached(program, {}, dir.path(), nullptr, nullptr); }},
        {"the server's console in a terminal", 2,
         [&] {
             return RealProcesses().StartInConsole(program, {}, dir.path(), dir.filePath("Server.log"),
                                                   nullptr);
         }},
        {"the editor's opener", 1,
         [&] { return RealProcesses().OpenInEditor(dir.filePath("a.cfg"), nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(said);
        ASSERT_TRUE(c.start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(said).count("SigCgt:") == c.programs; }, 30000))
            << ReadFile(said).toStdString();
        const QByteArray all = ReadFile(said);
        for (int i = 0; i < c.programs; ++i)
            EXPECT_TRUE(FileSizeSignalAtDefault(all.split('\n').mid(i * 2, 2).join('\n')))
                << all.toStdString();
    }
}

}  // namespace
