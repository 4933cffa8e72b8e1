#include "platform/Processes.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <memory>

namespace {

const RunLimits* currentLimits = nullptr;

const QString kOpener = QStringLiteral("xdg-open");

// What the operator can do when xdg-open finds no editor (it ends with 3) or the editor fails.
const QString kSetAnEditor = QStringLiteral(
    "Install a text editor, or make an installed one the default for text files:\r\n"
    "xdg-mime default EDITOR.desktop text/plain");

// The last line the opener wrote to its error output, as a hint of what went wrong.
QString LastLine(const QByteArray& output) {
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return lines.isEmpty() ? QString() : QString::fromLocal8Bit(lines.last().trimmed()).left(300);
}

QString OpenerFailureText(const QProcess& p, const QByteArray& errorOutput) {
    QString text = p.exitStatus() != QProcess::NormalExit ? kOpener + QStringLiteral(" ended abnormally.")
                   : p.exitCode() == 3
                       ? kOpener + QStringLiteral(" found no program to open the file with.")
                       : kOpener + QStringLiteral(" ended with exit code %1.").arg(p.exitCode());
    const QString said = LastLine(errorOutput);
    if (!said.isEmpty()) text += QStringLiteral("\r\n") + said;
    return text + QStringLiteral("\r\n") + kSetAnEditor;
}

}  // namespace

RunLimits::RunLimits(int seconds, qint64 fileBytes)
    : seconds(seconds), fileBytes(fileBytes), previous_(currentLimits) {
    currentLimits = this;
}

RunLimits::~RunLimits() { currentLimits = previous_; }

const RunLimits* RunLimits::Current() { return currentLimits; }

namespace {

// Sets a run up: stdin closed, its output thrown away (its error output too unless watched), the file-size
// limit in force, and the run this program's own.
void SetUpRun(QProcess& p, const QString& program, const QStringList& arguments, const QString& workingFolder,
              const RunWatch& watch) {
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    if (!watch.errorOutput) p.setStandardErrorFile(QProcess::nullDevice());
    const RunLimits* limits = RunLimits::Current();
    const bool bounded = limits && limits->fileBytes > 0;
    rlimit fsize{};
    getrlimit(RLIMIT_FSIZE, &fsize);
    if (bounded) fsize.rlim_cur = std::min(fsize.rlim_cur, static_cast<rlim_t>(limits->fileBytes));
    // The run is this program's own: it is killed when the program ends, even by a kill, so it never works
    // on into a scan that nothing waits for any more. A program that ended before the signal was set is
    // no longer the parent.
    const pid_t parent = ::getpid();
    p.setChildProcessModifier([bounded, fsize, parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        if (bounded) ::setrlimit(RLIMIT_FSIZE, &fsize);
    });
}

// The exit code of a run that ended, as RunAndWait returns it; ended says why it was ended, if it was.
int ExitCodeOf(QProcess& p, const RunWatch& watch, int ended) {
    if (watch.errorOutput) {
        const QByteArray rest = p.readAllStandardError();
        if (!rest.isEmpty()) watch.errorOutput(rest);
    }
    if (ended != 0) return ended;
    if (p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

}  // namespace

int RealProcesses::RunAndWait(const QString& program, const QStringList& arguments,
                              const QString& workingFolder, const RunWatch& watch) {
    if (program.isEmpty()) return -1;
    QProcess p;
    SetUpRun(p, program, arguments, workingFolder, watch);
    const RunLimits* limits = RunLimits::Current();
    // The wait is a local event loop, so windows paint and answer while the program runs.
    QEventLoop loop;
    int ended = 0;  // why the run was ended: -2 its time, -3 the watch
    const auto end = [&](int why) {
        if (ended == 0) ended = why;
        p.kill();
    };
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    if (watch.errorOutput)
        QObject::connect(&p, &QProcess::readyReadStandardError, &loop,
                         [&] { watch.errorOutput(p.readAllStandardError()); });
    QTimer overTime;
    overTime.setSingleShot(true);
    QObject::connect(&overTime, &QTimer::timeout, &loop, [&] { end(-2); });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (!watch.goOn()) end(-3);
    });
    p.start();
    if (!p.waitForStarted(-1)) return -1;
    if (limits && limits->seconds > 0) overTime.start(limits->seconds * 1000);
    if (watch.goOn) tick.start(RunWatch::kTickMs);
    if (p.state() != QProcess::NotRunning) loop.exec();
    if (p.state() != QProcess::NotRunning) {
        // The loop was left from outside (the program is ending): the run is ended with it.
        p.kill();
        p.waitForFinished(-1);
        return -1;
    }
    return ExitCodeOf(p, watch, ended);
}

void RealProcesses::RunInTurn(int count, const std::function<RunRequest(int)>& request, int concurrent,
                              const std::function<bool(int index, int exitCode)>& done) {
    if (concurrent <= 1) {
        Processes::RunInTurn(count, request, 1, done);
        return;
    }
    struct Run {
        QProcess p;
        RunWatch watch;
        QTimer overTime;
        bool started = false;
        bool over = false;
        int ended = 0;  // as in RunAndWait; -1 when the program is ending
    };
    const RunLimits* limits = RunLimits::Current();
    // As RunAndWait's, one loop waits for all of them; it is woken by their ends.
    QEventLoop loop;
    bool woken = false;
    bool leaving = false;                    // the loop was left from outside: nothing starts any more
    std::deque<std::unique_ptr<Run>> going;  // in the order of the runs
    const auto wake = [&] {
        woken = true;
        loop.quit();
    };
    const auto end = [](Run& r, int why) {
        if (r.ended == 0) r.ended = why;
        r.p.kill();
    };
    const auto endAll = [&] {
        for (const auto& r : going)
            if (r->started && !r->over) {
                r->p.kill();
                r->p.waitForFinished(-1);
                r->over = true;
                r->ended = -1;
            }
    };
    int next = 0;
    const auto start = [&] {
        going.push_back(std::make_unique<Run>());
        Run& r = *going.back();
        const RunRequest q = request(next++);
        r.over = true;
        if (leaving || q.program.isEmpty()) return;
        r.watch = q.watch;
        SetUpRun(r.p, q.program, q.arguments, q.workingFolder, q.watch);
        QObject::connect(&r.p, &QProcess::finished, &loop, [&r, &wake] {
            r.over = true;
            wake();
        });
        if (r.watch.errorOutput)
            QObject::connect(&r.p, &QProcess::readyReadStandardError, &loop,
                             [&r] { r.watch.errorOutput(r.p.readAllStandardError()); });
        r.overTime.setSingleShot(true);
        QObject::connect(&r.overTime, &QTimer::timeout, &loop, [&r, &end] { end(r, -2); });
        r.p.start();
        if (!r.p.waitForStarted(-1)) return;
        r.started = true;
        r.over = false;
        if (limits && limits->seconds > 0) r.overTime.start(limits->seconds * 1000);
    };
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        for (const auto& r : going)
            if (r->started && !r->over && r->watch.goOn && !r->watch.goOn()) end(*r, -3);
    });
    tick.start(RunWatch::kTickMs);
    for (int handed = 0; handed < count; ++handed) {
        while (next < count && static_cast<int>(going.size()) < concurrent) start();
        Run& first = *going.front();
        while (!first.over) {
            woken = false;
            loop.exec();
            if (!woken) {
                // The program is ending: every run ends with it.
                leaving = true;
                endAll();
            }
        }
        const int code =
            first.started && first.ended != -1 ? ExitCodeOf(first.p, first.watch, first.ended) : -1;
        going.pop_front();
        if (!done(handed, code)) break;
    }
    endAll();
}

namespace {

void FileTooLarge(int) {}

// The detached start only tells that it failed; the system tells why a program may not be run.
bool MayRun(const QString& program, QString* error) {
    const QByteArray path = QFile::encodeName(program);
    if (::access(path.constData(), X_OK) == 0) return true;
    const int err = errno;
    struct stat st {};
    const bool notMarked = err == EACCES && ::stat(path.constData(), &st) == 0 && (st.st_mode & 0111) == 0;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(err)) +
                 (notMarked ? QStringLiteral(": the file is not marked as executable") : QString());
    return false;
}

// Starts a program detached, its input empty; quiet: its output and error output thrown away too, else they
// are this program's.
bool Detach(const QString& program, const QStringList& arguments, const QString& workingFolder, qint64* pid,
            QString* error, bool quiet) {
    if (program.isEmpty()) return false;
    if (!MayRun(program, error)) return false;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    if (quiet) {
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
    }
    if (p.startDetached(pid)) return true;
    if (error) *error = p.errorString();
    return false;
}

}  // namespace

void CatchFileSizeSignal() {
    struct sigaction caught {};
    caught.sa_handler = FileTooLarge;
    sigemptyset(&caught.sa_mask);
    ::sigaction(SIGXFSZ, &caught, nullptr);
}

bool RealProcesses::StartDetached(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder, qint64* pid, QString* error) {
    return Detach(program, arguments, workingFolder, pid, error, false);
}

bool RealProcesses::StartConsoleDetached(const QString& console, const QStringList& arguments,
                                         const QString& workingFolder, qint64* pid, QString* error) {
    return Detach(console, arguments, workingFolder, pid, error, true);
}

const QString RealProcesses::kConsoleProgram = QStringLiteral("tarvane-console");
const QString RealProcesses::kTerminal = QStringLiteral("x-terminal-emulator");

bool RealProcesses::StartInConsole(const QString& program, const QStringList& arguments,
                                   const QString& workingFolder, const QString& logFile, QString* error,
                                   ConsoleStart* how) {
    if (program.isEmpty() || !MayRun(program, error)) return false;
    const QString console = QCoreApplication::applicationDirPath() + u'/' + kConsoleProgram;
    if (!MayRun(console, error)) {
        if (error) *error = console + QStringLiteral(": ") + *error;
        return false;
    }
    const QStringList consoleArguments = QStringList{logFile, program} + arguments;
    // Debian's name for the desktop's terminal; "-e" takes the command and its arguments one by one. Without
    // a display to open its window on, a terminal would end at once and take the server with it.
    const bool display =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString terminal = display ? QStandardPaths::findExecutable(kTerminal) : QString();
    if (terminal.isEmpty()) {
        // Nobody sees its output then: the log keeps it, bounded, and this program's output stays its own.
        qint64 pid = 0;
        const bool started = StartConsoleDetached(console, consoleArguments, workingFolder, &pid, error);
        if (how) *how = {false, pid};
        return started;
    }
    if (StartDetached(terminal, QStringList{QStringLiteral("-e"), console} + consoleArguments, workingFolder,
                      nullptr, error)) {
        if (how) *how = {true, 0};
        return true;
    }
    if (error) *error = terminal + QStringLiteral(": ") + *error;
    return false;
}

bool RealProcesses::OpenInEditor(const QString& filePath, QString* failure, QObject* context,
                                 std::function<void(const QString& failure)> failedLater) {
    const QString opener = QStandardPaths::findExecutable(kOpener);
    if (opener.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("The program %1 is not installed: install the package xdg-utils.")
                           .arg(kOpener);
        return false;
    }
    // Kept by the application: an opener still running after the wait keeps running with its editor, or
    // fails late.
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(opener);
    p->setArguments({filePath});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    // Its error output is read as it comes, so an editor that inherited it never blocks on a full pipe;
    // only the tail is kept.
    auto errorOutput = std::make_shared<QByteArray>();
    QObject::connect(p, &QProcess::readyReadStandardError, p, [p, errorOutput] {
        errorOutput->append(p->readAllStandardError());
        if (errorOutput->size() > 4096) errorOutput->remove(0, errorOutput->size() - 4096);
    });
    p->start();
    if (!p->waitForStarted(-1)) {
        if (failure) *failure = kOpener + QStringLiteral(" could not be started: ") + p->errorString();
        delete p;
        return false;
    }
    QEventLoop wait;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &wait, &QEventLoop::quit);
    QObject::connect(p, &QProcess::finished, &wait, &QEventLoop::quit);
    bound.start(openerWaitMs);
    if (p->state() != QProcess::NotRunning) wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (p->state() != QProcess::NotRunning) {
        // Its end is no longer waited for: a failure then is told when it comes, however late. An
        // opener killed as the program ends is no failure to tell.
        if (failedLater)
            QObject::connect(p, &QProcess::finished, context ? context : p,
                             [p, errorOutput, failedLater = std::move(failedLater)] {
                                 if (QCoreApplication::closingDown()) return;
                                 if (p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0) return;
                                 errorOutput->append(p->readAllStandardError());
                                 failedLater(OpenerFailureText(*p, *errorOutput));
                             });
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return true;
    }
    errorOutput->append(p->readAllStandardError());
    const bool opened = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    if (!opened && failure) *failure = OpenerFailureText(*p, *errorOutput);
    delete p;
    return opened;
}

int RealProcesses::ShellOpen(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address)) ? 42 : 2;
}
