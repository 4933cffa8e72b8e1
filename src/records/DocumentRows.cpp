#include "records/DocumentRows.h"

RowList<SettingRow>* DocumentRows::Settings(Category c) { return CategorySettings(*this, c); }
const RowList<SettingRow>* DocumentRows::Settings(Category c) const { return CategorySettings(*this, c); }

QList<RowListModel*> DocumentRows::All() {
    QList<RowListModel*> all;
    ForEachCategory(*this, [&all](Category, RowListModel& model) { all.append(&model); });
    return all;
}
