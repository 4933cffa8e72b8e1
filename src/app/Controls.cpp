/*
 * Builds the fixed dialogs' controls as children of the given parent, each with its object name
 * set and its twip place turned into pixels; the parent, as the Qt parent, deletes them with
 * itself.
 */
#include "app/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, double left, double top) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(TwipsToPixels(left), TwipsToPixels(top));
    // Sized only after the caption is set, so the label grows from the given left and top to fit
    // its text.
    l->adjustSize();
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const TwipRect& place) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place.ToPixels());
    // Neither auto-default nor default, so Enter in the dialog does not press it.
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
