// A one-line text box that wraps its line over its height, with a typing limit.
#include "settings_lists/WrappedTextBox.h"

#include <QKeyEvent>
#include <QTextCursor>

WrappedTextBox::WrappedTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, &WrappedTextBox::KeepToLimit);
}

void WrappedTextBox::setText(const QString& text) {
    setting_ = true;
    maxLength_ = qMax(limit_, int(text.size()));
    setPlainText(text);
    last_ = text;
    setting_ = false;
    moveCursor(QTextCursor::Start);
    ensureCursorVisible();
}

void WrappedTextBox::setMaxLength(int length) {
    limit_ = qMax(0, length);
    maxLength_ = qMax(limit_, int(last_.size()));
}

void WrappedTextBox::KeepToLimit() {
    if (setting_) return;
    QString now = toPlainText();
    if (now.size() <= limit_) {
        maxLength_ = limit_;  // a long stored text shortened enough: the typing limit holds again
    } else if (now.size() > maxLength_) {
        // What went in is what differs from the text before; its end is cut back to what the limit leaves.
        const qsizetype shorter = qMin(now.size(), last_.size());
        qsizetype prefix = 0;
        while (prefix < shorter && now[prefix] == last_[prefix]) ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix && now[now.size() - 1 - suffix] == last_[last_.size() - 1 - suffix])
            ++suffix;
        const qsizetype end = now.size() - suffix;
        const qsizetype start = qMax(prefix, end - (now.size() - maxLength_));
        setting_ = true;
        QTextCursor cut(document());
        cut.joinPreviousEditBlock();
        cut.setPosition(int(start));
        cut.setPosition(int(end), QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        cut.endEditBlock();
        setting_ = false;
        now = toPlainText();
    }
    last_ = now;
}
void WrappedTextBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}
