#pragma once
// How the lists hold their rows. A settings row is an item with three sub-items:
//   item:        tag (UserRole of column 0) = set type; bold display
//   sub-item 1:  text = description, tag = help text
//   sub-item 2:  text = value, tag = cvar name
//   sub-item 3:  text empty, tag = bold mark ("bold" or empty)
// Bot and map rows are an item with five sub-item texts and no tags.
#include <QIcon>

#include "records/Rows.h"

class QTreeWidget;
class QTreeWidgetItem;

QString ItemTag(const QTreeWidgetItem* item, int column);
void SetItemTag(QTreeWidgetItem* item, int column, const QString& tag);

SettingRow ReadSettingRow(const QTreeWidgetItem* item);
void WriteSettingRow(QTreeWidgetItem* item, const SettingRow& row);
// Bold display of the item and sub-items 1 and 2.
void SetRowBoldDisplay(QTreeWidgetItem* item, bool bold);
QTreeWidgetItem* MakeSettingItem(const SettingRow& row, const QIcon& icon);

BotEntry ReadBotRow(const QTreeWidgetItem* item);
void WriteBotRow(QTreeWidgetItem* item, const BotEntry& bot);
QTreeWidgetItem* MakeBotItem(const BotEntry& bot, const QIcon& icon);

RotationEntry ReadMapRow(const QTreeWidgetItem* item);
void WriteMapRow(QTreeWidgetItem* item, const RotationEntry& map);
QTreeWidgetItem* MakeMapItem(const RotationEntry& map, const QIcon& icon);

// The selected row of a list, or nullptr (a list has at most one).
QTreeWidgetItem* SelectedRow(const QTreeWidget* list);
