#include "widgets/ListView.h"

#include <QMouseEvent>

#include "widgets/ColumnFill.h"

ListView::ListView(QWidget* parent) : QTreeWidget(parent) { setMouseTracking(true); }

int ListView::ButtonCode(Qt::MouseButtons buttons) { return ListButtonCode(buttons); }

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
