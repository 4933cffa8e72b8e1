/*
 * Creates the fixed dialogs' labels, buttons, line edits and editable combo boxes at twip places
 * converted to pixels. Helpers then adjust that layout when the desktop's font changes what the
 * controls need: they widen a column and shift the controls to its right, push a box clear of its
 * caption, and find where a group box's contents begin.
 */
#include "widgets/Controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, double left, double top) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(TwipsToPixels(left), TwipsToPixels(top));
    l->adjustSize();
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const TwipRect& place) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place.ToPixels());
    // With neither auto-default nor default set, pressing Enter in the dialog never clicks this
    // button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name, const TwipRect& place) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(place.ToPixels());
    return t;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, const TwipRect& place) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);  // typed text stays as typed: no completion from the list
    c->setGeometry(place.ToPixels());
    return c;
}

void WidenColumn(const QList<QWidget*>& column, const QList<QWidget*>& rightOfIt) {
    int width = 0, need = 0;
    for (QWidget* w : column) {
        width = qMax(width, w->width());
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            // The caption and the bevel's margins; the style's own hint asks for a wide default button.
            const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) + 2;
            need = qMax(need, b->fontMetrics().horizontalAdvance(b->text()) + 2 * margin);
            b->resize(b->width(), qMax(b->height(), b->fontMetrics().height() + 6));
        } else {
            need = qMax(need, w->sizeHint().width());
        }
    }
    // For example, if the widest control is 80 pixels and the need is 95, grow is 15. Every
    // control in the column becomes 95 wide, and each control to its right moves 15 to the right
    // and, unless it is a label, loses 15 of width.
    const int grow = need - width;
    if (grow <= 0) return;
    for (QWidget* w : column) w->resize(width + grow, w->height());
    for (QWidget* w : rightOfIt) {
        w->move(w->x() + grow, w->y());
        if (!qobject_cast<QLabel*>(w)) w->resize(w->width() - grow, w->height());
    }
}

void KeepClearOfCaption(const QWidget* caption, QWidget* box) {
    constexpr int gap = 6;
    const QRect c = caption->geometry();
    QRect b = box->geometry();
    // The caption counts as standing above the box when its vertical centre is above the box's
    // top; otherwise it is taken to stand to the box's left.
    if (c.center().y() < b.top()) {
        if (b.top() < c.bottom() + gap) b.moveTop(c.bottom() + gap);
    } else if (b.left() < c.right() + gap) {
        b.setLeft(c.right() + gap);
    }
    box->setGeometry(b);
}

int GroupBoxContentsTop(const QGroupBox* box) {
    QStyleOptionGroupBox o;
    o.initFrom(box);
    o.text = box->title();
    // Both the frame and the label must be in the option, so that the style leaves out the title
    // and the frame line from the contents rectangle.
    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxContents, box).top();
}
