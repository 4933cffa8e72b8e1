#pragma once
// BotBase.dat: one bot per line, the fields name, model, skill, team and delay separated by the byte
// 0xA4, lines ended by CR LF. No widget code here.
#include <QString>
#include <QStringList>
#include <vector>

#include "records/Rows.h"

// The most of BotBase.dat that is read: as large as the largest downloaded database, many times over.
inline constexpr qint64 kLocalBotDatabaseMaxBytes = 64 * 1024 * 1024;

struct BotDatabaseReadResult {
    std::vector<BotEntry> bots;  // the rows of the lines read whole
    // Reading stopped at a line with fewer than five fields; the lines from there on are not in bots.
    bool stopped = false;
    int failedLine = 0;  // 1-based
    // A line held more than five fields; the rest would go at the next write.
    bool extraFieldsDropped = false;
};

// Reads the lines of the file; an empty list of lines is an empty database.
BotDatabaseReadResult ParseBotDatabase(const QStringList& lines);
// The lines of the file, in list order.
QStringList SerializeBotDatabase(const std::vector<BotEntry>& bots);
// Empty when every field fits the format; else which field holds a separator, a line break or a character
// the file's code page cannot hold.
QString BotDatabaseFieldFault(const BotEntry& bot);
