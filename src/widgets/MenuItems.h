#pragma once
// Menu items and separators that carry their object names, so wiring and tests find them by name.
class QAction;
class QMenu;

// An item with the caption, read as UTF-8 as the source files are written, and the object name.
QAction* AddMenuItem(QMenu* menu, const char* caption, const char* name);
// A separator with the object name.
QAction* AddMenuSeparator(QMenu* menu, const char* name);
