// The local bot database's line format and BotList.dat's model names.
#include <gtest/gtest.h>

#include <QImage>

#include "bot_management/BotDatabaseFile.h"
#include "bot_management/BotModels.h"
#include "bot_management/BotPortraits.h"
#include "platform/TextFile.h"

namespace {

QString Line(const char* text) {
    QString s = QString::fromLatin1(text);
    s.replace(u'|', FieldSeparator);
    return s;
}

}  // namespace

TEST(BotDatabaseFile, ReadsFiveFieldsAndStopsAtAShortLine) {
    struct Case {
        QStringList lines;
        size_t bots;
        bool stopped;
        int failedLine;
        bool extra;
    } cases[] = {
        {{}, 0, false, 0, false},
        {{Line("^1Sarge|sarge|Hardcore|red|0")}, 1, false, 0, false},
        {{Line("a|b|c|d|e"), Line("f|g|h|i|j")}, 2, false, 0, false},
        {{Line("||||")}, 1, false, 0, false},  // empty fields are fields
        {{Line("a|b|c|d|e|f|g")}, 1, false, 0, true},
        {{Line("a|b|c|d|e"), Line("a|b|c"), Line("x|x|x|x|x")}, 1, true, 2, false},
        {{Line("a|b|c|d|e"), QString()}, 1, true, 2, false},  // an empty line has no fields
        {{QString()}, 0, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(u'/').toStdString());
        const BotDatabaseReadResult r = ParseBotDatabase(c.lines);
        EXPECT_EQ(r.bots.size(), c.bots);
        EXPECT_EQ(r.stopped, c.stopped);
        EXPECT_EQ(r.failedLine, c.failedLine);
        EXPECT_EQ(r.extraFieldsDropped, c.extra);
    }
    const BotDatabaseReadResult seven = ParseBotDatabase({Line("n|m|s|t|d|x|y")});
    EXPECT_EQ(seven.bots[0], (BotEntry{"n", "m", "s", "t", "d"}));
}

TEST(BotDatabaseFile, WritesTheFieldsAsTheyStandAndRefusesWhatTheFormatCannotHold) {
    const std::vector<BotEntry> bots = {{"^1Sar ge ", " sarge", "Hardcore", "", ""},
                                        {"x^", "m", "s", "t", "d"}};
    EXPECT_EQ(SerializeBotDatabase(bots),
              (QStringList{Line("^1Sar ge | sarge|Hardcore||"), Line("x^|m|s|t|d")}));
    EXPECT_EQ(ParseBotDatabase(SerializeBotDatabase(bots)).bots, bots);

    EXPECT_TRUE(BotDatabaseFieldFault(bots[0]).isEmpty());
    EXPECT_EQ(BotDatabaseFieldFault({Line("a|b"), "m", "s", "t", "d"}),
              QString::fromUtf8("The name holds the character \"¤\""));
    EXPECT_EQ(BotDatabaseFieldFault({"a", "m", "s", "t", "1\n2"}), "The delay holds a line break");
    EXPECT_EQ(BotDatabaseFieldFault({"a", "m\r", "s", "t", "d"}), "The model holds a line break");
}

TEST(BotModels, BotListItemsGiveTheTextBeforeTheirFirstDot) {
    EXPECT_EQ(ParseBotListModels({"sarge2.bot", "a.b.bot", "noext", ".bot"}),
              (QStringList{"sarge2", "a", ""}));
    EXPECT_EQ(ParseBotListModels({"one.bot, two.bot,  \"three,x.bot\"", "four.bot,"}),
              (QStringList{"one", "two", "three,x", "four"}));
    EXPECT_TRUE(ParseBotListModels({}).isEmpty());
    EXPECT_EQ(BuiltInBotModels().size(), 32);
    EXPECT_EQ(BuiltInBotModels().first(), "Anarki");
    EXPECT_EQ(BuiltInBotModels().last(), "Xaero");
}

TEST(BotPortraits, ThirtyThreeCardsOfTheirOwn) {
    const QSize size(104, 173);
    QList<QImage> seen;
    for (int picture = 1; picture <= kBotPortraitCount; ++picture) {
        const QImage image = BotPortrait(picture, size).toImage();
        ASSERT_EQ(image.size(), size) << picture;
        EXPECT_FALSE(seen.contains(image)) << picture;
        seen << image;
    }
    EXPECT_TRUE(BotPortrait(0, size).isNull());
    EXPECT_TRUE(BotPortrait(34, size).isNull());
}
