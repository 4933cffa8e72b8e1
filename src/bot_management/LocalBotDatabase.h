#pragma once
// The local bot database: the operator's own bots, read from BotBase.dat at start-up and written back after
// each change and at the program's normal end. Its window only shows the rows held here.
#include "bot_management/BotDatabaseFile.h"
#include "records/RowListModel.h"

class Services;

class LocalBotDatabase {
  public:
    explicit LocalBotDatabase(Services& services);
    LocalBotDatabase(const LocalBotDatabase&) = delete;
    LocalBotDatabase& operator=(const LocalBotDatabase&) = delete;

    // Reads BotBase.dat; a missing file is an empty database, a damaged one is told once.
    void Load();
    // Writes every row to BotBase.dat: after each change and at the program's normal end.
    void Save();
    // Appends a bot at the end; refused, with a message, when a field cannot be stored.
    bool Add(const BotEntry& bot);
    // Removes the row; out of range removes nothing.
    void Remove(int row);
    // The rows, made from the file's bytes on the first call: a database never shown costs the start no
    // more than its file.
    RowList<BotEntry>& Rows();

  private:
    QString FilePath() const;
    void ReadFile();
    // A bot added or deleted: written at once, so a crash loses nothing.
    void Changed();

    Services& services_;
    RowList<BotEntry> rows_;
    bool rowsMade_ = false;
    // The file as read, until the rows are made.
    BotDatabaseReadResult loaded_;
    // Set when the load did not take the whole file: the original is kept as BotBase.dat.bak before
    // the file is rewritten.
    bool keepOriginal_ = false;
};
