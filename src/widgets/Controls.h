#pragma once
// Small factories for the controls of the fixed dialogs, placed in twips.
#include <QList>
#include <QStringList>

#include "platform/Twips.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// A label sized to its caption.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, double left, double top);
// A button that neither Enter nor Escape presses.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const TwipRect& place);
QLineEdit* MakeTextBox(QWidget* parent, const char* name, const TwipRect& place);
// A combo box that keeps any typed text as typed, without adding it to its list.
QComboBox* MakeCombo(QWidget* parent, const char* name, const TwipRect& place);

// Widens a column of boxes and buttons to what their entries and captions need in the desktop's font,
// and heightens its buttons to their caption. The controls to its right move along by what it grew;
// their boxes give that width up, so their right edges stay (labels keep their size).
void WidenColumn(const QList<QWidget*>& column, const QList<QWidget*>& rightOfIt);
// Moves a box clear of its caption when the desktop's font makes the caption reach it: down when the
// caption stands above the box, else its left edge right (the right edge stays).
void KeepClearOfCaption(const QWidget* caption, QWidget* box);
// Where a group box's client area starts under its title and frame line, in the desktop's font.
int GroupBoxContentsTop(const QGroupBox* box);
