// The coloured runs of a bot name, as its name box shows them.
#include <gtest/gtest.h>

#include <QStringList>

#include "bot_management/ColorNameRuns.h"

namespace {

// "whole:TEXT" for a name drawn whole; else "cell:text/colour" per run, colour as the game's value.
QString Describe(const ColorNameLayout& l) {
    if (!l.cells) return QStringLiteral("whole:") + l.whole;
    QStringList runs;
    for (const ColourRun& r : l.runs)
        runs << QStringLiteral("%1:%2/%3").arg(r.firstCell).arg(r.text).arg(r.colour, 6, 16, QLatin1Char('0'));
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
