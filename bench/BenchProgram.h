#pragma once
// The program as it runs, on a temporary program folder, for the benchmarks that drive its windows.
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "app/App.h"
#include "platform/Dialogs.h"
#include "platform/HeapPolicy.h"
#include "platform/Processes.h"
#include "platform/ProgramEnd.h"
#include "platform/SettingsStore.h"

struct BenchProgram {
    QTemporaryDir dir;
    QtDialogs dialogs;
    RealProcesses processes;
    RealProgramEnd programEnd;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<App> app;

    // The heap behaves as in the program.
    BenchProgram() {
        KeepFreedMemoryForReuse();
        QDir::setCurrent(dir.path());
    }
    // Creates the App once the folder holds what its load steps read.
    void Start() {
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("Tarvane.ini")));
        app = std::make_unique<App>(dir.path(), PlatformServices{&dialogs, &processes, &programEnd, settings.get()});
    }
};

// The offscreen platform says at every shown window that it cannot pass size hints on, and Qt that a
// machine without a desktop session has no runtime folder; the benchmarks' output keeps to their figures.
// Installed before the application is made, which is when the second is said.
inline void QuietOffscreenNotes() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QLatin1String("does not support propagateSizeHints")) ||
            text.contains(QLatin1String("XDG_RUNTIME_DIR not set")))
            return;
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    });
}
