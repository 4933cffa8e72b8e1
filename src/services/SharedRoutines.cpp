/*
 * Builds the texts of the two critical message boxes and shows them through Dialogs. It also holds
 * small checks several windows share: whether a name is a visible regular file, trimming of TABs
 * and blanks, and whether a folder holds the game.
 */
#include "services/SharedRoutines.h"

#include <QFileInfo>

#include "platform/Dialogs.h"
#include "platform/Paths.h"

// Lines are joined with CR LF: number 5, source "Load", description "Bad" gives "ERROR", an empty
// line, then "Number: 5", "Source: Load", "Description: Bad".
QString ErrorBoxText(int number, const QString& source, const QString& description) {
    return QStringLiteral("ERROR\r\n\r\nNumber: ") + QString::number(number) +
           QStringLiteral("\r\nSource: ") + source + QStringLiteral("\r\nDescription: ") + description;
}

void ShowErrorBox(Dialogs& dialogs, int number, const QString& source, const QString& description,
                  QWidget* parent) {
    dialogs.Message(parent, ErrorBoxText(number, source, description), MsgButtons::Ok, MsgIcon::Critical);
}

QString ShortErrorBoxText(int number, const QString& source, const QString& description) {
    return QStringLiteral("Error \r\n") + source + QStringLiteral("\r\n") + description +
           QStringLiteral("\r\n") + QString::number(number);
}

void ShowShortErrorBox(Dialogs& dialogs, int number, const QString& source, const QString& description,
                       QWidget* parent) {
    dialogs.Message(parent, ShortErrorBoxText(number, source, description), MsgButtons::Ok,
                    MsgIcon::Critical);
}

bool FileExists(const QString& fileName) {
    if (fileName.isEmpty()) return false;
    const QFileInfo fi(fileName);
    return fi.exists() && fi.isFile() && !fi.isHidden();
}

// Both ends move inward over TAB and blank only, so "\t a b " gives "a b" and a text of only
// blanks becomes empty.
QString& TrimBlanks(QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && (text[b] == u'\t' || text[b] == u' ')) ++b;
    while (e > b && (text[e - 1] == u'\t' || text[e - 1] == u' ')) --e;
    text = text.mid(b, e - b);
    return text;
}

// Unlike TrimBlanks, TABs are removed everywhere first, so "a\tb " gives "ab"; the ends are then
// trimmed of blanks only.
QString StripTabs(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u'\t') out += c;
    qsizetype b = 0, e = out.size();
    while (b < e && out[b] == u' ') ++b;
    while (e > b && out[e - 1] == u' ') --e;
    return out.mid(b, e - b);
}

// The run file counts only when it is a plain file name, so a configured path never passes this
// test.
bool GameFolderHoldsGame(const QString& gameFolder, const QString& runFile) {
    if (gameFolder.isEmpty()) return false;
    if (!FindNameIgnoringCase(gameFolder, QStringLiteral("Quake3.exe"), true).isEmpty()) return true;
    return IsPlainFileName(runFile) && !FindNameIgnoringCase(gameFolder, runFile, true).isEmpty();
}
