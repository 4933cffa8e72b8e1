#pragma once
// Builds zip archives for the scanner tests with python3's zipfile.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Members are (name, bytes); a name starting with "@link:" makes a symbolic-link member pointing at its
// bytes, and one starting with "@zeros:" a compressed member of as many zero bytes as its bytes give in
// digits. "@mode:0777:" before a name gives the member that Unix mode (in octal); a name ending with '/'
// is a folder.
bool MakeArchive(const QString& path, const QList<QPair<QString, QByteArray>>& members);

// An archive whose members are encrypted with the password (Info-ZIP zip -P); false when zip is missing.
bool MakeEncryptedArchive(const QString& path, const QList<QPair<QString, QByteArray>>& members,
                          const QString& password);
