#include "platform/Processes.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <sys/resource.h>

#include <algorithm>

namespace {

const RunLimits* currentLimits = nullptr;

}  // namespace

RunLimits::RunLimits(int seconds, qint64 fileBytes)
    : seconds(seconds), fileBytes(fileBytes), previous_(currentLimits) {
    currentLimits = this;
}

RunLimits::~RunLimits() { currentLimits = previous_; }

const RunLimits* RunLimits::Current() { return currentLimits; }

int RealProcesses::RunAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder,
                              const RunWatch& watch) {
    if (program.isEmpty()) return -1;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    if (!watch.errorOutput) p.setStandardErrorFile(QProcess::nullDevice());
    const RunLimits* limits = RunLimits::Current();
    if (limits && limits->fileBytes > 0) {
        rlimit fsize{};
        getrlimit(RLIMIT_FSIZE, &fsize);
        fsize.rlim_cur = std::min(fsize.rlim_cur, static_cast<rlim_t>(limits->fileBytes));
        p.setChildProcessModifier([fsize] { setrlimit(RLIMIT_FSIZE, &fsize); });
    }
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
    if (watch.errorOutput) {
        const QByteArray rest = p.readAllStandardError();
        if (!rest.isEmpty()) watch.errorOutput(rest);
    }
    if (ended != 0) return ended;
    if (p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

bool RealProcesses::StartDetached(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder, qint64* pid) {
    if (program.isEmpty()) return false;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    return p.startDetached(pid);
}

bool RealProcesses::OpenInEditor(const QString& filePath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}

int RealProcesses::ShellOpen(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address)) ? 42 : 2;
}

QString MissingDesktopOpener() {
    const QString opener = QStringLiteral("xdg-open");
    return QStandardPaths::findExecutable(opener).isEmpty() ? opener : QString();
}

QStringList SplitCommandLine(const QString& commandLine) {
    QStringList words;
    QString cur;
    bool inQuotes = false, have = false;
    for (QChar c : commandLine) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            have = true;
        } else if (!inQuotes && (c == u' ' || c == u'\t')) {
            if (have) words << cur;
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) words << cur;
    return words;
}
