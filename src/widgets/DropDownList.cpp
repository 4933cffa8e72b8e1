// Drop-down list without Qt's automatic first entry and type-ahead search.
#include "widgets/DropDownList.h"

#include <QKeyEvent>
#include <QSignalBlocker>

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) { setEditable(false); }

void DropDownList::SetEntries(const QStringList& entries) {
    // Refilling is no choice: Qt would report its first entry as chosen on the way.
    const QSignalBlocker quiet(this);
    clear();
    addItems(entries);
    setCurrentIndex(-1);  // Qt chooses the first entry of a filled list by itself
}

bool DropDownList::SelectText(const QString& text) {
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return false;
    setCurrentIndex(index);
    return true;
}

void DropDownList::keyPressEvent(QKeyEvent* e) {
    // Letters would choose the first entry that begins with them; arrows and the like still work.
    if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}
