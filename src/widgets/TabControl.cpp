#include "widgets/TabControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>

TabControl::TabControl(const QStringList& captions, int tabsPerRow, QWidget* parent)
    : QWidget(parent), captions_(captions), perRow_(tabsPerRow) {
    setFocusPolicy(Qt::StrongFocus);
    tabHeight_ = fontMetrics().height() + 6;
}

namespace {
constexpr int kCaptionMargin = 6;  // room beside a caption inside its tab
}  // namespace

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
    // As a multi-row tab strip does: each tab as wide as its caption (in bold, as when selected), the
    // row's spare width shared out evenly; equal tabs when the captions do not fit.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int first = row * perRow_;
    const int count = qMin(perRow_, int(captions_.size()) - first);
    std::vector<int> widths(count);
    int used = 0;
    for (int i = 0; i < count; ++i)
        used += widths[i] = metrics.horizontalAdvance(captions_[first + i]) + kCaptionMargin;
    if (used > width() || count < perRow_) {
        for (int i = 0; i < count; ++i) widths[i] = width() / perRow_;
        used = widths[0] * count;
    }
    const int spare = width() - used;
    int x = 0;
    for (int i = 0; i < col; ++i) x += widths[i] + spare * (i + 1) / count - spare * i / count;
    const int right = (col == count - 1 && count == perRow_)
                          ? width()
                          : x + widths[col] + spare * (col + 1) / count - spare * col / count;
    return QRect(x, visualRow * tabHeight_, right - x, tabHeight_);
}

QFont TabControl::CaptionFont(int tab) const {
    QFont f = font();
    if (tab != current_) return f;
    f.setBold(true);
    // A narrow window leaves the tabs too little room for a bold caption; it must stay whole.
    if (QFontMetrics(f).horizontalAdvance(captions_.value(tab)) + kCaptionMargin > CaptionRect(tab).width())
        f.setBold(false);
    return f;
}

void TabControl::SetCurrentTab(int tab) {
    if (tab < 0 || tab >= captions_.size()) return;
    const bool changed = tab != current_;
    current_ = tab;
    BuildShownPage();
    ShowPages();
    update();
    if (changed) emit CurrentChanged(tab);
}

void TabControl::AddToTab(int tab, QWidget* control) {
    control->setParent(this);
    pages_.emplace_back(tab, control);
    control->setVisible(tab == current_);
}

void TabControl::BuildWhenShown(int tab, std::function<void()> build) {
    builders_.emplace_back(tab, std::move(build));
    BuildShownPage();
}

void TabControl::BuildShownPage() {
    if (!isVisibleTo(window())) return;
    std::vector<std::function<void()>> due;
    for (auto it = builders_.begin(); it != builders_.end();) {
        if (it->first == current_) {
            due.push_back(std::move(it->second));
            it = builders_.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    for (const auto& build : due) build();
    emit PageBuilt(current_);
}

bool TabControl::event(QEvent* e) {
    // Shown in its window, whether or not the window itself is on the screen yet.
    if (e->type() == QEvent::ShowToParent) BuildShownPage();
    return QWidget::event(e);
}

void TabControl::ShowPages() {
    for (auto& [tab, w] : pages_) w->setVisible(tab == current_);
}

void TabControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int rows = TabRows(captions_.size(), perRow_);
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
        p.setFont(CaptionFont(i));
        p.drawText(r, Qt::AlignCenter, captions_[i]);
        // The focus shows on the selected tab as a dotted frame inside it, drawn by hand: not every style
        // draws a focus frame, and some only after a key was pressed.
        if (sel && hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(2, 2, -3, -3));
        }
    }
}

void TabControl::mousePressEvent(QMouseEvent* e) {
    for (int i = 0; i < captions_.size(); ++i) {
        if (CaptionRect(i).contains(e->position().toPoint())) {
            SetCurrentTab(i);
            return;
        }
    }
}
