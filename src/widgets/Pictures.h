#pragma once
// The program's pictures, drawn at run time.
#include <QColor>
#include <QIcon>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

class QLabel;
class QWidget;

// Toolbar picture 1..11 in grey (rest, disabled) and colour (under the pointer) as one icon.
QIcon ToolbarIcon(int picture);
// Small list icons: 1 "Icon1" mod entry, 2 "Icon2" document/settings row, 3 "Icon3" bot, 4 "Icon4" map.
QIcon ListIcon(int image);
// The start window's banner, 337 x 12 pixels.
QPixmap StartBanner();
// The tall picture strip beside the tree and the options dialog.
QPixmap SideStrip(int width, int height);
// The program's own picture, the icon of its menu entry: the picture strip's colours in a rounded square,
// edged darker, with the strip's gold "T". All of it is shapes in a box of size x size, so one drawing gives
// every icon size and the scalable icon alike.
struct ProgramPictureShapes {
    QPainterPath square;
    QLinearGradient fill;
    QColor edge;
    qreal edgeWidth = 0;
    QPainterPath letter;
    QColor letterColour;
};
ProgramPictureShapes ProgramPicture(qreal size);
// Runs make once, when widget is first shown (at once when it is on screen already): the windows made
// hidden at the start make what only a shown window needs, a picture or a font of its own, when the
// operator first opens them. Finding and loading a font costs as much as drawing a picture.
void WhenFirstShown(QWidget* widget, std::function<void()> make);
// Gives label the picture draw makes when the label is first shown, unless it has one by then.
void SetPictureWhenShown(QLabel* label, std::function<QPixmap()> draw);
