/*
 * Forwards mouse press, move and release to the tree's own handling, then emits them with button
 * codes and position. Press and release report the changed button; move reports all held buttons.
 */
#include "widgets/ListView.h"

#include <QMouseEvent>

#include "widgets/MouseButtons.h"

// Mouse tracking makes MouseMove fire with no button held, as code 0.
ListView::ListView(QWidget* parent) : QTreeWidget(parent) { setMouseTracking(true); }

void ListView::mousePressEvent(QMouseEvent* e) {
    QTreeWidget::mousePressEvent(e);
    emit MouseDown(MouseButtonCode(e->button()), e->position().toPoint());
}

void ListView::mouseMoveEvent(QMouseEvent* e) {
    QTreeWidget::mouseMoveEvent(e);
    emit MouseMove(MouseButtonCode(e->buttons()), e->position().toPoint());
}

void ListView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeWidget::mouseReleaseEvent(e);
    emit MouseUp(MouseButtonCode(e->button()), e->position().toPoint());
}
