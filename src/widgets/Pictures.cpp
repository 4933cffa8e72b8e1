#include "widgets/Pictures.h"

#include <QEvent>
#include <QFile>
#include <QIconEngine>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {

const char* const kToolbarGlyphs[11] = {"+", "O", "S", "X", "A", "E", "D", "F", "\u25B2", "\u25BC", "Q3"};
const QColor kToolbarColours[11] = {QColor(46, 139, 87), QColor(218, 165, 32), QColor(65, 105, 225),
                                    QColor(178, 34, 34), QColor(46, 139, 87),  QColor(65, 105, 225),
                                    QColor(178, 34, 34), QColor(148, 0, 211),  QColor(0, 128, 128),
                                    QColor(0, 128, 128), QColor(200, 60, 0)};

constexpr int kRestGrey = 110;

// The pictures' texts are drawn in one bold font, scaled to each size: every font of its own would be
// searched for and loaded at the start. Its size is the main window's strip's, drawn unscaled.
constexpr int kPictureTextPixels = 28;

QFont PictureTextFont() {
    QFont f;
    f.setBold(true);
    f.setPixelSize(kPictureTextPixels);
    return f;
}

// text centred in box, pixelSize high.
void DrawPictureText(QPainter& p, const QRectF& box, const QString& text, qreal pixelSize) {
    const qreal scale = pixelSize / kPictureTextPixels;
    p.save();
    p.setFont(PictureTextFont());
    p.translate(box.topLeft());
    p.scale(scale, scale);
    p.drawText(QRectF(QPointF(), box.size() / scale), Qt::AlignCenter, text);
    p.restore();
}

QPixmap ToolbarPixmap(int picture, bool colour) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = kToolbarColours[(picture - 1) % 11];
    if (!colour) {
        // One depth of grey for all: a light colour's grey would look like a disabled button.
        const int g = qMin(qGray(c.rgb()), kRestGrey);
        c = QColor(g, g, g);
    }
    p.setBrush(c);
    p.setPen(c.darker(140));
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
    p.setPen(Qt::white);
    DrawPictureText(p, QRectF(0, 0, 32, 32), QString::fromUtf8(kToolbarGlyphs[(picture - 1) % 11]),
                    picture == 11 ? 12 : 16);
    return pm;
}

// The resting picture washed out towards the button face: a disabled button must not look pressable.
QPixmap DisabledPixmap(int picture) {
    QImage img = ToolbarPixmap(picture, false).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int g = 160 + qGray(line[x]) * 64 / 255;
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(img);
}

}  // namespace

namespace {

// A toolbar picture drawn in a state only when a button first shows it in that state: most buttons
// are never under the pointer, and a started program shows each either at rest or disabled.
class ToolbarIconEngine : public QIconEngine {
  public:
    explicit ToolbarIconEngine(int picture) : picture_(picture) {}
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(mode).pixmap(size, Asked(mode), state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return For(mode).pixmap(size / scale, scale, Asked(mode), state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        For(mode).paint(painter, rect, Qt::AlignCenter, Asked(mode), state);
    }
    // As for one picture of kSize: smaller to fit, never larger; answered without drawing, since a
    // toolbar asks it of every button while it lays them out.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize actual(kSize, kSize);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(kSize, kSize)}; }
    QIconEngine* clone() const override { return new ToolbarIconEngine(picture_); }
    QString key() const override { return QStringLiteral("TarvaneToolbarIcon"); }

  private:
    static constexpr int kSize = 32;
    // The rest picture stands in for the states without their own, as an icon of three pictures does.
    static int Slot(QIcon::Mode mode) { return mode == QIcon::Disabled ? 1 : mode == QIcon::Active ? 2 : 0; }
    static QIcon::Mode Asked(QIcon::Mode mode) { return mode == QIcon::Selected ? mode : QIcon::Normal; }
    QIcon& For(QIcon::Mode mode) {
        QIcon& icon = states_[Slot(mode)];
        if (icon.isNull()) {
            switch (Slot(mode)) {
                case 1:
                    icon.addPixmap(DisabledPixmap(picture_));
                    break;
                case 2:
                    icon.addPixmap(ToolbarPixmap(picture_, true));
                    break;
                default:
                    icon.addPixmap(ToolbarPixmap(picture_, false));
                    break;
            }
        }
        return icon;
    }
    int picture_;
    QIcon states_[3];
};

}  // namespace

QIcon ToolbarIcon(int picture) { return QIcon(new ToolbarIconEngine(picture)); }

QIcon ListIcon(int image) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (image) {
        case 1:  // mod entry: a folder
            p.setBrush(QColor(230, 190, 80));
            p.setPen(QColor(150, 110, 30));
            p.drawRect(1, 4, 14, 10);
            p.drawRect(1, 2, 6, 2);
            break;
        case 2:  // document / settings row: a sheet
            p.setBrush(Qt::white);
            p.setPen(QColor(90, 90, 90));
            p.drawRect(3, 1, 10, 14);
            p.drawLine(5, 5, 11, 5);
            p.drawLine(5, 8, 11, 8);
            p.drawLine(5, 11, 9, 11);
            break;
        case 3:  // bot: a head
            p.setBrush(QColor(200, 60, 60));
            p.setPen(QColor(120, 30, 30));
            p.drawEllipse(3, 1, 10, 10);
            p.drawRect(4, 11, 8, 4);
            break;
        default:  // map: a flag
            p.setPen(QColor(60, 60, 60));
            p.drawLine(3, 1, 3, 15);
            p.setBrush(QColor(50, 140, 60));
            p.drawRect(4, 2, 9, 6);
            break;
    }
    return QIcon(pm);
}

QPixmap StartBanner() {
    QPixmap pm(337, 12);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 337, 0);
    g.setColorAt(0, QColor(120, 0, 0));
    g.setColorAt(1, QColor(230, 140, 20));
    p.fillRect(pm.rect(), g);
    return pm;
}

QPixmap SideStrip(int width, int height) {
    QPixmap pm(width, height);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(120, 0, 0));
    g.setColorAt(1, QColor(30, 30, 30));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(240, 200, 120));
    // As large as the strip allows, in width and in length.
    const int size = qMax(10, qMin(width - 12, height / 6));
    p.setFont(PictureTextFont());
    p.translate(width / 2 + size / 3, height - 10);
    p.rotate(-90);
    p.scale(qreal(size) / kPictureTextPixels, qreal(size) / kPictureTextPixels);
    p.drawText(0, 0, QStringLiteral("TARVANE"));
    return pm;
}

ProgramPictureShapes ProgramPicture(qreal size) {
    ProgramPictureShapes shapes;
    shapes.edgeWidth = size / 32;
    const qreal inset = shapes.edgeWidth / 2 + size / 32;
    shapes.square.addRoundedRect(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), size / 6,
                                 size / 6);
    shapes.fill = QLinearGradient(0, 0, 0, size);
    shapes.fill.setColorAt(0, QColor(120, 0, 0));
    shapes.fill.setColorAt(1, QColor(30, 30, 30));
    shapes.edge = QColor(60, 0, 0);
    shapes.letterColour = QColor(240, 200, 120);
    // The letter as an outline, placed by its own bounds: no font is needed to show the picture.
    QPainterPath letter;
    letter.addText(QPointF(), PictureTextFont(), QStringLiteral("T"));
    const QRectF bounds = letter.boundingRect();
    const qreal scale = size * 0.6 / bounds.height();
    QTransform t;
    t.translate(size / 2, size / 2);
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    shapes.letter = t.map(letter);
    return shapes;
}

namespace {

class FirstShow : public QObject {
  public:
    FirstShow(QWidget* widget, std::function<void()> make) : QObject(widget), make_(std::move(make)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            deleteLater();
            make_();
        }
        return false;
    }

  private:
    std::function<void()> make_;
};

}  // namespace

void WhenFirstShown(QWidget* widget, std::function<void()> make) {
    if (widget->isVisible()) {
        make();
        return;
    }
    new FirstShow(widget, std::move(make));
}

void SetPictureWhenShown(QLabel* label, std::function<QPixmap()> draw) {
    WhenFirstShown(label, [label, draw = std::move(draw)] {
        if (label->pixmap().isNull()) label->setPixmap(draw());
    });
}
