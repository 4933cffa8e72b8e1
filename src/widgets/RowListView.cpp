/*
 * Shows a model as a flat report list and turns the operator's actions into signals. Each mouse
 * release, double click and focus gain is first handled by the base view, so the selection already
 * reflects it when the signal goes out. CurrentRow and SelectRow read and set the single selected
 * row. A ColumnFill refits the columns after every geometry update, and grid lines are painted
 * over each row.
 */
#include "widgets/RowListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

RowListView::RowListView(QWidget* parent) : QTreeView(parent) {}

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
    // No model, a negative row or one past rowCount clears the selection instead.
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

void RowListView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    // Emitted for every button, before LeftClicked or MenuRequested.
    emit Clicked();
    if (e->button() == Qt::LeftButton) emit LeftClicked();
    if (e->button() == Qt::RightButton) emit MenuRequested();
}

void RowListView::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeView::mouseDoubleClickEvent(e);
    emit DoubleClicked();
}

void RowListView::focusInEvent(QFocusEvent* e) {
    QTreeView::focusInEvent(e);
    emit FocusGained();
}

void RowListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    if (grid_) DrawGridLines(painter, this, option.rect);
}
