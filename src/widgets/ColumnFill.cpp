/*
 * Keeps a report tree view's last column that has a width stretched to the view's right edge and
 * remembers each column's own width. It also gives such views their flat, single-selection look
 * and their grid lines. Any header resize not made by Fill becomes that column's own width and
 * starts a new Fill.
 */
#include "widgets/ColumnFill.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

void ColumnFill::Start() {
    QHeaderView* h = view_->header();
    for (int c = 0; c < h->count(); ++c) ownWidths_[c] = h->sectionSize(c);
    if (fill_) return;
    fill_ = true;
    // Connected only once, since fill_ blocks a second connection when Start runs again to record
    // the widths anew.
    QObject::connect(h, &QHeaderView::sectionResized, view_, [this](int column, int, int width) {
        if (filling_) return;
        ownWidths_[column] = width;
        Fill();
    });
}

int ColumnFill::LastColumnWithWidth() const {
    const QHeaderView* h = view_->header();
    for (int c = h->count() - 1; c >= 0; --c) {
        if (h->isSectionHidden(c)) continue;
        // A column with no recorded width counts with its current size; a column whose width is
        // zero is passed over, just like a hidden one.
        if (ownWidths_.value(c, h->sectionSize(c)) > 0) return c;
    }
    return -1;
}

void ColumnFill::SetColumnWidthAsIs(int column, int width) {
    if (fill_ && column == LastColumnWithWidth()) {
        fill_ = false;
        filled_ = -1;
    }
    view_->setColumnWidth(column, width);
}

// The last column reaches the list's right edge, so a long value is not cut beside an empty stretch of
// list; where the other columns leave less room than its own width, it keeps that width.
void ColumnFill::Fill() {
    if (!fill_ || filling_) return;
    QHeaderView* h = view_->header();
    const int last = LastColumnWithWidth();
    filling_ = true;
    // When the last column has changed, for instance because the column widened before now has
    // width zero, that column first goes back to its own width.
    if (filled_ >= 0 && filled_ != last && filled_ < h->count())
        h->resizeSection(filled_, ownWidths_.value(filled_, h->sectionSize(filled_)));
    filled_ = last;
    if (last >= 0) {
        int others = 0;
        for (int c = 0; c < h->count(); ++c)
            if (c != last && !h->isSectionHidden(c)) others += h->sectionSize(c);
        const int own = ownWidths_.value(last, h->sectionSize(last));
        // For example, a 500-pixel viewport with 320 taken by the other visible columns gives 180;
        // with 450 taken, an own width of 100 beats the 50 left over.
        const int width = qMax(own, view_->viewport()->width() - others);
        if (h->sectionSize(last) != width) {
            h->resizeSection(last, width);
            // Done while the list is being shown, the resize left the header painted at the old width.
            h->viewport()->update();
        }
    }
    filling_ = false;
}

void SetReportLook(QTreeView* view) {
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAllColumnsShowFocus(true);
    view->setIconSize(QSize(16, 16));
    QHeaderView* h = view->header();
    h->setStretchLastSection(false);
    h->setSectionsMovable(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setMinimumSectionSize(0);
}

void DrawGridLines(QPainter* painter, const QTreeView* view, const QRect& r) {
    painter->save();
    painter->setPen(view->palette().color(QPalette::Mid));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    const QHeaderView* h = view->header();
    // Starts left of zero by the header's scroll offset, so the lines follow a list scrolled
    // sideways; each line sits on the last pixel of its column.
    int x = -h->offset();
    for (int c = 0; c < h->count(); ++c) {
        x += h->sectionSize(c);
        painter->drawLine(x - 1, r.top(), x - 1, r.bottom());
    }
    painter->restore();
}
