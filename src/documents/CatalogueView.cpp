/*
 * Passes each mouse press, move and release to the tree first, then reports whether the right
 * button alone was used, and signals a right release that ends over a node.
 */
#include "documents/CatalogueView.h"

#include <QMouseEvent>

#include "widgets/MouseButtons.h"

CatalogueView::CatalogueView(QWidget* parent) : QTreeView(parent) { setMouseTracking(true); }

void CatalogueView::mousePressEvent(QMouseEvent* e) {
    QTreeView::mousePressEvent(e);
    emit MouseUsed(RightButtonAlone(e->button()));
}

void CatalogueView::mouseMoveEvent(QMouseEvent* e) {
    QTreeView::mouseMoveEvent(e);
    // A move changes no button, so the held buttons are checked instead.
    emit MouseUsed(RightButtonAlone(e->buttons()));
}

void CatalogueView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    const bool right = RightButtonAlone(e->button());
    emit MouseUsed(right);
    if (right && indexAt(e->position().toPoint()).isValid()) emit NodeRightClicked();
}
