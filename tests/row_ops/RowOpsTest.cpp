#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "app/Frm_Settings.h"
#include "bot_management/BotsCommands.h"
#include "map_rotation/MapsCommands.h"
#include "platform/TextFile.h"
#include "row_ops/ClipboardRecord.h"
#include "services/MainTabs.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/Focus.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/HoverButton.h"

namespace {

// Three server rows, two game rows, two bots, three maps; the Info list stays empty.
const QByteArray kDoc = Bytes(
    "[Tarvane_6]\r\n"
    "0002|seta|sv_hostname|My server|Name|Host help|\r\n"
    "0002|set|g_motd|Hello|Motd|Motd help|bold\r\n"
    "0002|seta|sv_maxclients|16|Clients||\r\n"
    "0004|set|fraglimit|20|Frags||\r\n"
    "0004|set|timelimit|15|Time||\r\n"
    "0006|Sarge|sarge|Hardcore|red|0\r\n"
    "0006|Doom|doom|Nightmare!|blue|5\r\n"
    "0007|set|bot_minplayers|2|Min||\r\n"
    "0008|q3dm1|10|20|0|FFA\r\n"
    "0008|q3dm2|10|20|0|FFA\r\n"
    "0008|q3dm3|10|20|0|FFA\r\n");

// The row's picture, description and value cells are drawn bold.
bool ShownBold(const RowListView* list, int row) {
    return CellBold(list, row, 0) && CellBold(list, row, 1) && CellBold(list, row, 2);
}

struct RowOps : MainWindowFixture {
    CatalogueNodeId doc = kNoCatalogueNode;

    void SetUp() override {
        MainWindowFixture::SetUp();
        doc = AddAndOpenDocument("A", "Data1.tvx", kDoc);
        ASSERT_EQ(RowCount(w->settingsCommands->Server), 3);
        ASSERT_FALSE(t.app->Documents().Document().DocumentModified());
    }
    // Shows the tab and clicks the row (1-based) with the mouse.
    void ClickRowOnTab(int tab, RowListView* list, int row) {
        w->TabMain->SetCurrentTab(tab);
        QApplication::processEvents();
        ClickRow(list, row - 1);
        ASSERT_EQ(list->CurrentRow(), row - 1);
    }
    QByteArray SaveAndRead() {
        TriggerMenu("MnuFile_Save");
        return t.folder.Read("Data/Data1.tvx");
    }
    // Leaves the document without saving and opens it again.
    void Reopen() {
        t.app->Documents().Document().MarkUnmodified();
        MouseClickNode(tournament);
        MouseClickNode(doc);
    }
};

TEST_F(RowOps, BoldAndNormalChangeLookAndMarkTogetherAndSurviveSaveAndLoad) {
    RowListView* server = w->settingsCommands->Server;
    ClickRowOnTab(1, server, 1);
    TriggerMenu("MnuEdit_Bold");
    EXPECT_TRUE(ShownBold(server, 0));
    EXPECT_EQ(SettingAt(server, 0).bold, "bold");
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    // The side button "N" on the row that was loaded bold.
    ClickRowOnTab(1, server, 2);
    QTest::mouseClick(w->CmdNormal, Qt::LeftButton);
    EXPECT_FALSE(CellBold(server, 1, 1));
    EXPECT_EQ(SettingAt(server, 1).bold, "");
    EXPECT_EQ(server->CurrentRow(), 1) << "the selection stays";

    const QByteArray saved = SaveAndRead();
    EXPECT_TRUE(saved.contains(Bytes("0002|seta|sv_hostname|My server|Name|Host help|bold\r\n")));
    EXPECT_TRUE(saved.contains(Bytes("0002|set|g_motd|Hello|Motd|Motd help|\r\n")));
    Reopen();
    EXPECT_TRUE(ShownBold(server, 0));
    EXPECT_FALSE(CellBold(server, 1, 1));

    // The side button "B" and the popup of a right click run the same command.
    ClickRowOnTab(1, server, 3);
    QTest::mouseClick(w->CmdBold, Qt::LeftButton);
    EXPECT_TRUE(ShownBold(server, 2));
    t.dialogs.ExpectPopup("Normal");
    ClickRow(server, 2, Qt::RightButton);
    EXPECT_EQ(SettingAt(server, 2).bold, "");
}

// Bold where there is no settings row to mark changes no row; it still marks the document, but not on a
// list with rows and none selected, where nothing at all happens.
TEST_F(RowOps, BoldOutcomeByTabAndSelection) {
    struct Case {
        const char* what;
        int tab;
        bool clearSelection;
        bool marks;
    } cases[] = {
        {"Maps tab, a map selected", 6, false, true},
        {"CFG tab", 9, false, true},
        {"empty Info list", 8, false, true},
        {"rows but none selected", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reopen();
        if (c.tab == 6) ClickRowOnTab(6, w->mapsCommands->Maps, 2);
        w->TabMain->SetCurrentTab(c.tab);
        if (c.clearSelection) w->settingsCommands->Server->clearSelection();
        TriggerMenu("MnuEdit_Bold");
        EXPECT_EQ(t.app->Documents().Document().DocumentModified(), c.marks);
        for (RowListView* list : {w->settingsCommands->Server, w->mapsCommands->Maps})
            for (int i = 0; i < RowCount(list); ++i)
                EXPECT_EQ(CellBold(list, i, 1), list == w->settingsCommands->Server && i == 1) << i;
    }
    // On the Bots tab the settings list below is marked, never a bot.
    Reopen();
    ClickRowOnTab(5, w->settingsCommands->Bots_Settings, 1);
    ClickRowOnTab(5, w->botsCommands->Manual_Bots, 1);
    TriggerMenu("MnuEdit_Bold");
    EXPECT_EQ(SettingAt(w->settingsCommands->Bots_Settings, 0).bold, "bold");
    EXPECT_FALSE(CellBold(w->botsCommands->Manual_Bots, 0, 1));
}

TEST_F(RowOps, CopyPutsTheRecordOnTheClipboardAndPasteBuildsThePlainRow) {
    RowListView* info = w->settingsCommands->Info;
    ClickRowOnTab(1, w->settingsCommands->Server, 2);  // the bold row
    TriggerMenu("MnuEdit_Copy");
    const QString expected = JoinFields({"Tarvane_5", "set", "g_motd", "Hello", "Motd", "Motd help"});
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified()) << "a copy changes nothing";

    // Into the empty Info list, then after row 1 of Game twice: each new row right after the selection.
    w->TabMain->SetCurrentTab(MainTab::Info);
    TriggerMenu("MnuEdit_Paste");
    ASSERT_EQ(RowCount(info), 1);
    EXPECT_EQ(SettingAt(info, 0), (SettingRow{"set", "g_motd", "Hello", "Motd", "Motd help", ""}));
    EXPECT_FALSE(CellBold(info, 0, 1));
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    ClickRowOnTab(3, w->settingsCommands->Game, 1);
    TriggerMenu("MnuEdit_Paste");
    TriggerMenu("MnuEdit_Paste");
    EXPECT_EQ(Descriptions(w->settingsCommands->Game), (QStringList{"Frags", "Motd", "Motd", "Time"}));
    EXPECT_EQ(w->settingsCommands->Game->CurrentRow(), 0);

    // Into another document after switching: the record and the plain look survive its save and load.
    CatalogueNodeId other = AddDocument(tournament, "B", "Data2.tvx", Bytes("[Tarvane_6]\r\n"));
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No);
    ASSERT_TRUE(t.app->Documents().Document().DocumentModified());
    MouseClickNode(other);
    t.dialogs.VerifyDone();
    w->TabMain->SetCurrentTab(MainTab::Server);
    TriggerMenu("MnuEdit_Paste");
    TriggerMenu("MnuFile_Save");
    EXPECT_EQ(t.folder.Read("Data/Data2.tvx"),
              Bytes("[Tarvane_6]\r\n0002|set|g_motd|Hello|Motd|Motd help|\r\n"));

    // Copy where there is nothing to copy leaves the clipboard as it was: on the Maps and CFG tabs, on an
    // empty list, and on a list with rows but none selected.
    ASSERT_EQ(RowCount(w->settingsCommands->Server), 1);
    ASSERT_EQ(w->settingsCommands->Server->CurrentRow(), -1);
    for (int tab : {6, 9, 8, 1}) {
        QApplication::clipboard()->setText("from elsewhere");
        w->TabMain->SetCurrentTab(tab);
        TriggerMenu("MnuEdit_Copy");
        EXPECT_EQ(QApplication::clipboard()->text(), "from elsewhere") << tab;
    }
}

// A "¤" inside a field would make one field more on Paste and shift the rest (value "Red¤Blue" pasted as
// value "Red", description "Blue" and the help text lost): Copy refuses the row and names the field.
TEST_F(RowOps, CopyRefusesARowWhoseFieldHoldsTheFieldSeparator) {
    const QString sep(FieldSeparator);
    const auto refusal = [&](const char* field) {
        return QStringLiteral(
                   "Could not copy the selection\r\n\r\nThe %1 holds the character \"%2\", which "
                   "separates the fields of a copied row.")
            .arg(QLatin1String(field), sep);
    };
    RowListView* server = w->settingsCommands->Server;
    RowListView* info = w->settingsCommands->Info;
    // Typed into the inline editor, then copied from the popup of a right click on the row.
    ClickRowOnTab(1, server, 1);
    TypeInto(w->settingsCommands->TxtValue, "Red" + sep + "Blue");
    QTest::mouseClick(w->settingsCommands->OkButton, Qt::LeftButton);
    ASSERT_EQ(SettingAt(server, 0).value, "Red" + sep + "Blue");
    t.app->Documents().Document().MarkUnmodified();
    QApplication::clipboard()->setText("from elsewhere");
    t.dialogs.ExpectPopup("Copy");
    t.dialogs.ExpectMessage(refusal("value"), MsgAnswer::Ok, MsgIcon::Information);
    ClickRow(server, 0, Qt::RightButton);
    t.dialogs.VerifyDone();
    ASSERT_EQ(t.dialogs.shownTexts.size(), 1);
    EXPECT_EQ(t.dialogs.shownTexts.last(), refusal("value"));
    EXPECT_EQ(QApplication::clipboard()->text(), "from elsewhere") << "a refused copy keeps the clipboard";
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    // Each of the five fields is named; the first one holding it is the one told.
    const struct {
        SettingRow row;
        const char* field;
    } cases[] = {
        {{"se" + sep + "t", "x", "1", "d", "h", ""}, "set type"},
        {{"set", "x" + sep, "1", "d", "h", ""}, "cvar name"},
        {{"set", "x", "1", sep + "d", "h" + sep, ""}, "description"},
        {{"set", "x", "1", "d", "h" + sep, ""}, "help text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        AppendRow(info, c.row);
        ClickRowOnTab(8, info, RowCount(info));
        QApplication::clipboard()->setText("from elsewhere");
        const qsizetype shown = t.dialogs.shownTexts.size();
        t.dialogs.ExpectMessage(refusal(c.field), MsgAnswer::Ok, MsgIcon::Information);
        TriggerMenu("MnuEdit_Copy");
        t.dialogs.VerifyDone();
        ASSERT_EQ(t.dialogs.shownTexts.size(), shown + 1);
        EXPECT_EQ(t.dialogs.shownTexts.last(), refusal(c.field));
        EXPECT_EQ(QApplication::clipboard()->text(), "from elsewhere");
    }
    // The bold mark is not carried, so it may hold anything.
    AppendRow(info, SettingRow{"set", "x", "1", "d", "h", "bold" + sep});
    ClickRowOnTab(8, info, RowCount(info));
    TriggerMenu("MnuEdit_Copy");
    EXPECT_EQ(QApplication::clipboard()->text(), JoinFields({"Tarvane_5", "set", "x", "1", "d", "h"}));
}

// Text that is no record pastes nothing, but is no failure: it marks the document as a pasted row does. A
// refused paste says so and leaves the mark alone.
TEST_F(RowOps, PasteOfTextThatIsNotAWholeRecord) {
    RowListView* server = w->settingsCommands->Server;
    const QString sep(FieldSeparator);
    QString many = "Tarvane_5";
    for (int i = 0; i < 100000; ++i) many += sep + QString::number(i);
    struct Case {
        const char* what;
        QString text;
        bool message;  // "Could not paste the selection", list and flag unchanged
        int added;
    } cases[] = {
        {"empty clipboard", "", true, 0},
        {"text from elsewhere", "just some text", false, 0},
        {"marker in other case", "tarvane_5" + sep + "a" + sep + "b" + sep + "c" + sep + "d" + sep + "e",
         false, 0},
        {"marker and a blank", "Tarvane_5 " + sep + "a" + sep + "b" + sep + "c" + sep + "d" + sep + "e",
         false, 0},
        {"marker alone", "Tarvane_5", true, 0},
        {"five fields", "Tarvane_5" + sep + "a" + sep + "b" + sep + "c" + sep + "d", true, 0},
        {"a line break that the save would refuse",
         "Tarvane_5" + sep + "set" + sep + "x" + sep + "1" + sep + "d" + sep + "h\r\n", true, 0},
        {"a character outside the code page",
         "Tarvane_5" + sep + "set" + sep + "x" + sep + QString(QChar(0x03C9)) + sep + "d" + sep + "h", true,
         0},
        {"100,000 fields", many, false, 1},
        {"seventh field ignored", JoinFields({"Tarvane_5", "set", "CAPS", "1", "d", "h", "bold"}), false, 1},
        {"a record one longer than a row may be",
         JoinFields({"Tarvane_5", "set", "x", "1", "d", QString(65517, 'h')}), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickRowOnTab(1, server, 1);
        const int before = RowCount(server);
        t.app->Documents().Document().MarkUnmodified();
        QApplication::clipboard()->setText(c.text);
        if (c.message)
            t.dialogs.ExpectMessage("Could not paste the selection", MsgAnswer::Ok, MsgIcon::Information);
        TriggerMenu("MnuEdit_Paste");
        t.dialogs.VerifyDone();
        EXPECT_EQ(RowCount(server), before + c.added);
        EXPECT_EQ(t.app->Documents().Document().DocumentModified(), !c.message);
        if (c.added) {
            EXPECT_FALSE(CellBold(server, 1, 1));
        }
    }
    EXPECT_EQ(SettingAt(server, 1).cvar, "CAPS") << "the cvar keeps its case";
    EXPECT_EQ(SettingAt(server, 2).help, "4") << "fields after the sixth are ignored";

    // Rows but no selection: the message whatever the clipboard holds; tabs 6 and 9 read nothing, and mark.
    server->clearSelection();
    QApplication::clipboard()->setText(JoinFields({"Tarvane_5", "a", "b", "c", "d", "e"}));
    t.dialogs.ExpectMessage("Could not paste the selection");
    TriggerMenu("MnuEdit_Paste");
    t.dialogs.VerifyDone();
    EXPECT_EQ(RowCount(server), 5);
    t.app->Documents().Document().MarkUnmodified();
    w->TabMain->SetCurrentTab(MainTab::Maps);
    TriggerMenu("MnuEdit_Paste");
    EXPECT_EQ(RowCount(w->mapsCommands->Maps), 3);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

// A record far longer than any row the server could use froze the window for many seconds: it is refused
// with its length, and one at the bound still pastes.
TEST_F(RowOps, PasteRefusesARecordLongerThanTheBound) {
    RowListView* server = w->settingsCommands->Server;
    const auto record = [](qsizetype length) {
        return JoinFields({"Tarvane_5", "set", "x", "1", "d", QString(length - 20, 'h')});
    };
    ASSERT_EQ(record(65536).size(), 65536);
    ClickRowOnTab(1, server, 1);
    QApplication::clipboard()->setText(record(20 * 1024 * 1024) + FieldSeparator + "more");
    const QString refusal =
        "Could not paste the selection\r\n\r\nThe row on the clipboard is 20971520 characters long; a pasted "
        "row may hold at most 65536.";
    t.dialogs.ExpectMessage(refusal, MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuEdit_Paste");
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.dialogs.shownTexts.last(), refusal);
    EXPECT_EQ(RowCount(server), 3);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    QApplication::clipboard()->setText(record(65536));
    TriggerMenu("MnuEdit_Paste");
    ASSERT_EQ(RowCount(server), 4);
    EXPECT_EQ(SettingAt(server, 1).help.size(), 65516);
}

// Rows are numbered in 16 bits: after row 32,767 there is no number for the pasted row.
TEST_F(RowOps, PasteAfterRow32767IsRefusedAndAfterRow32766Accepted) {
    RowListView* info = w->settingsCommands->Info;
    RowStore<SettingRow> rows;
    for (int i = 3; i < 32767; ++i) rows.push_back(SettingRow{"set", "v", "1", "Filler", "", ""});
    RowsOf<SettingRow>(info).AppendRows(std::move(rows));
    ASSERT_EQ(RowCount(info), 32764);
    for (int i = 0; i < 3; ++i) AppendRow(info, SettingRow{"set", "v", "1", "Filler", "", ""});
    t.app->Documents().Document().MarkUnmodified();
    QApplication::clipboard()->setText(JoinFields({"Tarvane_5", "set", "p", "1", "Pasted", ""}));

    ClickRowOnTab(8, info, 32767);
    t.dialogs.ExpectMessage("Could not paste the selection", MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuEdit_Paste");
    t.dialogs.VerifyDone();
    EXPECT_EQ(RowCount(info), 32767);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    ClickRowOnTab(8, info, 32766);
    TriggerMenu("MnuEdit_Paste");
    ASSERT_EQ(RowCount(info), 32768);
    EXPECT_EQ(CellText(info, 32766, 1), "Pasted");
}

// On the Bots tab Copy and Paste work on the bot settings list, also when the bot list has the focus.
TEST_F(RowOps, CopyAndPasteOnTheBotsTabUseTheSettingsListWhateverHasTheFocus) {
    RowListView* bots = w->botsCommands->Manual_Bots;
    ClickRowOnTab(5, w->settingsCommands->Bots_Settings, 1);
    ClickRowOnTab(5, bots, 2);
    ASSERT_TRUE(bots->hasFocus());
    ASSERT_TRUE(w->botsCommands->ManualBotsFocused());
    TriggerMenu("MnuEdit_Copy");
    EXPECT_EQ(QApplication::clipboard()->text(),
              JoinFields({"Tarvane_5", "set", "bot_minplayers", "2", "Min", ""}));

    QApplication::clipboard()->setText(JoinFields({"Tarvane_5", "set", "bot_nochat", "1", "Chat", ""}));
    TriggerMenu("MnuEdit_Paste");
    EXPECT_EQ(Descriptions(w->settingsCommands->Bots_Settings), (QStringList{"Min", "Chat"}));
    ASSERT_EQ(RowCount(bots), 2);
    EXPECT_EQ(CellText(bots, 0, 1), "Sarge");
    EXPECT_EQ(CellText(bots, 1, 1), "Doom");
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

// With rows but none selected (the operator cleared the selection with Ctrl and a click), Separator does
// nothing at all.
TEST_F(RowOps, SeparatorWithRowsButNoSelectionDoesNothing) {
    RowListView* server = w->settingsCommands->Server;
    ClickRowOnTab(1, server, 2);
    QTest::mouseClick(server->viewport(), Qt::LeftButton, Qt::ControlModifier, RowPoint(server, 1));
    ASSERT_EQ(server->CurrentRow(), -1);
    TriggerMenu("MnuEdit_Separator");
    EXPECT_EQ(Descriptions(server), (QStringList{"Name", "Motd", "Clients"}));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
}

TEST_F(RowOps, SeparatorGoesRightAfterTheSelectedRowWithTheOptionsTexts) {
    RowListView* server = w->settingsCommands->Server;
    ClickRowOnTab(1, server, 2);
    TriggerMenu("MnuEdit_Separator");
    t.app->options().Change().separatorDescription = "==";
    t.app->options().Change().separatorValue = "";
    TriggerMenu("MnuEdit_Separator");
    const QString d55(55, '-'), d40(40, '-');
    EXPECT_EQ(Descriptions(server), (QStringList{"Name", "Motd", "==", d55, "Clients"}));
    EXPECT_EQ(SettingAt(server, 3), (SettingRow{"//", "", d40, d55, "", ""}));
    EXPECT_EQ(server->CurrentRow(), 1);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());

    // Empty list: row 1. Maps tab: nothing inserted, and the document marked all the same.
    w->TabMain->SetCurrentTab(MainTab::Info);
    TriggerMenu("MnuEdit_Separator");
    EXPECT_EQ(RowCount(w->settingsCommands->Info), 1);
    t.app->Documents().Document().MarkUnmodified();
    w->TabMain->SetCurrentTab(MainTab::Maps);
    TriggerMenu("MnuEdit_Separator");
    EXPECT_EQ(RowCount(w->mapsCommands->Maps), 3);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());

    const QByteArray saved = SaveAndRead();
    EXPECT_TRUE(saved.contains(Bytes("0002|//||") + QByteArray(40, '-') + Bytes("|") + QByteArray(55, '-') +
                               Bytes("||\r\n")));
    Reopen();
    EXPECT_EQ(Descriptions(server), (QStringList{"Name", "Motd", "==", d55, "Clients"}));
}

TEST_F(RowOps, ToolbarUpAndDownMoveTheSelectedRow) {
    RowListView* server = w->settingsCommands->Server;
    // Server: A (bold-less), B (bold), C.
    ClickRowOnTab(1, server, 1);
    ClickToolbar("Down");
    EXPECT_EQ(Descriptions(server), (QStringList{"Motd", "Name", "Clients"}));
    EXPECT_EQ(server->CurrentRow(), 1);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    ClickRowOnTab(1, server, 1);  // the bold row, now first
    ClickToolbar("Down");
    ClickToolbar("Down");
    EXPECT_EQ(Descriptions(server), (QStringList{"Name", "Clients", "Motd"}));
    EXPECT_TRUE(ShownBold(server, 2));
    EXPECT_EQ(SettingAt(server, 2), (SettingRow{"set", "g_motd", "Hello", "Motd", "Motd help", "bold"}));

    // At the end it stays, and the flag keeps its value.
    t.app->Documents().Document().MarkUnmodified();
    ClickToolbar("Down");
    EXPECT_EQ(Descriptions(server), (QStringList{"Name", "Clients", "Motd"}));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    ClickRowOnTab(1, server, 1);
    ClickToolbar("Up");
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    // Maps: the rotation order changes.
    ClickRowOnTab(6, w->mapsCommands->Maps, 3);
    ClickToolbar("Up");
    ClickToolbar("Up");
    QStringList maps;
    for (int i = 0; i < 3; ++i) maps << CellText(w->mapsCommands->Maps, i, 1);
    EXPECT_EQ(maps, (QStringList{"q3dm3", "q3dm1", "q3dm2"}));

    const QByteArray saved = SaveAndRead();
    EXPECT_LT(saved.indexOf("sv_hostname"), saved.indexOf("sv_maxclients"));
    EXPECT_LT(saved.indexOf("sv_maxclients"), saved.indexOf("g_motd"));
    EXPECT_LT(saved.indexOf("q3dm3"), saved.indexOf("q3dm1"));

    // Tab 9 and an empty list: nothing moves, and the document is marked all the same.
    for (int tab : {9, 8}) {
        t.app->Documents().Document().MarkUnmodified();
        w->TabMain->SetCurrentTab(tab);
        ClickToolbar("Up");
        EXPECT_TRUE(t.app->Documents().Document().DocumentModified()) << tab;
    }
}

// A moved row shows its list's own icon: settings 2, bots 3, maps 4.
TEST_F(RowOps, AMovedRowGetsItsListsIcon) {
    ASSERT_NE(w->Img_Tarvane(2).cacheKey(), w->Img_Tarvane(3).cacheKey());
    const struct {
        int tab;
        RowListView* list;
        int icon;
    } cases[] = {{1, w->settingsCommands->Server, 2},
                 {5, w->botsCommands->Manual_Bots, 3},
                 {6, w->mapsCommands->Maps, 4}};
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        ClickRowOnTab(c.tab, c.list, 1);
        ClickToolbar("Down");
        ASSERT_EQ(c.list->CurrentRow(), 1);
        const QIcon moved = qvariant_cast<QIcon>(c.list->model()->index(1, 0).data(Qt::DecorationRole));
        EXPECT_EQ(picture(moved), picture(w->Img_Tarvane(c.icon)));
        for (int other : {2, 3, 4})
            if (other != c.icon) {
                EXPECT_NE(picture(moved), picture(w->Img_Tarvane(other)));
            }
    }
}

TEST_F(RowOps, OnTheBotsTabTheListWithTheFocusMoves) {
    RowListView* bots = w->botsCommands->Manual_Bots;
    ClickRowOnTab(5, bots, 1);
    GiveFocus(bots);
    ClickToolbar("Down");
    EXPECT_EQ(CellText(bots, 1, 1), "Sarge");
    EXPECT_EQ(BotAt(bots, 1), (BotEntry{"Sarge", "sarge", "Hardcore", "red", "0"}));

    // The settings list had the focus last: it moves, the bots stay.
    ClickRowOnTab(5, w->settingsCommands->Bots_Settings, 1);
    GiveFocus(w->settingsCommands->Bots_Settings);
    t.app->Documents().Document().MarkUnmodified();
    ClickToolbar("Down");  // its only row: nothing to do
    EXPECT_EQ(CellText(bots, 1, 1), "Sarge");
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
}

// Both lists of the Bots tab have a row that could go up: Up moves the one of the list that had the focus
// last, and leaves the other as it was.
TEST_F(RowOps, UpOnTheBotsTabMovesTheListThatHadTheFocusAndNotTheOther) {
    RowListView* bots = w->botsCommands->Manual_Bots;
    RowListView* settings = w->settingsCommands->Bots_Settings;
    AppendRow(settings, SettingRow{"set", "bot_nochat", "1", "Chat", "", ""});
    const auto botNames = [&] { return QStringList{CellText(bots, 0, 1), CellText(bots, 1, 1)}; };

    ClickRowOnTab(5, bots, 2);
    ClickRowOnTab(5, settings, 2);
    GiveFocus(settings);
    ASSERT_FALSE(w->botsCommands->ManualBotsFocused());
    ASSERT_EQ(bots->CurrentRow(), 1) << "a bot below the top is selected";
    ClickToolbar("Up");
    EXPECT_EQ(Descriptions(settings), (QStringList{"Chat", "Min"}));
    EXPECT_EQ(settings->CurrentRow(), 0);
    EXPECT_EQ(botNames(), (QStringList{"Sarge", "Doom"}));
    EXPECT_EQ(bots->CurrentRow(), 1);

    ClickRowOnTab(5, settings, 2);
    ClickRowOnTab(5, bots, 2);
    GiveFocus(bots);
    ASSERT_TRUE(w->botsCommands->ManualBotsFocused());
    ASSERT_EQ(settings->CurrentRow(), 1) << "a settings row below the top is selected";
    ClickToolbar("Up");
    EXPECT_EQ(botNames(), (QStringList{"Doom", "Sarge"}));
    EXPECT_EQ(bots->CurrentRow(), 0);
    EXPECT_EQ(Descriptions(settings), (QStringList{"Chat", "Min"}));
    EXPECT_EQ(settings->CurrentRow(), 1);
}

}  // namespace
