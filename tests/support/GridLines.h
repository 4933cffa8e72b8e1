#pragma once
// Whether a list draws its grid lines, seen in its picture rather than asked of it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPalette>

#include "services/CategoryLists.h"

namespace grid_lines_detail {
// Puts an empty row of the list's kind first in its model; false when the model is none of the three.
template <typename Row>
bool InsertFirst(RowListView* list) {
    auto* model = dynamic_cast<RowList<Row>*>(list->model());
    if (!model) return false;
    model->Insert(0, Row{});
    return true;
}
}  // namespace grid_lines_detail

// A row of its own is drawn at the top in a grid colour no style uses, and the line under it is looked at;
// the list is given back its rows and palette. The row goes through the list's model: use it where the
// lists hold no open document, whose modified mark it would set.
inline bool DrawsGridLines(RowListView* list) {
    using namespace grid_lines_detail;
    if (!InsertFirst<SettingRow>(list) && !InsertFirst<BotEntry>(list) && !InsertFirst<RotationEntry>(list)) {
        ADD_FAILURE() << list->objectName().toStdString() << " shows no rows of a document";
        return false;
    }
    const QColor marker(1, 254, 3);
    const QPalette kept = list->palette();
    QPalette marked = kept;
    marked.setColor(QPalette::Mid, marker);
    list->setPalette(marked);
    list->scrollToTop();
    const QImage picture = list->viewport()->grab().toImage();
    QRect row;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        row |= list->visualRect(list->model()->index(0, c));
    const QRect r = row & QRect(QPoint(0, 0), picture.size());
    int lined = 0;
    if (r.isEmpty())
        ADD_FAILURE() << "the row of " << list->objectName().toStdString() << " is not drawn";
    else
        for (int x = r.left(); x <= r.right(); ++x) lined += picture.pixelColor(x, r.bottom()) == marker;
    static_cast<RowListModel*>(list->model())->Remove(0);
    list->setPalette(kept);
    return !r.isEmpty() && lined > r.width() / 2;
}
