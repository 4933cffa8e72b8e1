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
#include "records/ListRows.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/TestApp.h"

namespace {

// Document bytes written with '|' for the separator byte 0xA4.
QByteArray Bytes(const char* text) {
    QByteArray b(text);
    b.replace('|', '\xA4');
    return b;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DocumentLists : ::testing::Test {
    TestApp t;
    Frm_Tarvane& w = t.app->FrmTarvane();

    QString Doc(const char* name, const QByteArray& bytes) {
        t.folder.Write(QStringLiteral("Data/") + name, bytes);
        return w.documents->Document().DocumentFilePath(QString::fromLatin1(name));
    }
    void SetAutoSize(bool on) { t.app->options().Change().autosizeColumnHeaders = on ? 1 : 0; }
    QList<int> Widths(const QTreeWidget* list) {
        QList<int> r;
        for (int c = 0; c < list->columnCount(); ++c) r << list->columnWidth(c);
        return r;
    }
};

TEST_F(DocumentLists, V6DocumentRoundTripsByteForByte) {
    for (const QString& source : {QStringLiteral(TARVANE_FIXTURES "/documents/Sample6.tvx"),
                                  QStringLiteral(TARVANE_SOURCE_DATA "/configs/Default.tvx")}) {
        const QByteArray original = ReadAll(source);
        ASSERT_FALSE(original.isEmpty()) << source.toStdString();
        w.documents->Document().ClearCategoryLists();
        const DocumentFileResult loaded = w.documents->Document().LoadConfigDocument(source);
        ASSERT_TRUE(loaded) << loaded.lastErrorText.toStdString();
        const QString copy = w.documents->Document().DocumentFilePath(QStringLiteral("Copy.tvx"));
        const DocumentFileResult saved = w.documents->Document().SaveConfigDocument(copy);
        ASSERT_TRUE(saved) << saved.lastErrorText.toStdString();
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
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(path));
    ASSERT_EQ(w.settingsCommands->Server->topLevelItemCount(), 2);
    const QTreeWidgetItem* s = w.settingsCommands->Server->topLevelItem(0);
    EXPECT_EQ(s->text(0), QString());
    EXPECT_EQ(s->icon(0).cacheKey(), w.Img_Tarvane(2).cacheKey());
    EXPECT_EQ(ItemTag(s, 0), "seta");
    EXPECT_EQ(s->text(1), "Name");
    EXPECT_EQ(ItemTag(s, 1), "Shown in the browser");
    EXPECT_EQ(s->text(2), "My server");
    EXPECT_EQ(ItemTag(s, 2), "sv_hostname");
    EXPECT_EQ(ItemTag(s, 3), "bold");
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(s->font(c).bold()) << c;
    // Only the exact mark shows bold; the mark itself is kept.
    const QTreeWidgetItem* other = w.settingsCommands->Server->topLevelItem(1);
    EXPECT_FALSE(other->font(0).bold());
    EXPECT_EQ(ItemTag(other, 3), "Bold");

    const QTreeWidgetItem* bot = w.botsCommands->Manual_Bots->topLevelItem(0);
    EXPECT_EQ(bot->icon(0).cacheKey(), w.Img_Tarvane(3).cacheKey());
    EXPECT_EQ(ReadBotRow(bot), (BotEntry{"^1Sarge", "sarge", "Nightmare!", "red", "5"}));
    const QTreeWidgetItem* map = w.mapsCommands->Maps->topLevelItem(0);
    EXPECT_EQ(map->icon(0).cacheKey(), w.Img_Tarvane(4).cacheKey());
    EXPECT_EQ(ReadMapRow(map), (RotationEntry{"q3dm17", "15", "30", "", "FFA"}));
}

// Every settings list shows a row marked "bold" in bold after a load, and its other rows plain.
TEST_F(DocumentLists, EverySettingsListShowsItsMarkedRowsBoldAfterALoad) {
    const struct {
        const char* name;
        const char* code;
        const QTreeWidget* list;
    } lists[] = {
        {"CommandLine", "0001", w.settingsCommands->CommandLine},
        {"Server", "0002", w.settingsCommands->Server},
        {"Network", "0003", w.settingsCommands->Network},
        {"Game", "0004", w.settingsCommands->Game},
        {"Q3Mod", "0005", w.settingsCommands->Q3Mod},
        {"Bots_Settings", "0007", w.settingsCommands->Bots_Settings},
        {"pb", "0009", w.settingsCommands->pb},
        {"Info", "0010", w.settingsCommands->Info},
    };
    QByteArray bytes = "[Tarvane_6]\r\n";
    for (const auto& l : lists)
        bytes += l.code + Bytes("|seta|g_marked|1|Marked||bold\r\n") + l.code +
                 Bytes("|seta|g_plain|2|Plain||\r\n");
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(Doc("Data1.tvx", bytes)));
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        ASSERT_EQ(l.list->topLevelItemCount(), 2);
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(l.list->topLevelItem(0)->font(c).bold()) << "column " << c;
            EXPECT_FALSE(l.list->topLevelItem(1)->font(c).bold()) << "column " << c;
        }
    }
}

TEST_F(DocumentLists, LoadingAppendsToWhatTheListsHold) {
    const QString path = Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n0001|+set|a|1|d|h|\r\n0008|m|1|2|3|FFA\r\n"));
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(path));
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(path));
    EXPECT_EQ(w.settingsCommands->CommandLine->topLevelItemCount(), 2);
    EXPECT_EQ(w.mapsCommands->Maps->topLevelItemCount(), 2);
}

TEST_F(DocumentLists, MissingFileFailsAndLeavesTheListsAndNoLastLine) {
    const DocumentFileResult missing =
        w.documents->Document().LoadConfigDocument(w.documents->Document().DocumentFilePath("Data404.tvx"));
    EXPECT_FALSE(missing);
    const QString text = missing.lastErrorText;
    EXPECT_TRUE(text.startsWith("Error Can't load the configfile\r\n\r\nTarvane\r\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\n")) << text.toStdString();
    for (ListView* l : w.Lists().All()) EXPECT_EQ(l->topLevelItemCount(), 0);

    // Success carries no failure text.
    const DocumentFileResult loaded =
        w.documents->Document().LoadConfigDocument(Doc("Data1.tvx", "[Tarvane_6]\r\n"));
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
        w.documents->Document().ClearCategoryLists();
        const QByteArray faulty = Bytes(line);
        const QString path = Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n0002|set|first|1|First||\r\n") + faulty +
                                                  Bytes("\r\n0002|set|after|2|After||\r\n"));
        const DocumentFileResult loaded = w.documents->Document().LoadConfigDocument(path);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(loaded.lastErrorText.startsWith("Error Can't load the configfile"));
        EXPECT_TRUE(loaded.lastErrorText.contains(" is incomplete: "));
        EXPECT_TRUE(loaded.lastErrorText.endsWith("\r\n9\r\n" + DecodeCp1252(faulty)));
        ASSERT_EQ(w.settingsCommands->Server->topLevelItemCount(), 1);
        EXPECT_EQ(ItemTag(w.settingsCommands->Server->topLevelItem(0), 2), "first");
        EXPECT_EQ(w.botsCommands->Manual_Bots->topLevelItemCount(), 0);
        EXPECT_EQ(w.mapsCommands->Maps->topLevelItemCount(), 0);
        EXPECT_TRUE(w.documents->Document().listsLoadIncomplete);
    }
}

TEST_F(DocumentLists, FieldThatWouldBreakItsLineFailsTheSaveAndKeepsTheFile) {
    const QString path = Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n0002|set|a|1|d|h|\r\n"));
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(path));
    const QByteArray before = ReadAll(path);
    for (const QString& bad :
         {QString("x") + FieldSeparator + "y", QString("two\nlines"), QString("cr\rhere")}) {
        SettingRow row = ReadSettingRow(w.settingsCommands->Server->topLevelItem(0));
        row.value = bad;
        WriteSettingRow(w.settingsCommands->Server->topLevelItem(0), row);
        const DocumentFileResult saved = w.documents->Document().SaveConfigDocument(path);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(saved.lastErrorText.startsWith("Error Can't save the configfile\r\n\r\nTarvane\r\n"));
        EXPECT_TRUE(saved.lastErrorText.contains("value")) << saved.lastErrorText.toStdString();
        EXPECT_EQ(ReadAll(path), before);
    }
}

TEST_F(DocumentLists, SaveIntoAMissingFolderFailsWithTheSaveText) {
    const DocumentFileResult saved =
        w.documents->Document().SaveConfigDocument(t.folder.File("no such folder/Data1.tvx"));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.lastErrorText.startsWith("Error Can't save the configfile\r\n\r\nTarvane\r\n"));
    EXPECT_FALSE(saved.lastErrorText.endsWith("\r\n"));
}

TEST_F(DocumentLists, FirstRewriteAfterAStoppedLoadKeepsTheOriginalAsBak) {
    const QByteArray original =
        Bytes("[Tarvane_6]\r\n0002|set|a|1|d|h|\r\n0002|set|b\r\n0002|set|lost|3|d|h|\r\n");
    const QString path = Doc("Data1.tvx", original);
    EXPECT_FALSE(w.documents->Document().LoadConfigDocument(path));
    const DocumentFileResult saved = w.documents->Document().SaveConfigDocument(path);
    ASSERT_TRUE(saved) << saved.lastErrorText.toStdString();
    EXPECT_EQ(ReadAll(path + ".bak"), original);
    EXPECT_EQ(ReadAll(path), Bytes("[Tarvane_6]\r\n0002|set|a|1|d|h|\r\n"));
    // Later saves rewrite the file only: the kept original stays.
    ASSERT_TRUE(w.documents->Document().SaveConfigDocument(path));
    EXPECT_EQ(ReadAll(path + ".bak"), original);

    // Exporting elsewhere makes no backup.
    w.documents->Document().ClearCategoryLists();
    EXPECT_FALSE(w.documents->Document().LoadConfigDocument(Doc("Data2.tvx", original)));
    ASSERT_TRUE(
        w.documents->Document().SaveConfigDocument(w.documents->Document().DocumentFilePath("Export.tvx")));
    EXPECT_FALSE(t.folder.Exists("Data/Data2.tvx.bak"));
    EXPECT_FALSE(t.folder.Exists("Data/Export.tvx.bak"));
}

TEST_F(DocumentLists, AutoSizeFitsOnlyListsWithRowsAndNeverShrinksBelowTheHeader) {
    SetAutoSize(true);
    const QList<int> serverBefore = Widths(w.settingsCommands->Server);
    const QList<int> gameBefore = Widths(w.settingsCommands->Game);
    const QString longValue(200, u'W');
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(
        Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n0002|set|c|") + longValue.toLatin1() + Bytes("|x||\r\n"))));
    const QList<int> after = Widths(w.settingsCommands->Server);
    EXPECT_EQ(Widths(w.settingsCommands->Game), gameBefore);
    EXPECT_EQ(after[0], serverBefore[0]);
    EXPECT_EQ(after[3], 0);  // the hidden column stays hidden
    EXPECT_GT(after[2], w.settingsCommands->Server->fontMetrics().horizontalAdvance(longValue));
    // "x" is narrower than the header "Description": the header decides.
    EXPECT_EQ(after[1], w.settingsCommands->Server->header()->sectionSizeHint(1));

    // A later edit does not widen the column.
    SettingRow row = ReadSettingRow(w.settingsCommands->Server->topLevelItem(0));
    row.description = QString(300, u'W');
    WriteSettingRow(w.settingsCommands->Server->topLevelItem(0), row);
    EXPECT_EQ(Widths(w.settingsCommands->Server), after);
}

TEST_F(DocumentLists, NoAutoSizeWhenSwitchedOffOrWhenTheLoadFails) {
    const QByteArray wide = Bytes("[Tarvane_6]\r\n0008|") + QByteArray(150, 'M') + Bytes("|1|2|3|FFA\r\n");
    const QList<int> before = Widths(w.mapsCommands->Maps);
    SetAutoSize(false);
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(Doc("Data1.tvx", wide)));
    EXPECT_EQ(Widths(w.mapsCommands->Maps), before);
    SetAutoSize(true);
    EXPECT_FALSE(
        w.documents->Document().LoadConfigDocument(Doc("Data2.tvx", wide + Bytes("0008|short\r\n"))));
    EXPECT_EQ(Widths(w.mapsCommands->Maps), before);
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(Doc("Data3.tvx", wide)));
    EXPECT_NE(Widths(w.mapsCommands->Maps), before);
    EXPECT_EQ(Widths(w.mapsCommands->Maps)[0], before[0]);
}

}  // namespace

// A loaded settings row answers every column and role as a row made by hand does, after edits too,
// and so does its copy.
TEST_F(DocumentLists, LoadedRowsAnswerAsRowsMadeByHand) {
    const QString path =
        Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n"
                               "0002|seta|sv_hostname|My server|Name|Shown in the browser|bold\r\n"
                               "0003|//|||Rates||\r\n"));
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(path));
    const auto same = [](const QTreeWidgetItem* a, const QTreeWidgetItem* b, const char* when) {
        ASSERT_EQ(a->columnCount(), b->columnCount()) << when;
        for (int column = 0; column < 5; ++column)
            for (const int role :
                 {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::UserRole), int(Qt::FontRole)})
                EXPECT_EQ(a->data(column, role), b->data(column, role))
                    << when << " " << column << " " << role;
    };
    for (QTreeWidget* list : {static_cast<QTreeWidget*>(w.settingsCommands->Server),
                              static_cast<QTreeWidget*>(w.settingsCommands->Network)}) {
        QTreeWidgetItem* loaded = list->topLevelItem(0);
        std::unique_ptr<QTreeWidgetItem> byHand(MakeSettingItem(ReadSettingRow(loaded), w.Img_Tarvane(2)));
        same(loaded, byHand.get(), "loaded");
        for (QTreeWidgetItem* item : {loaded, byHand.get()}) {
            item->setText(2, QStringLiteral("Other value"));
            SetItemTag(item, 0, QStringLiteral("set"));
            SetItemTag(item, 3, QStringLiteral("bold"));
            item->setData(1, Qt::UserRole, 7);              // a value that is not a text
            item->setData(1, Qt::DisplayRole, QVariant());  // and none at all
        }
        same(loaded, byHand.get(), "edited");
        std::unique_ptr<QTreeWidgetItem> copy(loaded->clone());
        same(copy.get(), byHand.get(), "copied");
    }
}

// Loaded bot and map rows answer every column and role as rows made by hand do, after edits too, and so
// do their copies.
TEST_F(DocumentLists, LoadedBotAndMapRowsAnswerAsRowsMadeByHand) {
    const QString path = Doc("Data1.tvx", Bytes("[Tarvane_6]\r\n"
                                                "0006|^1Sarge|sarge|Nightmare!|red|5\r\n"
                                                "0008|q3dm17|15|30||CTF\r\n"));
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(path));
    const struct {
        QTreeWidget* list;
        std::function<QTreeWidgetItem*(const QTreeWidgetItem*)> byHand;
    } kinds[] = {
        {w.botsCommands->Manual_Bots,
         [&](const QTreeWidgetItem* i) { return MakeBotItem(ReadBotRow(i), w.Img_Tarvane(3)); }},
        {w.mapsCommands->Maps,
         [&](const QTreeWidgetItem* i) { return MakeMapItem(ReadMapRow(i), w.Img_Tarvane(4)); }},
    };
    const auto same = [](const QTreeWidgetItem* a, const QTreeWidgetItem* b, const char* when) {
        ASSERT_EQ(a->columnCount(), b->columnCount()) << when;
        for (int column = 0; column < 7; ++column)
            for (const int role :
                 {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::UserRole), int(Qt::FontRole)})
                EXPECT_EQ(a->data(column, role), b->data(column, role))
                    << when << " " << column << " " << role;
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.list->objectName().toStdString());
        QTreeWidgetItem* loaded = kind.list->topLevelItem(0);
        EXPECT_EQ(loaded->text(1), kind.list == w.mapsCommands->Maps ? "q3dm17" : "^1Sarge");
        std::unique_ptr<QTreeWidgetItem> byHand(kind.byHand(loaded));
        same(loaded, byHand.get(), "loaded");
        for (QTreeWidgetItem* item : {loaded, byHand.get()}) {
            item->setText(2, QStringLiteral("Other"));
            item->setText(4, QString());
            item->setData(5, Qt::DisplayRole, 7);  // a value that is not a text
            item->setData(3, Qt::UserRole, QStringLiteral("a tag"));
            QFont bold = item->font(1);
            bold.setBold(true);
            item->setFont(1, bold);
        }
        same(loaded, byHand.get(), "edited");
        std::unique_ptr<QTreeWidgetItem> copy(loaded->clone());
        same(copy.get(), byHand.get(), "copied");
    }
    // What the edits left is what the next save writes.
    const QString saved = w.documents->Document().DocumentFilePath(QStringLiteral("Data2.tvx"));
    ASSERT_TRUE(w.documents->Document().SaveConfigDocument(saved));
    EXPECT_EQ(ReadAll(saved), Bytes("[Tarvane_6]\r\n"
                                    "0006|^1Sarge|Other|Nightmare!||7\r\n"
                                    "0008|q3dm17|Other|30||7\r\n"));
}

// A save writes the rows as they are now, however large the save before it was.
TEST_F(DocumentLists, EachSaveWritesOnlyTheRowsTheListsHoldNow) {
    QByteArray large("[Tarvane_6]\r\n");
    for (int i = 0; i < 300; ++i)
        large += Bytes("0002|seta|sv_setting|value|A description|A help text that makes the row long|\r\n");
    const QString path = Doc("Data1.tvx", large);
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(path));
    const QString saved = w.documents->Document().DocumentFilePath(QStringLiteral("Data2.tvx"));
    ASSERT_TRUE(w.documents->Document().SaveConfigDocument(saved));
    EXPECT_EQ(ReadAll(saved), large);
    while (w.settingsCommands->Server->topLevelItemCount() > 1)
        delete w.settingsCommands->Server->topLevelItem(1);
    w.settingsCommands->Server->topLevelItem(0)->setText(2, QStringLiteral("1"));
    ASSERT_TRUE(w.documents->Document().SaveConfigDocument(saved));
    EXPECT_EQ(ReadAll(saved),
              Bytes("[Tarvane_6]\r\n"
                    "0002|seta|sv_setting|1|A description|A help text that makes the row long|\r\n"));
    // And after the lists were emptied and filled again.
    w.documents->Document().ClearCategoryLists();
    ASSERT_TRUE(w.documents->Document().LoadConfigDocument(path));
    ASSERT_TRUE(w.documents->Document().SaveConfigDocument(saved));
    EXPECT_EQ(ReadAll(saved), large);
}
