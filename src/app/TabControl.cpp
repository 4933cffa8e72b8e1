/*
 * Draws a multi-row tab strip itself, keeps the current tab index, and shows only the child
 * widgets registered for that tab. Caption rectangles depend on the current tab, so selecting a
 * tab moves its row next to the page. Painting and hit testing both use CaptionRect, which keeps
 * them in step.
 */
#include "app/TabControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>

TabControl::TabControl(const QStringList& captions, int tabsPerRow, QWidget* parent)
    : QWidget(parent), captions_(captions), perRow_(tabsPerRow) {
    setFocusPolicy(Qt::StrongFocus);
    // A caption row is the font's line height plus 6 pixels.
    tabHeight_ = fontMetrics().height() + 6;
}

// This is a ceiling division. Example: 7 captions at 4 per row give 2 rows.
int TabRows(int count, int perRow) { return (count + perRow - 1) / perRow; }

QRect TabControl::CaptionRect(int tab) const {
    const int rows = TabRows(captions_.size(), perRow_);
    int row = tab / perRow_;
    const int col = tab % perRow_;
    // The row of the selected tab sits next to the page, as on a multi-row tab strip.
    const int currentRow = current_ / perRow_;
    int visualRow = row;
    if (row == currentRow)
        visualRow = rows - 1;
    else if (row > currentRow)
        visualRow = row - 1;
    const int w = width() / perRow_;
    const int x = col * w;
    // The last column absorbs the pixels lost by the integer division of the width.
    const int right = (col == perRow_ - 1) ? width() : x + w;
    return QRect(x, visualRow * tabHeight_, right - x, tabHeight_);
}

void TabControl::SetCurrentTab(int tab) {
    // An index out of range is ignored. Picking the current tab again still re-shows the pages and
    // repaints, but emits no signal.
    if (tab < 0 || tab >= captions_.size()) return;
    const bool changed = tab != current_;
    current_ = tab;
    ShowPages();
    update();
    if (changed) emit CurrentChanged(tab);
}

void TabControl::AddToTab(int tab, QWidget* control) {
    control->setParent(this);
    pages_.emplace_back(tab, control);
    control->setVisible(tab == current_);
}

void TabControl::ShowPages() {
    for (auto& [tab, w] : pages_) w->setVisible(tab == current_);
}

void TabControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int rows = TabRows(captions_.size(), perRow_);
    // The page starts one pixel higher so that it meets the captions' bottom edge. The selected
    // caption then erases its bottom line to open into the page.
    const QRect page(0, rows * tabHeight_ - 1, width() - 1, height() - rows * tabHeight_);
    p.setPen(palette().color(QPalette::Dark));
    p.setBrush(palette().color(QPalette::Window));
    p.drawRect(page);
    for (int i = 0; i < captions_.size(); ++i) {
        QRect r = CaptionRect(i).adjusted(0, 0, -1, 0);
        const bool sel = i == current_;
        p.setBrush(sel ? palette().color(QPalette::Window) : palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, 0, sel ? 0 : -1));
        if (sel) {
            p.setPen(palette().color(QPalette::Window));
            p.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
        }
        p.setPen(palette().color(QPalette::WindowText));
        QFont f = font();
        f.setBold(sel);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, captions_[i]);
    }
}

void TabControl::mousePressEvent(QMouseEvent* e) {
    for (int i = 0; i < captions_.size(); ++i) {
        // The first caption containing the point wins. A click outside all captions changes
        // nothing.
        if (CaptionRect(i).contains(e->position().toPoint())) {
            SetCurrentTab(i);
            return;
        }
    }
}
