#pragma once
// The program's options as one plain record: what the options dialog stores under "Options" and the rest
// of the program reads by name. The members start as the dialog's controls are created (boxes unticked,
// texts empty, no access type, neither start option) until the options are loaded.
#include <QString>

struct ProgramOptions {
    // Check box values as stored: 0 unticked, 1 ticked, 2 greyed (only a stored value greys a box).
    int showMessageWhenModNotFound = 0;  // "Message"
    int showGridLines = 0;               // "Grid"
    int autosaveAfterChanges = 0;        // "Save"
    int showToolTips = 0;                // "Tooltip"
    int autosizeColumnHeaders = 0;       // "AutosizeColom"

    // The game folder as the program uses it: ends with '/'.
    QString gameFolder;     // "Quake3Path"
    QString serverProgram;  // "Quake3RunFile": the server program's file name inside the game folder
    // What the main window does once the server is started; both may be false.
    bool minimizeAfterStart = false;  // "OpnMin"
    bool exitAfterStart = false;      // "OpnExit"
    QString rotationPrefix;           // "CvarString": the prefix of the map rotation's variables
    // Description and value of a new separator row.
    QString separatorDescription;  // "Sep1"
    QString separatorValue;        // "Sep2"

    // The internet options: the access type's name ("Default", "Direct", "Proxy"; empty when none), and
    // the timeout, proxy and port as typed.
    QString internetAccess;   // "Access"
    QString internetTimeout;  // "Timeout"
    QString internetProxy;    // "Proxy"
    QString internetPort;     // "Port"

    bool operator==(const ProgramOptions&) const = default;
};
