/*
 * Collects each category's model into one list, in ForEachCategory's visiting order.
 */
#include "records/DocumentRows.h"

QList<RowListModel*> DocumentRows::All() {
    QList<RowListModel*> all;
    ForEachCategory(*this, [&all](Category, RowListModel& model) { all.append(&model); });
    return all;
}
