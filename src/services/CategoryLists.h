#pragma once
// The main window's ten category lists: the views of the open document's models. Their owners build
// and wire them; the window places them and sets their look.
#include <QList>

#include "platform/Twips.h"
#include "records/ByCategory.h"
#include "records/RowListModel.h"
#include "widgets/RowListView.h"

// A view of a category's model, whatever its rows.
template <typename Row>
using ListViewOf = RowListView*;

struct CategoryLists : ByCategory<ListViewOf> {
    // The ten lists in document order.
    QList<RowListView*> All() const {
        QList<RowListView*> all;
        ForEachCategory(*this, [&all](Category, RowListView* list) { all.append(list); });
        return all;
    }
    // The eight settings lists in document order.
    QList<RowListView*> Settings() const {
        QList<RowListView*> settings;
        for (Category c : kSettingsCategories) settings.append(*CategorySettings(*this, c));
        return settings;
    }
};

// A view showing the model as a report, with the columns and widths of its record's table.
template <typename Row>
RowListView* MakeRowListView(QWidget* parent, RowList<Row>& model, const char* name) {
    auto* view = new RowListView(parent);
    view->SetReportView(&model);
    for (int c = 0; c < kListColumnCount<Row>; ++c)
        view->setColumnWidth(c, TwipsToPixels(RecordTable<Row>::kColumns[c].widthTwips));
    view->setObjectName(QString::fromLatin1(name));
    return view;
}

// Writes a record a dialog gave back over the row selected in the view; false when no row is selected.
template <typename Row>
bool WriteOverSelectedRow(const RowListView* view, RowList<Row>* rows, const Row& record) {
    const int row = view && rows ? view->CurrentRow() : -1;
    if (row < 0) return false;
    rows->Set(row, record);
    return true;
}

// Sizes the text columns of every category list that holds rows; the icon column and the hidden
// fourth column of the settings lists keep their widths.
void AutoSizeListColumns(const CategoryLists& lists);
