#pragma once
// The options as the options dialog holds them at this moment. Other folders read an option here at
// the moment they need it, without knowing the dialog.
#include <QString>

class Options {
  public:
    virtual ~Options() = default;

    // Check box n (1 "Show message when mod is not found", 3 "Autosave config files after changes",
    // 4 "Show tool tips", 5 "Autosize colomheaders"): 0 unticked, 1 ticked, 2 greyed.
    virtual int CheckValue(int n) const = 0;
    // The game folder as the program uses it: ends with '/'.
    virtual QString GameFolder() const = 0;
    // The server program's file name inside the game folder.
    virtual QString ServerProgram() const = 0;
    // What the main window does once the server is started.
    virtual bool MinimizeAfterStart() const = 0;
    // The prefix of the map rotation's variables.
    virtual QString RotationPrefix() const = 0;
    // Description and value of a new separator row.
    virtual QString SeparatorDescription() const = 0;
    virtual QString SeparatorValue() const = 0;
};
