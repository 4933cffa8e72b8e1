/*
 * Tests for reading and writing the config document, a text format in code page 1252 where each
 * row is a numeric list code followed by fields that byte 0xA4 separates, under an optional header
 * line. LoadConfigDocument, ParseConfigDocument and ParseConfigDocumentLines are checked against a
 * fixture sample and hand-built bytes, and SerializeConfigDocument output is compared byte for
 * byte, including round trips. The tests pin which lines are skipped, how an incomplete line stops
 * a load as Partial, and how a missing file or an overlong list fails the whole load and leaves
 * the lists untouched. A local WeightedRotationEntry table shows that adding a field with a
 * fallback keeps earlier documents loadable.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "documents/ConfigDocument.h"
#include "documents/DocumentRowParser.h"
#include "platform/TextFile.h"
#include "support/TempProgramFolder.h"
#include "support/TextLines.h"

// Readable failure output for the records.
void PrintTo(const SettingRow& r, std::ostream* os) {
    *os << '{'
        << qPrintable(QStringList({r.setType, r.cvar, r.value, r.description, r.help, r.bold}).join('|'))
        << '}';
}
// Same form as the SettingRow printer: the five bot fields in declaration order, joined by '|'
// inside braces, so a failed EXPECT_EQ on bot lists shows each row as one readable line.
void PrintTo(const BotEntry& e, std::ostream* os) {
    *os << '{' << qPrintable(QStringList({e.name, e.model, e.skill, e.team, e.delay}).join('|')) << '}';
}
// Map rows print the same way: map, timelimit, fraglimit, capturelimit and gametype joined by '|'.
void PrintTo(const RotationEntry& e, std::ostream* os) {
    *os << '{'
        << qPrintable(QStringList({e.map, e.timelimit, e.fraglimit, e.capturelimit, e.gametype}).join('|'))
        << '}';
}

namespace {

// Document bytes written with '|' for the separator byte 0xA4.
QByteArray Bytes(const char* text) {
    // A literal '|' can never reach a field through this helper, because every one becomes the
    // separator byte; fields that need other high bytes are written with \x escapes in the
    // literal.
    QByteArray b(text);
    b.replace('|', '\xA4');
    return b;
}

// TARVANE_FIXTURES is a string literal given at build time, and literal concatenation joins it to
// the fixture's relative path.
QString SampleFile() { return QStringLiteral(TARVANE_FIXTURES "/documents/Sample6.tvx"); }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so callers that need content assert
    // that it is non-empty, as the round-trip test does.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What Sample6.tvx holds, row by row.
ConfigDocumentData SampleData() {
    // Expected rows of the fixture, list by list, in file order; ExpectSameLists compares against
    // them and several tests use them as a known non-empty document.
    ConfigDocumentData d;
    d.CommandLine = {{"+set", "dedicated", "2", "Dedicated server", "1 = LAN, 2 = Internet", "bold"},
                     {"+set", "net_port", "27960", "Port", "", ""}};
    // The comment-style "//" row is kept as an ordinary settings row. The hostname mixes
    // characters that code page 1252 maps to high bytes with U+0081, U+008D, U+008F, U+0090 and
    // U+009D, the five bytes the code page leaves undefined, so a load must keep both kinds.
    d.Server = {{"//", "", "-----", "----- Server -----", "", ""},
                {"seta", "sv_hostname",
                 QStringLiteral("^1Caf") + QChar(0xE9) + " " + QChar(0x20AC) + " " + QChar(0x81) +
                     QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D) + " " + QChar(0x178),
                 "Server name", "Shown in the browser", ""},
                {"set", "rconpassword", "secret", "Rcon password", "", "Bold"}};
    d.Network = {{"sets", "sv_maxrate", "8000", "Max rate", "", ""}};
    d.Game = {{"set", "g_gametype", "0", "Game type", "0 FFA, 1 Tourney", ""}};
    d.Q3Mod = {{"setu", "mod_x", "", "", "", ""}};
    // The second bot leaves its model, team and delay empty; a row with empty fields is still
    // complete as long as its separators are present.
    d.Manual_Bots = {{"^1Sarge", "sarge", "Nightmare!", "red", "5"}, {"Doom", "", "I Can Win", "", ""}};
    d.Bots_Settings = {{"set", "bot_minplayers", "4", "Minimum players", "", ""}};
    d.Maps = {{"q3dm17", "15", "30", "", "FFA"}, {"q3ctf1", "20", "", "8", "CTF"}};
    // The pb row keeps the command in its first field with an empty cvar; rows are stored as read,
    // whatever their fields hold.
    d.pb = {{"pb_sv_enable", "", "", "PunkBuster", "", ""}};
    d.Info = {{"set", "sv_info", "Hello", "Info line", "", "bold"}};
    return d;
}

// Compares list by list rather than whole documents, so a failure names the category number.
// kSettingsCategories walks the settings lists, while bots and maps, which have their own row
// types, are compared separately.
void ExpectSameLists(const ConfigDocumentData& got, const ConfigDocumentData& want) {
    for (Category c : kSettingsCategories)
        EXPECT_EQ(*got.Settings(c), *want.Settings(c)) << "category " << static_cast<int>(c);
    EXPECT_EQ(got.Manual_Bots, want.Manual_Bots);
    EXPECT_EQ(got.Maps, want.Maps);
}

}  // namespace

TEST(ConfigDocument, LoadsEveryRowKindOfTheSample) {
    ConfigDocumentData d;
    // Success is status Ok with an empty errorText; only Partial and Failed results fill the text.
    const ConfigLoadResult r = LoadConfigDocument(SampleFile(), d);
    EXPECT_EQ(r.status, ConfigLoadStatus::Ok);
    EXPECT_TRUE(r.errorText.isEmpty());
    ExpectSameLists(d, SampleData());
}

TEST(ConfigDocument, SampleRoundTripsToTheSameBytes) {
    const QByteArray original = ReadAll(SampleFile());
    ASSERT_FALSE(original.isEmpty());
    ConfigDocumentData d;
    // Load, then serialize from StoresOf(d), must reproduce the file exactly. This holds only
    // because the fixture already uses the writer's header, CRLF line ends and list order.
    ASSERT_TRUE(LoadConfigDocument(SampleFile(), d).ok());

    const ConfigSaveResult s = SerializeConfigDocument(StoresOf(d));
    ASSERT_TRUE(s.ok) << qPrintable(s.errorText);
    EXPECT_EQ(s.bytes, original);

    // The lines form reads the same rows.
    ConfigDocumentData fromLines;
    // DecodeCp1252 followed by SplitLines feeds the line-based parser, which must build the same
    // document as the byte parser; the two paths agree on every row of the sample.
    ASSERT_TRUE(ParseConfigDocumentLines(SplitLines(DecodeCp1252(original)), fromLines).ok());
    EXPECT_EQ(fromLines, d);
}

TEST(ConfigDocument, WritesTheExactBytesOfEachRowKind) {
    struct Case {
        const char* what;
        ConfigDocumentData doc;
        QByteArray bytes;
    };
    ConfigDocumentData settings;
    settings.Info = {{"seta", "sv_hostname", "My server", "Name", "Help", "bold"}};
    ConfigDocumentData bots;
    bots.Manual_Bots = {{"^1Sarge", "sarge", "Hardcore", "blue", "10"}};
    ConfigDocumentData maps;
    maps.Maps = {{"q3dm1", "10", "20", "0", "FFA"}};
    ConfigDocumentData order;  // rows go out in code order, whatever was filled first
    // An all-empty row is still written as its code followed by one separator per field: six
    // separators for a settings row, giving 0010||||||.
    order.Info = {{"", "", "", "", "", ""}};
    order.Maps = {{"m", "", "", "", ""}};
    order.Bots_Settings = {{"set", "b", "", "", "", ""}};
    order.Manual_Bots = {{"", "", "", "", ""}};
    // CommandLine is filled last but written first. The expected bytes run through codes 0001,
    // 0001, 0006, 0007, 0008 and 0010 in rising order, and the two CommandLine rows keep their
    // relative order.
    order.CommandLine = {{"+set", "a", "1", "", "", ""}, {"+set", "c", "2", "", "", ""}};
    ConfigDocumentData encoded;
    // Each of these three characters must become exactly one code page byte; the expected line
    // shows the bytes in the same order.
    encoded.Server = {{"set", "x", QString(QChar(0x20AC)) + QChar(0xE9) + QChar(0x2122), "", "", ""}};
    // An empty document writes only the header line. Every row is its code, then a separator
    // before each field, then CRLF, with no separator after the last field.
    const Case cases[] = {
        {"empty", {}, "[Tarvane_6]\r\n"},
        {"settings", settings, Bytes("[Tarvane_6]\r\n0010|seta|sv_hostname|My server|Name|Help|bold\r\n")},
        {"bots", bots, Bytes("[Tarvane_6]\r\n0006|^1Sarge|sarge|Hardcore|blue|10\r\n")},
        {"maps", maps, Bytes("[Tarvane_6]\r\n0008|q3dm1|10|20|0|FFA\r\n")},
        {"order", order,
         Bytes("[Tarvane_6]\r\n0001|+set|a|1|||\r\n0001|+set|c|2|||\r\n0006|||||\r\n0007|set|b||||\r\n"
               "0008|m||||\r\n0010||||||\r\n")},
        {"code page", encoded, Bytes("[Tarvane_6]\r\n0002|set|x|\x80\xE9\x99|||\r\n")},
    };
    for (const Case& c : cases) {
        const ConfigSaveResult r = SerializeConfigDocument(StoresOf(c.doc));
        ASSERT_TRUE(r.ok) << c.what << ": " << qPrintable(r.errorText);
        EXPECT_EQ(r.bytes, c.bytes) << c.what;
    }
}

TEST(ConfigDocument, ReadsWhatTheFormatAllowsAndSkipsTheRest) {
    const SettingRow row = {"set", "cv", "val", "desc", "help", ""};
    struct Case {
        const char* what;
        QByteArray bytes;
        RowStore<SettingRow> server;
    };
    // The settings row each case should produce in Server. A file with no header, or with an older
    // header, still loads its rows.
    const Case cases[] = {
        {"empty file", "", {}},
        {"header only", "[Tarvane_6]\r\n", {}},
        {"no header", Bytes("0002|set|cv|val|desc|help|\r\n"), {row}},
        {"older header", Bytes("[Tarvane_5]\r\n0002|set|cv|val|desc|help|\r\n"), {row}},
        {"blank, short and unknown lines",
         Bytes("[Tarvane_6]\r\n\r\n000\r\n0\r\n0000|set|a|b|c|d|\r\n0011|set|a|b|c|d|\r\nabcd|x\r\n"
               "Server_Item1=set|a\r\n 0002|set|cv|val|desc|help|\r\n0002|set|cv|val|desc|help|\r\n"),
         {row}},
        {"code followed by more characters", Bytes("0002xyz|set|cv|val|desc|help|\r\n"), {row}},
        {"extra fields are dropped", Bytes("0002|set|cv|val|desc|help||more|fields\r\n"), {row}},
        {"LF line ends",
         Bytes("[Tarvane_6]\n0002|set|cv|val|desc|help|\n0002|set|cv|val|desc|help|\n"),
         {row, row}},
        {"lone CR line ends", Bytes("[Tarvane_6]\r0002|set|cv|val|desc|help|\r"), {row}},
        {"no final line end", Bytes("[Tarvane_6]\r\n0002|set|cv|val|desc|help|"), {row}},
        {"bold differs in case",
         Bytes("0002|set|cv|val|desc|help|BOLD\r\n"),
         {{"set", "cv", "val", "desc", "help", "BOLD"}}},
        {"stray bytes 0x80-0x9F",
         Bytes("0002|\x80\x81|\x9F|\x8D\x90|\x9D|\x8F|\r\n"),
         {{QString(QChar(0x20AC)) + QChar(0x81), QString(QChar(0x178)), QString(QChar(0x8D)) + QChar(0x90),
           QString(QChar(0x9D)), QString(QChar(0x8F)), ""}}},
    };
    for (const Case& c : cases) {
        ConfigDocumentData d;
        const ConfigLoadResult r = ParseConfigDocument(c.bytes, d);
        EXPECT_EQ(r.status, ConfigLoadStatus::Ok) << c.what << ": " << qPrintable(r.errorText);
        EXPECT_EQ(d.Server, c.server) << c.what;
        // Clearing Server and then comparing with an empty document proves that no case leaked a
        // row into another list.
        d.Server.clear();
        EXPECT_EQ(d, ConfigDocumentData{}) << c.what;
    }
}

TEST(ConfigDocument, RowsGoToTheirListInFileOrder) {
    ConfigDocumentData d;
    // Lists interleave in the file, with 0010 going to Info, 0008 to Maps, 0002 to Server and 0006
    // to Manual_Bots. Rows of one list keep the order they had in the file, so s1 comes before s2
    // and m2 is second.
    const QByteArray bytes = Bytes(
        "0010|set|i1||||\r\n0008|m1||||\r\n0002|set|s1||||\r\n0006|b1||||\r\n0002|set|s2||||\r\n0008|m2||||"
        "\r\n");
    ASSERT_TRUE(ParseConfigDocument(bytes, d).ok());
    ASSERT_EQ(d.Server.size(), 2u);
    EXPECT_EQ(d.Server[0].cvar, "s1");
    EXPECT_EQ(d.Server[1].cvar, "s2");
    ASSERT_EQ(d.Maps.size(), 2u);
    EXPECT_EQ(d.Maps[1].map, "m2");
    ASSERT_EQ(d.Info.size(), 1u);
    ASSERT_EQ(d.Manual_Bots.size(), 1u);
}

TEST(ConfigDocument, LoadingAppendsToWhatTheListsHold) {
    ConfigDocumentData d;
    ASSERT_TRUE(LoadConfigDocument(SampleFile(), d).ok());
    // The load does not clear the lists first, so a second load of the same file doubles each one.
    ASSERT_TRUE(LoadConfigDocument(SampleFile(), d).ok());
    const ConfigDocumentData once = SampleData();
    EXPECT_EQ(d.Server.size(), 2 * once.Server.size());
    EXPECT_EQ(d.Maps.size(), 2 * once.Maps.size());
    // The second copy begins right after the first. The sample has three Server rows, so index 3
    // holds the first row again.
    EXPECT_EQ(d.Server[once.Server.size()], once.Server[0]);
}

// A line that lacks a field its row needs stops the load: earlier rows stay, the faulty line's row is
// not kept (made whole with empty fields it would be saved as a row nobody wrote), later lines are not read.
TEST(ConfigDocument, StopsAtAnIncompleteLine) {
    struct Case {
        const char* line;
        QString needs;  // the description's tail
    };
    // Counts are of fields after the code. "0002|set|cv|val|desc" splits into the code plus four
    // fields, short of the six a settings row needs, and a bare code counts as zero.
    const Case cases[] = {
        {"0002", "a settings row needs 6 fields after its code, the line has 0"},
        {"0002|set", "a settings row needs 6 fields after its code, the line has 1"},
        {"0002|set|cv|val|desc", "a settings row needs 6 fields after its code, the line has 4"},
        {"0002|set|cv|val|desc|help", "a settings row needs 6 fields after its code, the line has 5"},
        {"0006", "a bot row needs 5 fields after its code, the line has 0"},
        {"0006|Sarge|sarge", "a bot row needs 5 fields after its code, the line has 2"},
        {"0006|a|b|c|d", "a bot row needs 5 fields after its code, the line has 4"},
        {"0008|q3dm1", "a map row needs 5 fields after its code, the line has 1"},
        {"0008|q3dm1|10|20|0", "a map row needs 5 fields after its code, the line has 4"},
    };
    const SettingRow before = {"set", "before", "1", "", "", ""};
    for (const Case& c : cases) {
        const QByteArray faulty = Bytes(c.line);
        const QByteArray bytes = Bytes("[Tarvane_6]\r\n0002|set|before|1|||\r\n0006|A|a|Hardcore|red|1\r\n") +
                                 faulty + Bytes("\r\n0002|set|after|2|||\r\n");
        ConfigDocumentData d;
        const ConfigLoadResult r = ParseConfigDocument(bytes, d);
        SCOPED_TRACE(c.line);
        // The lines form stops the same way.
        ConfigDocumentData fromLines;
        // The line-based parser must stop at the same line with the same rows and the same error
        // text.
        const ConfigLoadResult rl = ParseConfigDocumentLines(SplitLines(DecodeCp1252(bytes)), fromLines);
        EXPECT_EQ(fromLines, d);
        EXPECT_EQ(rl.errorText, r.errorText);
        EXPECT_EQ(r.status, ConfigLoadStatus::Partial);
        EXPECT_EQ(r.faultyLineNumber, 4);
        // The Partial text joins, with CRLF, the load title block, the line's description, the
        // number 9 and the faulty line decoded from the code page.
        EXPECT_EQ(r.errorText, "Error Can't load the configfile\r\n\r\nTarvane\r\nLine 4 is incomplete: " +
                                   c.needs + "\r\n9\r\n" + DecodeCp1252(faulty));

        // Rows read before the fault stay in their lists; the faulty row and everything after it
        // are absent, so Maps stays empty even for the map cases.
        EXPECT_EQ(d.Server, RowStore<SettingRow>{before});
        EXPECT_EQ(d.Manual_Bots, (RowStore<BotEntry>{{"A", "a", "Hardcore", "red", "1"}}));
        EXPECT_TRUE(d.Maps.empty());
    }
}

TEST(ConfigDocument, MissingOrUnreadableFileFailsAndTouchesNothing) {
    TempProgramFolder dir;
    // A folder named like a document exists but cannot be read as a file, which is a second way to
    // fail besides a missing path.
    ASSERT_TRUE(QDir(dir.Path()).mkpath("Data/folder.tvx"));
    struct Case {
        QString path;
        QString description;
        int number;
    } cases[] = {
        {dir.File("Data/missing.tvx"), "File not found: " + dir.File("Data/missing.tvx"), 53},
        {dir.File("Data/folder.tvx"), "", 75},
    };
    for (const Case& c : cases) {
        // The lists start filled with the sample so the test can see that a failed load leaves
        // them exactly as they were, unlike a Partial load, which keeps the rows read before the
        // fault.
        ConfigDocumentData d = SampleData();
        const ConfigLoadResult r = LoadConfigDocument(c.path, d);
        EXPECT_EQ(r.status, ConfigLoadStatus::Failed) << qPrintable(c.path);
        EXPECT_TRUE(r.errorText.startsWith("Error Can't load the configfile\r\n\r\nTarvane\r\n"));
        // A Failed text ends with its number and a CRLF, whereas a Partial text ends with the
        // faulty line.
        EXPECT_TRUE(r.errorText.endsWith("\r\n" + QString::number(c.number) + "\r\n"))
            << qPrintable(r.errorText);
        if (!c.description.isEmpty()) {
            EXPECT_TRUE(r.errorText.contains("\r\n" + c.description + "\r\n"));
        }
        EXPECT_EQ(d, SampleData());
    }
}

TEST(ConfigDocument, EmptyFileLoadsNothing) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("Data/empty.tvx", ""));
    ConfigDocumentData d;
    // A zero-byte file is a successful load of nothing, not a failure.
    EXPECT_EQ(LoadConfigDocument(dir.File("Data/empty.tvx"), d).status, ConfigLoadStatus::Ok);
    EXPECT_EQ(d, ConfigDocumentData{});
}

TEST(ConfigDocument, EveryCharacterIsJudgedWhereverItStandsInALongField) {
    // Long plain runs are copied in blocks: what follows them must be judged at any place in a block.
    struct Kind {
        QChar c;
        bool storable;
    } kinds[] = {{QChar(0xE9), true},  {QChar(0x20AC), true}, {QChar(0x09), true},  {QChar(0x7F), true},
                 {QChar('\r'), false}, {QChar('\n'), false},  {QChar(0xA4), false}, {QChar(0x3A9), false}};
    for (const Kind& k : kinds) {
        // Offsets 0 to 17 of a 20-character value put the odd character both inside a plain run
        // and near its end, never in the last two places.
        for (int at = 0; at < 18; ++at) {
            QString value(20, u'a');
            value[at] = k.c;
            ConfigDocumentData d;
            d.Server = {{"set", "sv_hostname", value, "", "", ""}};
            const ConfigSaveResult r = SerializeConfigDocument(StoresOf(d));
            ASSERT_EQ(r.ok, k.storable) << int(k.c.unicode()) << " at " << at;
            if (k.storable) {
                // The stored value must appear between two separators as its exact code page
                // bytes, with nothing dropped or added around the odd character.
                EXPECT_TRUE(r.bytes.contains("\xA4" + EncodeCp1252(value) + "\xA4"))
                    << int(k.c.unicode()) << " at " << at;
            }
        }
    }
}

// Plain rows are copied in blocks with their separators turned to "¤": at every length of a row, with a
// separator, a line break or another character at every place, each field comes out as its code page bytes.
TEST(ConfigDocument, RowsOfEveryLengthWriteAsTheirFields) {
    const QByteArray sep(1, '\xA4');
    const QChar kinds[] = {u'a', QChar(0x7F), u'\t', QChar(0xE9), QChar(0x20AC), u'\r', u'\n', QChar(0x3A9)};
    for (int length = 0; length <= 40; ++length) {
        for (int at = 0; at <= length; ++at) {
            for (const QChar kind : kinds) {
                // `kind` stands at `at` of a text (or nowhere), which is the first field, whose length moves
                // the separators after it, or the last, which runs to the row's end.
                QString text(length, u'm');
                if (at < length) text[at] = kind;
                // The first row puts the text in the map field, so its length shifts every
                // separator after it. The second ends with the text, so it runs to the row's end.
                // at % 3 gives a middle field of 0, 1 or 2 characters, moving the separators
                // further.
                const RotationEntry rows[] = {{text, "15", QString(at % 3, u't'), "", "CTF"},
                                              {"q3dm1", QString(at % 3, u't'), "", "8", text}};
                for (const RotationEntry& row : rows) {
                    ConfigDocumentData d;
                    d.Maps = {row};
                    const ConfigSaveResult r = SerializeConfigDocument(StoresOf(d));
                    // FirstUnstorableCharacter returns empty only when every character of the text
                    // is storable, and the save must succeed exactly then.
                    const QString bad = FirstUnstorableCharacter(text);
                    ASSERT_EQ(r.ok, bad.isEmpty()) << length << " " << at << " " << int(kind.unicode());
                    if (!r.ok) continue;
                    // The expected row is built field by field: code 0008, then for each of the
                    // five fields a separator and that field's code page bytes.
                    QByteArray want = "[Tarvane_6]\r\n0008";
                    for (const QString& field :
                         {row.map, row.timelimit, row.fraglimit, row.capturelimit, row.gametype})
                        want += sep + EncodeCp1252(field);
                    ASSERT_EQ(r.bytes, want + "\r\n") << length << " " << at << " " << int(kind.unicode());
                }
            }
        }
    }
}

TEST(ConfigDocument, ListOf32767RowsCannotBeSaved) {
    ConfigDocumentData d;
    // Default rows are enough, since the limit counts rows, not content. kMaxSavedRowsPerList rows
    // save, and the one pushed next makes the list too long.
    for (int i = 0; i < kMaxSavedRowsPerList; ++i) d.Maps.push_back({});
    EXPECT_TRUE(SerializeConfigDocument(StoresOf(d)).ok);
    d.Maps.push_back({});
    const ConfigSaveResult r = SerializeConfigDocument(StoresOf(d));
    EXPECT_FALSE(r.ok);
    // The refusal names the tab by its list name and the limit, 32766, and ends with 6 and no
    // trailing CRLF.
    EXPECT_EQ(
        r.errorText,
        "Error Can't save the configfile\r\n\r\nTarvane\r\nThe \"Maps\" tab holds more than 32766 rows, more "
        "than a document can store\r\n6");
}

// A save writes at most 32,766 rows a list, so a document with a longer list is refused by its load, whole
// and with the save's own description: it would open and never be saved again. At the limit it loads and
// saves byte for byte.
TEST(ConfigDocument, AListLongerThanASaveWritesIsNotLoaded) {
    // One list of each row kind (a settings list, the bots and the maps) with a line that makes a
    // complete row of it.
    const struct {
        Category list;
        const char* line;
    } kinds[] = {{Category::Server, "0002|set|sv_x|1|||"},
                 {Category::Manual_Bots, "0006|Sarge|sarge|Hardcore|red|0"},
                 {Category::Maps, "0008|q3dm1|10|20|0|FFA"}};
    TempProgramFolder dir;
    for (const auto& k : kinds) {
        const QByteArray line = Bytes(k.line) + "\r\n";
        // held: rows the lists hold before the load; rows: the file's rows of that list.
        for (const auto& [held, rows] :
             {std::pair{0, kMaxSavedRowsPerList}, std::pair{0, kMaxSavedRowsPerList + 1},
              std::pair{1, kMaxSavedRowsPerList}}) {
            SCOPED_TRACE(testing::Message() << k.line << " held " << held << " rows " << rows);
            // A CommandLine row before the run and an Info row after it belong to other lists;
            // they must not count toward the run's limit, and at the limit they also round-trip.
            QByteArray bytes = Bytes("[Tarvane_6]\r\n0001|set|+set dedicated|1|||\r\n");
            for (int i = 0; i < rows; ++i) bytes += line;
            bytes += Bytes("0010|//|note|x|||\r\n");
            ASSERT_TRUE(dir.Write("Data/long.tvx", bytes));
            ConfigDocumentData d;
            if (held > 0) {
                // Parsing the single line puts the held row into the same list the file fills.
                ASSERT_TRUE(ParseConfigDocument(line, d).ok());
            }
            const ConfigDocumentData before = d;
            const ConfigLoadResult r = LoadConfigDocument(dir.File("Data/long.tvx"), d);
            if (held + rows <= kMaxSavedRowsPerList) {
                ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
                const ConfigSaveResult saved = SerializeConfigDocument(StoresOf(d));
                ASSERT_TRUE(saved.ok);
                EXPECT_EQ(saved.bytes, bytes);
                continue;
            }
            // What a save of those rows says, framed as a load's failure, with the first line past the limit.
            ConfigDocumentData whole;
            // Building limit plus one rows of the same list and saving them yields the save's own
            // description, which the load must repeat word for word.
            for (int i = 0; i <= kMaxSavedRowsPerList; ++i) {
                if (k.list == Category::Manual_Bots)
                    whole.Manual_Bots.push_back({});
                else if (k.list == Category::Maps)
                    whole.Maps.push_back({});
                else
                    whole.Settings(k.list)->push_back({});
            }
            const ConfigSaveResult save = SerializeConfigDocument(StoresOf(whole));
            ASSERT_FALSE(save.ok);
            // Split on CRLF, index 3 is the description: it comes after the title, the blank line
            // and the program name.
            const QString description = save.errorText.split("\r\n").at(3);
            EXPECT_TRUE(description.contains("holds more than 32766 rows")) << description.toStdString();
            EXPECT_EQ(r.status, ConfigLoadStatus::Failed);
            EXPECT_EQ(r.errorText, "Error Can't load the configfile\r\n\r\nTarvane\r\n" + description +
                                       "\r\n6\r\n" + DecodeCp1252(Bytes(k.line)));
            EXPECT_EQ(r.faultyLineNumber, 2 + kMaxSavedRowsPerList + 1 - held);
            // The failed load leaves the lists as they were, the held row included, and the file
            // is not rewritten.
            EXPECT_EQ(d, before);
            EXPECT_EQ(dir.Read("Data/long.tvx"), bytes);
        }
    }
}

// A rotation row of a later version, with one field more: adding a field with a fallback is a change to
// the table alone, and every document written before it still loads.
struct WeightedRotationEntry {
    // Six text fields: the first five in RotationEntry's order, and weight added at the end.
    QString map, timelimit, fraglimit, capturelimit, gametype, weight;
};
// Specializing RecordTable is how the shared row parser learns a row type. kKind is the word used
// in its errors, giving "a map row", and kFields ties each member to its position after the code.
template <>
struct RecordTable<WeightedRotationEntry> {
    static constexpr const char* kKind = "map";
    // Positions count fields after the code. Only weight has a fallback, "1", so a five-field line
    // loads with that weight, while a four-field line is still incomplete and the error asks for 5
    // fields.
    static constexpr RecordField<WeightedRotationEntry> kFields[] = {
        {&WeightedRotationEntry::map, "map name", 1, CellPart::Text, ConfigPart::RequiredWord},
        {&WeightedRotationEntry::timelimit, "timelimit", 2, CellPart::Text, ConfigPart::Word},
        {&WeightedRotationEntry::fraglimit, "fraglimit", 3, CellPart::Text, ConfigPart::Word},
        {&WeightedRotationEntry::capturelimit, "capturelimit", 4, CellPart::Text, ConfigPart::Word},
        {&WeightedRotationEntry::gametype, "game type", 5, CellPart::Text, ConfigPart::None},
        {&WeightedRotationEntry::weight, "weight", 6, CellPart::Text, ConfigPart::None, "1"},
    };
    // Seven column entries for six fields, the first with an empty heading.
    static constexpr ListColumn kColumns[] = {
        {"", 617},           {"Map Name", 1764},     {"Timelimit", 1764},
        {"Fraqlimit", 1764}, {"Capturelimit", 1764}, {"Gametype", 1764},
        {"Weight", 1000}};
};

namespace {

// The map lines of a document read as weighted rows; stops at the first fault.
ConfigLoadResult ParseWeightedMaps(const QByteArray& bytes, RowStore<WeightedRotationEntry>& into) {
    ConfigLoadResult r;
    // ForEachDocumentLine passes each line with its 1-based number. Returning true for non-map
    // lines skips them, while a map line's result comes from ParseRowFields, so its first fault
    // ends the walk with r filled.
    ForEachDocumentLine(bytes, [&](QByteArrayView line, int number) {
        return DocumentLineCode(line) != static_cast<int>(Category::Maps) ||
               ParseRowFields(line, number, into, r);
    });
    return r;
}

}  // namespace

TEST(ConfigDocument, FieldWithAFallbackLoadsEveryEarlierDocument) {
    // Two existing documents written without a weight field: the sample fixture and a
    // configuration from the source data folder.
    const QString documents[] = {SampleFile(), QStringLiteral(TARVANE_SOURCE_DATA "/configs/Default.tvx")};
    for (const QString& path : documents) {
        SCOPED_TRACE(qPrintable(path));
        const QByteArray bytes = ReadAll(path);
        ConfigDocumentData today;
        // Today's parse supplies the reference rows that each weighted row must match field for
        // field.
        ASSERT_TRUE(ParseConfigDocument(bytes, today).ok());
        ASSERT_FALSE(today.Maps.empty());
        RowStore<WeightedRotationEntry> weighted;
        const ConfigLoadResult r = ParseWeightedMaps(bytes, weighted);
        EXPECT_TRUE(r.ok()) << qPrintable(r.errorText);
        ASSERT_EQ(weighted.size(), today.Maps.size());
        for (size_t i = 0; i < weighted.size(); ++i) {
            const WeightedRotationEntry w = weighted[i];
            const RotationEntry t = today.Maps[i];
            EXPECT_EQ(QStringList({w.map, w.timelimit, w.fraglimit, w.capturelimit, w.gametype}),
                      QStringList({t.map, t.timelimit, t.fraglimit, t.capturelimit, t.gametype}));
            // Every earlier map line has five fields, so weight falls back to "1" on each row.
            EXPECT_EQ(w.weight, "1") << "row " << i;
        }
    }
    // A line that holds the field keeps its own; one that lacks a field without a fallback is incomplete as
    // ever, its row not kept; fields beyond the table are ignored.
    RowStore<WeightedRotationEntry> weighted;
    const ConfigLoadResult r = ParseWeightedMaps(
        Bytes("0008|q3dm1|10|20|0|FFA|3\r\n0008|q3dm2|1|2|3|CTF|5|extra\r\n0008|q3dm3|10|20|0\r\n"),
        weighted);
    ASSERT_EQ(weighted.size(), 2u);
    EXPECT_EQ(weighted[0].weight, "3");
    EXPECT_EQ(weighted[1].weight, "5");
    EXPECT_EQ(weighted[1].gametype, "CTF");
    EXPECT_EQ(r.status, ConfigLoadStatus::Partial);
    EXPECT_EQ(r.faultyLineNumber, 3);
    EXPECT_EQ(r.errorText,
              "Error Can't load the configfile\r\n\r\nTarvane\r\nLine 3 is incomplete: a map row "
              "needs 5 fields after its code, the line has 4\r\n9\r\n" +
                  DecodeCp1252(Bytes("0008|q3dm3|10|20|0")));
}

// Every byte of a field reads as code page 1252 says, whatever else its line holds.
TEST(ConfigDocument, EveryByteOfAFieldReadsAsTheCodePageSays) {
    // Every byte except CR, LF and the separator 0xA4, which cannot appear inside a field: 253
    // bytes in all.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n' && b != 0xA4) all += static_cast<char>(b);
    // The whole set; a plain prefix followed by the bytes from 0x7F up; only the bytes below 0x7F;
    // and the single byte 0xE9 alone. Plain and high bytes therefore meet at different offsets.
    const QByteArray lines[] = {all, "plain" + all.mid(0x7F), all.left(0x7F), QByteArray("\xE9")};
    for (const QByteArray& field : lines) {
        ConfigDocumentData d;
        ASSERT_TRUE(ParseConfigDocument(Bytes("0004|set|cv|") + field + Bytes("|d|h|\r\n"), d).ok());
        ASSERT_EQ(d.Game.size(), 1u);
        // The neighbouring cvar and description must come through intact, showing that no byte in
        // the value ended the field early.
        EXPECT_EQ(d.Game[0].value, DecodeCp1252(field));
        EXPECT_EQ(d.Game[0].cvar, "cv");
        EXPECT_EQ(d.Game[0].description, "d");
    }
}

// Plain runs are judged in blocks of bytes: a byte 0x80-0x9F reads as code page 1252 at any place of a
// field of any length, not as Latin-1.
TEST(ConfigDocument, EveryPlaceOfAHighByteInAFieldReadsAsTheCodePageSays) {
    ConfigDocumentData euro;
    // Byte 0x80 right after seven plain bytes must read as U+20AC, not as U+0080.
    ASSERT_TRUE(ParseConfigDocument(Bytes("0004|set|cv|1234567\x80|d|h|\r\n"), euro).ok());
    ASSERT_EQ(euro.Game.size(), 1u);
    EXPECT_EQ(euro.Game[0].value, QStringLiteral("1234567") + QChar(0x20AC));
    // Every length up to 24 and every place for each byte from 0x80 to 0x9F, each compared against
    // DecodeCp1252 of the same bytes.
    for (int length = 1; length <= 24; ++length) {
        for (int at = 0; at < length; ++at) {
            for (int b = 0x80; b <= 0x9F; ++b) {
                QByteArray field(length, 'a');
                field[at] = static_cast<char>(b);
                ConfigDocumentData d;
                ASSERT_TRUE(ParseConfigDocument(Bytes("0004|set|cv|") + field + Bytes("|d|h|\r\n"), d).ok());
                ASSERT_EQ(d.Game.size(), 1u);
                ASSERT_EQ(d.Game[0].value, DecodeCp1252(field))
                    << "byte " << b << " at " << at << " of " << length;
            }
        }
    }
}

// The writer reads the packed rows; character by character it writes each field as its code page byte, or
// refuses the row naming the first character a field cannot hold.
TEST(ConfigDocument, PackedRowsWriteAsTheRowsThemselves) {
    std::vector<QString> values;
    // Every UTF-16 code unit followed by 'x', lone surrogates included, then a valid surrogate
    // pair after 'a' and a lone high surrogate before a pair.
    for (char32_t c = 0; c < 0x10000; ++c) values.push_back(QString(QChar(static_cast<char16_t>(c))) + "x");
    values.push_back(QStringLiteral("a") + QChar(0xD83D) + QChar(0xDE00));
    values.push_back(QString(QChar(0xD83D)) + QChar(0xD83D) + QChar(0xDE00));
    const QByteArray sep(1, '\xA4');
    for (const QString& value : values) {
        // The same value goes into a Game settings row and into a Maps row. Game's code 0004 is
        // written before 0008, so when the value cannot be stored, the error names row 1 of the
        // Game tab.
        const SettingRow row = {"set", "cv", value, QStringLiteral("d") + QChar(0xE9), "", ""};
        const RotationEntry map = {"q3dm1", value, "", "", ""};
        ConfigDocumentData doc;
        doc.Game.push_back(row);
        doc.Maps.push_back(map);
        const ConfigSaveResult packed = SerializeConfigDocument(StoresOf(doc));
        const QString bad = FirstUnstorableCharacter(value);
        ASSERT_EQ(packed.ok, bad.isEmpty()) << int(value[0].unicode());
        if (packed.ok) {
            const QByteArray bytes = EncodeCp1252(value);
            ASSERT_EQ(packed.bytes, "[Tarvane_6]\r\n0004" + sep + "set" + sep + "cv" + sep + bytes + sep +
                                        "d\xE9" + sep + sep + "\r\n0008" + sep + "q3dm1" + sep + bytes + sep +
                                        sep + sep + "\r\n")
                << int(value[0].unicode());
        } else {
            // A refused save returns no bytes at all, not even the rows written before the bad
            // field.
            ASSERT_TRUE(packed.bytes.isEmpty()) << int(value[0].unicode());
            ASSERT_EQ(
                packed.errorText,
                ConfigSaveFailureText("Row 1 of the \"Game\" tab holds " + UnstorableCharacterText(bad) +
                                          " in its value, which a document cannot store; remove it and "
                                          "save again",
                                      kDocErrFieldBreaksLine))
                << int(value[0].unicode());
        }
    }
    // A buffer with room is used; its bytes are not kept.
    QByteArray buffer(4096, 'z');
    // A buffer passed in with room is reused as the output's storage, so the data pointer is
    // unchanged. Because the output equals the sample file, none of the 'z' filler remains.
    const char* at = buffer.constData();
    const ConfigSaveResult r = SerializeConfigDocument(StoresOf(SampleData()), std::move(buffer));
    EXPECT_EQ(r.bytes.constData(), at);
    EXPECT_EQ(r.bytes, ReadAll(SampleFile()));
}
