/*
 * Sizes list columns to their contents. AutoSizeColumn takes a 1-based column, measures every row
 * and, if asked, the header text, then sets that width. AutoSizeListColumns applies this to the
 * window's ten lists, from column 2 up to each list's last column.
 */
#include "app/ListColumns.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "app/Frm_Tarvane.h"

void AutoSizeColumn(QTreeWidget* list, int column, bool fitHeader) {
    // Columns are numbered from 1, so 1 to columnCount is the valid range. For example, column 3
    // of a three-column list becomes index 2.
    if (!list || column < 1 || column > list->columnCount()) return;
    const int index = column - 1;
    // Every row counts, as the list view measures them all.
    list->header()->setResizeContentsPrecision(-1);
    const int cells = static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(index);
    // A negative size hint is clamped to zero.
    int width = qMax(cells, 0);
    if (fitHeader && !list->header()->isHidden()) width = qMax(width, list->header()->sectionSizeHint(index));
    list->setColumnWidth(index, width);
}

void AutoSizeListColumns(Frm_Tarvane& window) {
    struct Sized {
        QTreeWidget* list;
        int lastColumn;
    };
    const Sized lists[] = {{window.CommandLine, 3},   {window.Server, 3}, {window.Network, 3},
                           {window.Game, 3},          {window.Q3Mod, 3},  {window.Manual_Bots, 6},
                           {window.Bots_Settings, 3}, {window.Maps, 6},   {window.pb, 3},
                           {window.Info, 3}};
    for (const Sized& s : lists) {
        // An empty list keeps its current widths. Column 1 is never auto-sized in any list.
        if (s.list->topLevelItemCount() == 0) continue;
        for (int column = 2; column <= s.lastColumn; ++column) AutoSizeColumn(s.list, column, true);
    }
}
