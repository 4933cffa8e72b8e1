#pragma once
// Whether a process of this machine has ended, for tests that kill a program and look at its children.
#include <sys/types.h>

#include <QByteArray>
#include <QFile>
#include <QString>

// True once the process is gone (or only waits to be reaped).
inline bool ProcessEnded(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}
