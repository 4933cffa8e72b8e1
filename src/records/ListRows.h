#pragma once
// How the lists that are item widgets (the local and internet bot databases, the map picker's lists) hold
// their rows: one item a row, its picture in column 0, each field the text or the tag (Qt::UserRole) of the
// column its record's table names (records/RecordFields.h). A settings row marked "bold" shows its item and
// sub-items 1 and 2 bold. A document's lists keep their rows in models (RowListModel.h) instead.
#include <QIcon>

#include "records/Rows.h"

class QTreeWidget;
class QTreeWidgetItem;

QString ItemTag(const QTreeWidgetItem* item, int column);
void SetItemTag(QTreeWidgetItem* item, int column, const QString& tag);

// A row as its list shows it, in the layout of its record's table (records/RecordFields.h).
template <typename Row>
Row ReadListRow(const QTreeWidgetItem* item);
// Writes the row over what the item showed.
template <typename Row>
void WriteListRow(QTreeWidgetItem* item, const Row& row);
// A new item showing the row with the picture.
template <typename Row>
QTreeWidgetItem* MakeListItem(const Row& row, const QIcon& icon);

// Only a settings row marked exactly "bold" shows bold.
inline bool ShowsBold(const SettingRow& row) { return row.bold == QLatin1String("bold"); }
inline bool ShowsBold(const BotEntry&) { return false; }
inline bool ShowsBold(const RotationEntry&) { return false; }
// Bold display of the item and sub-items 1 and 2.
void SetRowBoldDisplay(QTreeWidgetItem* item, bool bold);

inline SettingRow ReadSettingRow(const QTreeWidgetItem* item) { return ReadListRow<SettingRow>(item); }
inline void WriteSettingRow(QTreeWidgetItem* item, const SettingRow& row) { WriteListRow(item, row); }
inline QTreeWidgetItem* MakeSettingItem(const SettingRow& row, const QIcon& icon) {
    return MakeListItem(row, icon);
}

inline BotEntry ReadBotRow(const QTreeWidgetItem* item) { return ReadListRow<BotEntry>(item); }
inline void WriteBotRow(QTreeWidgetItem* item, const BotEntry& bot) { WriteListRow(item, bot); }
inline QTreeWidgetItem* MakeBotItem(const BotEntry& bot, const QIcon& icon) {
    return MakeListItem(bot, icon);
}

inline RotationEntry ReadMapRow(const QTreeWidgetItem* item) { return ReadListRow<RotationEntry>(item); }
inline void WriteMapRow(QTreeWidgetItem* item, const RotationEntry& map) { WriteListRow(item, map); }
inline QTreeWidgetItem* MakeMapItem(const RotationEntry& map, const QIcon& icon) {
    return MakeListItem(map, icon);
}

// The selected row of a list, or nullptr (a list has at most one).
QTreeWidgetItem* SelectedRow(const QTreeWidget* list);
