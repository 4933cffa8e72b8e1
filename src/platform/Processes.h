#pragma once
// Starting other programs. Nothing here goes through a shell.
#include <QString>
#include <QStringList>

class Processes {
public:
    virtual ~Processes() = default;
    // Runs a program with its arguments, stdin closed, and waits for it to end, within the RunLimits in
    // force (none by default). Returns the exit code, -1 when it could not be started or crashed, or -2 when
    // it ran over the time limit and was ended.
    virtual int RunAndWait(const QString& program, const QStringList& arguments,
                           const QString& workingFolder = QString()) = 0;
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
    int RunAndWait(const QString& program, const QStringList& arguments,
                   const QString& workingFolder) override;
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
