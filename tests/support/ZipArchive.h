#pragma once
// Builds zip archives for the scanner tests with python3's zipfile.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Members are (name, bytes); a name starting with "@link:" makes a symbolic-link member pointing at its bytes.
bool MakeArchive(const QString& path, const QList<QPair<QString, QByteArray>>& members);
