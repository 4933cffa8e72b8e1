#pragma once
// The internet bot database's files: the index "dblist.bin", the database files it names, their
// addresses on the server and their local copies. No widget code here.
#include <QString>
#include <QStringList>
#include <vector>

#include "records/Rows.h"

// The index's own file name, also its identity line's name.
inline const QString kBotDatabaseIndexName = QStringLiteral("dblist.bin");
// Size bounds of the downloads and of reading their copies: the index is a list of names, a database a few
// thousand bot lines.
inline constexpr qint64 kBotDatabaseIndexMaxBytes = 1024 * 1024;
inline constexpr qint64 kBotDatabaseMaxBytes = 16 * 1024 * 1024;

// The database names of the index, in file order: every line but "ID=dblist.bin" and the lines holding
// "\", "/" or ":"; no trimming, no duplicate test, an empty line an empty name.
QStringList ParseBotDatabaseIndex(const QStringList& lines);

// The bots of a database file: every line but "ID=" + fileName, split at "¤"; fields 1 to 5 are the bot,
// further fields are ignored, a line of fewer than five fields (an empty line too) gives no bot.
std::vector<BotEntry> ParseInternetBotDatabase(const QStringList& lines, const QString& fileName);

// Whether a name from the index may become a local file name and part of a web address: a plain file
// name without "..", control characters or a leading dot.
bool IsBotDatabaseFileName(const QString& name);

// The folder-and-file part of a database's address: "/botdatabase/" + the name, percent-encoded, so
// "%", "?", "#" and blanks stay part of the name.
QString BotDatabaseRequestPart(const QString& name);

// "Internet Bot Database (" + count + ") Bots found".
QString InternetBotDatabaseCaption(int count);
