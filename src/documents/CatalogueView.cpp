#include "documents/CatalogueView.h"

#include <QMouseEvent>

#include "widgets/MouseButtons.h"

CatalogueView::CatalogueView(QWidget* parent) : QTreeView(parent) { setMouseTracking(true); }

void CatalogueView::mousePressEvent(QMouseEvent* e) {
    QTreeView::mousePressEvent(e);
    emit MouseDown(MouseButtonCode(e->button()), e->position().toPoint());
}

void CatalogueView::mouseMoveEvent(QMouseEvent* e) {
    QTreeView::mouseMoveEvent(e);
    emit MouseMove(MouseButtonCode(e->buttons()), e->position().toPoint());
}

void CatalogueView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    emit MouseUp(MouseButtonCode(e->button()), e->position().toPoint());
}
