#pragma once
// The program as it runs, on a temporary program folder, for the benchmarks that drive its windows.
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "app/App.h"
#include "platform/Dialogs.h"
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

    BenchProgram() { QDir::setCurrent(dir.path()); }
    // Creates the App once the folder holds what its load steps read.
    void Start() {
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("Tarvane.ini")));
        app = std::make_unique<App>(dir.path(), PlatformServices{&dialogs, &processes, &programEnd, settings.get()});
    }
};
