#include "widgets/ListView.h"

#include <QHeaderView>
#include <QMouseEvent>

ListView::ListView(QWidget* parent) : QTreeWidget(parent) { setMouseTracking(true); }

void ListView::SetReportView(const QStringList& headers) {
    setColumnCount(headers.size());
    setHeaderLabels(headers);
    SetReportLook(this);
    fill_.Start();
}

void ListView::updateGeometries() {
    QTreeWidget::updateGeometries();
    fill_.Fill();
}

void ListView::SetGridLines(bool on) {
    grid_ = on;
    viewport()->update();
}

void ListView::mousePressEvent(QMouseEvent* e) {
    QTreeWidget::mousePressEvent(e);
    emit MouseDown(ButtonCode(e->button()), e->position().toPoint());
}

void ListView::mouseMoveEvent(QMouseEvent* e) {
    QTreeWidget::mouseMoveEvent(e);
    emit MouseMove(ButtonCode(e->buttons()), e->position().toPoint());
}

void ListView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeWidget::mouseReleaseEvent(e);
    emit MouseUp(ButtonCode(e->button()), e->position().toPoint());
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeWidget::mouseDoubleClickEvent(e);
    emit DblClick();
}

void ListView::focusInEvent(QFocusEvent* e) {
    QTreeWidget::focusInEvent(e);
    emit GotFocus();
}

void ListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    QTreeWidget::drawRow(painter, option, index);
    if (grid_) DrawGridLines(painter, this, option.rect);
}
