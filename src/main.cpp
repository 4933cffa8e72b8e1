#include <QApplication>
#include <QFileInfo>

#include "app/App.h"
#include "platform/Dialogs.h"
#include "platform/HeapPolicy.h"
#include "platform/OptionsStore.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/ProgramEnd.h"
#include "platform/SingleInstance.h"
#include "widgets/ProgramStyle.h"

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    QApplication qapp(argc, argv);
    QApplication::setStyle(new ProgramStyle);
    // The options file and the instance lock are named after the program file.
    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QApplication::setApplicationName(appName);
    QApplication::setQuitOnLastWindowClosed(false);
    // The shipped data is read beside the program; what it writes goes into the user's data folder, set up
    // (and made the current folder) by the start once this copy holds the lock.
    const Paths paths(QCoreApplication::applicationDirPath(), Paths::DefaultDataFolder(appName));

    QtDialogs dialogs;
    RealProcesses processes;
    RealProgramEnd programEnd;
    OptionsStore optionsStore(OptionsStore::DefaultFilePath(appName));
    SingleInstance instance(SingleInstance::DefaultLockPath(appName, paths.StartDirectory()));
    App app(paths, {&dialogs, &processes, &programEnd, &optionsStore, &instance});
    if (!app.Start()) return 0;
    return qapp.exec();
}
