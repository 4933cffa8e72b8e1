#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "app/Frm_Settings.h"
#include "bot_management/BotsCommands.h"
#include "map_rotation/MapsCommands.h"
#include "platform/TextFile.h"
#include "records/ListRows.h"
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

bool ShownBold(const QTreeWidgetItem* row) {
    return row->font(0).bold() && row->font(1).bold() && row->font(2).bold();
}

struct RowOps : MainWindowFixture {
    QTreeWidgetItem* doc = nullptr;

    void SetUp() override {
        MainWindowFixture::SetUp();
        doc = AddDocument(tournament, "A", "Data1.tvx", kDoc);
        MouseClickNode(doc);
        ASSERT_EQ(w->settingsCommands->Server->topLevelItemCount(), 3);
        t.app->Documents().Document().SetDocumentModified(false);
    }
    // Shows the tab and clicks the row (1-based) with the mouse.
    void ClickRow(int tab, QTreeWidget* list, int row) {
        w->TabMain->SetCurrentTab(tab);
        QApplication::processEvents();
        QTreeWidgetItem* item = list->topLevelItem(row - 1);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        ASSERT_EQ(SelectedRow(list), item);
    }
    QByteArray SaveAndRead() {
        TriggerMenu("MnuFile_Save");
        return t.folder.Read("Data/Data1.tvx");
    }
    // Leaves the document without saving and opens it again.
    void Reopen() {
        t.app->Documents().Document().SetDocumentModified(false);
        MouseClickNode(tournament);
        MouseClickNode(doc);
    }
};

TEST_F(RowOps, BoldAndNormalChangeLookAndMarkTogetherAndSurviveSaveAndLoad) {
    ClickRow(1, w->settingsCommands->Server, 1);
    TriggerMenu("MnuEdit_Bold");
    EXPECT_TRUE(ShownBold(w->settingsCommands->Server->topLevelItem(0)));
    EXPECT_EQ(ItemTag(w->settingsCommands->Server->topLevelItem(0), 3), "bold");
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    // The side button "N" on the row that was loaded bold.
    ClickRow(1, w->settingsCommands->Server, 2);
    QTest::mouseClick(w->CmdNormal, Qt::LeftButton);
    EXPECT_FALSE(w->settingsCommands->Server->topLevelItem(1)->font(1).bold());
    EXPECT_EQ(ItemTag(w->settingsCommands->Server->topLevelItem(1), 3), "");
    EXPECT_EQ(SelectedRow(w->settingsCommands->Server), w->settingsCommands->Server->topLevelItem(1))
        << "the selection stays";

    const QByteArray saved = SaveAndRead();
    EXPECT_TRUE(saved.contains(Bytes("0002|seta|sv_hostname|My server|Name|Host help|bold\r\n")));
    EXPECT_TRUE(saved.contains(Bytes("0002|set|g_motd|Hello|Motd|Motd help|\r\n")));
    Reopen();
    EXPECT_TRUE(ShownBold(w->settingsCommands->Server->topLevelItem(0)));
    EXPECT_FALSE(w->settingsCommands->Server->topLevelItem(1)->font(1).bold());

    // The side button "B" and the popup of a right click run the same command.
    ClickRow(1, w->settingsCommands->Server, 3);
    QTest::mouseClick(w->CmdBold, Qt::LeftButton);
    EXPECT_TRUE(ShownBold(w->settingsCommands->Server->topLevelItem(2)));
    t.dialogs.ExpectPopup("Normal");
    QTest::mouseClick(
        w->settingsCommands->Server->viewport(), Qt::RightButton, {},
        w->settingsCommands->Server->visualItemRect(w->settingsCommands->Server->topLevelItem(2)).center());
    EXPECT_EQ(ItemTag(w->settingsCommands->Server->topLevelItem(2), 3), "");
}

TEST_F(RowOps, BoldOutcomeByTabAndSelection) {
    struct Case {
        const char* what;
        int tab;
        bool clearSelection;
        bool modified;
    } cases[] = {
        {"Maps tab, a map selected", 6, false, true},
        {"CFG tab", 9, false, true},
        {"empty Info list", 8, false, true},
        {"rows but none selected", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reopen();
        t.app->Documents().Document().SetDocumentModified(false);
        if (c.tab == 6) ClickRow(6, w->mapsCommands->Maps, 2);
        w->TabMain->SetCurrentTab(c.tab);
        if (c.clearSelection) w->settingsCommands->Server->clearSelection();
        TriggerMenu("MnuEdit_Bold");
        EXPECT_EQ(t.app->Documents().Document().DocumentModified(), c.modified);
        for (QTreeWidget* list : {static_cast<QTreeWidget*>(w->settingsCommands->Server),
                                  static_cast<QTreeWidget*>(w->mapsCommands->Maps)})
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                EXPECT_EQ(list->topLevelItem(i)->font(1).bold(),
                          list == w->settingsCommands->Server && i == 1)
                    << i;
    }
    // On the Bots tab the settings list below is marked, never a bot.
    Reopen();
    ClickRow(5, w->settingsCommands->Bots_Settings, 1);
    ClickRow(5, w->botsCommands->Manual_Bots, 1);
    TriggerMenu("MnuEdit_Bold");
    EXPECT_EQ(ItemTag(w->settingsCommands->Bots_Settings->topLevelItem(0), 3), "bold");
    EXPECT_FALSE(w->botsCommands->Manual_Bots->topLevelItem(0)->font(1).bold());
}

TEST_F(RowOps, CopyPutsTheRecordOnTheClipboardAndPasteBuildsThePlainRow) {
    ClickRow(1, w->settingsCommands->Server, 2);  // the bold row
    TriggerMenu("MnuEdit_Copy");
    const QString expected = JoinFields({"Tarvane_5", "set", "g_motd", "Hello", "Motd", "Motd help"});
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified()) << "a copy changes nothing";

    // Into the empty Info list, then after row 1 of Game twice: each new row right after the selection.
    w->TabMain->SetCurrentTab(MainTab::Info);
    TriggerMenu("MnuEdit_Paste");
    ASSERT_EQ(w->settingsCommands->Info->topLevelItemCount(), 1);
    EXPECT_EQ(ReadSettingRow(w->settingsCommands->Info->topLevelItem(0)),
              (SettingRow{"set", "g_motd", "Hello", "Motd", "Motd help", ""}));
    EXPECT_FALSE(w->settingsCommands->Info->topLevelItem(0)->font(1).bold());
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    ClickRow(3, w->settingsCommands->Game, 1);
    TriggerMenu("MnuEdit_Paste");
    TriggerMenu("MnuEdit_Paste");
    EXPECT_EQ(Descriptions(w->settingsCommands->Game), (QStringList{"Frags", "Motd", "Motd", "Time"}));
    EXPECT_EQ(SelectedRow(w->settingsCommands->Game), w->settingsCommands->Game->topLevelItem(0));

    // Into another document after switching: the record and the plain look survive its save and load.
    t.app->Documents().Document().SetDocumentModified(false);
    QTreeWidgetItem* other = AddDocument(tournament, "B", "Data2.tvx", Bytes("[Tarvane_6]\r\n"));
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No);
    t.app->Documents().Document().SetDocumentModified(true);
    MouseClickNode(other);
    w->TabMain->SetCurrentTab(MainTab::Server);
    TriggerMenu("MnuEdit_Paste");
    TriggerMenu("MnuFile_Save");
    EXPECT_EQ(t.folder.Read("Data/Data2.tvx"),
              Bytes("[Tarvane_6]\r\n0002|set|g_motd|Hello|Motd|Motd help|\r\n"));

    // Copy where there is nothing to copy leaves the clipboard as it was: on the Maps and CFG tabs, on an
    // empty list, and on a list with rows but none selected.
    ASSERT_EQ(w->settingsCommands->Server->topLevelItemCount(), 1);
    ASSERT_EQ(SelectedRow(w->settingsCommands->Server), nullptr);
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
    // Typed into the inline editor, then copied from the popup of a right click on the row.
    ClickRow(1, w->settingsCommands->Server, 1);
    TypeInto(w->settingsCommands->TxtValue, "Red" + sep + "Blue");
    QTest::mouseClick(w->settingsCommands->OkButton, Qt::LeftButton);
    ASSERT_EQ(ReadSettingRow(w->settingsCommands->Server->topLevelItem(0)).value, "Red" + sep + "Blue");
    t.app->Documents().Document().SetDocumentModified(false);
    QApplication::clipboard()->setText("from elsewhere");
    t.dialogs.ExpectPopup("Copy");
    t.dialogs.ExpectMessage(refusal("value"), MsgAnswer::Ok, MsgIcon::Information);
    QTest::mouseClick(
        w->settingsCommands->Server->viewport(), Qt::RightButton, {},
        w->settingsCommands->Server->visualItemRect(w->settingsCommands->Server->topLevelItem(0)).center());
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
        w->settingsCommands->Info->addTopLevelItem(MakeSettingItem(c.row, w->Img_Tarvane(2)));
        ClickRow(8, w->settingsCommands->Info, w->settingsCommands->Info->topLevelItemCount());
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
    w->settingsCommands->Info->addTopLevelItem(
        MakeSettingItem({"set", "x", "1", "d", "h", "bold" + sep}, w->Img_Tarvane(2)));
    ClickRow(8, w->settingsCommands->Info, w->settingsCommands->Info->topLevelItemCount());
    TriggerMenu("MnuEdit_Copy");
    EXPECT_EQ(QApplication::clipboard()->text(), JoinFields({"Tarvane_5", "set", "x", "1", "d", "h"}));
}

TEST_F(RowOps, PasteOfTextThatIsNotAWholeRecord) {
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
        ClickRow(1, w->settingsCommands->Server, 1);
        const int before = w->settingsCommands->Server->topLevelItemCount();
        t.app->Documents().Document().SetDocumentModified(false);
        QApplication::clipboard()->setText(c.text);
        if (c.message)
            t.dialogs.ExpectMessage("Could not paste the selection", MsgAnswer::Ok, MsgIcon::Information);
        TriggerMenu("MnuEdit_Paste");
        t.dialogs.VerifyDone();
        EXPECT_EQ(w->settingsCommands->Server->topLevelItemCount(), before + c.added);
        EXPECT_EQ(t.app->Documents().Document().DocumentModified(), !c.message);
        if (c.added) {
            EXPECT_FALSE(w->settingsCommands->Server->topLevelItem(1)->font(1).bold());
        }
    }
    EXPECT_EQ(ItemTag(w->settingsCommands->Server->topLevelItem(1), 2), "CAPS") << "the cvar keeps its case";
    EXPECT_EQ(ReadSettingRow(w->settingsCommands->Server->topLevelItem(2)).help, "4")
        << "fields after the sixth are ignored";

    // Rows but no selection: the message whatever the clipboard holds; tabs 6 and 9 read nothing.
    w->settingsCommands->Server->clearSelection();
    QApplication::clipboard()->setText(JoinFields({"Tarvane_5", "a", "b", "c", "d", "e"}));
    t.dialogs.ExpectMessage("Could not paste the selection");
    TriggerMenu("MnuEdit_Paste");
    t.app->Documents().Document().SetDocumentModified(false);
    w->TabMain->SetCurrentTab(MainTab::Maps);
    TriggerMenu("MnuEdit_Paste");
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

// A record far longer than any row the server could use froze the window for many seconds: it is refused
// with its length, and one at the bound still pastes.
TEST_F(RowOps, PasteRefusesARecordLongerThanTheBound) {
    const auto record = [](qsizetype length) {
        return JoinFields({"Tarvane_5", "set", "x", "1", "d", QString(length - 20, 'h')});
    };
    ASSERT_EQ(record(65536).size(), 65536);
    ClickRow(1, w->settingsCommands->Server, 1);
    QApplication::clipboard()->setText(record(20 * 1024 * 1024) + FieldSeparator + "more");
    const QString refusal =
        "Could not paste the selection\r\n\r\nThe row on the clipboard is 20971520 characters long; a pasted "
        "row may hold at most 65536.";
    t.dialogs.ExpectMessage(refusal, MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuEdit_Paste");
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.dialogs.shownTexts.last(), refusal);
    EXPECT_EQ(w->settingsCommands->Server->topLevelItemCount(), 3);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    QApplication::clipboard()->setText(record(65536));
    TriggerMenu("MnuEdit_Paste");
    ASSERT_EQ(w->settingsCommands->Server->topLevelItemCount(), 4);
    EXPECT_EQ(ReadSettingRow(w->settingsCommands->Server->topLevelItem(1)).help.size(), 65516);
}

// Rows are numbered in 16 bits: after row 32,767 there is no number for the pasted row.
TEST_F(RowOps, PasteAfterRow32767IsRefusedAndAfterRow32766Accepted) {
    QList<QTreeWidgetItem*> rows;
    for (int i = 3; i < 32767; ++i)
        rows << MakeSettingItem(SettingRow{"set", "v", "1", "Filler", "", ""}, QIcon());
    w->settingsCommands->Info->addTopLevelItems(rows);
    ASSERT_EQ(w->settingsCommands->Info->topLevelItemCount(), 32764);
    for (int i = 0; i < 3; ++i)
        w->settingsCommands->Info->addTopLevelItem(
            MakeSettingItem(SettingRow{"set", "v", "1", "Filler", "", ""}, QIcon()));
    QApplication::clipboard()->setText(JoinFields({"Tarvane_5", "set", "p", "1", "Pasted", ""}));

    ClickRow(8, w->settingsCommands->Info, 32767);
    t.dialogs.ExpectMessage("Could not paste the selection", MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuEdit_Paste");
    t.dialogs.VerifyDone();
    EXPECT_EQ(w->settingsCommands->Info->topLevelItemCount(), 32767);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    ClickRow(8, w->settingsCommands->Info, 32766);
    TriggerMenu("MnuEdit_Paste");
    ASSERT_EQ(w->settingsCommands->Info->topLevelItemCount(), 32768);
    EXPECT_EQ(w->settingsCommands->Info->topLevelItem(32766)->text(1), "Pasted");
}

// On the Bots tab Copy and Paste work on the bot settings list, also when the bot list has the focus.
TEST_F(RowOps, CopyAndPasteOnTheBotsTabUseTheSettingsListWhateverHasTheFocus) {
    ClickRow(5, w->settingsCommands->Bots_Settings, 1);
    ClickRow(5, w->botsCommands->Manual_Bots, 2);
    ASSERT_TRUE(w->botsCommands->Manual_Bots->hasFocus());
    ASSERT_TRUE(w->botsCommands->ManualBotsFocused());
    TriggerMenu("MnuEdit_Copy");
    EXPECT_EQ(QApplication::clipboard()->text(),
              JoinFields({"Tarvane_5", "set", "bot_minplayers", "2", "Min", ""}));

    QApplication::clipboard()->setText(JoinFields({"Tarvane_5", "set", "bot_nochat", "1", "Chat", ""}));
    TriggerMenu("MnuEdit_Paste");
    EXPECT_EQ(Descriptions(w->settingsCommands->Bots_Settings), (QStringList{"Min", "Chat"}));
    ASSERT_EQ(w->botsCommands->Manual_Bots->topLevelItemCount(), 2);
    EXPECT_EQ(w->botsCommands->Manual_Bots->topLevelItem(0)->text(1), "Sarge");
    EXPECT_EQ(w->botsCommands->Manual_Bots->topLevelItem(1)->text(1), "Doom");
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

// With rows but none selected (the operator cleared the selection with Ctrl and a click), Separator does
// nothing at all.
TEST_F(RowOps, SeparatorWithRowsButNoSelectionDoesNothing) {
    ClickRow(1, w->settingsCommands->Server, 2);
    QTest::mouseClick(
        w->settingsCommands->Server->viewport(), Qt::LeftButton, Qt::ControlModifier,
        w->settingsCommands->Server->visualItemRect(w->settingsCommands->Server->topLevelItem(1)).center());
    ASSERT_EQ(SelectedRow(w->settingsCommands->Server), nullptr);
    TriggerMenu("MnuEdit_Separator");
    EXPECT_EQ(Descriptions(w->settingsCommands->Server), (QStringList{"Name", "Motd", "Clients"}));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
}

TEST_F(RowOps, SeparatorGoesRightAfterTheSelectedRowWithTheOptionsTexts) {
    ClickRow(1, w->settingsCommands->Server, 2);
    TriggerMenu("MnuEdit_Separator");
    t.app->options().Change().separatorDescription = "==";
    t.app->options().Change().separatorValue = "";
    TriggerMenu("MnuEdit_Separator");
    const QString d55(55, '-'), d40(40, '-');
    EXPECT_EQ(Descriptions(w->settingsCommands->Server), (QStringList{"Name", "Motd", "==", d55, "Clients"}));
    EXPECT_EQ(ReadSettingRow(w->settingsCommands->Server->topLevelItem(3)),
              (SettingRow{"//", "", d40, d55, "", ""}));
    EXPECT_EQ(SelectedRow(w->settingsCommands->Server), w->settingsCommands->Server->topLevelItem(1));
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());

    // Empty list: row 1. Maps tab: nothing inserted, still modified.
    w->TabMain->SetCurrentTab(MainTab::Info);
    TriggerMenu("MnuEdit_Separator");
    EXPECT_EQ(w->settingsCommands->Info->topLevelItemCount(), 1);
    t.app->Documents().Document().SetDocumentModified(false);
    w->TabMain->SetCurrentTab(MainTab::Maps);
    TriggerMenu("MnuEdit_Separator");
    EXPECT_EQ(w->mapsCommands->Maps->topLevelItemCount(), 3);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());

    const QByteArray saved = SaveAndRead();
    EXPECT_TRUE(saved.contains(Bytes("0002|//||") + QByteArray(40, '-') + Bytes("|") + QByteArray(55, '-') +
                               Bytes("||\r\n")));
    Reopen();
    EXPECT_EQ(Descriptions(w->settingsCommands->Server), (QStringList{"Name", "Motd", "==", d55, "Clients"}));
}

TEST_F(RowOps, ToolbarUpAndDownMoveTheSelectedRow) {
    // Server: A (bold-less), B (bold), C.
    ClickRow(1, w->settingsCommands->Server, 1);
    ClickToolbar("Down");
    EXPECT_EQ(Descriptions(w->settingsCommands->Server), (QStringList{"Motd", "Name", "Clients"}));
    EXPECT_EQ(SelectedRow(w->settingsCommands->Server), w->settingsCommands->Server->topLevelItem(1));
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    ClickRow(1, w->settingsCommands->Server, 1);  // the bold row, now first
    ClickToolbar("Down");
    ClickToolbar("Down");
    EXPECT_EQ(Descriptions(w->settingsCommands->Server), (QStringList{"Name", "Clients", "Motd"}));
    EXPECT_TRUE(ShownBold(w->settingsCommands->Server->topLevelItem(2)));
    EXPECT_EQ(ReadSettingRow(w->settingsCommands->Server->topLevelItem(2)),
              (SettingRow{"set", "g_motd", "Hello", "Motd", "Motd help", "bold"}));

    // At the end it stays, and the flag keeps its value.
    t.app->Documents().Document().SetDocumentModified(false);
    ClickToolbar("Down");
    EXPECT_EQ(Descriptions(w->settingsCommands->Server), (QStringList{"Name", "Clients", "Motd"}));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    ClickRow(1, w->settingsCommands->Server, 1);
    ClickToolbar("Up");
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    // Maps: the rotation order changes.
    ClickRow(6, w->mapsCommands->Maps, 3);
    ClickToolbar("Up");
    ClickToolbar("Up");
    QStringList maps;
    for (int i = 0; i < 3; ++i) maps << w->mapsCommands->Maps->topLevelItem(i)->text(1);
    EXPECT_EQ(maps, (QStringList{"q3dm3", "q3dm1", "q3dm2"}));

    const QByteArray saved = SaveAndRead();
    EXPECT_LT(saved.indexOf("sv_hostname"), saved.indexOf("sv_maxclients"));
    EXPECT_LT(saved.indexOf("sv_maxclients"), saved.indexOf("g_motd"));
    EXPECT_LT(saved.indexOf("q3dm3"), saved.indexOf("q3dm1"));

    // Tab 9 and an empty list: nothing moves, the document counts as changed.
    for (int tab : {9, 8}) {
        t.app->Documents().Document().SetDocumentModified(false);
        w->TabMain->SetCurrentTab(tab);
        ClickToolbar("Up");
        EXPECT_TRUE(t.app->Documents().Document().DocumentModified()) << tab;
    }
}

// A moved row shows its list's own icon, whatever it showed before: settings 2, bots 3, maps 4.
TEST_F(RowOps, AMovedRowGetsItsListsIcon) {
    ASSERT_NE(w->Img_Tarvane(2).cacheKey(), w->Img_Tarvane(3).cacheKey());
    const struct {
        int tab;
        QTreeWidget* list;
        int icon;
    } cases[] = {{1, w->settingsCommands->Server, 2},
                 {5, w->botsCommands->Manual_Bots, 3},
                 {6, w->mapsCommands->Maps, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        ClickRow(c.tab, c.list, 1);
        c.list->topLevelItem(0)->setIcon(0, QIcon());
        ClickToolbar("Down");
        QTreeWidgetItem* moved = c.list->topLevelItem(1);
        ASSERT_EQ(SelectedRow(c.list), moved);
        EXPECT_EQ(moved->icon(0).pixmap(16).toImage(), w->Img_Tarvane(c.icon).pixmap(16).toImage());
        for (int other : {2, 3, 4})
            if (other != c.icon) {
                EXPECT_NE(moved->icon(0).pixmap(16).toImage(), w->Img_Tarvane(other).pixmap(16).toImage());
            }
    }
}

TEST_F(RowOps, OnTheBotsTabTheListWithTheFocusMoves) {
    ClickRow(5, w->botsCommands->Manual_Bots, 1);
    GiveFocus(w->botsCommands->Manual_Bots);
    ClickToolbar("Down");
    EXPECT_EQ(w->botsCommands->Manual_Bots->topLevelItem(1)->text(1), "Sarge");
    EXPECT_EQ(ReadBotRow(w->botsCommands->Manual_Bots->topLevelItem(1)),
              (BotEntry{"Sarge", "sarge", "Hardcore", "red", "0"}));

    // The settings list had the focus last: it moves, the bots stay.
    ClickRow(5, w->settingsCommands->Bots_Settings, 1);
    GiveFocus(w->settingsCommands->Bots_Settings);
    t.app->Documents().Document().SetDocumentModified(false);
    ClickToolbar("Down");  // its only row: nothing to do
    EXPECT_EQ(w->botsCommands->Manual_Bots->topLevelItem(1)->text(1), "Sarge");
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
}

}  // namespace
