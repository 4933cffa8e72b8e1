#pragma once
// Whether a list draws its grid lines, seen in its picture rather than asked of it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QTreeWidgetItem>

#include "widgets/ListView.h"

// A row of its own is drawn at the top in a grid colour no style uses, and the line under it is looked at;
// the list is given back its rows and palette.
inline bool DrawsGridLines(ListView* list) {
    const QColor marker(1, 254, 3);
    const QPalette kept = list->palette();
    QPalette marked = kept;
    marked.setColor(QPalette::Mid, marker);
    list->setPalette(marked);
    auto* row = new QTreeWidgetItem(QStringList{QStringLiteral("grid")});
    list->insertTopLevelItem(0, row);
    list->scrollToTop();
    const QImage picture = list->viewport()->grab().toImage();
    const QRect r = list->visualItemRect(row) & QRect(QPoint(0, 0), picture.size());
    int lined = 0;
    if (r.isEmpty())
        ADD_FAILURE() << "the row of " << list->objectName().toStdString() << " is not drawn";
    else
        for (int x = r.left(); x <= r.right(); ++x) lined += picture.pixelColor(x, r.bottom()) == marker;
    delete row;
    list->setPalette(kept);
    return !r.isEmpty() && lined > r.width() / 2;
}
