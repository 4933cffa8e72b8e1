// The coloured runs of a bot name, as its name box shows them, and how the box draws them.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "bot_management/ColorNameRuns.h"
#include "bot_management/DrawColorName.h"
#include "platform/Twips.h"

namespace {

// "whole:TEXT" for a name drawn whole; else "cell:text/colour" per run, colour as the game's value.
QString Describe(const ColorNameLayout& l) {
    if (!l.cells) return QStringLiteral("whole:") + l.whole;
    QStringList runs;
    for (const ColourRun& r : l.runs)
        runs
            << QStringLiteral("%1:%2/%3").arg(r.firstCell).arg(r.text).arg(r.colour, 6, 16, QLatin1Char('0'));
    return runs.join(u' ');
}

struct Case {
    const char* name;
    const char* shows;
};

}  // namespace

TEST(ColorNameRuns, EveryCodeAndEdgeCaseAsTheBoxShowsIt) {
    const Case cases[] = {
        {"Sarge", "whole:Sarge"},
        {"", "whole:"},
        // Each colour code with its colour value.
        {"^1X", "0:X/0000ff"},
        {"^2X", "0:X/00ff00"},
        {"^3X", "0:X/00ffff"},
        {"^4X", "0:X/ff0000"},
        {"^5X", "0:X/ffff00"},
        {"^6X", "0:X/ff00ff"},
        {"^7X", "0:X/ffffff"},
        {"^1Sarge", "0:Sarge/0000ff"},
        {"^1Ab^4Cd", "0:Ab/0000ff 2:Cd/ff0000"},
        {"^1^2X", "0:X/00ff00"},
        {"^1^2^3X", "0:^3X/00ff00"},
        {"^^0X", "0:^/ffffff 1:X/000000"},
        {"^1^^0X", "0:^/0000ff 1:X/000000"},
        {"a^^0b", "0:a^/ffffff 2:b/000000"},
        {"^^0^1X", "0:^/ffffff 1:^1X/000000"},
        {"^^1X", "0:^/ffffff 1:X/0000ff"},
        {"^1^X", "0:^X/0000ff"},
        {"^0abc", "0:^0abc/ffffff"},
        {"^8x", "0:^8x/ffffff"},
        {"^9x", "0:^9x/ffffff"},
        {"^ax", "0:^ax/ffffff"},
        {"a^b", "0:a^b/ffffff"},
        {"x^", "0:x^/ffffff"},
        {"^1", ""},
        {"Ab^7", "0:Ab/ffffff"},
        {"^1^", "0:^/0000ff"},
        // Codes at the very end of a name.
        {"^", "0:^/ffffff"},
        {"^^", "0:^^/ffffff"},
        {"^9", "0:^9/ffffff"},
        {"a^^0", "0:a^/ffffff"},
        // A code after a plain character leaves an empty cell behind nothing: the cells stay in step.
        {"^1a^2", "0:a/0000ff"},
        {"^1a^2b", "0:a/0000ff 1:b/00ff00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(SplitColorName(QString::fromLatin1(c.name))), QString::fromLatin1(c.shows));
    }
}

TEST(ColorNameRuns, LongNamesKeepOneCellPerCharacter) {
    const QString name = QStringLiteral("^2") + QString(1000, u'x');
    const ColorNameLayout l = SplitColorName(name);
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_EQ(l.runs[0].text.size(), 1000);
    EXPECT_EQ(l.runs[0].colour, 0x00FF00u);
}

namespace {

double Luminance(QColor c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A name box of the main window's size with the name drawn into it.
QImage Drawn(const QString& name) {
    QWidget parent;
    QLabel* box = MakeNameBox(&parent, "ColorName", {60, 660, 5655, 375});
    DrawColorName(box, name);
    return box->pixmap().toImage();
}

}  // namespace

TEST(DrawColorName, EveryColourStandsOutFromTheBoxAndLettersKeepTheirLowerEnds) {
    QWidget parent;
    const QColor back =
        MakeNameBox(&parent, "ColorName", {0, 0, 100, 375})->palette().color(QPalette::Window);
    for (const char* code : {"", "^1", "^2", "^3", "^4", "^5", "^6", "^7", "^^0"}) {
        SCOPED_TRACE(code);
        const QImage image = Drawn(QString::fromLatin1(code) + QStringLiteral("Wgjpqy"));
        ASSERT_FALSE(image.isNull());
        int standOut = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) standOut += Contrast(image.pixelColor(x, y), back) >= 3.0;
        EXPECT_GE(standOut, 60);
        // Where the letters are cut, their ink runs into the bottom row.
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, image.height() - 1), back) << "x " << x;
    }
}

TEST(DrawColorName, CellsAreOneHundredEightyTwipsApart) {
    const QImage image = Drawn(QStringLiteral("^1M^2M^3M^4M^5M"));
    const QColor colours[] = {Qt::red, Qt::green, Qt::yellow, Qt::blue, Qt::cyan};
    int left[5];
    for (int c = 0; c < 5; ++c) {
        left[c] = -1;
        for (int x = 0; x < image.width() && left[c] < 0; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == colours[c]) {
                    left[c] = x;
                    break;
                }
        ASSERT_GE(left[c], 0) << c;
        if (c > 0) {
            EXPECT_EQ(left[c] - left[c - 1], TwipsToPixels(180)) << c;
        }
    }
}
