#pragma once
// A scan's progress as the scanner window would show it, written down as "TEXT 0/MAX", "TEXT" and "N"
// entries.
#include <QString>
#include <QStringList>

#include "archive_scan/ScanRun.h"

struct ScanProgressRecorder {
    QStringList seen;
    ScanProgress progress;
    ScanProgressRecorder() {
        progress.startPhase = [this](const QString& text, int maximum) {
            seen << QStringLiteral("%1 0/%2").arg(text).arg(maximum);
        };
        progress.showPhase = [this](const QString& text) { seen << text; };
        progress.setProgress = [this](int value) { seen << QString::number(value); };
    }
    ScanProgressRecorder(const ScanProgressRecorder&) = delete;
    ScanProgressRecorder& operator=(const ScanProgressRecorder&) = delete;
    std::string Seen() const { return seen.join(QStringLiteral(" | ")).toStdString(); }
};
