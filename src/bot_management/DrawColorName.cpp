// Paints the coloured runs of a bot name into the picture of a name box.
#include "bot_management/DrawColorName.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bot_management/ColorNameRuns.h"
#include "platform/Twips.h"

namespace {

constexpr int kCellTwips = 180;
// Below this contrast against the box's background a colour gets a ring (15-point bold is large text).
constexpr double kReadableContrast = 3.0;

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

double Luminance(const QColor& c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One character or a whole name, with the pen colour it is drawn in.
struct Piece {
    int x;
    QString text;
    QColor colour;
};

// White and yellow vanish on the light menu grey (and black on a dark one): a colour that does not stand out
// from the background gets a one-pixel ring of black or white, whichever stands out more from the colour.
void DrawPieces(QPainter& painter, const std::vector<Piece>& pieces, const QColor& back, int baseline) {
    // All rings first, so no ring covers the edge of a neighbouring cell's character.
    for (const Piece& p : pieces) {
        if (Contrast(p.colour, back) >= kReadableContrast) continue;
        painter.setPen(Contrast(p.colour, Qt::black) >= Contrast(p.colour, Qt::white) ? Qt::black
                                                                                      : Qt::white);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy) painter.drawText(p.x + dx, baseline + dy, p.text);
    }
    for (const Piece& p : pieces) {
        painter.setPen(p.colour);
        painter.drawText(p.x, baseline, p.text);
    }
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
    const QColor back = box->palette().color(QPalette::Window);
    QPixmap picture(size);
    picture.fill(back);
    QPainter painter(&picture);
    painter.setFont(box->font());
    // The letters sit in the middle of the box: the band from the top of the capitals and ascenders to the
    // bottom of the descenders, with the ring around them, has as much room above as below. The font's line
    // is no guide: its ascent and descent hold empty space above and below the letters (with Courier's face
    // on Linux more than the box's height). Where the box is lower than the band, the letters keep their
    // lower ends.
    const QRect band = QFontMetrics(box->font()).tightBoundingRect(QStringLiteral("HIbdfhklgjpqy"));
    const int inkTop = band.top() - 1,
              inkBottom = band.bottom() + 1;  // rows from the baseline, ring included
    const int baseline =
        std::min((size.height() - (inkBottom - inkTop + 1)) / 2 - inkTop, size.height() - 1 - inkBottom);
    const ColorNameLayout layout = SplitColorName(name);
    std::vector<Piece> pieces;
    if (!layout.cells) {
        pieces.push_back({0, layout.whole, FromGameColour(kNameWhite)});
    } else {
        const int cell = TwipsToPixels(kCellTwips);
        for (const ColourRun& run : layout.runs) {
            for (qsizetype k = 0; k < run.text.size(); ++k) {
                const int x = int(run.firstCell + k) * cell;
                if (x >= size.width()) break;  // the rest lies past the edge
                pieces.push_back({x, QString(run.text[k]), FromGameColour(run.colour)});
            }
        }
    }
    DrawPieces(painter, pieces, back, baseline);
    painter.end();
    box->setPixmap(picture);
}
