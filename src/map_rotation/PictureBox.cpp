/*
 * Keeps an off-screen RGB32 image the size of the whole widget that callers draw into through
 * Surface(), which reallocates and blanks it whenever the size differs, so a resize erases the
 * drawing. paintEvent and Shown() both place it at the inner area's top-left, so its right and
 * bottom edges beyond that area stay hidden.
 */
#include "map_rotation/PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

QImage& PictureBox::Surface() {
    if (surface_.size() != size()) {
        surface_ = QImage(size(), QImage::Format_RGB32);
        surface_.fill(palette().color(QPalette::Window));
    }
    return surface_;
}

void PictureBox::Clear() {
    Surface().fill(palette().color(QPalette::Window));
    update();
}

QImage PictureBox::Shown() const {
    // Built at the inner area's size, so a null surface gives plain background.
    QImage shown(contentsRect().size(), QImage::Format_RGB32);
    shown.fill(palette().color(QPalette::Window));
    if (!surface_.isNull()) {
        QPainter p(&shown);
        p.drawImage(0, 0, surface_);
    }
    return shown;
}

void PictureBox::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (surface_.isNull()) return;
    QPainter p(this);
    p.setClipRect(contentsRect());
    p.drawImage(contentsRect().topLeft(), surface_);
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    Surface();
}
