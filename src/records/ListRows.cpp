#include "records/ListRows.h"

#include <QTreeWidget>

QString ItemTag(const QTreeWidgetItem* item, int column) {
    return item->data(column, Qt::UserRole).toString();
}

void SetItemTag(QTreeWidgetItem* item, int column, const QString& tag) {
    item->setData(column, Qt::UserRole, tag);
}

SettingRow ReadSettingRow(const QTreeWidgetItem* item) {
    SettingRow r;
    r.setType = ItemTag(item, 0);
    r.description = item->text(1);
    r.help = ItemTag(item, 1);
    r.value = item->text(2);
    r.cvar = ItemTag(item, 2);
    r.bold = ItemTag(item, 3);
    return r;
}

void SetRowBoldDisplay(QTreeWidgetItem* item, bool bold) {
    for (int c = 0; c < 3; ++c) {
        QFont f = item->font(c);
        f.setBold(bold);
        item->setFont(c, f);
    }
}

void WriteSettingRow(QTreeWidgetItem* item, const SettingRow& row) {
    item->setText(0, QString());
    SetItemTag(item, 0, row.setType);
    item->setText(1, row.description);
    SetItemTag(item, 1, row.help);
    item->setText(2, row.value);
    SetItemTag(item, 2, row.cvar);
    item->setText(3, QString());
    SetItemTag(item, 3, row.bold);
    SetRowBoldDisplay(item, row.bold == QLatin1String("bold"));
}

QTreeWidgetItem* MakeSettingItem(const SettingRow& row, const QIcon& icon) {
    // A fresh item: its texts are empty and its font plain already, which saves the load of a
    // large document a quarter of its time.
    auto* item = new QTreeWidgetItem;
    item->setIcon(0, icon);
    SetItemTag(item, 0, row.setType);
    item->setText(1, row.description);
    SetItemTag(item, 1, row.help);
    item->setText(2, row.value);
    SetItemTag(item, 2, row.cvar);
    SetItemTag(item, 3, row.bold);
    if (row.bold == QLatin1String("bold")) SetRowBoldDisplay(item, true);
    return item;
}

BotEntry ReadBotRow(const QTreeWidgetItem* item) {
    return {item->text(1), item->text(2), item->text(3), item->text(4), item->text(5)};
}

void WriteBotRow(QTreeWidgetItem* item, const BotEntry& bot) {
    item->setText(1, bot.name);
    item->setText(2, bot.model);
    item->setText(3, bot.skill);
    item->setText(4, bot.team);
    item->setText(5, bot.delay);
}

QTreeWidgetItem* MakeBotItem(const BotEntry& bot, const QIcon& icon) {
    auto* item = new QTreeWidgetItem;
    item->setIcon(0, icon);
    WriteBotRow(item, bot);
    return item;
}

RotationEntry ReadMapRow(const QTreeWidgetItem* item) {
    return {item->text(1), item->text(2), item->text(3), item->text(4), item->text(5)};
}

void WriteMapRow(QTreeWidgetItem* item, const RotationEntry& map) {
    item->setText(1, map.map);
    item->setText(2, map.timelimit);
    item->setText(3, map.fraglimit);
    item->setText(4, map.capturelimit);
    item->setText(5, map.gametype);
}

QTreeWidgetItem* MakeMapItem(const RotationEntry& map, const QIcon& icon) {
    auto* item = new QTreeWidgetItem;
    item->setIcon(0, icon);
    WriteMapRow(item, map);
    return item;
}

QTreeWidgetItem* SelectedRow(const QTreeWidget* list) {
    if (!list) return nullptr;
    const QList<QTreeWidgetItem*> sel = list->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}
