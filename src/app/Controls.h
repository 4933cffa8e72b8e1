#pragma once
// Small factories for the controls of the fixed dialogs, placed in twips.
#include "platform/Twips.h"

class QComboBox;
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
