#pragma once
// The program-wide values the windows share. One copy, owned by App.
#include <QByteArray>
#include <QString>

struct SharedState {
    bool DocumentModified = false;
    QString LastErrorText;
    QString StartDirectory;
    QString GameCommandLine;
    QByteArray RconHeader;
    bool CvarDialogAddMode = false;
    bool ManualBotsFocused = false;
    int TreeMouseButton = 0;
};
