#pragma once
// Small routines several windows share.
#include <QString>
#include <QStringList>

class Dialogs;
class QWidget;

// Critical box: "ERROR", blank line, "Number: ", "Source: ", "Description: ".
void ShowErrorBox(Dialogs& dialogs, int number, const QString& source, const QString& description,
                  QWidget* parent = nullptr);
QString ErrorBoxText(int number, const QString& source, const QString& description);
// Short critical box: "Error ", source, description, number on their own lines.
void ShowShortErrorBox(Dialogs& dialogs, int number, const QString& source, const QString& description,
                       QWidget* parent = nullptr);
QString ShortErrorBoxText(int number, const QString& source, const QString& description);

// True for an ordinary, not hidden file; a bare name is relative to the current folder.
bool FileExists(const QString& fileName);
// Drops TABs and blanks at both ends; changes the text in place and returns it.
QString& TrimBlanks(QString& text);
// Drops every TAB, then blanks at both ends; the argument stays as it was.
QString StripTabs(const QString& text);

// The game-folder test: the folder holds "Quake3.exe" (any case) or the configured server program.
bool GameFolderHoldsGame(const QString& gameFolder, const QString& runFile);
