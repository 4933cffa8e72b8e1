#pragma once
// A picture box: a sunken frame over a background colour, with a drawing surface that keeps what was
// painted on it until it is cleared (painting happens outside paint events, as the painter does it).
#include <QFrame>
#include <QImage>

class PictureBox : public QFrame {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    // Erases the surface to the background colour.
    void Clear();
    // The surface: the box's outer size, anchored at the top-left corner of its inner area.
    QImage& Surface();
    // What the inner area shows, as the screen would.
    QImage Shown() const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    QImage surface_;
};
