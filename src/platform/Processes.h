#pragma once
// Starting other programs. Nothing here goes through a shell.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// What a caller watches of a run while RunAndWait waits for it.
struct RunWatch {
    static constexpr int kTickMs = 100;
    // Asked every tick while the program runs; false ends the run.
    std::function<bool()> goOn;
    // Given the program's error output as it comes; without it the output is thrown away.
    std::function<void(const QByteArray&)> errorOutput;
};

// One run of RunInTurn, as RunAndWait takes it.
struct RunRequest {
    QString program;
    QStringList arguments;
    QString workingFolder;
    RunWatch watch;
};

// A write past the file-size limit (ulimit -f) then fails with EFBIG, as on a full disk, and no longer ends
// the program by SIGXFSZ. The signal is caught, not ignored: every program started from then on (unzip, the
// server's console, the server, the editor's opener) gets its default back as it starts.
void CatchFileSizeSignal();

// How StartInConsole started a program.
struct ConsoleStart {
    bool inTerminal = false;  // a terminal window of the desktop shows it
    qint64 pid = 0;           // without one: the process that runs it and ends it on a plain kill
};

class Processes {
  public:
    virtual ~Processes() = default;
    // Runs a program with its arguments, stdin closed, and waits for it to end, within the RunLimits in
    // force (none by default). The wait is a local event loop: windows paint and answer meanwhile, so
    // the caller keeps the operator from starting anything that the run's end would trip over. Returns
    // the exit code, -1 when it could not be started or crashed, -2 when it ran over the time limit and
    // was ended, or -3 when the watch ended it.
    virtual int RunAndWait(const QString& program, const QStringList& arguments,
                           const QString& workingFolder = QString(), const RunWatch& watch = {}) = 0;
    // Runs count programs as RunAndWait does, at most `concurrent` at a time, and hands each one's exit code
    // to done in the order of the runs. request(i) is asked for run i as it starts, and run i + concurrent
    // starts only after done(i), so it may reuse what run i used. When done returns false no run starts any
    // more and those still going are ended. This one runs them one after the other through RunAndWait.
    virtual void RunInTurn(int count, const std::function<RunRequest(int)>& request, int concurrent,
                           const std::function<bool(int index, int exitCode)>& done) {
        (void)concurrent;
        for (int i = 0; i < count; ++i) {
            const RunRequest r = request(i);
            if (!done(i, RunAndWait(r.program, r.arguments, r.workingFolder, r.watch))) return;
        }
    }
    // Starts a program without waiting for it. False when it could not be started, with the reason
    // (the system's text where there is one) in error.
    virtual bool StartDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder, qint64* pid = nullptr,
                               QString* error = nullptr) = 0;
    // Starts a program as StartDetached does, where the operator sees its console: in a terminal window of
    // the desktop where one is installed (x-terminal-emulator), else with no terminal at all, its output
    // thrown away but for the log. Its output is also kept in logFile (the run before in logFile + ".old"). A
    // Processes without consoles starts the program detached and keeps no log. how, when given, says whether
    // a terminal window shows it.
    virtual bool StartInConsole(const QString& program, const QStringList& arguments,
                                const QString& workingFolder, const QString& logFile, QString* error,
                                ConsoleStart* how = nullptr) {
        (void)logFile;
        qint64 pid = 0;
        const bool started = StartDetached(program, arguments, workingFolder, &pid, error);
        if (how) *how = {false, pid};
        return started;
    }
    // Opens a text file in the desktop's editor. False when the desktop could not open it, with what to
    // install or set in failure. An opener that fails only after the call returned is told to failedLater,
    // with the same text, when it ends, unless context is gone by then.
    virtual bool OpenInEditor(const QString& filePath, QString* failure = nullptr, QObject* context = nullptr,
                              std::function<void(const QString& failure)> failedLater = {}) = 0;
    // Hands a web address to the desktop. Returns a result above 32 on success (as the shell did).
    virtual int ShellOpen(const QString& address) = 0;
};

// Bounds the RunAndWait runs made while an instance lives: a run over the time is ended, and no file it
// writes grows past fileBytes (it gets EFBIG or SIGXFSZ). Zero means no bound.
class RunLimits {
  public:
    RunLimits(int seconds, qint64 fileBytes);
    ~RunLimits();
    RunLimits(const RunLimits&) = delete;
    RunLimits& operator=(const RunLimits&) = delete;
    static const RunLimits* Current();
    const int seconds;
    const qint64 fileBytes;

  private:
    const RunLimits* previous_;
};

class RealProcesses : public Processes {
  public:
    int RunAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder,
                   const RunWatch& watch = {}) override;
    void RunInTurn(int count, const std::function<RunRequest(int)>& request, int concurrent,
                   const std::function<bool(int index, int exitCode)>& done) override;
    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       qint64* pid, QString* error) override;
    // Starts tarvane-console from the program's folder on the program and logFile, inside
    // x-terminal-emulator when that is on PATH. Fails as StartDetached does on the program, on
    // tarvane-console and on the terminal. Without a terminal, how's pid is tarvane-console's, which passes
    // a kill on to the server.
    bool StartInConsole(const QString& program, const QStringList& arguments, const QString& workingFolder,
                        const QString& logFile, QString* error, ConsoleStart* how = nullptr) override;
    static const QString kConsoleProgram;
    static const QString kTerminal;
    // Runs xdg-open from the search path on the file (one argument, no shell) and waits for its exit code
    // in a local event loop that takes no input, at most openerWaitMs: xdg-open ends once the editor is
    // started or could not be. One still running then may wait for an editor that runs in its place, which
    // is no error; it is kept, and should it end with a failure all the same (a slow machine that found no
    // editor), failedLater gets it.
    bool OpenInEditor(const QString& filePath, QString* failure, QObject* context = nullptr,
                      std::function<void(const QString& failure)> failedLater = {}) override;
    int ShellOpen(const QString& address) override;

    static constexpr int kOpenerWaitMs = 5000;
    int openerWaitMs = kOpenerWaitMs;

  protected:
    // Starts tarvane-console where no terminal shows it: detached, its input empty and its output thrown
    // away, as the log keeps the server's output, bounded, and this program's output stays its own.
    virtual bool StartConsoleDetached(const QString& console, const QStringList& arguments,
                                      const QString& workingFolder, qint64* pid, QString* error);
};
