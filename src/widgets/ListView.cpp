#include "widgets/ListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

ListView::ListView(QWidget* parent) : QTreeWidget(parent) { setMouseTracking(true); }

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
    header()->setMinimumSectionSize(0);
    for (int c = 0; c < header()->count(); ++c) ownWidths_[c] = header()->sectionSize(c);
    if (!fill_) {
        fill_ = true;
        // A width given from outside (the window, a fit, the operator's drag) is the column's own.
        connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
            if (filling_) return;
            ownWidths_[column] = width;
            FillLastColumn();
        });
    }
}

int ListView::LastColumnWithWidth() const {
    for (int c = header()->count() - 1; c >= 0; --c) {
        if (header()->isSectionHidden(c)) continue;
        if (ownWidths_.value(c, header()->sectionSize(c)) > 0) return c;
    }
    return -1;
}

void ListView::SetColumnWidthAsIs(int column, int width) {
    if (fill_ && column == LastColumnWithWidth()) {
        fill_ = false;
        filled_ = -1;
    }
    setColumnWidth(column, width);
}

void ListView::updateGeometries() {
    QTreeWidget::updateGeometries();
    FillLastColumn();
}

// The last column reaches the list's right edge, so a long value is not cut beside an empty stretch of
// list; where the other columns leave less room than its own width, it keeps that width.
void ListView::FillLastColumn() {
    if (!fill_ || filling_) return;
    QHeaderView* h = header();
    const int last = LastColumnWithWidth();
    filling_ = true;
    if (filled_ >= 0 && filled_ != last && filled_ < h->count())
        h->resizeSection(filled_, ownWidths_.value(filled_, h->sectionSize(filled_)));
    filled_ = last;
    if (last >= 0) {
        int others = 0;
        for (int c = 0; c < h->count(); ++c)
            if (c != last && !h->isSectionHidden(c)) others += h->sectionSize(c);
        const int own = ownWidths_.value(last, h->sectionSize(last));
        const int width = qMax(own, viewport()->width() - others);
        if (h->sectionSize(last) != width) {
            h->resizeSection(last, width);
            // Done while the list is being shown, the resize left the header painted at the old width.
            h->viewport()->update();
        }
    }
    filling_ = false;
}

int ListView::ButtonCode(Qt::MouseButtons b) {
    int code = 0;
    if (b & Qt::LeftButton) code += 1;
    if (b & Qt::RightButton) code += 2;
    if (b & Qt::MiddleButton) code += 4;
    return code;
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
    if (!grid_) return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    int x = -header()->offset();
    for (int c = 0; c < header()->count(); ++c) {
        x += header()->sectionSize(c);
        painter->drawLine(x - 1, r.top(), x - 1, r.bottom());
    }
    painter->restore();
}
