#pragma once
// Draws a bot name in the colours of its colour codes into a name box.
#include <QString>

class QLabel;
class QWidget;
struct TwipRect;

// Clears the box and draws the whole name again from its top-left corner; cells past the edge are cut.
void DrawColorName(QLabel* box, const QString& name);
// A name box: Courier 15 bold on the menu background, single border, one line.
QLabel* MakeNameBox(QWidget* parent, const char* objectName, const TwipRect& place);
// Gives an existing label the name box's font, border and background.
void StyleNameBox(QLabel* box);
