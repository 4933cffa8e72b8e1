#pragma once
// The files the program generates in its data folder and copies into the game folder: a document's Cfg list
// may not name them, and the server configuration may not execute them.
#include <QString>

inline const QString kServerConfigFileName = QStringLiteral("Tarvane.cfg");
inline const QString kPunkBusterConfigFileName = QStringLiteral("pbsv.cfg");

// True for the name of one of those files, in any letter case.
inline bool IsGeneratedConfigFileName(const QString& name) {
    return name.compare(kServerConfigFileName, Qt::CaseInsensitive) == 0 ||
           name.compare(kPunkBusterConfigFileName, Qt::CaseInsensitive) == 0;
}
