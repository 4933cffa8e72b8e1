// The local bot database's line format and BotList.dat's model names.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <random>

#include "bot_management/BotDatabaseFile.h"
#include "bot_management/BotModels.h"
#include "bot_management/BotPortraits.h"
#include "platform/TextFile.h"
#include "support/TextLines.h"

namespace {

std::vector<BotEntry> Listed(const RowStore<BotEntry>& rows) { return {rows.begin(), rows.end()}; }

QString Line(const char* text) {
    QString s = QString::fromLatin1(text);
    s.replace(u'|', FieldSeparator);
    return s;
}

// The file's bytes of the lines, each ended by CR LF.
QByteArray FileBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += EncodeCp1252(line) + "\r\n";
    return bytes;
}

// The read as it was before: the decoded text cut into lines, each line split into its fields.
struct LineByLineRead {
    std::vector<BotEntry> bots;
    bool stopped = false;
    int failedLine = 0;
    bool extraFieldsDropped = false;
};
LineByLineRead ReadLineByLine(const QByteArray& bytes) {
    const QStringList lines = SplitLines(DecodeCp1252(bytes));
    LineByLineRead r;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList pieces = lines[i].isEmpty() ? QStringList() : SplitFields(lines[i]);
        if (pieces.size() < 5) {
            r.stopped = true;
            r.failedLine = static_cast<int>(i + 1);
            return r;
        }
        if (pieces.size() > 5) r.extraFieldsDropped = true;
        r.bots.push_back({pieces[0], pieces[1], pieces[2], pieces[3], pieces[4]});
    }
    return r;
}

}  // namespace

TEST(BotDatabaseFile, ReadsFiveFieldsAndStopsAtAShortLine) {
    struct Case {
        QStringList lines;
        int bots;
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
        const BotDatabaseReadResult r = ParseBotDatabase(FileBytes(c.lines));
        EXPECT_EQ(r.bots, c.bots);
        EXPECT_EQ(BotDatabaseRows(r).size(), size_t(c.bots));
        EXPECT_EQ(r.stopped, c.stopped);
        EXPECT_EQ(r.failedLine, c.failedLine);
        EXPECT_EQ(r.extraFieldsDropped, c.extra);
    }
    EXPECT_EQ(Listed(BotDatabaseRows(ParseBotDatabase(FileBytes({Line("n|m|s|t|d|x|y")})))),
              (std::vector<BotEntry>{{"n", "m", "s", "t", "d"}}));
}

// The read checks and cuts the file's bytes where the earlier read cut its decoded lines: on files made of
// the bytes that matter most (line breaks of each kind, separators, the code page's upper half), every row,
// the stop and its line, and the dropped fields come out the same.
TEST(BotDatabaseFile, ReadsGeneratedFilesAsTheLineByLineReadDid) {
    std::mt19937 random(20261216);
    const auto pick = [&random](const char* from) { return from[random() % std::strlen(from)]; };
    const char* const fieldBytes = "ab ^7\xA0\x80\x81\x9F\xFF";
    const char* const anyBytes =
        "\r\n\xA4\xA4\xA4"
        "ab\x80\x9F\xFF";
    const char* const ends[] = {"\r\n", "\n", "\r", "\r\n"};
    int stops = 0, extras = 0, whole = 0;
    for (int file = 0; file < 3000; ++file) {
        // A third of the files has only lines of five fields or more; the rest has a stray line now and then.
        const unsigned strayPercent = file % 3 == 0 ? 0 : random() % 20;
        QByteArray bytes;
        const int lines = int(random() % 12);
        for (int line = 0; line < lines; ++line) {
            if (random() % 100 < strayPercent) {
                for (int n = int(random() % 8); n > 0; --n) bytes += pick(anyBytes);
            } else {
                const int fields = random() % 10 == 0 ? 6 + int(random() % 2) : 5;
                for (int f = 0; f < fields; ++f) {
                    if (f > 0) bytes += '\xA4';
                    for (int n = int(random() % 4); n > 0; --n) bytes += pick(fieldBytes);
                }
            }
            // The last line may end without a line break.
            if (line + 1 < lines || random() % 2) bytes += ends[random() % 4];
        }
        SCOPED_TRACE(bytes.toHex().toStdString());
        const LineByLineRead expected = ReadLineByLine(bytes);
        const BotDatabaseReadResult r = ParseBotDatabase(bytes);
        ASSERT_EQ(Listed(BotDatabaseRows(r)), expected.bots);
        ASSERT_EQ(r.bots, int(expected.bots.size()));
        ASSERT_EQ(r.stopped, expected.stopped);
        ASSERT_EQ(r.failedLine, expected.failedLine);
        ASSERT_EQ(r.extraFieldsDropped, expected.extraFieldsDropped);
        stops += r.stopped;
        extras += r.extraFieldsDropped;
        whole += !r.stopped && r.bots > 0;
    }
    // The files reached every outcome.
    EXPECT_GT(stops, 100);
    EXPECT_GT(extras, 100);
    EXPECT_GT(whole, 100);
}

TEST(BotDatabaseFile, WritesTheFieldsAsTheyStandAndRefusesWhatTheFormatCannotHold) {
    const RowStore<BotEntry> bots = {{"^1Sar ge ", " sarge", "Hardcore", "", ""}, {"x^", "m", "s", "t", "d"}};
    EXPECT_EQ(SerializeBotDatabase(bots),
              (QStringList{Line("^1Sar ge | sarge|Hardcore||"), Line("x^|m|s|t|d")}));
    EXPECT_EQ(BotDatabaseRows(ParseBotDatabase(FileBytes(SerializeBotDatabase(bots)))), bots);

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
