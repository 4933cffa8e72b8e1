// Pictures of windows made hidden at the start are drawn when their window is first shown.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "app/Pictures.h"

namespace {

TEST(PictureWhenShown, DrawnOnceWhenTheWindowFirstShowsAndNeverOverAPictureSetMeanwhile) {
    QWidget window;
    auto* strip = new QLabel(&window);
    auto* shot = new QLabel(&window);
    int draws = 0;
    const auto red = [&draws] {
        ++draws;
        QPixmap p(4, 4);
        p.fill(Qt::red);
        return p;
    };
    SetPictureWhenShown(strip, red);
    SetPictureWhenShown(shot, red);
    QPixmap blue(4, 4);
    blue.fill(Qt::blue);
    shot->setPixmap(blue);
    EXPECT_EQ(draws, 0);
    EXPECT_TRUE(strip->pixmap().isNull());

    window.show();
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(strip->pixmap().toImage().pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(shot->pixmap().toImage().pixel(0, 0), QColor(Qt::blue).rgb());
    window.hide();
    window.show();
    EXPECT_EQ(draws, 1);

    // A label that is already on screen gets its picture at once.
    auto* late = new QLabel(&window);
    late->show();
    SetPictureWhenShown(late, red);
    EXPECT_EQ(draws, 2);
    EXPECT_FALSE(late->pixmap().isNull());
}

}  // namespace
