#pragma once
// The rows of the open document: one model per category, in document order. The open document owns
// them; the lists show them, and the save, the configuration writer, the search and the remote console
// read them here.
#include <QList>

#include "records/RowListModel.h"

struct DocumentRows {
    RowList<SettingRow> CommandLine;
    RowList<SettingRow> Server;
    RowList<SettingRow> Network;
    RowList<SettingRow> Game;
    RowList<SettingRow> Q3Mod;
    RowList<BotEntry> Manual_Bots;
    RowList<SettingRow> Bots_Settings;
    RowList<RotationEntry> Maps;
    RowList<SettingRow> pb;
    RowList<SettingRow> Info;

    // The settings model of a category; nullptr for Manual_Bots and Maps.
    RowList<SettingRow>* Settings(Category c);
    const RowList<SettingRow>* Settings(Category c) const;
    // The ten models in document order.
    QList<RowListModel*> All();
};
