/*
 * Checks how the open document loads rows from a .tvx file into the main window's list views and
 * writes them back. A load appends rows to what the lists already hold, stops at the first short
 * line, and keeps the rows read before it. A save checks every field against the line format and
 * code page 1252 before it writes anything, so a refused save leaves the file on disk unchanged.
 * The first rewrite of a file whose load stopped keeps the original bytes as a .bak copy. Column
 * auto-sizing runs only after a successful load, and only when the option is on.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <memory>

#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "documents/DocumentLists.h"
#include "map_rotation/MapsCommands.h"
#include "platform/TextFile.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array, so the byte comparisons fail rather than
    // throw, and ASSERT_FALSE(isEmpty) catches a missing fixture.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tag a cell keeps, and the picture of a row.
QString Tag(const RowListView* list, int row, int column) {
    return list->model()->index(row, column).data(Qt::UserRole).toString();
}
QIcon Icon(const RowListView* list, int row) {
    return qvariant_cast<QIcon>(list->model()->index(row, 0).data(Qt::DecorationRole));
}

// Rows a and b of the list answer every column and role alike.
void SameAnswers(const RowListView* list, int a, int b, const char* when) {
    // Each column is compared in four roles, then by whether it has a decoration and by its flags.
    // The row icons are compared last, by cache key.
    const QAbstractItemModel* m = list->model();
    for (int column = 0; column < m->columnCount(); ++column) {
        for (const int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::UserRole), int(Qt::FontRole)})
            EXPECT_EQ(m->index(a, column).data(role), m->index(b, column).data(role))
                << when << " " << column << " " << role;
        // Only the presence of a decoration is compared per column; the picture itself is checked
        // through the cache key below.
        EXPECT_EQ(m->index(a, column).data(Qt::DecorationRole).isValid(),
                  m->index(b, column).data(Qt::DecorationRole).isValid())
            << when << " " << column;
        EXPECT_EQ(m->flags(m->index(a, column)), m->flags(m->index(b, column))) << when << " " << column;
    }
    // Equal cache keys require the same shared icon, not merely a picture that looks alike.
    EXPECT_EQ(Icon(list, a).cacheKey(), Icon(list, b).cacheKey()) << when;
}

struct DocumentLists : MainWindowFixture {
    // Writes the bytes under Data/ in the test folder and returns the path the document builds for
    // that name, so each load reads from where the application looks.
    QString Doc(const char* name, const QByteArray& bytes) {
        t.folder.Write(QStringLiteral("Data/") + name, bytes);
        return w->documents->Document().DocumentFilePath(QString::fromLatin1(name));
    }
    // Goes through Change(), the same route the settings take, and stores the flag as 1 or 0.
    void SetAutoSize(bool on) { t.app->options().Change().autosizeColumnHeaders = on ? 1 : 0; }
    QList<int> Widths(const RowListView* list) {
        QList<int> r;
        // One width per model column, hidden columns included; a hidden column reads 0.
        for (int c = 0; c < list->model()->columnCount(); ++c) r << list->columnWidth(c);
        return r;
    }
};

TEST_F(DocumentLists, V6DocumentRoundTripsByteForByte) {
    for (const QString& source : {QStringLiteral(TARVANE_FIXTURES "/documents/Sample6.tvx"),
                                  QStringLiteral(TARVANE_SOURCE_DATA "/configs/Default.tvx")}) {
        const QByteArray original = ReadAll(source);
        ASSERT_FALSE(original.isEmpty()) << source.toStdString();
        // LoadRows appends, so the lists are emptied before each source; otherwise the second save
        // would also carry the first file's rows.
        w->documents->Document().ClearCategoryLists();
        const DocumentFileResult loaded = w->documents->Document().LoadRows(source);
        ASSERT_TRUE(loaded) << loaded.lastErrorText.toStdString();
        const QString copy = w->documents->Document().DocumentFilePath(QStringLiteral("Copy.tvx"));
        const DocumentFileResult saved = w->documents->Document().SaveRowsTo(copy);
        ASSERT_TRUE(saved) << saved.lastErrorText.toStdString();
        // Byte-for-byte equality needs the line ends, the field order and the empty trailing
        // fields all to come back unchanged.
        EXPECT_EQ(ReadAll(copy), original) << source.toStdString();
    }
}

TEST_F(DocumentLists, RowsAreHeldAsTheListsShowThem) {
    const QString path =
        Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n"
                               "0002|seta|sv_hostname|My server|Name|Shown in the browser|bold\r\n"
                               "0002|set|g_x|1|Mark in other case||Bold\r\n"
                               "0006|^1Sarge|sarge|Nightmare!|red|5\r\n"
                               "0008|q3dm17|15|30||FFA\r\n"));
    ASSERT_TRUE(w->documents->Document().LoadRows(path));
    const RowListView* server = w->settingsCommands->Server;
    ASSERT_EQ(RowCount(server), 2);
    EXPECT_EQ(CellText(server, 0, 0), QString());
    // Each kind of list draws its rows with its own image from Img_Tarvane, compared here by cache
    // key.
    EXPECT_EQ(Icon(server, 0).cacheKey(), w->Img_Tarvane(2).cacheKey());
    EXPECT_EQ(Tag(server, 0, 0), "seta");
    EXPECT_EQ(CellText(server, 0, 1), "Name");
    EXPECT_EQ(Tag(server, 0, 1), "Shown in the browser");
    EXPECT_EQ(CellText(server, 0, 2), "My server");
    EXPECT_EQ(Tag(server, 0, 2), "sv_hostname");
    EXPECT_EQ(Tag(server, 0, 3), "bold");
    EXPECT_EQ(SettingAt(server, 0),
              (SettingRow{"seta", "sv_hostname", "My server", "Name", "Shown in the browser", "bold"}));
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(CellBold(server, 0, c)) << c;
    // Only the exact mark shows bold; the mark itself is kept.
    EXPECT_FALSE(CellBold(server, 1, 0));
    EXPECT_EQ(Tag(server, 1, 3), "Bold");

    EXPECT_EQ(Icon(w->botsCommands->Manual_Bots, 0).cacheKey(), w->Img_Tarvane(3).cacheKey());
    // A bot line's fields map to BotEntry in file order, and the name shows in column 1.
    EXPECT_EQ(BotAt(w->botsCommands->Manual_Bots, 0),
              (BotEntry{"^1Sarge", "sarge", "Nightmare!", "red", "5"}));
    EXPECT_EQ(CellText(w->botsCommands->Manual_Bots, 0, 1), "^1Sarge");
    EXPECT_EQ(Icon(w->mapsCommands->Maps, 0).cacheKey(), w->Img_Tarvane(4).cacheKey());
    // The empty fourth field of the map line is kept as an empty string, not dropped.
    EXPECT_EQ(MapAt(w->mapsCommands->Maps, 0), (RotationEntry{"q3dm17", "15", "30", "", "FFA"}));
    EXPECT_EQ(CellText(w->mapsCommands->Maps, 0, 1), "q3dm17");
}

// Every settings list shows a row marked "bold" in bold after a load, and its other rows plain.
TEST_F(DocumentLists, EverySettingsListShowsItsMarkedRowsBoldAfterALoad) {
    // Each settings list is paired with its line code; 0006 and 0008 are absent because those
    // lines go to the bot and map lists.
    const struct {
        const char* name;
        const char* code;
        const RowListView* list;
    } lists[] = {
        {"CommandLine", "0001", w->settingsCommands->CommandLine},
        {"Server", "0002", w->settingsCommands->Server},
        {"Network", "0003", w->settingsCommands->Network},
        {"Game", "0004", w->settingsCommands->Game},
        {"Q3Mod", "0005", w->settingsCommands->Q3Mod},
        {"Bots_Settings", "0007", w->settingsCommands->Bots_Settings},
        {"pb", "0009", w->settingsCommands->pb},
        {"Info", "0010", w->settingsCommands->Info},
    };
    QByteArray bytes = "[Tarvane_6]\r\n";
    // Every list gets its marked row first and its plain row second, so row 0 must be bold and row
    // 1 plain in each list.
    for (const auto& l : lists)
        bytes += l.code + Bytes("|seta|g_marked|1|Marked||bold\r\n") + l.code +
                 Bytes("|seta|g_plain|2|Plain||\r\n");
    ASSERT_TRUE(w->documents->Document().LoadRows(Doc("Data1.tvx", bytes)));
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        ASSERT_EQ(RowCount(l.list), 2);
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(CellBold(l.list, 0, c)) << "column " << c;
            EXPECT_FALSE(CellBold(l.list, 1, c)) << "column " << c;
        }
    }
}

TEST_F(DocumentLists, LoadingAppendsToWhatTheListsHold) {
    const QString path = Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n0001|+set|a|1|d|h|\r\n0008|m|1|2|3|FFA\r\n"));
    ASSERT_TRUE(w->documents->Document().LoadRows(path));
    // The same file loaded twice gives two rows per list, which shows that LoadRows appends; a
    // fresh load needs ClearCategoryLists first.
    ASSERT_TRUE(w->documents->Document().LoadRows(path));
    EXPECT_EQ(RowCount(w->settingsCommands->CommandLine), 2);
    EXPECT_EQ(RowCount(w->mapsCommands->Maps), 2);
}

TEST_F(DocumentLists, MissingFileFailsAndLeavesTheListsAndNoLastLine) {
    const DocumentFileResult missing =
        w->documents->Document().LoadRows(w->documents->Document().DocumentFilePath("Data404.tvx"));
    EXPECT_FALSE(missing);
    const QString text = missing.lastErrorText;
    // The failure text starts with a fixed heading and ends with CRLF; the empty lists afterwards
    // show that nothing was added.
    EXPECT_TRUE(text.startsWith("Error Can't load the configfile\r\n\r\nTarvane\r\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\n")) << text.toStdString();
    for (const RowListView* l : w->Lists().All()) EXPECT_EQ(RowCount(l), 0);

    // Success carries no failure text.
    const DocumentFileResult loaded = w->documents->Document().LoadRows(Doc("Data1.tvx", "[Tarvane_6]\r\n"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.lastErrorText, QString());
}

// The rows before a short line stay; the short line's own row is not kept, so no save can store it
// as a whole row with empty fields.
TEST_F(DocumentLists, ShortLineStopsTheLoadAndKeepsTheRowsBeforeIt) {
    const char* const lines[] = {
        "0002", "0002|set", "0002|set|c|v|d", "0002|set|c|v|d|h", "0006|Sarge|sarge", "0008|q3dm1|10"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        // Cleared every round, because loads append.
        w->documents->Document().ClearCategoryLists();
        const QByteArray faulty = Bytes(line);
        const QString path = Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n0002|set|first|1|First||\r\n") + faulty +
                                                  Bytes("\r\n0002|set|after|2|After||\r\n"));
        const DocumentFileResult loaded = w->documents->Document().LoadRows(path);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(loaded.lastErrorText.startsWith("Error Can't load the configfile"));
        EXPECT_TRUE(loaded.lastErrorText.contains(" is incomplete: "));
        // The text ends with the faulty line itself, decoded as code page 1252.
        EXPECT_TRUE(loaded.lastErrorText.endsWith("\r\n9\r\n" + DecodeCp1252(faulty)));
        // Only the row before the short line is kept; "after" is never read, and a short bot or
        // map line adds no row.
        ASSERT_EQ(RowCount(w->settingsCommands->Server), 1);
        EXPECT_EQ(Tag(w->settingsCommands->Server, 0, 2), "first");
        EXPECT_EQ(RowCount(w->botsCommands->Manual_Bots), 0);
        EXPECT_EQ(RowCount(w->mapsCommands->Maps), 0);
        // The incomplete flag stays set after the failed load, which the .bak test below depends
        // on.
        EXPECT_TRUE(w->documents->Document().RowsLoadIncomplete());
    }
}

TEST_F(DocumentLists, FieldThatWouldBreakItsLineFailsTheSaveAndKeepsTheFile) {
    const QString path = Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n0002|set|a|1|d|h|\r\n"));
    ASSERT_TRUE(w->documents->Document().LoadRows(path));
    const QByteArray before = ReadAll(path);
    // The field separator, a lone LF and a lone CR are each enough to fail the save.
    for (const QString& bad :
         {QString("x") + FieldSeparator + "y", QString("two\nlines"), QString("cr\rhere")}) {
        SettingRow row = SettingAt(w->settingsCommands->Server, 0);
        row.value = bad;
        // The bad value is put straight into the model, since a load could never produce it.
        RowsOf<SettingRow>(w->settingsCommands->Server).Set(0, row);
        const DocumentFileResult saved = w->documents->Document().SaveRowsTo(path);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(saved.lastErrorText.startsWith("Error Can't save the configfile\r\n\r\nTarvane\r\n"));
        EXPECT_TRUE(saved.lastErrorText.contains("value")) << saved.lastErrorText.toStdString();
        // The file is unchanged, so the check runs before any byte is written.
        EXPECT_EQ(ReadAll(path), before);
    }
}

// A field holding the separator or a line break would not read back as the same row: the save
// fails naming the row, and nothing is written.
TEST_F(DocumentLists, SaveRefusesFieldsThatBreakTheLine) {
    const QString sep = QStringLiteral("a") + FieldSeparator + "b", cr = "a\rb", lf = "a\nb";
    const QString separator(FieldSeparator);
    struct Case {
        const char* what;
        ConfigDocumentData doc;
        QString description;
    };
    // The bad row is put third so the message must say "Row 3", showing that rows are counted from
    // 1.
    auto settings = [](Category c, SettingRow bad) {
        ConfigDocumentData d;
        *d.Settings(c) = {{"set", "ok", "", "", "", ""}, {"set", "ok", "", "", "", ""}, bad};
        return d;
    };
    ConfigDocumentData bot;
    bot.Manual_Bots = {{"Sarge", "sarge", "Hardcore", "red", lf}};
    ConfigDocumentData map;
    map.Maps = {{"q3dm1", "", "", "", ""}, {sep, "", "", "", ""}};
    // Characters code page 1252 lacks would come back as '?'.
    const QString omega = QString(QChar(0x03C9)), han = QString(QChar(0x4E2D));
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    ConfigDocumentData botOutside;
    botOutside.Manual_Bots = {{"Sarge", "sarge", "Hardcore", "red", "1"}, {"^1" + smiley, "", "", "", ""}};
    ConfigDocumentData mapOutside;
    mapOutside.Maps = {{"q3dm1", "", "", "FFA" + han, ""}};
    // Appended to every expected description.
    const QString tail = ", which a document cannot store; remove it and save again";
    const Case cases[] = {
        {"set type", settings(Category::CommandLine, {sep, "", "", "", "", ""}),
         "Row 3 of the \"Command Line\" tab holds the character \"" + separator + "\" in its set type" +
             tail},
        {"cvar", settings(Category::Server, {"set", cr, "", "", "", ""}),
         "Row 3 of the \"Server\" tab holds a line break in its cvar name" + tail},
        {"value", settings(Category::Network, {"set", "x", lf, "", "", ""}),
         "Row 3 of the \"Network\" tab holds a line break in its value" + tail},
        {"description", settings(Category::Bots_Settings, {"set", "x", "", sep, "", ""}),
         "Row 3 of the settings list of the \"Bots\" tab holds the character \"" + separator +
             "\" in its description" + tail},
        {"help", settings(Category::pb, {"set", "x", "", "", "line one\r\nline two", ""}),
         "Row 3 of the \"Punkbuster\" tab holds a line break in its help text" + tail},
        {"bold", settings(Category::Info, {"set", "x", "", "", "", "bold\n"}),
         "Row 3 of the \"Info\" tab holds a line break in its bold mark" + tail},
        {"bot", bot, "Row 1 of the bot list of the \"Bots\" tab holds a line break in its delay" + tail},
        {"map", map,
         "Row 2 of the \"Maps\" tab holds the character \"" + separator + "\" in its map name" + tail},
        {"outside the code page",
         settings(Category::Game, {"set", "x", QString(QChar(0xE9)) + "t" + omega, "", "", ""}),
         "Row 3 of the \"Game\" tab holds the character \"" + omega + "\" in its value" + tail},
        {"beyond 16 bits", botOutside,
         "Row 2 of the bot list of the \"Bots\" tab holds the character \"" + smiley + "\" in its name" +
             tail},
        {"map outside the code page", mapOutside,
         "Row 1 of the \"Maps\" tab holds the character \"" + han + "\" in its capturelimit" + tail},
    };
    OpenDocument& document = w->documents->Document();
    const QString keep = Doc("keep.tvx", "[Tarvane_6]\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected text is the save heading, the row description, CRLF and a fixed code.
        const QString want =
            "Error Can't save the configfile\r\n\r\nTarvane\r\n" + c.description + "\r\n1001";
        // The serializer alone must fail with the same text and produce no bytes.
        const ConfigSaveResult s = SerializeConfigDocument(StoresOf(c.doc));
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.errorText, want);
        EXPECT_TRUE(s.bytes.isEmpty());
        document.ClearCategoryLists();
        // The same rows are then loaded into the document and saved. The text must match, the
        // existing file must keep its bytes, and new.tvx must not be created at all.
        AppendDocumentRows(document.Rows(), ConfigDocumentData(c.doc));
        EXPECT_EQ(document.SaveRowsTo(keep).lastErrorText, want);
        EXPECT_EQ(ReadAll(keep), QByteArray("[Tarvane_6]\r\n"));
        EXPECT_FALSE(document.SaveRowsTo(document.DocumentFilePath("new.tvx")));
        EXPECT_FALSE(t.folder.Exists("Data/new.tvx"));
    }
}

TEST_F(DocumentLists, SaveThatCannotWriteFailsAndKeepsTheOldFile) {
    OpenDocument& document = w->documents->Document();
    ASSERT_TRUE(document.LoadRows(QStringLiteral(TARVANE_FIXTURES "/documents/Sample6.tvx")));
    // A plain file named like a folder makes the write into it fail.
    Doc("notafolder", "x");
    const DocumentFileResult r = document.SaveRowsTo(document.DocumentFilePath("notafolder/Data1.tvx"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.lastErrorText.startsWith(
        "Error Can't save the configfile\r\n\r\nTarvane\r\nCould not write the file "));
    EXPECT_TRUE(r.lastErrorText.endsWith("\r\n75"));

    // A save over an existing document replaces it whole.
    const QString path = Doc("Data1.tvx", "old content that is longer than the new one\r\n");
    document.ClearCategoryLists();
    ASSERT_TRUE(document.SaveRowsTo(path));
    EXPECT_EQ(ReadAll(path), QByteArray("[Tarvane_6]\r\n"));
}

TEST_F(DocumentLists, SaveIntoAMissingFolderFailsWithTheSaveText) {
    const DocumentFileResult saved =
        w->documents->Document().SaveRowsTo(t.folder.File("no such folder/Data1.tvx"));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.lastErrorText.startsWith("Error Can't save the configfile\r\n\r\nTarvane\r\n"));
    // Unlike the load failure text, this save text does not end with CRLF.
    EXPECT_FALSE(saved.lastErrorText.endsWith("\r\n"));
}

TEST_F(DocumentLists, FirstRewriteAfterAStoppedLoadKeepsTheOriginalAsBak) {
    const QByteArray original =
        Bytes("[Tarvane_6]\r\n0002|set|a|1|d|h|\r\n0002|set|b\r\n0002|set|lost|3|d|h|\r\n");
    const QString path = Doc("Data1.tvx", original);
    EXPECT_FALSE(w->documents->Document().LoadRows(path));
    const DocumentFileResult saved = w->documents->Document().SaveRowsTo(path);
    ASSERT_TRUE(saved) << saved.lastErrorText.toStdString();
    EXPECT_EQ(ReadAll(path + ".bak"), original);
    EXPECT_EQ(ReadAll(path), Bytes("[Tarvane_6]\r\n0002|set|a|1|d|h|\r\n"));
    // Later saves rewrite the file only: the kept original stays.
    ASSERT_TRUE(w->documents->Document().SaveRowsTo(path));
    EXPECT_EQ(ReadAll(path + ".bak"), original);

    // Exporting elsewhere makes no backup.
    w->documents->Document().ClearCategoryLists();
    // Data2 stops the same way, but saving to another name makes no backup of either file; only a
    // rewrite of the file whose load stopped does.
    EXPECT_FALSE(w->documents->Document().LoadRows(Doc("Data2.tvx", original)));
    ASSERT_TRUE(w->documents->Document().SaveRowsTo(w->documents->Document().DocumentFilePath("Export.tvx")));
    EXPECT_FALSE(t.folder.Exists("Data/Data2.tvx.bak"));
    EXPECT_FALSE(t.folder.Exists("Data/Export.tvx.bak"));
}

TEST_F(DocumentLists, AutoSizeFitsOnlyListsWithRowsAndNeverShrinksBelowTheHeader) {
    SetAutoSize(true);
    // The widths are taken before the load; Game receives no rows, so its widths must not change.
    const QList<int> serverBefore = Widths(w->settingsCommands->Server);
    const QList<int> gameBefore = Widths(w->settingsCommands->Game);
    const QString longValue(200, u'W');
    ASSERT_TRUE(w->documents->Document().LoadRows(
        Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n0002|set|c|") + longValue.toLatin1() + Bytes("|x||\r\n"))));
    const QList<int> after = Widths(w->settingsCommands->Server);
    EXPECT_EQ(Widths(w->settingsCommands->Game), gameBefore);
    EXPECT_EQ(after[0], serverBefore[0]);
    // Column 3 is hidden; fitting must leave it at 0 and not reveal it.
    EXPECT_EQ(after[3], 0);  // the hidden column stays hidden
    // The 200-character value makes column 2 wider than the text itself, while column 0 keeps its
    // width.
    EXPECT_GT(after[2], w->settingsCommands->Server->fontMetrics().horizontalAdvance(longValue));
    // "x" is narrower than the header "Description": the header decides.
    EXPECT_EQ(after[1], w->settingsCommands->Server->header()->sectionSizeHint(1));

    // A later edit does not widen the column.
    SettingRow row = SettingAt(w->settingsCommands->Server, 0);
    row.description = QString(300, u'W');
    RowsOf<SettingRow>(w->settingsCommands->Server).Set(0, row);
    // Sizing happens only on load, so an edit that makes a cell far longer leaves the widths
    // alone.
    EXPECT_EQ(Widths(w->settingsCommands->Server), after);
}

TEST_F(DocumentLists, NoAutoSizeWhenSwitchedOffOrWhenTheLoadFails) {
    // A 150-character map name forces a visible change whenever fitting runs.
    const QByteArray wide = Bytes("[Tarvane_6]\r\n0008|") + QByteArray(150, 'M') + Bytes("|1|2|3|FFA\r\n");
    const QList<int> before = Widths(w->mapsCommands->Maps);
    SetAutoSize(false);
    ASSERT_TRUE(w->documents->Document().LoadRows(Doc("Data1.tvx", wide)));
    EXPECT_EQ(Widths(w->mapsCommands->Maps), before);
    SetAutoSize(true);
    // The wide row comes before the short line and is loaded, yet the widths stay put because the
    // load failed.
    EXPECT_FALSE(w->documents->Document().LoadRows(Doc("Data2.tvx", wide + Bytes("0008|short\r\n"))));
    EXPECT_EQ(Widths(w->mapsCommands->Maps), before);
    ASSERT_TRUE(w->documents->Document().LoadRows(Doc("Data3.tvx", wide)));
    EXPECT_NE(Widths(w->mapsCommands->Maps), before);
    // Fitting changes the other columns but leaves column 0 as it was.
    EXPECT_EQ(Widths(w->mapsCommands->Maps)[0], before[0]);
}

}  // namespace

// A loaded settings row answers every column and role as a row a command adds does, after an edit too,
// and so does its copy.
TEST_F(DocumentLists, LoadedRowsAnswerAsRowsMadeByHand) {
    const QString path =
        Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n"
                               "0002|seta|sv_hostname|My server|Name|Shown in the browser|bold\r\n"
                               "0003|//|||Rates||\r\n"));
    ASSERT_TRUE(w->documents->Document().LoadRows(path));
    for (const RowListView* list : {w->settingsCommands->Server, w->settingsCommands->Network}) {
        SCOPED_TRACE(list->objectName().toStdString());
        RowList<SettingRow>& rows = RowsOf<SettingRow>(list);
        // Appending a copy of row 0 builds row 1 the way a command does.
        rows.Append(rows.At(0));  // by hand, at 1
        SameAnswers(list, 0, 1, "loaded");
        SettingRow edited = rows.At(0);
        edited.value = QStringLiteral("Other value");
        edited.setType = QStringLiteral("set");
        edited.bold = QStringLiteral("bold");
        // Both rows get the same edit, which turns on the bold mark and changes the set type, so
        // the formatting must follow the edit in both.
        for (int i : {0, 1}) rows.Set(i, edited);
        SameAnswers(list, 0, 1, "edited");
        rows.Append(rows.At(0));  // a copy, at 2
        SameAnswers(list, 2, 1, "copied");
    }
}

// Loaded bot and map rows answer every column and role as rows a command adds do, after edits too, and so
// do their copies.
TEST_F(DocumentLists, LoadedBotAndMapRowsAnswerAsRowsMadeByHand) {
    const QString path = Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n"
                                                "0006|^1Sarge|sarge|Nightmare!|red|5\r\n"
                                                "0008|q3dm17|15|30||CTF\r\n"));
    ASSERT_TRUE(w->documents->Document().LoadRows(path));
    // Each kind appends a copy of its first row, then edits the row at i: the second column to "Other", the
    // fourth to nothing and the fifth to "7".
    const auto appendFirst = [](const RowListView* list) {
        // Only one cast succeeds for a given list; the other returns null and is skipped.
        if (auto* bots = dynamic_cast<RowList<BotEntry>*>(list->model())) bots->Append(bots->At(0));
        if (auto* maps = dynamic_cast<RowList<RotationEntry>*>(list->model())) maps->Append(maps->At(0));
    };
    const auto edit = [](const RowListView* list, int i) {
        if (auto* bots = dynamic_cast<RowList<BotEntry>*>(list->model())) {
            BotEntry b = bots->At(i);
            b.model = QStringLiteral("Other");
            b.team.clear();
            b.delay = QStringLiteral("7");
            bots->Set(i, b);
        }
        if (auto* maps = dynamic_cast<RowList<RotationEntry>*>(list->model())) {
            RotationEntry m = maps->At(i);
            m.timelimit = QStringLiteral("Other");
            m.capturelimit.clear();
            m.gametype = QStringLiteral("7");
            maps->Set(i, m);
        }
    };
    for (const RowListView* list : {w->botsCommands->Manual_Bots, w->mapsCommands->Maps}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(CellText(list, 0, 1), list == w->mapsCommands->Maps ? "q3dm17" : "^1Sarge");
        appendFirst(list);  // by hand, at 1
        SameAnswers(list, 0, 1, "loaded");
        for (int i : {0, 1}) edit(list, i);
        SameAnswers(list, 0, 1, "edited");
        appendFirst(list);  // a copy, at 2
        SameAnswers(list, 2, 1, "copied");
        while (RowCount(list) > 1) dynamic_cast<RowListModel*>(list->model())->Remove(1);
    }
    // What the edits left is what the next save writes.
    const QString saved = w->documents->Document().DocumentFilePath(QStringLiteral("Data2.tvx"));
    ASSERT_TRUE(w->documents->Document().SaveRowsTo(saved));
    // The saved lines show the field order: the bot's model and the map's timelimit are second,
    // team and capturelimit fourth, and delay and gametype fifth.
    EXPECT_EQ(ReadAll(saved), Bytes("[Tarvane_6]\r\n"
                                    "0006|^1Sarge|Other|Nightmare!||7\r\n"
                                    "0008|q3dm17|Other|30||7\r\n"));
}

// A save writes the rows as they are now, however large the save before it was.
TEST_F(DocumentLists, EachSaveWritesOnlyTheRowsTheListsHoldNow) {
    QByteArray large("[Tarvane_6]\r\n");
    // 300 long rows make a large first save, against which the later one-row save is checked.
    for (int i = 0; i < 300; ++i)
        large += Bytes("0002|seta|sv_setting|value|A description|A help text that makes the row long|\r\n");
    const QString path = Doc("Data1.tvx", large);
    ASSERT_TRUE(w->documents->Document().LoadRows(path));
    const QString saved = w->documents->Document().DocumentFilePath(QStringLiteral("Data2.tvx"));
    ASSERT_TRUE(w->documents->Document().SaveRowsTo(saved));
    EXPECT_EQ(ReadAll(saved), large);
    RowList<SettingRow>& server = RowsOf<SettingRow>(w->settingsCommands->Server);
    while (server.Count() > 1) server.Remove(1);
    SettingRow first = server.At(0);
    first.value = QStringLiteral("1");
    server.Set(0, first);
    ASSERT_TRUE(w->documents->Document().SaveRowsTo(saved));
    // Exactly one line must remain, so nothing of the larger earlier save may linger in the file.
    EXPECT_EQ(ReadAll(saved),
              Bytes("[Tarvane_6]\r\n"
                    "0002|seta|sv_setting|1|A description|A help text that makes the row long|\r\n"));
    // And after the lists were emptied and filled again.
    w->documents->Document().ClearCategoryLists();
    ASSERT_TRUE(w->documents->Document().LoadRows(path));
    ASSERT_TRUE(w->documents->Document().SaveRowsTo(saved));
    // After the lists are cleared and the file is loaded again, the save must reproduce the
    // original bytes.
    EXPECT_EQ(ReadAll(saved), large);
}
