#include "platform/Processes.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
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

int RealProcesses::RunAndWait(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) {
    if (program.isEmpty()) return -1;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const RunLimits* limits = RunLimits::Current();
    if (limits && limits->fileBytes > 0) {
        rlimit fsize{};
        getrlimit(RLIMIT_FSIZE, &fsize);
        fsize.rlim_cur = std::min(fsize.rlim_cur, static_cast<rlim_t>(limits->fileBytes));
        p.setChildProcessModifier([fsize] { setrlimit(RLIMIT_FSIZE, &fsize); });
    }
    p.start();
    if (!p.waitForStarted(-1)) return -1;
    if (!p.waitForFinished(limits && limits->seconds > 0 ? limits->seconds * 1000 : -1)) {
        p.kill();
        p.waitForFinished(-1);
        return -2;
    }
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
