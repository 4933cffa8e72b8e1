#pragma once
// The program-wide values the windows share. One copy, owned by App.

// Whether the open document was changed is the documents' own (OpenDocument::DocumentModified); a
// routine that fails returns its text to the command that shows it.
struct SharedState {
    bool ManualBotsFocused = false;
    int TreeMouseButton = 0;
};
