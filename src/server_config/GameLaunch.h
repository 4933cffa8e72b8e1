#pragma once
// Puts the generated configuration into the game folder and works out the server's start.
// Names in the game folder are matched without regard to case, as on Windows. No widget code here.
#include <QString>
#include <QStringList>

// The server program in the game folder, as an absolute path; empty when the folder or the program
// is missing. The program must be a plain file name inside the game folder.
QString FindServerProgram(const QString& gameFolder, const QString& runFile);

// The server's arguments: the words of the game command line (double quotes group words and stay on a
// word without a blank), then "+exec" and "Tarvane.cfg".
QStringList ServerArguments(const QString& gameCommandLine);

// True when the game folder holds the sub-folder ("pb"), its name matched without regard to case.
bool HasGameSubFolder(const QString& gameFolder, const QString& subFolder);

// Copies a file under its own name into a sub-folder of the game folder ("baseq3", "pb"), replacing
// the file there whole (a failed copy leaves the old one as it was). The destination path is set also
// when the copy fails; false when the sub-folder is missing or the copy failed, with the reason in error
// (the missing folder, or the system's text of a failed read or write).
bool CopyIntoGameFolder(const QString& source, const QString& gameFolder, const QString& subFolder,
                        QString* destination = nullptr, QString* error = nullptr);

// True when a UDP port is held on this machine: a socket bound to it alone, on every IPv4 or every IPv6
// address, is refused as in use.
bool UdpPortTaken(quint16 port);
