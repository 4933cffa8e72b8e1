#include "documents/CatalogueView.h"

#include <QMouseEvent>

#include "widgets/ColumnFill.h"

CatalogueView::CatalogueView(QWidget* parent) : QTreeView(parent) { setMouseTracking(true); }

void CatalogueView::mousePressEvent(QMouseEvent* e) {
    QTreeView::mousePressEvent(e);
    emit MouseDown(ListButtonCode(e->button()), e->position().toPoint());
}

void CatalogueView::mouseMoveEvent(QMouseEvent* e) {
    QTreeView::mouseMoveEvent(e);
    emit MouseMove(ListButtonCode(e->buttons()), e->position().toPoint());
}

void CatalogueView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    emit MouseUp(ListButtonCode(e->button()), e->position().toPoint());
}
