// Paints the coloured runs of a bot name into the picture of a name box.
#include "bot_management/DrawColorName.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "bot_management/ColorNameRuns.h"
#include "platform/Twips.h"

namespace {

constexpr int kCellTwips = 180;

QColor FromGameColour(unsigned value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont NameFont() {
    QFont f(QStringLiteral("Courier"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(15);
    f.setBold(true);
    return f;
}

}  // namespace

void StyleNameBox(QLabel* box) {
    box->setFont(NameFont());
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    box->setPalette(p);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLabel* MakeNameBox(QWidget* parent, const char* objectName, const TwipRect& place) {
    auto* box = new QLabel(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    StyleNameBox(box);
    box->setGeometry(place.ToPixels());
    return box;
}

void DrawColorName(QLabel* box, const QString& name) {
    if (!box) return;
    const QSize size = box->contentsRect().size();
    if (size.isEmpty() || name.isEmpty()) {
        box->clear();
        return;
    }
    QPixmap picture(size);
    picture.fill(box->palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.setFont(box->font());
    const int ascent = QFontMetrics(box->font()).ascent();
    const ColorNameLayout layout = SplitColorName(name);
    if (!layout.cells) {
        painter.setPen(FromGameColour(kNameWhite));
        painter.drawText(0, ascent, layout.whole);
    } else {
        const int cell = TwipsToPixels(kCellTwips);
        for (const ColourRun& run : layout.runs) {
            if (run.firstCell * cell >= size.width()) break;  // the rest lies past the edge
            painter.setPen(FromGameColour(run.colour));
            for (qsizetype k = 0; k < run.text.size(); ++k)
                painter.drawText(int(run.firstCell + k) * cell, ascent, QString(run.text[k]));
        }
    }
    painter.end();
    box->setPixmap(picture);
}
