// Pictures (and fonts) of windows made hidden at the start are made when their window is first shown;
// the toolbar pictures.
#include <gtest/gtest.h>

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include "widgets/Pictures.h"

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

TEST(WhenFirstShown, MakesOnceWhenTheWidgetItselfFirstShows) {
    QWidget window;
    auto* shown = new QWidget(&window);
    auto* hidden = new QWidget(&window);
    hidden->hide();  // as a page of a tab not yet selected
    int shownMade = 0, hiddenMade = 0;
    WhenFirstShown(shown, [&] { ++shownMade; });
    WhenFirstShown(hidden, [&] { ++hiddenMade; });
    EXPECT_EQ(shownMade + hiddenMade, 0);

    window.show();
    EXPECT_EQ(shownMade, 1);
    EXPECT_EQ(hiddenMade, 0);
    hidden->show();
    EXPECT_EQ(hiddenMade, 1);
    window.hide();
    window.show();
    EXPECT_EQ(shownMade, 1);
    EXPECT_EQ(hiddenMade, 1);
    // A widget already on screen: at once.
    int lateMade = 0;
    WhenFirstShown(shown, [&] { ++lateMade; });
    EXPECT_EQ(lateMade, 1);
}

// The box round the light pixels of the glyph on a toolbar picture's face.
QRect GlyphBox(const QImage& picture) {
    QRect box;
    for (int y = 5; y < 27; ++y)
        for (int x = 5; x < 27; ++x)
            if (qGray(picture.pixel(x, y)) > 190) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(ToolbarPictures, GlyphsKeepTheSizeAndPlaceOfTheirOwnFont) {
    // The glyphs are drawn in the pictures' one font, scaled: as large and where they were in a bold font of
    // their own size.
    const char* const glyphs[] = {"+", "O", "S", "X", "A", "E", "D", "F", "\u25B2", "\u25BC", "Q3"};
    for (int picture = 1; picture <= 11; ++picture) {
        QImage own(32, 32, QImage::Format_ARGB32);
        own.fill(Qt::black);
        {
            QPainter p(&own);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::white);
            QFont f;
            f.setBold(true);
            f.setPixelSize(picture == 11 ? 12 : 16);
            p.setFont(f);
            p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromUtf8(glyphs[picture - 1]));
        }
        const QRect expected = GlyphBox(own);
        const QRect drawn = GlyphBox(ToolbarIcon(picture).pixmap(32, 32, QIcon::Normal).toImage());
        ASSERT_FALSE(expected.isEmpty()) << picture;
        EXPECT_LE(qAbs(drawn.left() - expected.left()), 1) << picture;
        EXPECT_LE(qAbs(drawn.right() - expected.right()), 1) << picture;
        EXPECT_LE(qAbs(drawn.top() - expected.top()), 1) << picture;
        EXPECT_LE(qAbs(drawn.bottom() - expected.bottom()), 1) << picture;
    }
}

}  // namespace
