#pragma once
// Text boxes that edit document fields.
#include <initializer_list>

class QWidget;

// A document field has no length limit of its own, but Qt's text boxes cut typed and set text at
// 32,767 characters without a word. Takes line edits and editable combo boxes.
void RemoveLengthLimits(std::initializer_list<QWidget*> boxes);
