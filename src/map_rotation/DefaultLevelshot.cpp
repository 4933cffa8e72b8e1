/*
 * Draws the placeholder levelshot at run time as a 128-pixel square: a dark sky gradient, a floor
 * of lines in perspective, an orange crosshair and a "No levelshot" caption, each painted over the
 * last.
 */
#include "map_rotation/DefaultLevelshot.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap DefaultLevelshot() {
    const int size = 128;
    QPixmap pm(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size);
    sky.setColorAt(0, QColor(40, 44, 60));
    sky.setColorAt(1, QColor(12, 12, 18));
    p.fillRect(pm.rect(), sky);
    // A floor in perspective, as an empty arena.
    p.setPen(QPen(QColor(90, 100, 130), 1));
    const int horizon = 74;
    // Nine lines fan out from the horizon: i = ±4 runs from x = 40 and 88 there to -96 and 224 at
    // the bottom edge, and the pixmap clips whatever falls outside it.
    for (int i = -4; i <= 4; ++i) p.drawLine(size / 2 + i * 6, horizon, size / 2 + i * 40, size);
    // The spacing grows by 2 each line, giving y = 74, 77, 82, 89, 98, 109, 122, so the lines
    // crowd toward the horizon.
    for (int y = horizon, step = 3; y < size; y += step, step += 2) p.drawLine(0, y, size, y);
    // A crosshair in the middle of the sky.
    p.setPen(QPen(QColor(200, 60, 0), 2));
    p.drawEllipse(QPointF(size / 2, 36), 14, 14);
    p.drawLine(size / 2, 16, size / 2, 56);
    p.drawLine(size / 2 - 20, 36, size / 2 + 20, 36);
    QFont f;
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor(230, 230, 230));
    p.drawText(QRect(0, 92, size, 30), Qt::AlignCenter, QStringLiteral("No levelshot"));
    return pm;
}
