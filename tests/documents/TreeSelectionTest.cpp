/*
 * Drives the main window through MainWindowFixture, choosing catalogue nodes and checking what
 * each choice leaves behind. A node tagged with a Data file loads it into the row lists, sets the
 * title and status panels and clears the editor fields. A mod node shows nothing open but keeps
 * the rows, hidden. A failed load keeps the last title and panels. A table pins every control's
 * enabled state in the three DocumentUiState values, and further tests cover the save prompt, tags
 * leaving the Data folder, the missing-mod warning, the right-click File menu and collapsing a
 * node.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>

#include "app/App.h"
#include "app/EditMenuCommands.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "app/OptionsHelpCommands.h"
#include "app/ToolbarCommands.h"
#include "bot_management/BotsCommands.h"
#include "map_rotation/MapsCommands.h"
#include "remote_console/RemoteConsoleCommands.h"
#include "server_config/ServerConfigCommands.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/HoverButton.h"

namespace {

// kDocA holds the sv_hostname settings row and a map row, two rows in all. kDocB holds one row
// coded 0003, which lands in the Network list. kFaulty holds one whole 0004 row followed by one
// cut short after its cvar.
const QByteArray kDocA =
    Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n0008|q3dm1|10|20||FFA\r\n");
const QByteArray kDocB = Bytes("[Tarvane_6]\r\n0003|set|rate|25000|Rate||\r\n");
const QByteArray kFaulty = Bytes("[Tarvane_6]\r\n0004|set|g_a|1|A||\r\n0004|set|g_b\r\n");

struct TreeSelection : MainWindowFixture {
    // In the tests below, panel 1 shows the mod tag and panel 3 the file name.
    QString Panel(int i) const { return w->StatusPanels[i]->text(); }
    // Counts the rows of every list, shown or hidden, to tell whether a document's rows were
    // replaced or kept.
    int Rows() const {
        int n = 0;
        for (const RowListView* l : w->Lists().All()) n += RowCount(l);
        return n;
    }
    OpenDocument& Document() { return t.app->Documents().Document(); }
    // Writes a settings row's value through its model, as an edit does.
    static void SetValue(const RowListView* list, int row, const QString& value) {
        SettingRow r = SettingAt(list, row);
        r.value = value;
        RowsOf<SettingRow>(list).Set(row, r);
    }
};

// Every control of the document-state table, with its state in DocumentOpen, NothingOpen, LoadFailed.
struct Control {
    // on reads the control's current state; open, nothing and failed are the states it must have
    // in DocumentOpenState, NothingOpenState and LoadFailedState.
    const char* name;
    std::function<bool(Frm_Tarvane&)> on;
    bool open, nothing, failed;
};

std::vector<Control> StateTable() {
    // Positions count from 1, as in the names below, so position 1 is ToolbarButtons[0]; position
    // 4 is left out of the table.
    auto button = [](int position) {
        return [position](Frm_Tarvane& w) { return w.toolbar->ToolbarButtons[position - 1]->isEnabled(); };
    };
    // Member pointers keep the entries short; the cast lets one helper serve any widget type.
    auto widget = [](auto member) {
        return [member](Frm_Tarvane& w) { return static_cast<QWidget*>(w.*member)->isEnabled(); };
    };
    // The remote console's owner builds its controls.
    auto consoleAction = [](QAction* RemoteConsoleCommands::*a) {
        return [a](Frm_Tarvane& w) { return (w.remoteConsole->*a)->isEnabled(); };
    };
    auto consoleWidget = [](auto member) {
        return
            [member](Frm_Tarvane& w) { return static_cast<QWidget*>(w.remoteConsole->*member)->isEnabled(); };
    };
    auto editItem = [](QAction* EditMenuCommands::*a) {
        return [a](Frm_Tarvane& w) { return (w.editCommands->*a)->isEnabled(); };
    };
    auto fileItem = [](QAction* FileMenuItems::*a) {
        return [a](Frm_Tarvane& w) { return (w.documents->Menu().*a)->isEnabled(); };
    };
    auto editor = [](auto member) {
        return [member](Frm_Tarvane& w) {
            return static_cast<QWidget*>(w.settingsCommands->*member)->isEnabled();
        };
    };
    // isHidden reports an explicit hide even when the window is not on screen, where isVisible
    // would be false for every widget.
    auto shown = [](auto member) {
        return [member](Frm_Tarvane& w) { return !static_cast<QWidget*>(w.*member)->isHidden(); };
    };
    return {
        {"MnuFile_Save", fileItem(&FileMenuItems::MnuFile_Save), true, false, false},
        {"MnuFile_SaveConfigFileAs", fileItem(&FileMenuItems::MnuFile_SaveConfigFileAs), true, false, false},
        {"MnuFile_AddConfigFile", fileItem(&FileMenuItems::MnuFile_AddConfigFile), false, true, false},
        {"MnuFile_OpenConfigFile", fileItem(&FileMenuItems::MnuFile_OpenConfigFile), false, true, false},
        {"MnuRun_StartQuakeIIIArena",
         [](Frm_Tarvane& w) { return w.serverConfig->MnuRun_StartQuakeIIIArena->isEnabled(); }, true, false,
         true},
        {"MnuOption_Showconfigfile",
         [](Frm_Tarvane& w) { return w.optionsHelp->MnuOption_Showconfigfile->isEnabled(); }, true, false,
         true},
        {"toolbar 1 New", button(1), false, true, true},
        {"toolbar 2 Open", button(2), false, true, true},
        {"toolbar 3 Save", button(3), true, false, false},
        {"toolbar 6 Add", button(6), true, false, false},
        {"toolbar 7 Edit", button(7), true, false, false},
        {"toolbar 8 Delete", button(8), true, false, false},
        {"toolbar 9 Find", button(9), true, false, false},
        {"toolbar 11 Up", button(11), true, false, false},
        {"toolbar 12 Down", button(12), true, false, false},
        {"toolbar 14 Start Q3", button(14), true, false, false},
        {"MnuEdit_New", editItem(&EditMenuCommands::MnuEdit_New), true, false, false},
        {"MnuEdit_Edit", editItem(&EditMenuCommands::MnuEdit_Edit), true, false, false},
        {"MnuEdit_Copy", editItem(&EditMenuCommands::MnuEdit_Copy), true, false, false},
        {"MnuEdit_Paste", editItem(&EditMenuCommands::MnuEdit_Paste), true, false, false},
        {"MnuEdit_Separator", editItem(&EditMenuCommands::MnuEdit_Separator), true, false, false},
        {"MnuEdit_Bold", editItem(&EditMenuCommands::MnuEdit_Bold), true, false, false},
        {"MnuEdit_Normal", editItem(&EditMenuCommands::MnuEdit_Normal), true, false, false},
        {"MnuEdit_Search", editItem(&EditMenuCommands::MnuEdit_Search), true, false, false},
        {"MnuEdit_Delete", editItem(&EditMenuCommands::MnuEdit_Delete), true, false, false},
        {"MnuEdit_SendToServer", consoleAction(&RemoteConsoleCommands::MnuEdit_SendToServer), true, false,
         false},
        {"MnuEdit_ReceiveFromServer", consoleAction(&RemoteConsoleCommands::MnuEdit_ReceiveFromServer), true,
         false, false},
        {"CmdBold", widget(&Frm_Tarvane::CmdBold), true, false, false},
        {"CmdNormal", widget(&Frm_Tarvane::CmdNormal), true, false, false},
        {"CmdCalculator", widget(&Frm_Tarvane::CmdCalculator), true, false, false},
        {"CmbSet", editor(&SettingsListCommands::CmbSet), true, false, false},
        {"CmbCvar", editor(&SettingsListCommands::CmbCvar), true, false, false},
        {"TxtValue", editor(&SettingsListCommands::TxtValue), true, false, false},
        {"UpDown1", editor(&SettingsListCommands::UpDown1), true, false, false},
        {"Label1", editor(&SettingsListCommands::Label1), true, false, false},
        {"Label2", editor(&SettingsListCommands::Label2), true, false, false},
        {"Label3", editor(&SettingsListCommands::Label3), true, false, false},
        {"OkButton", editor(&SettingsListCommands::OkButton), true, false, false},
        {"CmdSend", consoleWidget(&RemoteConsoleCommands::CmdSend), true, false, false},
        {"TabMain visible", shown(&Frm_Tarvane::TabMain), true, false, false},
        {"TxtHelp visible", shown(&Frm_Tarvane::TxtHelp), true, false, false},
    };
}

// Controls no state touches: they keep whatever they were set to.
std::vector<std::function<QAction*(Frm_Tarvane&)>> Untouched() {
    auto file = [](QAction* FileMenuItems::*a) {
        return [a](Frm_Tarvane& w) { return w.documents->Menu().*a; };
    };
    return {file(&FileMenuItems::MnuFile_EditName),
            file(&FileMenuItems::MnuFile_Delete),
            file(&FileMenuItems::MnuFile_AddMOD),
            file(&FileMenuItems::MnuFile_Exit),
            [](Frm_Tarvane& w) { return w.remoteConsole->MnuRun_StartRemoteControl; },
            [](Frm_Tarvane& w) { return w.optionsHelp->MnuOption_Settings; }};
}

// Covers all nine pairs of states. Before each change, the untouched controls and toolbar position
// 4 are disabled and TxtHelp gets text. This shows that no state enables them and that every state
// empties TxtHelp.
TEST_F(TreeSelection, EachStateSetsEveryControlOfTheTable) {
    const DocumentUiState states[3] = {DocumentUiState::DocumentOpenState, DocumentUiState::NothingOpenState,
                                       DocumentUiState::LoadFailedState};
    const char* names[3] = {"DocumentOpenState", "NothingOpenState", "LoadFailedState"};
    // Each state from each other one, so nothing depends on what came before.
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            w->documents->Document().SetDocumentUiState(states[from]);
            for (const auto& a : Untouched()) a(*w)->setEnabled(false);
            w->toolbar->ToolbarButtons[3]->setEnabled(false);
            w->TxtHelp->setPlainText("help");
            w->documents->Document().SetDocumentUiState(states[to]);
            for (const Control& c : StateTable()) {
                // Index 0 reads the open column, 1 nothing and 2 failed, matching the order of
                // states.
                const bool want = to == 0 ? c.open : to == 1 ? c.nothing : c.failed;
                EXPECT_EQ(c.on(*w), want) << c.name << " in " << names[to] << " after " << names[from];
            }
            for (const auto& a : Untouched())
                EXPECT_FALSE(a(*w)->isEnabled()) << a(*w)->objectName().toStdString();
            EXPECT_FALSE(w->toolbar->ToolbarButtons[3]->isEnabled()) << "Delete file";
            EXPECT_TRUE(w->TxtHelp->toPlainText().isEmpty());
        }
    }
}

TEST_F(TreeSelection, DocumentNodeLoadsAndShowsItsNameAndFiles) {
    CatalogueNodeId doc = AddDocument(tournament, "Clan war", "Data17.tvx", kDocA);
    // Text typed into the editor beforehand must be gone once the document loads.
    w->settingsCommands->CmbSet->setEditText("seta");
    w->settingsCommands->CmbCvar->setEditText("g_x");
    w->settingsCommands->TxtValue->setText("1");
    Click(doc);
    EXPECT_EQ(w->windowTitle(), "Tarvane - [Clan war]");
    EXPECT_EQ(Panel(1), "baseq3");
    EXPECT_EQ(Panel(3), "Data17.tvx");
    EXPECT_TRUE(w->documents->Menu().MnuFile_Save->isEnabled());
    EXPECT_FALSE(w->TabMain->isHidden());
    ASSERT_EQ(RowCount(w->settingsCommands->Server), 1);
    EXPECT_EQ(SettingAt(w->settingsCommands->Server, 0).cvar, "sv_hostname");
    EXPECT_EQ(RowCount(w->mapsCommands->Maps), 1);
    EXPECT_EQ(w->settingsCommands->CmbSet->currentText(), "");
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "");
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), "");
}

TEST_F(TreeSelection, DocumentNodeFillsTheCfgListFromItsModFolder) {
    // An empty tourney.cfg in the mod's game folder is the one file the list may show after the
    // document is chosen.
    const QString mod = t.app->options().Value().gameFolder + QStringLiteral("baseq3");
    ASSERT_TRUE(QDir().mkpath(mod));
    QFile cfg(mod + QStringLiteral("/tourney.cfg"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.close();
    CatalogueNodeId doc = AddDocument(tournament, "Clan war", "Data17.tvx", kDocA);
    Click(doc);
    ASSERT_EQ(w->documents->CfgFiles().Cfg->count(), 1);
    EXPECT_EQ(w->documents->CfgFiles().Cfg->item(0)->text(), "tourney.cfg");
}

TEST_F(TreeSelection, OtherDocumentReplacesTheListsAndTheSameOneReloadsFromItsFile) {
    CatalogueNodeId a = AddDocument(tournament, "A", "Data1.tvx", kDocA);
    CatalogueNodeId b = AddDocument(tournament, "B", "Data2.tvx", kDocB);
    Click(a);
    // B's single row replaces A's two, so the lists are emptied before a load, not added to.
    Click(b);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(RowCount(w->settingsCommands->Network), 1);

    // Unsaved changes answered No are lost on the reload.
    SetValue(w->settingsCommands->Network, 0, "changed");
    EXPECT_TRUE(Document().DocumentModified());
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No);
    // Clicking the open document again with No reloads it from its file: the cell is back to
    // 25000, the flag is cleared and the file is untouched.
    Click(b);
    EXPECT_EQ(CellText(w->settingsCommands->Network, 0, 2), "25000");
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    EXPECT_EQ(t.folder.Read("Data/Data2.tvx"), kDocB);
}

TEST_F(TreeSelection, SavePromptSavesTheDocumentShownBeforeTheSelection) {
    CatalogueNodeId a = AddDocument(tournament, "A", "Data1.tvx", kDocA);
    CatalogueNodeId b = AddDocument(tournament, "B", "Data2.tvx", kDocB);
    Click(a);
    SetValue(w->settingsCommands->Server, 0, "Renamed server");
    EXPECT_TRUE(Document().DocumentModified());
    // Yes saves Data1.tvx, the document shown when B was clicked, before B is loaded; Data2.tvx
    // stays as written.
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes);
    Click(b);
    EXPECT_TRUE(t.folder.Read("Data/Data1.tvx").contains("Renamed server"));
    EXPECT_EQ(t.folder.Read("Data/Data2.tvx"), kDocB);
    EXPECT_EQ(Panel(3), "Data2.tvx");
}

TEST_F(TreeSelection, ModNodeShowsNothingOpenAndKeepsTheHiddenRows) {
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDocA);
    Click(doc);
    // The second catalogue node. The lists keep A's two rows, hidden with TabMain, and Save is off
    // while AddConfigFile is on, as in the table's NothingOpenState column.
    Click(CatalogueNodes(w->documents->Catalogue())[1]);
    EXPECT_EQ(w->windowTitle(), "Tarvane");
    EXPECT_EQ(Panel(1), "");
    EXPECT_EQ(Panel(3), "");
    EXPECT_TRUE(w->TabMain->isHidden());
    EXPECT_FALSE(w->documents->Menu().MnuFile_Save->isEnabled());
    EXPECT_TRUE(w->documents->Menu().MnuFile_AddConfigFile->isEnabled());
    EXPECT_EQ(Rows(), 2);
}

TEST_F(TreeSelection, FailedLoadKeepsTitleAndPanelsAndShowsTheTextWithoutPopup) {
    CatalogueNodeId good = AddDocument(tournament, "Good", "Data1.tvx", kDocA);
    CatalogueNodeId bad = AddDocument(tournament, "Bad", "Data2.tvx", kFaulty);
    Click(good);
    // The failure box uses the Information icon and the title Tarvane. Its text ends with the
    // faulty line as read, each separator decoded to the character 0xA4.
    t.dialogs.ExpectMessage("Error Can't load the configfile", MsgAnswer::Ok, MsgIcon::Information);
    Click(bad, 2);  // a right click: the failure box and no popup
    EXPECT_TRUE(t.dialogs.shownTexts.last().endsWith(QString::fromLatin1("0004") + QChar(0xA4) + "set" +
                                                     QChar(0xA4) + "g_b"));
    EXPECT_EQ(t.dialogs.shownTitles.last(), "Tarvane");
    // Title, file panel and StartQuakeIIIArena stay as Good left them, while Save is off and
    // TabMain hidden, matching LoadFailedState.
    EXPECT_EQ(w->windowTitle(), "Tarvane - [Good]");
    EXPECT_EQ(Panel(3), "Data1.tvx");
    EXPECT_TRUE(w->serverConfig->MnuRun_StartQuakeIIIArena->isEnabled());
    EXPECT_FALSE(w->documents->Menu().MnuFile_Save->isEnabled());
    EXPECT_TRUE(w->TabMain->isHidden());
    // The rows read before the faulty line; the faulty line's own row is not kept.
    EXPECT_EQ(RowCount(w->settingsCommands->Game), 1);
    EXPECT_EQ(RowCount(w->settingsCommands->Server), 0);
}

// A bot row that stops half way is not kept: the lists never hold it as a whole row, so the rewrite after
// the save prompt stores the rows before it and the original stays beside it as .bak.
TEST_F(TreeSelection, HalfRowOfAStoppedLoadIsNeitherShownNorSaved) {
    const QByteArray damaged = Bytes(
        "[Tarvane_6]\r\n0006|^1Anarki|anarki|Hardcore|red|5\r\n0006|Sarge|sarge\r\n0008|q3dm1|10|20||"
        "FFA\r\n");
    CatalogueNodeId bad = AddDocument(tournament, "Bad", "Data1.tvx", kDocA);
    CatalogueNodeId other = AddDocument(tournament, "Other", "Data2.tvx", kDocB);
    MouseClickNode(bad);
    // The file is damaged meanwhile; a click on the open document loads it again.
    t.folder.Write("Data/Data1.tvx", damaged);
    t.dialogs.ExpectMessage("Line 3 is incomplete: a bot row needs 5 fields after its code, the line has 2");
    MouseClickNode(bad);
    t.dialogs.VerifyDone();
    ASSERT_EQ(RowCount(w->botsCommands->Manual_Bots), 1);
    EXPECT_EQ(CellText(w->botsCommands->Manual_Bots, 0, 2), "anarki");
    // The map row after the faulty line is never read, so it is missing from the lists and then
    // from the saved file.
    EXPECT_EQ(RowCount(w->mapsCommands->Maps), 0);

    // An edit made meanwhile (the bot's delay), then the operator leaves with Yes to the save prompt.
    BotEntry anarki = BotAt(w->botsCommands->Manual_Bots, 0);
    anarki.delay = QStringLiteral("7");
    RowsOf<BotEntry>(w->botsCommands->Manual_Bots).Set(0, anarki);
    ASSERT_TRUE(Document().DocumentModified());
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes);
    MouseClickNode(other);
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"),
              Bytes("[Tarvane_6]\r\n0006|^1Anarki|anarki|Hardcore|red|7\r\n"));
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx.bak"), damaged);
}

TEST_F(TreeSelection, DataTagIsADocumentOnlyInThatCase) {
    // A root tag starting with lower-case data is not a document, so the title stays bare.
    CatalogueNodeId lower = w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "Lower", "data5");
    Click(lower);
    EXPECT_EQ(w->windowTitle(), "Tarvane");
    // A "Data" tag whose file is missing is a document whose load fails.
    CatalogueNodeId missing = w->documents->Catalogue().AddCatalogueNode(tournament, "Gone", "Data404.tvx");
    t.dialogs.ExpectMessage("Error Can't load the configfile");
    Click(missing);
    // The failed load gives LoadFailedState: AddConfigFile off and toolbar position 1 on, as in
    // the table.
    EXPECT_FALSE(w->documents->Menu().MnuFile_AddConfigFile->isEnabled());
    EXPECT_TRUE(w->toolbar->ToolbarButtons[0]->isEnabled());
}

TEST_F(TreeSelection, DocumentTagThatLeavesTheDataFolderIsNotLoaded) {
    t.folder.Write("Outside.tvx", kDocA);
    CatalogueNodeId doc =
        w->documents->Catalogue().AddCatalogueNode(tournament, "Outside", "Data/../../Outside.tvx");
    t.dialogs.ExpectMessage("is not a file name of the Data folder");
    Click(doc);
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(w->documents->Menu().MnuFile_Save->isEnabled());
}

TEST_F(TreeSelection, MissingModFolderWarnsOnlyWithCheck1) {
    CatalogueNodeId osp = w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "OSP", "osp");
    CatalogueNodeId doc = AddDocument(osp, "OSP war", "Data3.tvx", kDocA);
    Click(osp);  // Check1 off: no message
    // From here a missing mod folder gives the message below, with CR LF between its lines.
    t.app->options().Change().showMessageWhenModNotFound = 1;
    const QString expected =
        "The MOD [OSP] is not found in the [osp] directory\r\n\r\n1. Make a directory named [osp] on the "
        "Quake3 "
        "directory\r\n2. Copy the MOD [OSP] to this directory";
    t.dialogs.ExpectMessage(expected, MsgAnswer::Ok, MsgIcon::Information);
    Click(osp);
    EXPECT_EQ(t.dialogs.shownTexts.last(), expected);
    // For a document the message names its mod entry; the document stays open.
    t.dialogs.ExpectMessage(expected);
    Click(doc);
    EXPECT_EQ(w->windowTitle(), "Tarvane - [OSP war]");
    EXPECT_TRUE(w->documents->Menu().MnuFile_Save->isEnabled());

    // Found when a folder's lower-cased name equals the tag.
    QDir().mkpath(t.GameFolder() + "OSP");
    Click(osp);
    Click(tournament);  // "baseq3" is there
    // A tag with capitals is never found.
    CatalogueNodeId upper = w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "Upper", "OSP");
    t.dialogs.ExpectMessage("The MOD [Upper] is not found in the [OSP] directory");
    Click(upper);
}

TEST_F(TreeSelection, UnlistableGameFolderCountsAsMissing) {
    t.app->options().Change().showMessageWhenModNotFound = 1;
    // A folder that does not exist cannot be listed, so the warning shows, and programEnd's count
    // confirms the program does not end.
    t.app->options().Change().gameFolder = t.folder.File("nowhere/");
    t.dialogs.ExpectMessage("The MOD [Tournament] is not found");
    Click(tournament);
    EXPECT_EQ(t.programEnd.ends, 0);
}

TEST_F(TreeSelection, RightClickPopsUpTheFileMenuWithoutExitAfterTheLoadAndWarning) {
    CatalogueNodeId osp = w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "OSP", "osp");
    CatalogueNodeId doc = AddDocument(osp, "OSP war", "Data3.tvx", kDocA);
    t.app->options().Change().showMessageWhenModNotFound = 1;
    bool exitHidden = false, saveEnabled = false, loaded = false;
    t.dialogs.ExpectMessage("The MOD [OSP] is not found");
    // Queued in order: the mod warning after the load, the popup where Add MOD is chosen, then the
    // Frm_AddMod dialog.
    t.dialogs.ExpectPopup("Add MOD");
    t.dialogs.ExpectModal("Frm_AddMod", [&](QWidget*) {
        // Checked while the dialog is open: the popup hides Exit and its separator, Save is
        // already enabled and the document already loaded.
        exitHidden = !w->documents->Menu().MnuFile_Exit->isVisible() &&
                     !w->documents->Menu().MnuFile_Sep4->isVisible();
        saveEnabled = w->documents->Menu().MnuFile_Save->isEnabled();
        loaded = RowCount(w->settingsCommands->Server) == 1 && w->windowTitle() == "Tarvane - [OSP war]";
    });
    Click(doc, 2);
    EXPECT_TRUE(exitHidden);
    EXPECT_TRUE(saveEnabled);
    EXPECT_TRUE(loaded);
    // Exit and its separator are shown again once the popup is done.
    EXPECT_TRUE(w->documents->Menu().MnuFile_Exit->isVisible());
    EXPECT_TRUE(w->documents->Menu().MnuFile_Sep4->isVisible());

    // On a mod entry too; dismissing the menu runs nothing.
    t.dialogs.ExpectMessage("The MOD [OSP] is not found");
    // An empty choice dismisses the popup, and Exit is restored all the same.
    t.dialogs.ExpectPopup(QString());
    Click(osp, 2);
    EXPECT_TRUE(w->documents->Menu().MnuFile_Exit->isVisible());
}

TEST_F(TreeSelection, CollapseRunsTheSelectionForTheSelectedNode) {
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDocA);
    Click(doc);
    // Emptying the list is a change of the open document: the reload offers it for saving first.
    RowsOf<SettingRow>(w->settingsCommands->Server).Clear();
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No);
    // Clicking the arrow collapses Tournament and reruns the selection for the selected document.
    // The prompt comes, No drops the clearing, and the reload brings back kDocA's one Server row.
    MouseClickArrow(tournament);
    t.dialogs.VerifyDone();
    EXPECT_FALSE(NodeExpanded(w->documents->Catalogue(), tournament));
    EXPECT_EQ(RowCount(w->settingsCommands->Server), 1);
}

}  // namespace
