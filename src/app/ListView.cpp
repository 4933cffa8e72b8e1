/*
 * A tree widget set up as a flat report list. It re-emits mouse, double-click and focus events as
 * signals, and mouse buttons are given as a summed code. It can also draw grid lines under and
 * between cells.
 */
#include "app/ListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    // Tracking makes MouseMove fire even with no button held, which gives a code of 0.
    setMouseTracking(true);
}

void ListView::SetReportView(const QStringList& headers) {
    setColumnCount(headers.size());
    setHeaderLabels(headers);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A minimum section size of zero lets AutoSizeColumn narrow a column all the way down.
    header()->setMinimumSectionSize(0);
}

// Each button adds its own bit: left and right held together give 1 + 2 = 3.
int ListView::ButtonCode(Qt::MouseButtons b) {
    int code = 0;
    if (b & Qt::LeftButton) code += 1;
    if (b & Qt::RightButton) code += 2;
    if (b & Qt::MiddleButton) code += 4;
    return code;
}

void ListView::SetGridLines(bool on) {
    grid_ = on;
    // Only the viewport is repainted, so the new grid setting shows at once.
    viewport()->update();
}

void ListView::mousePressEvent(QMouseEvent* e) {
    QTreeWidget::mousePressEvent(e);
    // Press and release report e->button(), the one button that changed, while a move reports
    // e->buttons(), all buttons held. For example, pressing right while left is held gives 2 on
    // the press but 3 on the next move.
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
    // The base handler runs first, so the selection has already moved to the clicked row when
    // DblClick is emitted.
    emit DblClick();
}

void ListView::focusInEvent(QFocusEvent* e) {
    QTreeWidget::focusInEvent(e);
    emit GotFocus();
}

void ListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QTreeWidget::drawRow(painter, option, index);
    if (!grid_) return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // x starts at minus the header's scroll offset, so the lines follow horizontal scrolling. With
    // sections of 100 and 50 pixels and no offset, the vertical lines fall at x 99 and 149, the
    // last pixel of each section.
    int x = -header()->offset();
    for (int c = 0; c < header()->count(); ++c) {
        x += header()->sectionSize(c);
        painter->drawLine(x - 1, r.top(), x - 1, r.bottom());
    }
    painter->restore();
}
