#pragma once
// The focus arriving in a widget, as when the operator clicks or tabs into it; the window need not be
// shown or active.
#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

inline void GiveFocus(QWidget* widget, Qt::FocusReason reason = Qt::MouseFocusReason) {
    QFocusEvent in(QEvent::FocusIn, reason);
    QApplication::sendEvent(widget, &in);
}
