/*
 * Drives the Edit menu's Delete, Edit and New commands on a started main window and checks where
 * each one lands: the settings list of the current tab, the bot or map list on tabs that own one,
 * or the cfg commands. Each test fills lists through the support helpers and holds the document
 * open, so a change shows in its modified flag. It puts text into the inline editor and then runs
 * the command. Every command checked here ends with the inline editor emptied. Messages and modal
 * dialogs go through the test app's dialogs double, which each test primes with the text, answer
 * or modal it expects before the command runs.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/EditMenuCommands.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "map_rotation/MapsCommands.h"
#include "services/MainTabs.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/Focus.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"

namespace {

// Selects the row as a click does: it becomes the current row, too.
void Select(RowListView* list, int row) { list->SelectRow(row - 1); }

// Puts known text into the three editor fields and the help box, so a test can tell whether a
// command emptied each of them.
void FillEditor(Frm_Tarvane& w) {
    w.settingsCommands->CmbSet->setEditText(QStringLiteral("set"));
    w.settingsCommands->CmbCvar->setEditText(QStringLiteral("typed"));
    w.settingsCommands->TxtValue->setText(QStringLiteral("42"));
    w.TxtHelp->setPlainText(QStringLiteral("help text"));
}

// Checks only the three editor fields; the help box is checked on its own, since Edit empties the
// editor yet leaves the help text.
void ExpectEditorEmpty(const Frm_Tarvane& w) {
    EXPECT_TRUE(w.settingsCommands->CmbSet->currentText().isEmpty());
    EXPECT_TRUE(w.settingsCommands->CmbCvar->currentText().isEmpty());
    EXPECT_TRUE(w.settingsCommands->TxtValue->text().isEmpty());
}

// The tabs whose VisibleSettingsList gives a settings list; 6 (Maps) and 9 (Cfg) give none, as the
// tab table in the list event tests shows.
const int kSettingsTabs[] = {0, 1, 2, 3, 4, 5, 7, 8};

}  // namespace

// A fresh program for each settings tab.
struct EditDeleteOnEachSettingsTab : MainWindowFixture, ::testing::WithParamInterface<int> {};

// Row 3 of five is selected, so Delete must leave r1, r2, r4, r5 in the visible list and five rows
// in every other settings list.
TEST_P(EditDeleteOnEachSettingsTab, RemovesTheSelectedRow) {
    const int tab = GetParam();
    Frm_Tarvane& main = *w;
    main.TabMain->SetCurrentTab(tab);
    RowListView* list = main.settingsCommands->VisibleSettingsList();
    ASSERT_NE(list, nullptr);
    // Every settings list is filled, so a Delete that reached the wrong list would show up as a
    // missing row there.
    for (RowListView* l : main.Lists().Settings()) FillRows(l, 5);
    Select(list, 3);
    // The document is held open so that its modified flag can be checked after the command.
    HoldOpenDocument(t.app->Documents().Document());
    // A left-over tool tip shows that Delete empties it.
    list->setToolTip(QStringLiteral("seta   cvar3   v3"));
    FillEditor(main);
    main.editCommands->MnuEdit_Delete_Click();
    EXPECT_EQ(Descriptions(list), (QStringList{"r1", "r2", "r4", "r5"}));
    for (RowListView* l : main.Lists().Settings())
        if (l != list) {
            EXPECT_EQ(RowCount(l), 5);
        }
    EXPECT_TRUE(list->toolTip().isEmpty());
    EXPECT_TRUE(main.TxtHelp->toPlainText().isEmpty());
    ExpectEditorEmpty(main);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    // No neighbour takes over the selection: a second Delete removes nobody's choice.
    EXPECT_EQ(list->CurrentRow(), -1);
    // With no current row left, the second Delete must only show the nothing-to-delete message and
    // keep the four rows.
    t.dialogs.ExpectMessage(QStringLiteral("There is noting to delete"));
    main.editCommands->MnuEdit_Delete_Click();
    EXPECT_EQ(RowCount(list), 4);
}

// One instance for each entry of kSettingsTabs, each on a fresh fixture.
INSTANTIATE_TEST_SUITE_P(EverySettingsTab, EditDeleteOnEachSettingsTab, ::testing::ValuesIn(kSettingsTabs));

// No row is removed, and Delete marks the document as on every path.
// A fresh program for each number of rows in the list.
struct EditDeleteOfNothing : MainWindowFixture, ::testing::WithParamInterface<int> {};

// With zero rows, or three rows and none selected, Delete on the Network tab shows an information
// message answered with Ok. It removes nothing, yet it still empties the editor and marks the
// document.
TEST_P(EditDeleteOfNothing, TellsThereIsNothingAndChangesNothing) {
    const int rows = GetParam();
    Frm_Tarvane& main = *w;
    main.TabMain->SetCurrentTab(MainTab::Network);
    FillRows(main.settingsCommands->Network, rows);
    HoldOpenDocument(t.app->Documents().Document());
    FillEditor(main);
    t.dialogs.ExpectMessage(QStringLiteral("There is noting to delete"), MsgAnswer::Ok, MsgIcon::Information);
    main.editCommands->MnuEdit_Delete_Click();
    EXPECT_EQ(t.dialogs.shownTexts.last(), QStringLiteral("There is noting to delete"));
    EXPECT_EQ(RowCount(main.settingsCommands->Network), rows);
    // Nothing removed, so the help box keeps its text.
    EXPECT_EQ(main.TxtHelp->toPlainText(), QStringLiteral("help text"));
    ExpectEditorEmpty(main);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

// 0 covers the empty list; 3 covers a list with rows of which none is selected.
INSTANTIATE_TEST_SUITE_P(EmptyListOrNoSelection, EditDeleteOfNothing, ::testing::Values(0, 3));

// The started program with its main window shown.
struct EditDeleteOnTheWindow : MainWindowFixture {};

// Tab 5 holds two lists, and both have a selected row; Delete goes to whichever had the focus,
// first the bot list, then the settings list.
TEST_F(EditDeleteOnTheWindow, BotsTabFollowsTheListThatHadTheFocus) {
    Frm_Tarvane& main = *w;
    main.TabMain->SetCurrentTab(MainTab::Bots);
    FillRows(main.settingsCommands->Bots_Settings, 2);
    AppendRow(main.botsCommands->Manual_Bots, BotNamed(QStringLiteral("Sarge")));
    main.botsCommands->Manual_Bots->SelectRow(0);
    // Select counts rows from 1, so this selects r1 at index 0.
    Select(main.settingsCommands->Bots_Settings, 1);
    HoldOpenDocument(t.app->Documents().Document());

    // The bot list had the focus: the settings rows are not touched.
    GiveFocus(main.botsCommands->Manual_Bots);
    FillEditor(main);
    main.editCommands->MnuEdit_Delete_Click();
    // Both settings rows remain, so this Delete went to the bot list.
    EXPECT_EQ(Descriptions(main.settingsCommands->Bots_Settings), (QStringList{"r1", "r2"}));
    ExpectEditorEmpty(main);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());

    // With the focus moved to the settings list, the same command now removes its selected r1.
    GiveFocus(main.settingsCommands->Bots_Settings);
    main.editCommands->MnuEdit_Delete_Click();
    EXPECT_EQ(Descriptions(main.settingsCommands->Bots_Settings), QStringList{"r2"});
}

// On the Maps tab Delete goes to the map list; every settings list keeps its two rows even though
// each has a selected row.
TEST_F(EditDeleteOnTheWindow, MapsTabHandsOverAndLeavesTheSettingsLists) {
    Frm_Tarvane& main = *w;
    main.TabMain->SetCurrentTab(MainTab::Maps);
    for (RowListView* l : main.Lists().Settings()) {
        FillRows(l, 2);
        Select(l, 1);
    }
    AppendRow(main.mapsCommands->Maps, MapNamed(QStringLiteral("q3dm1")));
    main.mapsCommands->Maps->SelectRow(0);
    HoldOpenDocument(t.app->Documents().Document());
    FillEditor(main);
    main.editCommands->MnuEdit_Delete_Click();
    for (RowListView* l : main.Lists().Settings()) EXPECT_EQ(RowCount(l), 2);
    ExpectEditorEmpty(main);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

// The started program with its main window shown.
struct EditEditOnTheWindow : MainWindowFixture {};

// Edit fills the dialog from the selected pb row (row 2: seta, cvar2, v2, r2, help 2) and clears
// the add-mode flag. The dialog's Ok is then written back to that row.
TEST_F(EditEditOnTheWindow, CopiesTheSelectedRowIntoTheDialogInEditMode) {
    Frm_Tarvane& main = *w;
    Frm_EditVariable& d = t.app->FrmEditVariable();
    main.TabMain->SetCurrentTab(MainTab::Punkbuster);
    FillRows(main.settingsCommands->pb, 3);
    Select(main.settingsCommands->pb, 2);
    HoldOpenDocument(t.app->Documents().Document());
    // The row is loaded first and the editor is then overwritten, which shows the dialog is filled
    // from the row and not from the editor text.
    main.settingsCommands->LoadRowIntoEditor(main.settingsCommands->pb);
    FillEditor(main);
    // Add mode is set beforehand to prove that Edit clears it.
    t.app->FrmEditVariable().CvarDialogAddMode = true;
    t.dialogs.ExpectModal(QStringLiteral("Frm_EditVariable"), [&](QWidget*) {
        EXPECT_FALSE(t.app->FrmEditVariable().CvarDialogAddMode);
        EXPECT_EQ(d.Set_Settings->currentText(), QStringLiteral("seta"));
        EXPECT_EQ(d.TxtDescription->text(), QStringLiteral("r2"));
        EXPECT_EQ(d.TxtValue->text(), QStringLiteral("v2"));
        EXPECT_EQ(d.TxtHelp->text(), QStringLiteral("help 2"));
        EXPECT_EQ(d.Cmb_Cvar->currentText(), QStringLiteral("cvar2"));
        d.TxtValue->setText(QStringLiteral("changed"));
        d.Cmd_Ok->click();
    });
    main.editCommands->MnuEdit_Edit_Click();
    // SettingAt counts from 0, so index 1 is the row selected as row 2.
    EXPECT_EQ(SettingAt(main.settingsCommands->pb, 1).value, QStringLiteral("changed"));
    EXPECT_EQ(RowCount(main.settingsCommands->pb), 3);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    ExpectEditorEmpty(main);
    // Edit empties the editor but leaves the help box with the text put there.
    EXPECT_EQ(main.TxtHelp->toPlainText(), QStringLiteral("help text"));
    // The emptied editor holds no row: its Ok cannot undo the dialog's change.
    main.settingsCommands->OkButton_Click();
    EXPECT_EQ(SettingAt(main.settingsCommands->pb, 1).value, QStringLiteral("changed"));
    EXPECT_EQ(SettingAt(main.settingsCommands->pb, 1).setType, QStringLiteral("seta"));
}

// Cancel in the dialog writes nothing and leaves the document unmodified, yet the editor is
// emptied just as after Ok.
TEST_F(EditEditOnTheWindow, CancelLeavesRowAndModifiedFlagButEmptiesTheEditor) {
    Frm_Tarvane& main = *w;
    Frm_EditVariable& d = t.app->FrmEditVariable();
    FillRows(main.settingsCommands->CommandLine, 1);
    Select(main.settingsCommands->CommandLine, 1);
    HoldOpenDocument(t.app->Documents().Document());
    FillEditor(main);
    t.dialogs.ExpectModal(QStringLiteral("Frm_EditVariable"), [&](QWidget*) {
        d.TxtValue->setText(QStringLiteral("changed"));
        d.Cmd_Cancel->click();
    });
    main.editCommands->MnuEdit_Edit_Click();
    EXPECT_EQ(SettingAt(main.settingsCommands->CommandLine, 0).value, QStringLiteral("v1"));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    ExpectEditorEmpty(main);
}

// One Edit-with-nothing case: the tab shown and how many rows the Server list gets.
struct NothingToEditCase {
    int tab;
    int rows;
};
// gtest calls this to print a case in failure output, instead of dumping its raw bytes.
void PrintTo(const NothingToEditCase& c, std::ostream* os) {
    *os << "tab " << c.tab << ", " << c.rows << " rows";
}
// Tab 1 empty, tab 1 with two unselected rows, and tab 6 with the Server list left empty.
const NothingToEditCase kNothingToEdit[] = {
    {1, 0}, {1, 2} /* rows, none selected */, {6, 0} /* empty Maps */};

// A fresh program for each case.
struct EditOfNothing : MainWindowFixture, ::testing::WithParamInterface<NothingToEditCase> {};

// Edit with no row to edit opens no dialog, empties the editor and leaves the document unmodified.
TEST_P(EditOfNothing, ShowsNothing) {
    const NothingToEditCase& c = GetParam();
    // Tags every failure in this case with the tab number.
    SCOPED_TRACE(c.tab);
    Frm_Tarvane& main = *w;
    main.TabMain->SetCurrentTab(c.tab);
    FillRows(main.settingsCommands->Server, c.rows);
    HoldOpenDocument(t.app->Documents().Document());
    FillEditor(main);
    main.editCommands->MnuEdit_Edit_Click();  // no prompt expected
    ExpectEditorEmpty(main);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
}

INSTANTIATE_TEST_SUITE_P(NothingToEdit, EditOfNothing, ::testing::ValuesIn(kNothingToEdit));

// The started program with its main window shown.
struct EditAdd : MainWindowFixture {};

// New opens the dialog in add mode with empty fields and the set type the dialog last held, then
// adds the row to the current tab's list.
TEST_F(EditAdd, OpensAnEmptyDialogWithTheLastSetTypeAndAddsTheRow) {
    Frm_Tarvane& main = *w;
    Frm_EditVariable& d = t.app->FrmEditVariable();
    // Before any Edit, the dialog offers set.
    EXPECT_EQ(d.Set_Settings->currentText(), QStringLiteral("set"));
    FillRows(main.settingsCommands->Server, 1);
    Select(main.settingsCommands->Server, 1);
    main.TabMain->SetCurrentTab(MainTab::Server);
    HoldOpenDocument(t.app->Documents().Document());
    // An Edit leaves its row's type in the dialog; the next Add offers it.
    t.dialogs.ExpectModal(QStringLiteral("Frm_EditVariable"), [&](QWidget*) { d.Cmd_Cancel->click(); });
    main.editCommands->MnuEdit_Edit_Click();

    main.TabMain->SetCurrentTab(MainTab::Info);
    FillEditor(main);
    // Add mode is cleared first to prove that New sets it.
    t.app->FrmEditVariable().CvarDialogAddMode = false;
    t.dialogs.ExpectModal(QStringLiteral("Frm_EditVariable"), [&](QWidget*) {
        EXPECT_TRUE(t.app->FrmEditVariable().CvarDialogAddMode);
        EXPECT_EQ(d.Set_Settings->currentText(), QStringLiteral("seta"));
        EXPECT_TRUE(d.TxtDescription->text().isEmpty());
        EXPECT_TRUE(d.TxtValue->text().isEmpty());
        EXPECT_TRUE(d.TxtHelp->text().isEmpty());
        EXPECT_TRUE(d.Cmb_Cvar->currentText().isEmpty());
        // The cvar is typed in mixed case; it is stored lower-cased.
        d.Cmb_Cvar->setEditText(QStringLiteral("G_Motd"));
        d.TxtDescription->setText(QStringLiteral("Message"));
        d.Cmd_Ok->click();
    });
    main.editCommands->MnuEdit_New_Click();
    ASSERT_EQ(RowCount(main.settingsCommands->Info), 1);
    const SettingRow r = SettingAt(main.settingsCommands->Info, 0);
    EXPECT_EQ(r.setType, QStringLiteral("seta"));
    EXPECT_EQ(r.cvar, QStringLiteral("g_motd"));
    EXPECT_EQ(r.description, QStringLiteral("Message"));
    // The Server list, where the earlier Edit ran, keeps its one row.
    EXPECT_EQ(RowCount(main.settingsCommands->Server), 1);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    ExpectEditorEmpty(main);
}

// The started program with its main window shown.
struct EditCommands : MainWindowFixture {};

// On the Cfg tab, New hands over to the add-cfg-file dialog and marks nothing, even though every
// settings list has a selected row.
TEST_F(EditCommands, CfgTabHandsOverToTheCfgCommands) {
    Frm_Tarvane& main = *w;
    main.TabMain->SetCurrentTab(MainTab::Cfg);
    for (RowListView* l : main.Lists().Settings()) {
        FillRows(l, 2);
        Select(l, 1);
    }
    HoldOpenDocument(t.app->Documents().Document());
    FillEditor(main);
    t.dialogs.ExpectModal(QStringLiteral("Frm_AddCfgFile"));
    main.editCommands->MnuEdit_New_Click();
    t.dialogs.VerifyDone();
    ExpectEditorEmpty(main);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    // Delete asks about the (here empty) current entry; No changes no row, and the document is marked as
    // after every Delete.
    FillEditor(main);
    // The confirmation text ends with the current entry's name, empty here; answering No must keep
    // every row.
    t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file "), MsgAnswer::No);
    main.editCommands->MnuEdit_Delete_Click();
    t.dialogs.VerifyDone();
    for (RowListView* l : main.Lists().Settings()) EXPECT_EQ(RowCount(l), 2);
    ExpectEditorEmpty(main);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}
