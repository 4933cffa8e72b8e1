/*
 * Tests for turning picked files into new data documents: exact header detection, line-by-line
 * conversion of version 4 and 5 rows into version 6 rows, refusals with the line that stopped
 * them, free data file names chosen from random draws, import and New writing into a Data folder,
 * and checks of the shipped template and cvar list. The conversion tests call pure functions with
 * literal lines. The file tests work in a fresh TempProgramFolder each and pass a StubRandom, so
 * the file name each draw gives can be known in advance. Only StubRandom keeps state between
 * calls: its draws and a call count.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <optional>

#include "documents/ConfigDocument.h"
#include "documents/ImportDocument.h"
#include "platform/TextFile.h"
#include "support/TempProgramFolder.h"
#include "support/TextLines.h"

namespace {

// Test texts write the field separator as '|'.
QString F(const char* text) { return QString::fromLatin1(text).replace(u'|', FieldSeparator); }

// Runs each text through F, so a whole test document can be written with '|' and still carry the
// real separator.
QStringList Lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out.append(F(t));
    return out;
}

// A file that cannot be opened gives empty bytes, so a missing shipped file fails the later prefix
// and suffix checks instead of stopping here.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a path under the fixtures' import folder at TARVANE_FIXTURES.
QString Fixture(const char* name) {
    return QStringLiteral(TARVANE_FIXTURES "/import/") + QLatin1String(name);
}

// Lists plain files only, without subfolders or the dot entries; a Data folder that does not exist
// gives an empty list, which the refusal tests count as nothing left behind.
QStringList DataFiles(const TempProgramFolder& dir) {
    return QDir(dir.File("Data")).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

// A generator that replays draws and counts them.
struct StubRandom {
    // Draws are replayed in order; once the list is used up the last one repeats, e.g. {0.0} gives
    // 0.0 on every call, and an empty list gives 0.0.
    QList<double> draws;
    // Counts every call, including the ones past the end of draws, so tests can pin how many
    // candidates were tried.
    int calls = 0;
    // The returned source holds this pointer, so the StubRandom must outlive every use of it.
    RandomSource Source() {
        return [this] {
            // qMin keeps the index on the last draw once calls reaches the end of draws.
            const double d = draws.isEmpty() ? 0.0 : draws[qMin<qsizetype>(calls, draws.size() - 1)];
            ++calls;
            return d;
        };
    }
};

// The start of every conversion refusal; a missing or unknown header gives this text alone.
const QString kInvalid = QStringLiteral("This is a invalid Tarvane config file");
const QString kV4Notice = QStringLiteral("You have to put the commandline items to the commandline tab");

}  // namespace

// Only the three exact headers are known: a lower-case name, a trailing blank, an unknown number
// or an empty line each give Invalid.
TEST(ImportConversion, HeadersAreMatchedExactly) {
    const struct {
        const char* line;
        DocumentVersion version;
    } cases[] = {
        {"[Tarvane_6]", DocumentVersion::V6},
        {"[Tarvane_5]", DocumentVersion::V5},
        {"[Tarvane_4]", DocumentVersion::V4},
        {"[tarvane_6]", DocumentVersion::Invalid},
        {"[Tarvane_6] ", DocumentVersion::Invalid},
        {"[Tarvane_3]", DocumentVersion::Invalid},
        {"", DocumentVersion::Invalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentVersionOf(QString::fromLatin1(c.line)), c.version) << c.line;
}

// Each legacy line is converted alone, by its prefix and the document version; the expected text
// shows the list code, the separator, then what followed the first "=".
TEST(ImportConversion, LegacyLinesByPrefixAndVersion) {
    using V = DocumentVersion;
    const struct {
        V version;
        const char* line;
        // nullptr marks a line the conversion drops, so the check expects no value at all.
        const char* out;  // nullptr: dropped
    } cases[] = {
        // Every section line is dropped, in both versions where the version has it.
        {V::V5, "Commandline_Items=", nullptr},
        {V::V5, "Server_Items=", nullptr},
        {V::V5, "Network_Items=", nullptr},
        {V::V5, "Game_Items=", nullptr},
        {V::V5, "MOD_Items=", nullptr},
        {V::V5, "Manual_Bots_Items=", nullptr},
        {V::V5, "Bots_Items=", nullptr},
        {V::V5, "Maps_Items=", nullptr},
        {V::V5, "PB_Items=", nullptr},
        {V::V5, "Info_Items=", nullptr},
        {V::V4, "Server_Items=", nullptr},
        {V::V4, "Info_Items=", nullptr},
        // Every row prefix in version 5: code, separator, the text after the first "=".
        {V::V5, "Commandline_Items1=+set|net_port|27960|d|h|", "0001|+set|net_port|27960|d|h|"},
        {V::V5, "Server_Item12=set|sv_hostname|x|d|h|bold", "0002|set|sv_hostname|x|d|h|bold"},
        {V::V5, "Network_Item1=a", "0003|a"},
        {V::V5, "Game_Item1=a", "0004|a"},
        {V::V5, "MOD_Item1=a", "0005|a"},
        {V::V5, "Manual_Bots_Item1=^1Doom|doom|Hardcore|red|0", "0006|^1Doom|doom|Hardcore|red|0"},
        {V::V5, "Bots_Item1=a", "0007|a"},
        {V::V5, "Maps_Item1=q3dm1|10|20|0|FFA", "0008|q3dm1|10|20|0|FFA"},
        {V::V5, "PB_Item1=a", "0009|a"},
        {V::V5, "Info_Item1=a", "0010|a"},
        // Version 4 rows end in one more (empty) field; it has no command-line or PunkBuster rows.
        {V::V4, "Server_Item1=set|sv_hostname|x|d|h", "0002|set|sv_hostname|x|d|h|"},
        {V::V4, "Network_Item1=a", "0003|a|"},
        {V::V4, "Game_Item1=a", "0004|a|"},
        {V::V4, "MOD_Item1=a", "0005|a|"},
        {V::V4, "Manual_Bots_Item1=a", "0006|a|"},
        {V::V4, "Bots_Item1=a", "0007|a|"},
        {V::V4, "Maps_Item1=a", "0008|a|"},
        {V::V4, "Info_Item1=a", "0010|a|"},
        {V::V4, "Commandline_Items=", nullptr},
        {V::V4, "Commandline_Items1=+set|net_port|27960|d|h", nullptr},
        {V::V4, "PB_Items=", nullptr},
        {V::V4, "PB_Item1=a", nullptr},
        // Only the first "=" ends the key; a row without "=" keeps the whole line.
        {V::V5, "Server_Item1=set|g_motd|a=b|d|h|", "0002|set|g_motd|a=b|d|h|"},
        {V::V5, "Server_Item1", "0002|Server_Item1"},
        {V::V4, "Server_Item1", "0002|Server_Item1|"},
        // The command-line prefix of version 5 has its "s".
        {V::V5, "Commandline_Item1=a", nullptr},
        // Blank lines stay, tab lines and anything unknown go; prefixes are case-sensitive.
        {V::V5, "", ""},
        {V::V5, "   ", "   "},
        {V::V4, " ", " "},
        {V::V5, "\t", nullptr},
        {V::V5, " \t ", nullptr},
        {V::V5, "Message=hello", nullptr},
        {V::V5, "server_Item1=a", nullptr},
        {V::V5, " Server_Item1=a", nullptr},
        {V::V5, "0002|set|x|y|d|h|", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> got = ConvertLegacyLine(F(c.line), c.version);
        // Names the version and the raw line so a failing case can be found among the many.
        const QString where = QStringLiteral("v%1 '%2'").arg(c.version == V::V4 ? 4 : 5).arg(c.line);
        if (c.out == nullptr)
            EXPECT_FALSE(got.has_value())
                << qPrintable(where) << " gave " << qPrintable(got.value_or(QString()));
        else
            EXPECT_EQ(got.value_or(QStringLiteral("<dropped>")), F(c.out)) << qPrintable(where);
    }
}

// Whole documents get the version 6 header; a version 6 body passes untouched, even lines that a
// version 5 document would drop.
TEST(ImportConversion, WholeDocumentsByVersion) {
    const struct {
        const char* name;
        QStringList source;
        QStringList lines;
        // nullopt when no Message line is found; an empty string when a bare "Message" is;
        // otherwise the text after "Message", e.g. "Message=last" gives "=last", and the last such
        // line wins.
        std::optional<QString> message;
        QString notice;
        // The lines the conversion dropped, in source order, including Message and section lines
        // and tab lines.
        QStringList dropped;
    } cases[] = {
        {"v6 copied unchanged, message kept",
         Lines({"[Tarvane_6]", "0002|set|sv_hostname|x|d|h|", "Message: hi", "", "\t", "Server_Item1=junk"}),
         Lines({"[Tarvane_6]", "0002|set|sv_hostname|x|d|h|", "Message: hi", "", "\t", "Server_Item1=junk"}),
         QStringLiteral(": hi"),
         {},
         {}},
        {"v5 converted, message line dropped and shown",
         Lines({"[Tarvane_5]", "Message=first", "Server_Items=", "Server_Item1=set|a|1|d|h|bold", "  ", "\t",
                "Message=last"}),
         Lines({"[Tarvane_6]", "0002|set|a|1|d|h|bold", "  "}),
         QStringLiteral("=last"),
         {},
         Lines({"Message=first", "Server_Items=", "\t", "Message=last"})},
        {"v4 converted with the command-line notice",
         Lines({"[Tarvane_4]", "Commandline_Items1=+set|net_port|1|d|h", "Game_Item1=set|g_gravity|800|d|h",
                "PB_Item1=|pb_sv_kicklen|2|d|h"}),
         Lines({"[Tarvane_6]", "0004|set|g_gravity|800|d|h|"}), std::nullopt, kV4Notice,
         Lines({"Commandline_Items1=+set|net_port|1|d|h", "PB_Item1=|pb_sv_kicklen|2|d|h"})},
        {"header only", Lines({"[Tarvane_5]"}), Lines({"[Tarvane_6]"}), std::nullopt, {}, {}},
        {"bare Message gives an empty text",
         Lines({"[Tarvane_6]", "Message"}),
         Lines({"[Tarvane_6]", "Message"}),
         QString(),
         {},
         {}},
    };
    for (const auto& c : cases) {
        // Each case must convert; a failure shows the converter's own text.
        const ImportedDocument r = ConvertImportedDocument(c.source);
        ASSERT_TRUE(r.ok) << c.name << ": " << qPrintable(r.failureText);
        EXPECT_EQ(r.lines, c.lines) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(r.versionNotice, c.notice) << c.name;
        EXPECT_EQ(r.droppedLines, c.dropped) << c.name;
        EXPECT_TRUE(r.failureText.isEmpty()) << c.name;
    }
}

// A version 4 row gains the empty bold field, so a five-field server row loads as a SettingRow
// whose bold is empty.
TEST(ImportConversion, ConvertedRowsLoadIntoTheirLists) {
    const ImportedDocument v4 = ConvertImportedDocument(
        Lines({"[Tarvane_4]", "Server_Item1=set|sv_hostname|Box|Name|Help",
               "Manual_Bots_Item1=^1Xaero|xaero|Hardcore|blue|5", "Maps_Item1=q3dm6|10|30|0|FFA"}));
    ASSERT_TRUE(v4.ok);
    ConfigDocumentData doc;
    ASSERT_TRUE(ParseConfigDocumentLines(v4.lines, doc).ok());
    ASSERT_EQ(doc.Server.size(), 1u);
    EXPECT_EQ(doc.Server[0], (SettingRow{"set", "sv_hostname", "Box", "Name", "Help", ""}));
    ASSERT_EQ(doc.Manual_Bots.size(), 1u);
    EXPECT_EQ(doc.Manual_Bots[0], (BotEntry{"^1Xaero", "xaero", "Hardcore", "blue", "5"}));
    ASSERT_EQ(doc.Maps.size(), 1u);
    EXPECT_EQ(doc.Maps[0], (RotationEntry{"q3dm6", "10", "30", "0", "FFA"}));
}

TEST(ImportConversion, RefusesWhatTheLoaderWouldStopAt) {
    const struct {
        const char* name;
        QStringList source;
        int refusedLine;
        const char* shownLine;
    } cases[] = {
        {"v5 row without '='",
         Lines({"[Tarvane_5]", "Message=x", "Server_Items=", "Server_Item2 set sv_x 8"}), 4,
         "Server_Item2 set sv_x 8"},
        {"v5 settings row short of its bold mark", Lines({"[Tarvane_5]", "Game_Item1=set|g_speed|320|d|h"}),
         2, "Game_Item1=set|g_speed|320|d|h"},
        {"v5 map row with four fields", Lines({"[Tarvane_5]", "", "Maps_Item1=q3dm1|10|20|0"}), 3,
         "Maps_Item1=q3dm1|10|20|0"},
        {"v4 settings row with four fields", Lines({"[Tarvane_4]", "Info_Item1=sets|.admin|me|d"}), 2,
         "Info_Item1=sets|.admin|me|d"},
        {"v6 line short of fields", Lines({"[Tarvane_6]", "0002|set|a|1|d|h|", "0008|q3dm1"}), 3,
         "0008|q3dm1"},
    };
    for (const auto& c : cases) {
        const ImportedDocument r = ConvertImportedDocument(c.source);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.refusedLineNumber, c.refusedLine) << c.name;
        // The expected text is kInvalid, a blank line, the line number, then the refused line as
        // it stood in the source.
        EXPECT_EQ(r.failureText,
                  kInvalid + "\r\n\r\n" +
                      QStringLiteral("Line %1 cannot be read as a row:\r\n").arg(c.refusedLine) +
                      F(c.shownLine))
            << c.name;
        // A refusal carries no partial result: no lines, no message and no version notice.
        EXPECT_TRUE(r.lines.isEmpty()) << c.name;
        EXPECT_FALSE(r.message.has_value()) << c.name;
        EXPECT_TRUE(r.versionNotice.isEmpty()) << c.name;
    }
    // A version 4 row with its five fields gets the empty bold mark and loads.
    EXPECT_TRUE(ConvertImportedDocument(Lines({"[Tarvane_4]", "Info_Item1=sets|.admin|me|d|h"})).ok);
}

// An import that would make a document with a list longer than a save writes is refused with the load's
// text (the save's description); at the limit the document is made.
TEST(ImportConversion, RefusesAListLongerThanASaveWrites) {
    // The same list in a version 6 body and in a version 5 body, whose rows become the same
    // version 6 row.
    const struct {
        const char* header;
        const char* row;
        const char* converted;
    } kinds[] = {{"[Tarvane_6]", "0008|q3dm1|10|20|0|FFA", "0008|q3dm1|10|20|0|FFA"},
                 {"[Tarvane_5]", "Maps_Item1=q3dm1|10|20|0|FFA", "0008|q3dm1|10|20|0|FFA"}};
    for (const auto& k : kinds) {
        // Exactly at the limit the document is made; one row past it is refused.
        for (const int rows : {kMaxSavedRowsPerList, kMaxSavedRowsPerList + 1}) {
            SCOPED_TRACE(testing::Message() << k.header << " rows " << rows);
            QStringList source = Lines({k.header, "Message=x"});
            for (int i = 0; i < rows; ++i) source.append(F(k.row));
            const ImportedDocument r = ConvertImportedDocument(source);
            // Only the case at kMaxSavedRowsPerList converts.
            EXPECT_EQ(r.ok, rows == kMaxSavedRowsPerList);
            if (r.ok) continue;
            EXPECT_EQ(r.failureText,
                      "Error Can't load the configfile\r\n\r\nTarvane\r\nThe \"Maps\" tab holds "
                      "more than 32766 rows, more than a document can store\r\n6\r\n" +
                          F(k.converted));
            EXPECT_EQ(r.refusedLineNumber, 2 + rows);
            EXPECT_TRUE(r.lines.isEmpty());
            EXPECT_FALSE(r.message.has_value());
        }
    }
}

// An empty list, a lower-case header, a header after a blank line and a document with no header
// each give kInvalid alone, with refusedLineNumber 0 since no row is named.
TEST(ImportConversion, UnknownOrMissingHeaderIsInvalid) {
    for (const QStringList& source : {QStringList(), Lines({"[tarvane_5]", "Server_Item1=set|a|1|d|h|"}),
                                      Lines({"", "[Tarvane_6]"}), Lines({"0002|set|a|1|d|h|"})}) {
        const ImportedDocument r = ConvertImportedDocument(source);
        EXPECT_FALSE(r.ok) << qPrintable(source.join('/'));
        EXPECT_EQ(r.failureText, kInvalid);
        EXPECT_EQ(r.refusedLineNumber, 0);
    }
}

// The expected names fit floor(draw × 1,000,000) + 1, e.g. 0.1234565 gives 123456.5, floor 123456,
// name Data123457.tvx; 0.9999999999 gives Data1000000.tvx.
TEST(ImportFreeName, DrawsCoverOneToAMillion) {
    EXPECT_EQ(DocumentNameForDraw(0.0), "Data1.tvx");
    EXPECT_EQ(DocumentNameForDraw(0.1234565), "Data123457.tvx");
    EXPECT_EQ(DocumentNameForDraw(0.5), "Data500001.tvx");
    EXPECT_EQ(DocumentNameForDraw(0.9999999999), "Data1000000.tvx");
}

// Draw 0.0 names Data1.tvx and 0.5 names Data500001.tvx, both taken; 0.25 names the free
// Data250001.tvx, so three draws are used and 0.75 never is.
TEST(ImportFreeName, TakesTheFirstFreeCandidate) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("Data/Data1.tvx", "x"));
    ASSERT_TRUE(dir.Write("Data/Data500001.tvx", "x"));
    StubRandom random{{0.0, 0.5, 0.25, 0.75}};
    const FreeNameResult r = PickFreeDocumentName(dir.File("Data"), random.Source());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.name, "Data250001.tvx");
    EXPECT_EQ(random.calls, 3);
}

// The single draw repeats, so every candidate is the taken Data1.tvx; the call count pins the
// number of tries before the refusal.
TEST(ImportFreeName, GivesUpAfter9999TakenCandidates) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("Data/Data1.tvx", "x"));
    StubRandom random{{0.0}};
    const FreeNameResult r = PickFreeDocumentName(dir.File("Data"), random.Source());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(random.calls, 9999);
    EXPECT_EQ(
        r.failureText,
        "Can't make new config files, delete the file Menu.dat and delete all files in your data directory");
}

// Two hundred quick draws must all lie in [0, 1) and more than 195 must differ, so draws taken
// within one clock tick are not mostly repeats.
TEST(ImportFreeName, ClockSeededDrawsDifferWithinOneTick) {
    QSet<double> seen;
    for (int i = 0; i < 200; ++i) {
        const double d = ClockSeededRandom();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        seen.insert(d);
    }
    EXPECT_GT(seen.size(), 195);
}

// Draw 0.0410005 gives 41000.5, floor 41000, name Data41001.tvx; the node takes the picked file's
// name.
TEST(ImportFiles, ImportConvertsIntoANewDataFile) {
    TempProgramFolder dir;
    StubRandom random{{0.0410005}};
    const MadeDocument d = ImportDocumentFile(Fixture("version4.tvx"), dir.File("Data"), random.Source());
    ASSERT_TRUE(d.made()) << qPrintable(d.failureText + d.errorDescription);
    EXPECT_EQ(d.fileName, "Data41001.tvx");
    EXPECT_EQ(d.nodeText, "version4.tvx");
    EXPECT_EQ(d.message, QStringLiteral("=Made for the LAN party"));
    EXPECT_EQ(d.versionNotice, kV4Notice);
    // The written bytes show the version 6 header, byte 0xA4 where each field separator goes, the
    // blank line kept, and CR LF after every line.
    EXPECT_EQ(dir.Read("Data/Data41001.tvx"),
              QByteArray("[Tarvane_6]\r\n"
                         "0002\xA4set\xA4sv_hostname\xA4LAN ^1Party\xA4Name\xA4Server name\xA4\r\n"
                         "\r\n"
                         "0008\xA4q3dm6\xA4"
                         "10\xA4"
                         "30\xA4"
                         "0\xA4"
                         "FFA\xA4\r\n"));
}

// Nothing is written into Data whether the source is refused by its content or cannot be read at
// all.
TEST(ImportFiles, RefusedOrFailedImportLeavesNothingInData) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("picked/lower.tvx", "[tarvane_6]\r\n"));
    ASSERT_TRUE(dir.Write("picked/empty.tvx", ""));
    const struct {
        QString source;
        MadeDocumentStatus status;
        QString textStart;
    } cases[] = {
        {Fixture("version5_row_without_equals.tvx"), MadeDocumentStatus::Refused,
         kInvalid + "\r\n\r\nLine 4 cannot be read as a row:\r\nServer_Item2 set sv_maxclients 8"},
        {dir.File("picked/lower.tvx"), MadeDocumentStatus::Refused, kInvalid},
        {dir.File("picked/empty.tvx"), MadeDocumentStatus::Refused, kInvalid},
        {dir.File("picked/missing.tvx"), MadeDocumentStatus::Failed, "File not found: "},
    };
    for (const auto& c : cases) {
        // A fresh stub per case, so each case starts from the same draw.
        StubRandom random{{0.3}};
        const MadeDocument d = ImportDocumentFile(c.source, dir.File("Data"), random.Source());
        EXPECT_EQ(d.status, c.status) << qPrintable(c.source);
        // A refusal reports through failureText, a failure to read through errorDescription.
        const QString text = c.status == MadeDocumentStatus::Refused ? d.failureText : d.errorDescription;
        EXPECT_TRUE(text.startsWith(c.textStart)) << qPrintable(text);
        // A refusal's text must equal its expected text exactly; a failure's text only starts with
        // it, since more follows the prefix.
        EXPECT_EQ(text == c.textStart, c.status == MadeDocumentStatus::Refused) << qPrintable(text);
        EXPECT_TRUE(d.fileName.isEmpty());
        EXPECT_FALSE(d.message.has_value());
        EXPECT_TRUE(DataFiles(dir).isEmpty()) << qPrintable(c.source);
    }
}

// Without a Data folder both import and New fail with the program's own error source and a nonzero
// number, and neither makes the folder.
TEST(ImportFiles, MissingDataFolderIsAFailure) {
    TempProgramFolder dir;
    ASSERT_TRUE(QDir(dir.File("Data")).removeRecursively());
    for (const MadeDocument& d : {ImportDocumentFile(Fixture("version4.tvx"), dir.File("Data")),
                                  NewDocumentFile(dir.File("configs"), "Default.tvx", dir.File("Data"))}) {
        EXPECT_EQ(d.status, MadeDocumentStatus::Failed);
        EXPECT_EQ(d.errorSource, "Tarvane");
        EXPECT_NE(d.errorNumber, 0);
        EXPECT_FALSE(d.errorDescription.isEmpty());
    }
    EXPECT_FALSE(dir.Exists("Data"));
}

TEST(ImportFiles, NewCopiesTheTemplateLineByLine) {
    TempProgramFolder dir;
    const QByteArray shipped = dir.Read("configs/Default.tvx");
    ASSERT_FALSE(shipped.isEmpty());
    int yields = 0;
    StubRandom random{{0.0000025}};
    const MadeDocument d = NewDocumentFile(dir.File("configs"), "Default.tvx", dir.File("Data"),
                                           random.Source(), [&] { ++yields; });
    ASSERT_TRUE(d.made()) << qPrintable(d.failureText + d.errorDescription);
    EXPECT_EQ(d.fileName, "Data3.tvx");
    EXPECT_EQ(d.nodeText, ">>> New <<<");
    EXPECT_EQ(dir.Read("Data/Data3.tvx"), shipped);
    // One yield per CR LF less one, so a template of n lines calls the yield n − 1 times.
    EXPECT_EQ(yields, shipped.count("\r\n") - 1);
}

TEST(ImportFiles, NewRefusesAMissingOrInvalidTemplate) {
    const QString missing = QStringLiteral(
        "Error \r\nThe file Default.tvx is not found in your Tarvane configs "
        "directory\r\nReinstall tarvane");
    const QString invalid = QStringLiteral("The file Default.tvx is not a valid Tarvane config file");
    const struct {
        const char* name;
        const char* content;  // nullptr: no template
        QString text;
    } cases[] = {
        {"missing", nullptr, missing},
        {"version 5 header", "[Tarvane_5]\r\n0002\xA4set\xA4x\xA4y\xA4\xA4\xA4\r\n", invalid},
        {"empty", "", invalid},
        {"header with a blank", "[Tarvane_6] \r\n", invalid},
    };
    for (const auto& c : cases) {
        TempProgramFolder dir;
        // Removes the shipped template first, so the missing case has none and the other cases
        // hold only their own content.
        QFile::remove(dir.File("configs/Default.tvx"));
        if (c.content) {
            ASSERT_TRUE(dir.Write("configs/Default.tvx", c.content));
        }
        const MadeDocument d = NewDocumentFile(dir.File("configs"), "Default.tvx", dir.File("Data"));
        EXPECT_EQ(d.status, MadeDocumentStatus::Refused) << c.name;
        EXPECT_EQ(d.failureText, c.text) << c.name;
        EXPECT_TRUE(DataFiles(dir).isEmpty()) << c.name;
    }
}

// With no free name the import is refused and Data keeps only the file that took the name.
TEST(ImportFiles, NoFreeNameRefusesBeforeAnythingElse) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("Data/Data1.tvx", "x"));
    StubRandom random{{0.0}};
    const MadeDocument d = ImportDocumentFile(Fixture("version4.tvx"), dir.File("Data"), random.Source());
    EXPECT_EQ(d.status, MadeDocumentStatus::Refused);
    EXPECT_TRUE(d.failureText.startsWith("Can't make new config files"));
    EXPECT_EQ(DataFiles(dir), QStringList{"Data1.tvx"});
}

TEST(ImportShippedData, DefaultTemplateLoadsAndServesTheWriter) {
    const QString path = QStringLiteral(TARVANE_SOURCE_DATA "/configs/Default.tvx");
    const QByteArray bytes = FileBytes(path);
    // The template must start with the version 6 header and use CR LF alone: every '\n' and every
    // '\r' belongs to one CR LF.
    ASSERT_TRUE(bytes.startsWith("[Tarvane_6]\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));

    ConfigDocumentData doc;
    const ConfigLoadResult load = LoadConfigDocument(path, doc);
    ASSERT_TRUE(load.ok()) << qPrintable(load.errorText);
    // Saving it again gives the same bytes: every line is a complete row.
    EXPECT_EQ(SerializeConfigDocument(StoresOf(doc)).bytes, bytes);

    // Returns the first row of a list with the given cvar, or nullopt.
    auto find = [](const RowStore<SettingRow>& list, const char* cvar) -> std::optional<SettingRow> {
        for (const SettingRow& r : list)
            if (r.cvar == QLatin1String(cvar)) return r;
        return std::nullopt;
    };
    for (const char* cvar : {"dedicated", "net_ip", "net_port", "sv_cheats", "sv_punkbuster"})
        EXPECT_NE(find(doc.CommandLine, cvar), std::nullopt) << cvar;
    // Asserted before the value is read, since dereferencing an empty optional is undefined.
    ASSERT_NE(find(doc.CommandLine, "sv_cheats"), std::nullopt);
    EXPECT_EQ(find(doc.CommandLine, "sv_cheats")->value, "0");
    EXPECT_EQ(find(doc.CommandLine, "sv_punkbuster")->value, "0");
    ASSERT_NE(find(doc.Server, "rconpassword"), std::nullopt);
    EXPECT_EQ(find(doc.Server, "rconpassword")->value, "");
    EXPECT_NE(find(doc.Server, "sv_hostname"), std::nullopt);
    ASSERT_EQ(doc.Maps.size(), 1u);
    EXPECT_FALSE(doc.Maps[0].map.isEmpty());

    // Every settings row of the template has a lower-case cvar, a description and help text, and a
    // bold field that is empty or "bold".
    for (Category c : kSettingsCategories) {
        for (const SettingRow& r : *doc.Settings(c)) {
            EXPECT_EQ(r.cvar, r.cvar.toLower()) << qPrintable(r.cvar);
            EXPECT_FALSE(r.description.isEmpty()) << qPrintable(r.cvar);
            EXPECT_FALSE(r.help.isEmpty()) << qPrintable(r.cvar);
            EXPECT_TRUE(r.bold.isEmpty() || r.bold == "bold") << qPrintable(r.cvar);
        }
    }
}

TEST(ImportShippedData, CvarsDatNamesEveryTemplateCvar) {
    const QByteArray bytes = FileBytes(QStringLiteral(TARVANE_SOURCE_DATA "/Cvars.dat"));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    // The file is decoded as Windows-1252 before it is split into lines.
    const QStringList names = SplitLines(DecodeCp1252(bytes));
    const QSet<QString> unique(names.begin(), names.end());
    // Duplicate names would make the set smaller than the list.
    EXPECT_EQ(unique.size(), names.size());
    for (const QString& n : names) {
        EXPECT_FALSE(n.isEmpty());
        EXPECT_FALSE(n.contains(u' ') || n.contains(u'\t')) << qPrintable(n);
    }

    ConfigDocumentData doc;
    ASSERT_TRUE(LoadConfigDocument(QStringLiteral(TARVANE_SOURCE_DATA "/configs/Default.tvx"), doc).ok());
    // Every non-empty cvar in the template's settings lists must be named in Cvars.dat.
    for (Category c : kSettingsCategories)
        for (const SettingRow& r : *doc.Settings(c))
            if (!r.cvar.isEmpty()) {
                EXPECT_TRUE(unique.contains(r.cvar)) << qPrintable(r.cvar);
            }
}
