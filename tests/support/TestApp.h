#pragma once
// An App on a temporary program folder with the real options store (in the folder) and the
// doubles for prompts, processes and the program end.
#include <memory>

#include "app/App.h"
#include "platform/OptionsStore.h"
#include "support/Doubles.h"
#include "support/TempProgramFolder.h"

class Frm_Tarvane;

// Whether the program has made its main window: a window of that name stands among the top-level ones.
bool MainWindowMade();

// Shows each tab of the main window once, as an operator looking round would, so that every list is built;
// leaves the window on the tab and in the state it had.
void ShowEveryTab(Frm_Tarvane& w);

class TestApp {
  public:
    // gameFolder: when set, a game folder holding "Quake3.exe" is made and stored as the option.
    explicit TestApp(bool withGameFolder = true);
    ~TestApp();

    TempProgramFolder folder;
    DialogsDouble dialogs;
    ProcessesDouble processes;
    ProgramEndDouble programEnd;
    std::unique_ptr<OptionsStore> optionsStore;
    std::unique_ptr<App> app;

    // The game folder made for the test, with a closing '/'.
    QString GameFolder() const { return folder.File(QStringLiteral("game/")); }
    // Starts the program as the start window does: preload every window and finish start-up. Then, unless
    // showEveryTab is cleared, each tab of the main window is shown once, as an operator looking round
    // would, so that every list is built; the window is left on the tab and in the state it had.
    void StartUp();
    bool showEveryTab = true;
    // A new App on the same folder and options, as a next start of the program.
    void Restart();
};
