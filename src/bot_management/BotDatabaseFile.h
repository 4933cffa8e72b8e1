#pragma once
// BotBase.dat: one bot per line, the fields name, model, skill, team and delay separated by the byte
// 0xA4, lines ended by CR LF. No widget code here.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "records/RowStore.h"

// The most of BotBase.dat that is read: as large as the largest downloaded database, many times over.
inline constexpr qint64 kLocalBotDatabaseMaxBytes = 64 * 1024 * 1024;

struct BotDatabaseReadResult {
    // The file's bytes: its first `bots` lines are the rows BotDatabaseRows makes. A large database is
    // kept so from the start, at about its file's size, until its rows are wanted.
    QByteArray bytes;
    int bots = 0;
    // Reading stopped at a line with fewer than five fields; the lines from there on are not rows.
    bool stopped = false;
    int failedLine = 0;  // 1-based
    // A line held more than five fields; the rest would go at the next write.
    bool extraFieldsDropped = false;
};

// Checks each line of the file's bytes (lines ended by CR LF, lone CR or lone LF); no bytes is an empty
// database.
BotDatabaseReadResult ParseBotDatabase(QByteArray bytes);
// The rows of the lines ParseBotDatabase kept, in file order: each line's first five fields.
RowStore<BotEntry> BotDatabaseRows(const BotDatabaseReadResult& read);
// The lines of the file, in row order.
QStringList SerializeBotDatabase(const RowStore<BotEntry>& bots);
// Empty when every field fits the format; else which field holds a separator, a line break or a character
// the file's code page cannot hold.
QString BotDatabaseFieldFault(const BotEntry& bot);
