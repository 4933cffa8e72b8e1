// Every way out of the open document with its edits: the save question answered, dismissed, or not
// needed because no document could take the edits, and Options > "Reset Tarvane".
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

#include "app/EditMenuCommands.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "bot_management/Frm_EditBot.h"
#include "map_rotation/Frm_EditMap.h"
#include "map_rotation/MapsCommands.h"
#include "platform/TextFile.h"
#include "services/MainTabs.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/HoverButton.h"

namespace {

// Whether the options file holds the key, as the program reads it.
bool Stored(const OptionsStore& optionsStore, const QString& key) {
    // Stored passes a default that the options file is not expected to hold, so any other value
    // that comes back counts as the key being held, including an empty one.
    const QString missing = QStringLiteral("\x01missing");
    return optionsStore.ReadOption(key, missing) != missing;
}

// One server cvar row (0002) and one bot row (0006). OpenAndEdit changes the cvar's value "A
// server" to "Edited". The reset test adds the bot row to the local database, so BotBase.dat is
// expected to grow by exactly "Sarge|sarge|Hardcore|red|0".
const QByteArray kDoc =
    Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n0006|Sarge|sarge|Hardcore|red|0\r\n");
// The second document. Many cases check that Data2.tvx still equals this byte for byte, which
// shows that no way out wrote to it.
const QByteArray kOther = Bytes("[Tarvane_6]\r\n0003|set|rate|25000|Rate||\r\n");
// Its load stops at the third line.
const QByteArray kDamaged = Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|Half|Name||\r\n0003|x\r\n");
// Written as BotBase.dat before the program starts. The add-bot routes expect "Grunt", this file's
// one bot, to be the last row they add. The reset test expects this content to be kept, followed
// by the bot it adds.
const QByteArray kBotBase = Bytes("Grunt|Grunt|I Can Win|blue|5\r\n");

// The text the reset box is expected to show. ResetAsksFirst also checks that the shown text holds
// the question line and that the box has Yes and No buttons.
const char kResetQuestion[] = "Reset Tarvane removes the stored options and the window placement";

// The operator closes a real box without answering it.
void PressEscape(QWidget* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); }
// Closes the box's native window instead of pressing a button, so the box is dismissed with no
// answer, as Escape dismisses it.
void CloseFromWindowManager(QWidget* box) { box->windowHandle()->close(); }  // the title bar's close, alt+F4

// The started main window with two documents filed under the tournament node. Both node ids stay
// kNoCatalogueNode until FileTwoDocuments files the documents.
struct LeavingWithEdits : MainWindowFixture {
    CatalogueNodeId doc = kNoCatalogueNode;    // Data1.tvx, "A"
    CatalogueNodeId other = kNoCatalogueNode;  // Data2.tvx, "B"

    void SetUp() override {
        // Written before MainWindowFixture::SetUp starts the program, so the local bot database
        // exists when it is first read.
        t.folder.Write("BotBase.dat", kBotBase);
        MainWindowFixture::SetUp();
        FileTwoDocuments();
    }
    // Called again whenever the catalogue was rebuilt or cleared, so doc and other always hold the
    // ids of the current nodes, never those of a run that ended.
    void FileTwoDocuments() {
        doc = AddDocument(tournament, "A", "Data1.tvx", kDoc);
        other = AddDocument(tournament, "B", "Data2.tvx", kOther);
    }
    // The next start of the program, after a way out ended it.
    void Restart() {
        t.Restart();
        // Written between t.Restart and t.StartUp so the start reads it. Once a reset has run, the
        // stored options no longer hold it.
        t.optionsStore->WriteOption("Quake3Path", t.GameFolder());  // a reset removed it
        t.StartUp();
        ShowMainWindow();
    }
    // A next start on the default catalogue with the two documents filed again.
    void StartAfresh() {
        // Without Menu.dat the next start builds the default catalogue, which does not hold A or
        // B. FileTwoDocuments then files them again under new ids.
        QFile::remove(t.folder.File("Menu.dat"));
        Restart();
        FileTwoDocuments();
    }
    // Opens Data1.tvx, types a cvar name, deletes the document (Yes) and then sends or receives the cvar
    // through the Edit menu item given, which finds no server address.
    void AfterDeletingTheOpenDocument(const char* sendOrReceive) {
        // The cvar name is typed before the delete, so the Edit command has a row to work on. Once
        // the document is deleted the lists still hold its rows, but no document is open.
        MouseClickNode(doc);
        w->settingsCommands->CmbCvar->setEditText("sv_hostname");
        t.dialogs.ExpectMessage("Are you sure to remove this item [A] from Tarvane", MsgAnswer::Yes);
        TriggerMenu("MnuFile_Delete");
        // Each expected box is queued before the action that shows it. Here the send or receive
        // stops at the missing server address.
        t.dialogs.ExpectMessage("No server address is set");
        TriggerMenu(sendOrReceive);
    }
    // Opens Data1.tvx and types a new server name into the inline editor, then Ok.
    void OpenAndEdit() {
        MouseClickNode(doc);
        // Status panel 3 names the open document; the later checks compare it with the document
        // they expect.
        ASSERT_EQ(w->StatusPanels[3]->text(), "Data1.tvx");
        w->TabMain->SetCurrentTab(MainTab::Server);
        // Row 0 of the Server list is sv_hostname from kDoc, and column 2 is its value, which
        // CellText reads back below.
        ClickRow(w->settingsCommands->Server, 0);
        TypeInto(w->settingsCommands->TxtValue, "Edited");
        QTest::mouseClick(w->settingsCommands->OkButton, Qt::LeftButton);
        ASSERT_EQ(CellText(w->settingsCommands->Server, 0, 2), "Edited");
        // This mark is what makes every way out ask the save question.
        ASSERT_TRUE(t.app->Documents().Document().DocumentModified());
    }
    // Moves the tree's selection with the arrow keys, which opens nothing.
    void KeyDownTo(CatalogueNodeId node) {
        // The tree gets the focus first, so the key reaches it. A single Down step means the node
        // must sit directly below the selected one, as B sits below A in the order
        // FileTwoDocuments files them.
        w->documents->Catalogue().fs_game->setFocus();
        QTest::keyClick(w->documents->Catalogue().fs_game, Qt::Key_Down);
        ASSERT_EQ(w->documents->Catalogue().SelectedNode(), node);
    }
    // Stored as 1 or 0. AChangeWithNoDocumentToHoldIt runs every route and exit with autosave off
    // and on.
    void SetAutosave(bool on) { t.app->options().Change().autosaveAfterChanges = on ? 1 : 0; }
};

// ---------------------------------------------------------------- the save question dismissed

struct WayOut {
    const char* what;
    std::function<void()> before;  // prompts that come before the save question
    std::function<void()> act;
    // Defaults to doing nothing. Only the game-folder way needs it, to restore the folder.
    std::function<void()> after = [] {};
    // Only the Delete way sets this: it selects B first, so B, not A, is expected to be selected
    // afterwards.
    bool movesSelection = false;  // the way starts from another selected node, which stays selected
};

TEST_F(LeavingWithEdits, DismissingTheSaveQuestionLeavesTheOperatorWhereTheyWere) {
    OpenAndEdit();
    t.optionsStore->WriteOption("Grid", "1");
    const QByteArray menu = t.folder.Read("Menu.dat");
    const QString gameFolder = t.app->options().Value().gameFolder;
    // Each way is run twice, once for each way of dismissing the box. Every way must leave the
    // edited document open, so each run starts from the state the previous one left.
    const std::vector<WayOut> ways = {
        {"File > Exit", [] {}, [&] { TriggerMenu("MnuFile_Exit"); }},
        {"the main window's close", [] {},
         [&] {
             // Closing through the native window goes the way a title-bar close does.
             // processEvents delivers the close before the checks run.
             w->windowHandle()->close();
             QApplication::processEvents();
         }},
        {"another node", [] {}, [&] { MouseClickNode(other); }},
        {"Delete of another node",
         [&] {
             KeyDownTo(other);
             // Queued before the save question, so the delete confirmation is answered Yes first
             // and the save question is dismissed after it.
             t.dialogs.ExpectMessage("Are you sure to remove this item [B] from Tarvane", MsgAnswer::Yes);
         },
         [&] { ClickToolbar("Delete file"); }, [] {}, true},
        {"Reset Tarvane", [&] { t.dialogs.ExpectMessage(kResetQuestion, MsgAnswer::Yes); },
         [&] { TriggerMenu("MnuOption_ClearRegister"); }},
        {"Cancel on the game-folder question",
         [&] {
             // A folder that does not exist makes CheckGameFolder ask. Its Cancel then reaches the
             // save question, and `after` restores the real folder for the next run.
             t.app->options().Change().gameFolder = t.folder.File("nogame/");
             t.dialogs.ExpectMessage("The Quake3 directory is not found", MsgAnswer::Cancel);
         },
         [&] { w->CheckGameFolder(); }, [&] { t.app->options().Change().gameFolder = gameFolder; }},
        {"Save As", [] {}, [&] { TriggerMenu("MnuFile_SaveConfigFileAs"); }},  // no file dialog follows
        {"Run", [] {}, [&] { TriggerMenu("MnuRun_StartQuakeIIIArena"); }},
    };
    for (const WayOut& way : ways) {
        for (const auto& [how, dismiss] :
             {std::pair{"Escape", &PressEscape},
              std::pair{"the window manager's close", &CloseFromWindowManager}}) {
            SCOPED_TRACE(std::string(way.what) + " / " + how);
            way.before();
            // Unlike ExpectMessage's scripted answers, this shows a real box and closes it with
            // the given dismissal.
            t.dialogs.ExpectRealMessage("Save changes ?", dismiss);
            way.act();
            way.after();
            QApplication::processEvents();
            t.dialogs.VerifyDone();
            ASSERT_EQ(t.programEnd.ends, 0);
            ASSERT_TRUE(w->isVisible());
            EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
            EXPECT_EQ(w->StatusPanels[3]->text(), "Data1.tvx");
            EXPECT_EQ(w->documents->Catalogue().SelectedNode(), way.movesSelection ? other : doc);
            EXPECT_TRUE(CatalogueNodes(w->documents->Catalogue()).contains(other));
            EXPECT_EQ(CellText(w->settingsCommands->Server, 0, 2), "Edited");
            EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), kDoc);
            EXPECT_EQ(t.folder.Read("Data/Data2.tvx"), kOther);
            EXPECT_EQ(t.folder.Read("Menu.dat"), menu);
            EXPECT_TRUE(Stored(*t.optionsStore, "Grid"));
            // Save As and Run would produce Tarvane.cfg and a process call. Finding neither shows
            // that both stopped at the dismissed question.
            EXPECT_FALSE(t.folder.Exists("Tarvane.cfg"));
            EXPECT_TRUE(t.processes.calls.empty());
            // Stops the loop at the first failing run, since every later run depends on this one's
            // state.
            ASSERT_FALSE(HasFailure()) << "the cases after it start from what this one left";
            if (way.movesSelection)
                w->documents->Catalogue().SelectNode(doc);  // as it was, without opening it again
        }
    }
    // Answered, the question still lets the edits go.
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No, MsgIcon::Information);
    // With No the program ends once and Data1.tvx keeps its text, so the edits were dropped.
    TriggerMenu("MnuFile_Exit");
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), kDoc);
}

// ---------------------------------------------------------------- each kind of change asks for a save

// Two rows in the lists the changes work on.
const QByteArray kRich = Bytes(
    "[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n0002|set|g_motd|Hello|Motd||\r\n"
    "0006|Sarge|Sarge|Hardcore|red|0\r\n0006|Grunt|Grunt|I Can Win|blue|5\r\n"
    "0008|q3dm1|10|20||FFA\r\n0008|q3dm7|15|30||FFA\r\n");

// Adds a third document, E, with two rows in each list, so every change has a second row to move
// to, delete or remove.
struct EachChange : LeavingWithEdits {
    CatalogueNodeId rich = kNoCatalogueNode;  // Data5.tvx, "E"

    void SetUp() override {
        LeavingWithEdits::SetUp();
        // Written as an empty file, so the map catalogue is present.
        ASSERT_TRUE(t.folder.Write("Maplist.dat", ""));  // a map catalogue: Add map offers no scan
        rich = AddDocument(tournament, "E", "Data5.tvx", kRich);
        // The window must be active so that the later mouse clicks give the focus.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void ClickTab(int tab) {
        // Clicks the centre of the tab's caption, the way an operator does, instead of calling
        // SetCurrentTab. The assert confirms that the click switched the tab.
        QTest::mouseClick(w->TabMain, Qt::LeftButton, {}, w->TabMain->CaptionRect(tab).center());
        ASSERT_EQ(w->TabMain->CurrentTab(), tab);
    }
    // The menu bar's Edit menu opened with a click on its title, then a click on the item.
    void ClickEditMenuItem(QAction* item) {
        QMenuBar* bar = w->menuBar();
        QMenu* menu = w->MnuEdit;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        // The menu opens asynchronously after the click on the bar, so the item is clicked only
        // once the menu is visible.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // Waiting for the menu to close, then processing events, lets the action run before the
        // caller checks for the mark.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
        QApplication::processEvents();
    }
    RowListView* Server() const { return w->settingsCommands->Server; }
    RowListView* Bots() const { return w->botsCommands->Manual_Bots; }
    RowListView* Maps() const { return w->mapsCommands->Maps; }
};

struct Change {
    const char* what;
    // The MainTab the change works on. The loop clicks it before act runs.
    int tab;
    std::function<void(EachChange&)> act;
};

// Each entry makes one kind of change to Data5.tvx's rows. Where a modal dialog opens, ExpectModal
// is queued before the click that opens it, and its callback fills in the dialog and confirms it.
const Change kChanges[] = {
    {"inline editor Ok", MainTab::Server,
     [](EachChange& f) {
         ClickRow(f.Server(), 0);
         TypeInto(f.w->settingsCommands->TxtValue, "Edited");
         QTest::mouseClick(f.w->settingsCommands->OkButton, Qt::LeftButton);
     }},
    {"cvar dialog Ok", MainTab::Server,
     [](EachChange& f) {
         ClickRow(f.Server(), 0);
         f.t.dialogs.ExpectModal("Frm_EditVariable", [](QWidget* window) {
             auto* d = static_cast<Frm_EditVariable*>(window);
             TypeInto(d->TxtValue, "Edited");
             QTest::mouseClick(d->Cmd_Ok, Qt::LeftButton);
         });
         f.ClickToolbar("Edit");
     }},
    {"bold", MainTab::Server,
     [](EachChange& f) {
         ClickRow(f.Server(), 1);
         QTest::mouseClick(f.w->CmdBold, Qt::LeftButton);
     }},
    {"paste", MainTab::Server,
     [](EachChange& f) {
         ClickRow(f.Server(), 0);
         f.ClickEditMenuItem(f.w->editCommands->MnuEdit_Copy);
         // Checked between the two items, so a mark seen later comes from the paste alone.
         EXPECT_FALSE(f.t.app->Documents().Document().DocumentModified()) << "a copy changes nothing";
         f.ClickEditMenuItem(f.w->editCommands->MnuEdit_Paste);
     }},
    {"separator", MainTab::Server,
     [](EachChange& f) {
         ClickRow(f.Server(), 0);
         f.ClickEditMenuItem(f.w->editCommands->MnuEdit_Separator);
     }},
    {"move", MainTab::Server,
     [](EachChange& f) {
         ClickRow(f.Server(), 0);
         f.ClickToolbar("Down");
     }},
    {"delete", MainTab::Server,
     [](EachChange& f) {
         ClickRow(f.Server(), 1);
         f.ClickEditMenuItem(f.w->editCommands->MnuEdit_Delete);
     }},
    {"bot add", MainTab::Bots,
     [](EachChange& f) {
         ClickRow(f.Bots(), 0);
         f.t.dialogs.ExpectModal("Frm_EditBot", [](QWidget* window) {
             auto* d = static_cast<Frm_EditBot*>(window);
             TypeInto(d->TxtNameCode, "Added");
             QTest::mouseClick(d->CmdOk, Qt::LeftButton);
             // Cancel follows Ok to close the dialog, and the addition made by Ok is expected to
             // mark the document.
             QTest::mouseClick(d->CmdCancel, Qt::LeftButton);
         });
         f.ClickToolbar("Add");
     }},
    {"bot edit", MainTab::Bots,
     [](EachChange& f) {
         ClickRow(f.Bots(), 1);
         f.t.dialogs.ExpectModal("Frm_EditBot", [](QWidget* window) {
             auto* d = static_cast<Frm_EditBot*>(window);
             TypeInto(d->TxtNameCode, "Edited");
             QTest::mouseClick(d->CmdOk, Qt::LeftButton);
         });
         f.ClickToolbar("Edit");
     }},
    {"bot remove", MainTab::Bots,
     [](EachChange& f) {
         // The popup is expected before the right click that opens it, and its item is picked by
         // its text.
         f.t.dialogs.ExpectPopup("Remove bot");
         ClickRow(f.Bots(), 1, Qt::RightButton);
     }},
    {"remove all bots", MainTab::Bots,
     [](EachChange& f) {
         f.t.dialogs.ExpectPopup("Remove all bots")
             .ExpectMessage("Are u sure to remove all bots ?", MsgAnswer::Yes);
         ClickRow(f.Bots(), 0, Qt::RightButton);
     }},
    {"map add", MainTab::Maps,
     [](EachChange& f) {
         f.t.dialogs.ExpectModal("Frm_EditMap", [](QWidget* window) {
             auto* d = static_cast<Frm_EditMap*>(window);
             QTest::mouseClick(d->CmdOk, Qt::LeftButton);
             QTest::mouseClick(d->CmdCancel, Qt::LeftButton);
         });
         f.ClickToolbar("Add");
     }},
    {"map edit", MainTab::Maps,
     [](EachChange& f) {
         ClickRow(f.Maps(), 1);
         f.t.dialogs.ExpectModal("Frm_EditMap", [](QWidget* window) {
             auto* d = static_cast<Frm_EditMap*>(window);
             TypeInto(d->TxtMapNaam, "q3dm17");
             QTest::mouseClick(d->CmdOk, Qt::LeftButton);
         });
         f.ClickToolbar("Edit");
     }},
    {"map remove", MainTab::Maps,
     [](EachChange& f) {
         f.t.dialogs.ExpectPopup("Remove map");
         ClickRow(f.Maps(), 0, Qt::RightButton);
     }},
    {"remove all maps", MainTab::Maps,
     [](EachChange& f) {
         f.t.dialogs.ExpectPopup("Remove all maps")
             .ExpectMessage("Are u sure to remove all maps ?", MsgAnswer::Yes);
         ClickRow(f.Maps(), 1, Qt::RightButton);
     }},
};

// Each kind of change, made with the operator's input, marks the document: leaving it asks the save
// question, and Yes writes the change.
TEST_F(EachChange, EveryKindOfChangeAsksTheSaveQuestionOnLeaving) {
    // Each case rewrites Data5.tvx as kRich and opens it again, so it starts unmodified whatever
    // the previous case saved.
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(t.folder.Write("Data/Data5.tvx", kRich));
        MouseClickNode(rich);
        ASSERT_EQ(w->StatusPanels[3]->text(), "Data5.tvx");
        ASSERT_FALSE(t.app->Documents().Document().DocumentModified());
        // Active again after the boxes and dialogs of the case before, so a click gives the focus.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ClickTab(c.tab);
        c.act(*this);
        t.dialogs.VerifyDone();
        EXPECT_TRUE(t.app->Documents().Document().DocumentModified());

        t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes, MsgIcon::Information);
        // Moving to B asks the save question; the Yes answer must write Data5.tvx, so the file no
        // longer equals kRich.
        MouseClickNode(other);
        t.dialogs.VerifyDone();
        EXPECT_EQ(w->StatusPanels[3]->text(), "Data2.tvx");
        EXPECT_NE(t.folder.Read("Data/Data5.tvx"), kRich) << "the change was not saved";
        EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
        ASSERT_FALSE(HasFailure()) << "the cases after it start from what this one left";
    }
}

// ---------------------------------------------------------------- a change with no document to hold it

// Edits that reach the lists while they hold no document the status bar names.
struct Route {
    // Names the route in the trace. make leaves the lists holding rows that no open document can
    // take.
    const char* what;
    std::function<void(LeavingWithEdits&)> make;
};

const Route kRoutes[] = {
    {"Send after deleting the open document",
     [](LeavingWithEdits& f) { f.AfterDeletingTheOpenDocument("MnuEdit_SendToServer"); }},
    {"Receive after deleting the open document",
     [](LeavingWithEdits& f) { f.AfterDeletingTheOpenDocument("MnuEdit_ReceiveFromServer"); }},
    {"Add bot to config file after a failed load",
     [](LeavingWithEdits& f) {
         // B is opened first so the status bar still names Data2.tvx after C's load fails. The
         // loop later checks that Data2.tvx and Data2.tvx.bak are untouched, so that name never
         // received the rows.
         f.MouseClickNode(f.other);  // the document shown before, which the status bar goes on naming
         CatalogueNodeId damaged = f.AddDocument(f.tournament, "C", "Data3.tvx", kDamaged);
         // kDamaged's load stops at its third line and shows this box.
         f.t.dialogs.ExpectMessage("Error Can't load the configfile");
         f.MouseClickNode(damaged);
         f.AddFirstLocalBotToConfig();
         // The bot added is the last row, and it is Grunt from kBotBase.
         ASSERT_EQ(BotAt(f.w->botsCommands->Manual_Bots, RowCount(f.w->botsCommands->Manual_Bots) - 1).name,
                   "Grunt");
     }},
    {"Add bot to config file after a mod entry",
     [](LeavingWithEdits& f) {
         f.MouseClickNode(f.doc);
         f.MouseClickNode(f.tournament);  // closes the document; its rows stay in the hidden lists
         f.KeyDownTo(f.doc);              // selected again, not opened
         f.AddFirstLocalBotToConfig();
         ASSERT_EQ(BotAt(f.w->botsCommands->Manual_Bots, RowCount(f.w->botsCommands->Manual_Bots) - 1).name,
                   "Grunt");
     }},
};

// Any other change of the rows while they hold no document, made through their models as every command
// makes it: with no document to take it, it marks nothing.
const Route kChangedAnyway[] = {
    {"changed after deleting the open document",
     [](LeavingWithEdits& f) {
         f.MouseClickNode(f.doc);
         f.t.dialogs.ExpectMessage("Are you sure to remove this item [A] from Tarvane", MsgAnswer::Yes);
         f.TriggerMenu("MnuFile_Delete");
         // Appended through the list's model, as commands do, with no document open.
         AppendRow(f.w->settingsCommands->Server, Row("set", "g_motd", "changed"));
     }},
    {"changed after a failed load",
     [](LeavingWithEdits& f) {
         f.MouseClickNode(f.other);
         CatalogueNodeId damaged = f.AddDocument(f.tournament, "C", "Data3.tvx", kDamaged);
         f.t.dialogs.ExpectMessage("Error Can't load the configfile");
         f.MouseClickNode(damaged);
         // The part of kDamaged read before the stop leaves exactly one cvar row.
         ASSERT_EQ(RowCount(f.w->settingsCommands->Server), 1);
         SetValue(f.w->settingsCommands->Server, 0, "changed");
     }},
};

struct Exit {
    const char* what;
    std::function<void(LeavingWithEdits&)> act;  // with the prompts the way shows itself
    // Whether the way ends the program. The loop expects programEnd.ends to be 1 for true and 0
    // for false.
    bool ends;
};

const Exit kExits[] = {
    {"File > Exit", [](LeavingWithEdits& f) { f.TriggerMenu("MnuFile_Exit"); }, true},
    {"the main window's close",
     [](LeavingWithEdits& f) {
         f.w->windowHandle()->close();
         QApplication::processEvents();
     },
     true},
    {"another node",
     [](LeavingWithEdits& f) {
         // Files a fourth document, D, and opens it. The status bar must then name D.
         CatalogueNodeId b = f.AddDocument(f.tournament, "D", "Data4.tvx", kOther);
         f.MouseClickNode(b);
         EXPECT_EQ(f.w->StatusPanels[3]->text(), "Data4.tvx");
     },
     false},
    {"a mod entry",
     [](LeavingWithEdits& f) {
         // The second node of the catalogue, which the case name calls a mod entry. Clicking it
         // must select it.
         f.MouseClickNode(CatalogueNodes(f.w->documents->Catalogue())[1]);
         EXPECT_EQ(f.w->documents->Catalogue().SelectedNode(),
                   CatalogueNodes(f.w->documents->Catalogue())[1]);
     },
     false},
    {"Reset Tarvane",
     [](LeavingWithEdits& f) {
         f.t.dialogs.ExpectMessage(kResetQuestion, MsgAnswer::Yes);
         f.TriggerMenu("MnuOption_ClearRegister");
     },
     true},
    {"Cancel on the game-folder question",
     [](LeavingWithEdits& f) {
         f.t.app->options().Change().gameFolder = f.t.folder.File("nogame/");
         // Cancel on the folder question leads to a final box and the end of the program, with no
         // save question before it.
         f.t.dialogs.ExpectMessage("The Quake3 directory is not found", MsgAnswer::Cancel)
             .ExpectMessage("Tarvane wil not work", MsgAnswer::Ok, MsgIcon::Critical);
         f.w->CheckGameFolder();
     },
     true},
};

// Six routes, each with autosave off and on, against six exits: 6 × 2 × 6 = 72 cases, run one
// after another in the same fixture.
TEST_F(LeavingWithEdits, AChangeWithNoDocumentToHoldItNeverKeepsTheOperatorIn) {
    std::vector<const Route*> routes;
    for (const Route& r : kRoutes) routes.push_back(&r);
    for (const Route& r : kChangedAnyway) routes.push_back(&r);
    for (const Route* route : routes) {
        for (bool autosave : {false, true}) {
            for (const Exit& way : kExits) {
                SCOPED_TRACE(std::string(route->what) + (autosave ? " / autosave / " : " / ") + way.what);
                // A case that ended the program leaves nothing to work on, so the next one starts
                // again on the default catalogue.
                if (t.app->Ended()) StartAfresh();
                // Reset for each case, so the check below counts only this case's end.
                t.programEnd.ends = 0;
                // Rewritten because a save from an earlier case could have changed them.
                t.folder.Write("Data/Data1.tvx", kDoc);
                t.folder.Write("Data/Data2.tvx", kOther);
                SetAutosave(autosave);
                route->make(*this);
                t.dialogs.VerifyDone();
                EXPECT_FALSE(t.app->Documents().Document().DocumentModified())
                    << "marked with no document to save it in";
                way.act(*this);
                // No save question or refusal is expected, so any unexpected box fails here.
                t.dialogs.VerifyDone();  // no save question and no refusal
                EXPECT_EQ(t.programEnd.ends, way.ends ? 1 : 0);
                EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
                EXPECT_EQ(t.folder.Read("Data/Data2.tvx"), kOther);
                EXPECT_FALSE(t.folder.Exists("Data/Data2.tvx.bak"));
                ASSERT_FALSE(HasFailure()) << "the cases after it start from what this one left";
                if (!way.ends) {
                    // Back to a fresh catalogue for the next case.
                    t.app->options().Change().gameFolder = t.GameFolder();
                    MouseClickNode(tournament);
                    // Clicking the tournament node leaves no document open. Then every node from
                    // the fifth on is removed, including A, B and any C or D a case added, before
                    // A and B are filed again.
                    for (CatalogueNodeId n : CatalogueNodes(w->documents->Catalogue()).mid(4))
                        w->documents->Catalogue().RemoveCatalogueNode(n);
                    FileTwoDocuments();
                }
            }
        }
    }
}

// ---------------------------------------------------------------- Options > "Reset Tarvane"

TEST_F(LeavingWithEdits, ResetAsksFirstAndLeavesEverythingAsItWasUnlessAnsweredYes) {
    // None of these four answers may reset. The last one says Yes and then dismisses the save
    // question, which keeps the operator in and undoes the Yes.
    OpenAndEdit();
    ASSERT_TRUE(t.optionsStore->WriteOptions({{"Grid", "1"}, {"Window Top", "300"}}));
    const QByteArray menu = t.folder.Read("Menu.dat");
    const std::pair<const char*, std::function<void()>> answers[] = {
        {"No", [&] { t.dialogs.ExpectMessage(kResetQuestion, MsgAnswer::No, MsgIcon::Information); }},
        {"Escape", [&] { t.dialogs.ExpectRealMessage(kResetQuestion, PressEscape); }},
        {"the window manager's close",
         [&] { t.dialogs.ExpectRealMessage(kResetQuestion, CloseFromWindowManager); }},
        {"Yes, then Escape on the save question",
         [&] {
             t.dialogs.ExpectMessage(kResetQuestion, MsgAnswer::Yes)
                 .ExpectRealMessage("Save changes ?", PressEscape);
         }},
    };
    for (const auto& [answer, expect] : answers) {
        SCOPED_TRACE(answer);
        // The index of this case's first box, so shownTexts[shown] is the reset box even when a
        // save question follows it.
        const qsizetype shown = t.dialogs.shownTexts.size();
        expect();
        TriggerMenu("MnuOption_ClearRegister");
        t.dialogs.VerifyDone();
        ASSERT_GT(t.dialogs.shownTexts.size(), shown);
        EXPECT_TRUE(t.dialogs.shownTexts[shown].contains("\r\nDo you want to reset Tarvane ?"));
        EXPECT_EQ(t.dialogs.shownButtons[shown], MsgButtons::YesNo);
        EXPECT_EQ(t.programEnd.ends, 0);
        EXPECT_TRUE(Stored(*t.optionsStore, "Grid"));
        EXPECT_TRUE(Stored(*t.optionsStore, "Window Top"));
        EXPECT_EQ(t.folder.Read("Menu.dat"), menu);
        EXPECT_EQ(t.folder.Read("BotBase.dat"), kBotBase);
        EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
        EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), kDoc);
    }
}

// Yes resets only the options: the catalogue, the local bot database and the open document's edits are
// kept as at a normal end.
TEST_F(LeavingWithEdits, ResetKeepsTheRunsCatalogueAndBotsAndClearsOnlyTheOptions) {
    // Server_IP is expected to survive the reset. Grid, Window Top, Window Status and Quake3Path
    // are expected to be removed.
    ASSERT_TRUE(t.optionsStore->WriteOptions(
        {{"Grid", "1"}, {"Window Top", "300"}, {"Window Status", "0"}, {"Server_IP", "127.0.0.1"}}));
    // A document made in this run, and a mod entry added.
    MouseClickNode(CatalogueNodes(w->documents->Catalogue())[2]);
    TriggerMenu("MnuFile_AddConfigFile");
    const QString made = w->documents->Catalogue().NodeTag(CatalogueNodes(w->documents->Catalogue()).last());
    ASSERT_TRUE(t.folder.Exists("Data/" + made));
    w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "CPMA", "cpma");
    // The open document's bot goes into the local database, and its server name is edited.
    OpenAndEdit();
    // Row 0 is Sarge from kDoc. Adding it appends its line to BotBase.dat.
    w->botsCommands->Manual_Bots->SelectRow(0);
    TriggerMenu("MnuBots_AddBotToLocalDatabase");

    t.dialogs.ExpectMessage(kResetQuestion, MsgAnswer::Yes, MsgIcon::Information)
        .ExpectMessage("Save changes ?", MsgAnswer::Yes, MsgIcon::Information);
    TriggerMenu("MnuOption_ClearRegister");
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_TRUE(t.folder.Read("Data/Data1.tvx").contains("Edited"));
    EXPECT_EQ(t.folder.Read("BotBase.dat"), kBotBase + Bytes("Sarge|sarge|Hardcore|red|0\r\n"));
    for (const char* key : {"Grid", "Window Top", "Window Status", "Quake3Path"})
        EXPECT_FALSE(Stored(*t.optionsStore, key)) << key;
    EXPECT_TRUE(Stored(*t.optionsStore, "Server_IP"));

    // Restart writes Quake3Path back and starts again. Menu.dat written at the end must still hold
    // the new document, the mod entry and A.
    Restart();
    QStringList tags;
    for (CatalogueNodeId n : CatalogueNodes(w->documents->Catalogue()))
        tags << w->documents->Catalogue().NodeTag(n);
    EXPECT_TRUE(tags.contains(made));
    EXPECT_TRUE(tags.contains("cpma"));
    EXPECT_TRUE(tags.contains("Data1.tvx"));
}

// The reset and the game-folder question's Cancel resolve the open document's edits first, as Exit does.
TEST_F(LeavingWithEdits, ResetAndGameFolderCancelAskTheSaveQuestionFirst) {
    struct Way {
        const char* what;
        // Boxes queued before the save question.
        std::function<void()> prompts;  // what comes before the save question
        // Boxes expected only when the program goes on to end. They are not queued when the save
        // fails, because the program then stays.
        std::function<void()> after;    // what comes after it when the program ends
        std::function<void()> act;
    };
    const Way ways[] = {
        {"Reset Tarvane", [&] { t.dialogs.ExpectMessage(kResetQuestion, MsgAnswer::Yes); }, [] {},
         [&] { TriggerMenu("MnuOption_ClearRegister"); }},
        {"Cancel on the game-folder question",
         [&] {
             t.app->options().Change().gameFolder = t.folder.File("nogame/");
             t.dialogs.ExpectMessage("The Quake3 directory is not found", MsgAnswer::Cancel);
         },
         [&] { t.dialogs.ExpectMessage("Tarvane wil not work", MsgAnswer::Ok, MsgIcon::Critical); },
         [&] { w->CheckGameFolder(); }},
    };
    for (const Way& way : ways) {
        // yes is taken from the first letter and fails from the comma: "Yes" saves, "No" does not,
        // and "Yes, but the save fails" saves a value the save is expected to refuse.
        for (const char* answer : {"Yes", "No", "Yes, but the save fails"}) {
            SCOPED_TRACE(std::string(way.what) + " / " + answer);
            const bool yes = answer[0] == 'Y';
            const bool fails = std::string(answer).find(',') != std::string::npos;
            if (t.app->Ended()) StartAfresh();
            t.programEnd.ends = 0;
            t.optionsStore->WriteOption("Grid", "1");
            t.folder.Write("Data/Data1.tvx", kDoc);
            MouseClickNode(doc);
            ASSERT_EQ(w->StatusPanels[3]->text(), "Data1.tvx");
            // A row and a bot changed.
            SetValue(w->settingsCommands->Server, 0,
                     fails ? QString("bad") + FieldSeparator : QString("Edited"));
            BotEntry major = BotAt(w->botsCommands->Manual_Bots, 0);
            major.name = "Major";
            // The bot is renamed through the row model, so both a cvar row and a bot row are
            // changed.
            RowsOf<BotEntry>(w->botsCommands->Manual_Bots).Set(0, major);
            ASSERT_TRUE(t.app->Documents().Document().DocumentModified());

            way.prompts();
            t.dialogs.ExpectMessage("Save changes ?", yes ? MsgAnswer::Yes : MsgAnswer::No,
                                    MsgIcon::Information);
            if (fails)
                t.dialogs.ExpectMessage("Error Can't save the configfile");
            else
                way.after();
            way.act();
            t.dialogs.VerifyDone();
            // A failed save keeps the program running, so nothing ends.
            EXPECT_EQ(t.programEnd.ends, fails ? 0 : 1);
            const QByteArray saved = t.folder.Read("Data/Data1.tvx");
            // Both edits are in the file only when Yes was answered and the save succeeded.
            EXPECT_EQ(saved.contains("Edited") && saved.contains("Major"), yes && !fails);
            if (!yes || fails) {
                EXPECT_EQ(saved, kDoc);
            }
            // The reset itself runs only when the program ends.
            if (way.what[0] == 'R') {
                EXPECT_EQ(Stored(*t.optionsStore, "Grid"), fails);
            }
            EXPECT_EQ(t.app->Documents().Document().DocumentModified(), fails);

            if (fails) {
                // The failed save leaves the document marked. Clearing the mark lets the click on
                // the tournament node close the document without the save question, and the folder
                // is restored because no StartAfresh follows a run that did not end.
                t.app->Documents().Document().MarkUnmodified();
                MouseClickNode(tournament);
                t.app->options().Change().gameFolder = t.GameFolder();
            }
        }
    }
}

}  // namespace
