// Draws a portrait card: a head-and-shoulders outline in the model's own colour and its name.
#include "bot_management/BotPortraits.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "bot_management/BotModels.h"

QPixmap BotPortrait(int picture, const QSize& size) {
    // Zero, a negative number, anything above 33 or an empty size gives a null pixmap.
    if (picture < 1 || picture > kBotPortraitCount || size.isEmpty()) return {};
    // The built-in list holds 32 names, so pictures 1 to 32 are built-in and 33 is the other
    // model.
    const bool builtIn = picture <= BuiltInBotModels().size();
    const QString caption = builtIn ? BuiltInBotModels()[picture - 1] : QStringLiteral("Other model");
    // Each built-in model gets its own hue; the card for the other models is grey.
    const QColor base = builtIn ? QColor::fromHsv((picture - 1) * 360 / 32, 150, 200) : QColor(150, 150, 150);

    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 2 pixels so the 1.5-pixel outline is not cut off at the pixmap's edge.
    const QRectF card = QRectF(pixmap.rect()).adjusted(2, 2, -2, -2);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, base.lighter(140));
    fill.setColorAt(1, base.darker(160));
    p.setPen(QPen(base.darker(200), 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(card, 6, 6);

    const double w = card.width(), h = card.height();
    // The head sits 36% of the way down, as an ellipse 18% of the width and 15% of the height in
    // radius.
    const QPointF centre(card.center().x(), card.top() + h * 0.36);
    QPainterPath figure;
    figure.addEllipse(centre, w * 0.18, h * 0.15);
    // The shoulders run as a curve from 78% down near the left side to the same height near the
    // right, and closeSubpath joins them back with a straight bottom edge.
    figure.moveTo(card.left() + w * 0.12, card.top() + h * 0.78);
    figure.cubicTo(card.left() + w * 0.15, card.top() + h * 0.52, card.right() - w * 0.15,
                   card.top() + h * 0.52, card.right() - w * 0.12, card.top() + h * 0.78);
    figure.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(base.darker(250));
    p.drawPath(figure);
    // The other-model card carries a white "?" over the head.
    if (!builtIn) {
        QFont mark = p.font();
        mark.setBold(true);
        mark.setPixelSize(int(h * 0.2));
        p.setFont(mark);
        p.setPen(Qt::white);
        p.drawText(QRectF(centre.x() - w * 0.2, centre.y() - h * 0.15, w * 0.4, h * 0.3), Qt::AlignCenter,
                   QStringLiteral("?"));
    }

    QFont font = p.font();
    font.setBold(true);
    // The name is drawn at no less than 8 pixels, in a band from 80% to 98% of the card's height.
    font.setPixelSize(qMax(8, int(h * 0.09)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(card.left(), card.top() + h * 0.8, w, h * 0.18), Qt::AlignCenter, caption);
    return pixmap;
}
