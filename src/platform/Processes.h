#pragma once
// Starting other programs. Nothing here goes through a shell.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What a caller watches of a run while RunAndWait waits for it.
struct RunWatch {
    static constexpr int kTickMs = 100;
    // Asked every tick while the program runs; false ends the run.
    std::function<bool()> goOn;
    // Given the program's error output as it comes; without it the output is thrown away.
    std::function<void(const QByteArray&)> errorOutput;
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
    // Starts a program without waiting for it. False when it could not be started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder, qint64* pid = nullptr) = 0;
    // Opens a text file in the desktop's editor.
    virtual bool OpenInEditor(const QString& filePath) = 0;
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
    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       qint64* pid) override;
    bool OpenInEditor(const QString& filePath) override;
    int ShellOpen(const QString& address) override;
};

// The program that hands files and web addresses to the desktop (xdg-open) when it cannot be found on
// the search path, for a failure text to name; empty when it is there.
QString MissingDesktopOpener();

// Splits a command line into words; double quotes group words and are removed.
QStringList SplitCommandLine(const QString& commandLine);
