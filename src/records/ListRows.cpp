#include "records/ListRows.h"

#include <QTreeWidget>
#include <type_traits>

#include "records/RecordFields.h"

QString ItemTag(const QTreeWidgetItem* item, int column) {
    return item->data(column, Qt::UserRole).toString();
}

void SetItemTag(QTreeWidgetItem* item, int column, const QString& tag) {
    item->setData(column, Qt::UserRole, tag);
}

void SetRowBoldDisplay(QTreeWidgetItem* item, bool bold) {
    for (int c = 0; c < 3; ++c) {
        QFont f = item->font(c);
        f.setBold(bold);
        item->setFont(c, f);
    }
}

template <typename Row>
Row ReadListRow(const QTreeWidgetItem* item) {
    Row row;
    for (const RecordField<Row>& f : RecordTable<Row>::kFields)
        row.*f.member = f.part == CellPart::Tag ? ItemTag(item, f.column) : item->text(f.column);
    return row;
}

namespace {

// The rows whose font follows their bold mark.
template <typename Row>
constexpr bool kBoldDisplay = std::is_same_v<Row, SettingRow>;

// Shows the row in the item, column by column. A fresh item's texts are empty and its font plain
// already, which saves the load of a large document a quarter of its time; over an old row, a column
// that shows a tag and no text is emptied, and the font is set either way.
template <typename Row>
void ShowListRow(QTreeWidgetItem* item, const Row& row, bool fresh) {
    constexpr auto& fields = RecordTable<Row>::kFields;
    for (int c = 0; c < kListColumnCount<Row>; ++c) {
        const ListCell cell = kListCells<Row>[c];
        if (cell.text >= 0)
            item->setText(c, row.*fields[cell.text].member);
        else if (cell.tag >= 0 && !fresh)
            item->setText(c, QString());
        if (cell.tag >= 0) SetItemTag(item, c, row.*fields[cell.tag].member);
    }
    const bool bold = ShowsBold(row);
    if (bold || (kBoldDisplay<Row> && !fresh)) SetRowBoldDisplay(item, bold);
}

}  // namespace

template <typename Row>
void WriteListRow(QTreeWidgetItem* item, const Row& row) {
    ShowListRow(item, row, false);
}

template <typename Row>
QTreeWidgetItem* MakeListItem(const Row& row, const QIcon& icon) {
    auto* item = new QTreeWidgetItem;
    item->setIcon(0, icon);
    ShowListRow(item, row, true);
    return item;
}

template SettingRow ReadListRow<SettingRow>(const QTreeWidgetItem*);
template BotEntry ReadListRow<BotEntry>(const QTreeWidgetItem*);
template RotationEntry ReadListRow<RotationEntry>(const QTreeWidgetItem*);
template void WriteListRow<SettingRow>(QTreeWidgetItem*, const SettingRow&);
template void WriteListRow<BotEntry>(QTreeWidgetItem*, const BotEntry&);
template void WriteListRow<RotationEntry>(QTreeWidgetItem*, const RotationEntry&);
template QTreeWidgetItem* MakeListItem<SettingRow>(const SettingRow&, const QIcon&);
template QTreeWidgetItem* MakeListItem<BotEntry>(const BotEntry&, const QIcon&);
template QTreeWidgetItem* MakeListItem<RotationEntry>(const RotationEntry&, const QIcon&);

QTreeWidgetItem* SelectedRow(const QTreeWidget* list) {
    if (!list) return nullptr;
    const QList<QTreeWidgetItem*> sel = list->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}
