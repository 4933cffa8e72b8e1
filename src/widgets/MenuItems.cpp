// Named menu items and separators.
#include "widgets/MenuItems.h"

#include <QMenu>

QAction* AddMenuItem(QMenu* menu, const char* caption, const char* name) {
    // The menu keeps the action; the caller gets the pointer to wire its signal.
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QAction* AddMenuSeparator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}
