#include "widgets/RowListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

RowListView::RowListView(QWidget* parent) : QTreeView(parent) { setMouseTracking(true); }

void RowListView::SetReportView(QAbstractItemModel* model) {
    setModel(model);
    SetReportLook(this);
    fill_.Start();
}

int RowListView::CurrentRow() const {
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void RowListView::SelectRow(int row) {
    if (!model() || row < 0 || row >= model()->rowCount()) {
        if (selectionModel()) selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void RowListView::updateGeometries() {
    QTreeView::updateGeometries();
    fill_.Fill();
}

void RowListView::SetGridLines(bool on) {
    grid_ = on;
    viewport()->update();
}

void RowListView::mousePressEvent(QMouseEvent* e) {
    QTreeView::mousePressEvent(e);
    emit MouseDown(ListButtonCode(e->button()), e->position().toPoint());
}

void RowListView::mouseMoveEvent(QMouseEvent* e) {
    QTreeView::mouseMoveEvent(e);
    emit MouseMove(ListButtonCode(e->buttons()), e->position().toPoint());
}

void RowListView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    emit MouseUp(ListButtonCode(e->button()), e->position().toPoint());
}

void RowListView::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeView::mouseDoubleClickEvent(e);
    emit DblClick();
}

void RowListView::focusInEvent(QFocusEvent* e) {
    QTreeView::focusInEvent(e);
    emit GotFocus();
}

void RowListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    if (grid_) DrawGridLines(painter, this, option.rect);
}
