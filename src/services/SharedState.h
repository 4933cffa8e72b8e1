#pragma once
// The program-wide values the windows share. One copy, owned by App.
#include <QByteArray>
#include <QString>

// Whether the open document was changed is the documents' own (OpenDocument::DocumentModified); a
// routine that fails returns its text to the command that shows it.
struct SharedState {
    QString StartDirectory;
    QString GameCommandLine;
    QByteArray RconHeader;
    bool CvarDialogAddMode = false;
};
