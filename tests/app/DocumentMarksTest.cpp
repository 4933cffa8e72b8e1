// Which commands mark the open document changed where they change no row: each reached through its own
// control (the menu bar, the toolbar, a side button, a popup, a dialog's button), in the states where the
// mark is kept or left alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/EditMenuCommands.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "bot_management/Frm_EditBot.h"
#include "map_rotation/Frm_EditMap.h"
#include "map_rotation/MapsCommands.h"
#include "platform/TextFile.h"
#include "services/MainTabs.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/Focus.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/HoverButton.h"
#include "widgets/TabControl.h"

namespace {

// Two server rows (the second bold), two bots, two maps; every other list empty.
const QByteArray kFull = Bytes(
    "[Tarvane_6]\r\n"
    "0002|seta|sv_hostname|A server|Name|Host help|\r\n"
    "0002|set|g_motd|Hello|Motd||bold\r\n"
    "0006|Sarge|Sarge|Hardcore|red|0\r\n"
    "0006|Grunt|Grunt|I Can Win|blue|5\r\n"
    "0008|q3dm1|10|20||FFA\r\n"
    "0008|q3dm7|15|30||FFA\r\n");
// Only the header line, so every list opens with no rows; the cases flagged emptyDocument open it,
// such as Remove all and Up with both bot lists empty.
const QByteArray kEmpty = Bytes("[Tarvane_6]\r\n");

// Opens one of two catalogue documents under the tournament node, hands the cases the three lists
// they click on, and snapshots every cell so a test can tell a mark with unchanged rows from a
// real change.
struct DocumentMarks : MainWindowFixture {
    // Catalogue ids set in SetUp; they stay kNoCatalogueNode until then.
    CatalogueNodeId full = kNoCatalogueNode;
    CatalogueNodeId empty = kNoCatalogueNode;

    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(t.folder.Write("Maplist.dat", ""));  // a map catalogue: the picker offers no scan
        // The full document is stored as Data1.tvx and the empty one as Data2.tvx; Open checks the
        // status panel against these file names.
        full = AddDocument(tournament, "Full", "Data1.tvx", kFull);
        empty = AddDocument(tournament, "Empty", "Data2.tvx", kEmpty);
    }
    // The open document, reached through the app's document set; the cases read its mark and its
    // rows through this.
    OpenDocument& Document() { return t.app->Documents().Document(); }
    RowListView* Server() const { return w->settingsCommands->Server; }
    RowListView* Bots() const { return w->botsCommands->Manual_Bots; }
    RowListView* Maps() const { return w->mapsCommands->Maps; }

    // Opens the document afresh, unchanged.
    void Open(CatalogueNodeId node) {
        // The mark is cleared before the document is left and clicked again, so whatever the
        // previous case changed is not carried into the reload.
        Document().MarkUnmodified();
        MouseClickNode(tournament);
        MouseClickNode(node);
        // The fourth status panel shows the loaded file's name, e.g. "Data2.tvx" when node is
        // empty, which proves the click loaded the wanted document.
        ASSERT_EQ(w->StatusPanels[3]->text(), node == full ? "Data1.tvx" : "Data2.tvx");
        // A case's dialogs or popups can leave another window active; later clicks and GiveFocus
        // need the main window active again.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void ClickTab(int tab) {
        // A real mouse click at the centre of the tab's caption rather than setting the index, so
        // the tab's own change handling runs.
        QTest::mouseClick(w->TabMain, Qt::LeftButton, {}, w->TabMain->CaptionRect(tab).center());
        ASSERT_EQ(w->TabMain->CurrentTab(), tab);
    }
    // The menu bar's Edit menu opened with a click on its title, then a click on the item.
    void ClickEditMenuItem(const char* objectName) {
        // The item is found by object name among the window's children; a missing or disabled item
        // fails the case with its name, since a disabled item would ignore the click.
        QAction* item = w->findChild<QAction*>(QString::fromLatin1(objectName));
        ASSERT_NE(item, nullptr) << objectName;
        ASSERT_TRUE(item->isEnabled()) << objectName;
        QMenuBar* bar = w->menuBar();
        QMenu* menu = w->MnuEdit;
        // Clicks the Edit title in the menu bar, waits for the popup, clicks the item's centre,
        // then waits for the menu to close.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
        // Lets work queued by the triggered action finish before the case reads the mark and the
        // rows.
        QApplication::processEvents();
    }
    // A right click on the list's empty part, below its rows.
    void RightClickBelowTheRows(RowListView* list) {
        // Four pixels above the viewport's bottom edge, at half its width; the point lies below
        // the rows only while they do not fill the viewport.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                          QPoint(list->viewport()->width() / 2, list->viewport()->height() - 4));
    }
    // Every text and tag the ten lists hold.
    QStringList Rows() {
        // Each cell becomes its display text and its user-role value joined by '|', so a change in
        // the tag alone, with the text unchanged, still makes the lists differ.
        QStringList all;
        for (const RowListModel* model : Document().Rows().All())
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QModelIndex i = model->index(r, c);
                    // E.g. a cell showing "Hello" whose user-role value is empty gives "Hello|".
                    all << i.data(Qt::DisplayRole).toString() + '|' + i.data(Qt::UserRole).toString();
                }
        return all;
    }
};

using Step = std::function<void(DocumentMarks&)>;

// One row of kCases: which document and tab to open, what to set up, the input to run, and the
// mark and row change expected after it.
struct MarkCase {
    const char* what;
    bool emptyDocument;
    int tab;
    // Any mark this step makes is wiped, so only the command's own effect is measured.
    Step arrange;  // the state the command meets, made before the mark is cleared
    Step command;  // the operator's input that runs it, with the prompts it shows
    // The value DocumentModified must have after command runs.
    bool marks;
    // When true the rows must differ after the command; when false they must match the snapshot.
    // Only "Bold on a plain row" sets it.
    bool rowsChange = false;
};

// The arrange step for cases that need nothing beyond the opened tab.
void Nothing(DocumentMarks&) {}

void ClickEditorOk(DocumentMarks& f) { QTest::mouseClick(f.w->settingsCommands->OkButton, Qt::LeftButton); }

// A check, not a click: the Server list must have no current row, which holds after a fresh open.
void NoRowSelected(DocumentMarks& f) { ASSERT_EQ(f.Server()->CurrentRow(), -1); }

// A copied-row text pasted on the Maps and CFG tabs, where Paste marks the document without
// changing any row.
const QString kRecord = JoinFields({"Tarvane_5", "set", "g_speed", "320", "Speed", ""});

// Run in this order by one test on one window; every case reopens its document before it starts.
const MarkCase kCases[] = {
    // The inline editor's Ok, and Send, which runs it first.
    {"editor Ok on the Maps tab", false, MainTab::Maps,
     [](DocumentMarks& f) {
         // A map is selected, yet the text goes into the settings editor's value box.
         ClickRow(f.Maps(), 0);
         TypeInto(f.w->settingsCommands->TxtValue, "typed");
     },
     ClickEditorOk, true},
    {"editor Ok on the CFG tab", false, MainTab::Cfg,
     [](DocumentMarks& f) { TypeInto(f.w->settingsCommands->TxtValue, "typed"); }, ClickEditorOk, true},
    {"editor Ok on an empty list", false, MainTab::Info,
     [](DocumentMarks& f) { TypeInto(f.w->settingsCommands->TxtValue, "typed"); }, ClickEditorOk, true},
    {"editor Ok with no selected row", false, MainTab::Server,
     [](DocumentMarks& f) {
         NoRowSelected(f);
         TypeInto(f.w->settingsCommands->TxtValue, "typed");
     },
     ClickEditorOk, true},
    {"editor Ok when no text changed", false, MainTab::Server,
     [](DocumentMarks& f) { ClickRow(f.Server(), 0); }, ClickEditorOk, true},
    {"Send when no text changed", false, MainTab::Server, [](DocumentMarks& f) { ClickRow(f.Server(), 0); },
     [](DocumentMarks& f) {
         // Registered before the click: the dialog double answers the message Send shows when no
         // server address is set, and VerifyDone checks that it appeared.
         f.t.dialogs.ExpectMessage("No server address is set");
         f.ClickEditMenuItem("MnuEdit_SendToServer");
     },
     true},
    {"Receive on the Maps tab", false, MainTab::Maps, Nothing,
     [](DocumentMarks& f) {
         f.t.dialogs.ExpectMessage("No server address is set");
         f.ClickEditMenuItem("MnuEdit_ReceiveFromServer");
     },
     true},

    // The Edit menu's Delete, on every path.
    {"Delete on an empty list", false, MainTab::Info, Nothing,
     [](DocumentMarks& f) {
         // The message is expected with the Information icon and answered Ok.
         f.t.dialogs.ExpectMessage("There is noting to delete", MsgAnswer::Ok, MsgIcon::Information);
         f.ClickEditMenuItem("MnuEdit_Delete");
     },
     true},
    {"Delete with rows but none selected", false, MainTab::Server, NoRowSelected,
     [](DocumentMarks& f) {
         f.t.dialogs.ExpectMessage("There is noting to delete");
         f.ClickEditMenuItem("MnuEdit_Delete");
     },
     true},
    {"Delete on the Maps tab with no map selected", false, MainTab::Maps, Nothing,
     [](DocumentMarks& f) {
         f.t.dialogs.ExpectMessage("Select a map first");
         f.ClickEditMenuItem("MnuEdit_Delete");
     },
     true},
    {"Delete on the CFG tab, answered No", false, MainTab::Cfg, Nothing,
     [](DocumentMarks& f) {
         // Answered No, so no file is deleted, yet the case still expects a mark.
         f.t.dialogs.ExpectMessage("Are u sure to delete the file ", MsgAnswer::No);
         f.ClickToolbar("Delete");
     },
     true},
    {"Delete on the Bots tab with the bot list focused and no bot selected", false, MainTab::Bots,
     [](DocumentMarks& f) {
         // Focus on the bot list rather than on the bot settings makes Delete act on the bots,
         // with no current bot to delete.
         GiveFocus(f.Bots());
         ASSERT_TRUE(f.w->botsCommands->ManualBotsFocused());
         ASSERT_EQ(f.Bots()->CurrentRow(), -1);
     },
     [](DocumentMarks& f) {
         f.t.dialogs.ExpectMessage("Select a bot first");
         f.ClickEditMenuItem("MnuEdit_Delete");
     },
     true},

    // The dialogs' Ok with nothing changed; their Cancel marks nothing.
    {"cvar dialog Ok with nothing changed", false, MainTab::Server,
     [](DocumentMarks& f) { ClickRow(f.Server(), 1); },
     [](DocumentMarks& f) {
         // When the Frm_EditVariable window shows, its Ok is clicked with no field changed.
         f.t.dialogs.ExpectModal("Frm_EditVariable", [](QWidget* window) {
             QTest::mouseClick(static_cast<Frm_EditVariable*>(window)->Cmd_Ok, Qt::LeftButton);
         });
         // Toolbar Edit on row 1, the bold g_motd row, opens the dialog.
         f.ClickToolbar("Edit");
     },
     true},
    {"cvar dialog Cancel", false, MainTab::Server, [](DocumentMarks& f) { ClickRow(f.Server(), 1); },
     [](DocumentMarks& f) {
         // Cancel after typing leaves the mark off, which is the one dialog case expecting false.
         f.t.dialogs.ExpectModal("Frm_EditVariable", [](QWidget* window) {
             auto* d = static_cast<Frm_EditVariable*>(window);
             TypeInto(d->TxtValue, "typed");
             QTest::mouseClick(d->Cmd_Cancel, Qt::LeftButton);
         });
         f.ClickToolbar("Edit");
     },
     false},
    {"bot dialog Ok with nothing changed", false, MainTab::Bots, Nothing,
     [](DocumentMarks& f) {
         // The right click opens a popup whose "Edit bot" item is chosen; the bot dialog then
         // shows and is closed with Ok.
         f.t.dialogs.ExpectPopup("Edit bot").ExpectModal("Frm_EditBot", [](QWidget* window) {
             QTest::mouseClick(static_cast<Frm_EditBot*>(window)->CmdOk, Qt::LeftButton);
         });
         // Row 1 is Grunt; the right button opens the popup that was expected above.
         ClickRow(f.Bots(), 1, Qt::RightButton);
     },
     true},
    {"map picker Ok with nothing changed", false, MainTab::Maps, Nothing,
     [](DocumentMarks& f) {
         f.t.dialogs.ExpectPopup("Edit map").ExpectModal("Frm_EditMap", [](QWidget* window) {
             QTest::mouseClick(static_cast<Frm_EditMap*>(window)->CmdOk, Qt::LeftButton);
         });
         ClickRow(f.Maps(), 1, Qt::RightButton);
     },
     true},

    // Remove all on an empty list.
    {"Remove all maps on an empty list, Yes", true, MainTab::Maps, Nothing,
     [](DocumentMarks& f) {
         // On a document with no maps, Yes still marks the document while No (the next case)
         // leaves it unmarked.
         f.t.dialogs.ExpectPopup("Remove all maps")
             .ExpectMessage("Are u sure to remove all maps ?", MsgAnswer::Yes);
         // The popup is raised from below the rows, since an empty list has no row to click.
         f.RightClickBelowTheRows(f.Maps());
     },
     true},
    {"Remove all maps on an empty list, No", true, MainTab::Maps, Nothing,
     [](DocumentMarks& f) {
         f.t.dialogs.ExpectPopup("Remove all maps")
             .ExpectMessage("Are u sure to remove all maps ?", MsgAnswer::No);
         f.RightClickBelowTheRows(f.Maps());
     },
     false},
    {"Remove all bots on an empty list, Yes", true, MainTab::Bots, Nothing,
     [](DocumentMarks& f) {
         f.t.dialogs.ExpectPopup("Remove all bots")
             .ExpectMessage("Are u sure to remove all bots ?", MsgAnswer::Yes);
         f.RightClickBelowTheRows(f.Bots());
     },
     true},
    {"Remove all bots on an empty list, No", true, MainTab::Bots, Nothing,
     [](DocumentMarks& f) {
         f.t.dialogs.ExpectPopup("Remove all bots")
             .ExpectMessage("Are u sure to remove all bots ?", MsgAnswer::No);
         f.RightClickBelowTheRows(f.Bots());
     },
     false},

    // Bold and Normal.
    {"Bold on the Maps tab with a map selected", false, MainTab::Maps,
     [](DocumentMarks& f) { ClickRow(f.Maps(), 0); },
     [](DocumentMarks& f) { QTest::mouseClick(f.w->CmdBold, Qt::LeftButton); }, true},
    {"Bold on the CFG tab", false, MainTab::Cfg, Nothing,
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Bold"); }, true},
    {"Normal on an empty list", false, MainTab::Info, Nothing,
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Normal"); }, true},
    {"Bold on the Bots tab with a bot selected and no bot settings", false, MainTab::Bots,
     [](DocumentMarks& f) {
         // With a bot selected and the bot list focused, Bold meets the empty bot settings list of
         // kFull.
         ClickRow(f.Bots(), 0);
         GiveFocus(f.Bots());
     },
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Bold"); }, true},
    {"Bold on a row already bold", false, MainTab::Server, [](DocumentMarks& f) { ClickRow(f.Server(), 1); },
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Bold"); }, true},
    {"Normal on a plain row", false, MainTab::Server, [](DocumentMarks& f) { ClickRow(f.Server(), 0); },
     [](DocumentMarks& f) { QTest::mouseClick(f.w->CmdNormal, Qt::LeftButton); }, true},
    {"Bold with rows but none selected", false, MainTab::Server, NoRowSelected,
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Bold"); }, false},
    {"Bold on a plain row", false, MainTab::Server, [](DocumentMarks& f) { ClickRow(f.Server(), 0); },
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Bold"); }, true, true},

    // Paste.
    {"Paste on the Maps tab", false, MainTab::Maps,
     [](DocumentMarks&) { QApplication::clipboard()->setText(kRecord); },
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Paste"); }, true},
    {"Paste on the CFG tab", false, MainTab::Cfg,
     [](DocumentMarks&) { QApplication::clipboard()->setText(kRecord); },
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Paste"); }, true},
    {"Paste of a text that is no copied row", false, MainTab::Server,
     [](DocumentMarks& f) {
         // A text that is not a copied row: Paste still marks the document but changes no row.
         ClickRow(f.Server(), 0);
         QApplication::clipboard()->setText("just some text");
     },
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Paste"); }, true},
    {"Paste of an empty clipboard", false, MainTab::Server,
     [](DocumentMarks& f) {
         // An empty clipboard makes Paste fail with a message, and the mark stays off.
         ClickRow(f.Server(), 0);
         QApplication::clipboard()->setText("");
     },
     [](DocumentMarks& f) {
         f.t.dialogs.ExpectMessage("Could not paste the selection");
         f.ClickEditMenuItem("MnuEdit_Paste");
     },
     false},

    // Separator.
    {"Separator on the Maps tab", false, MainTab::Maps, [](DocumentMarks& f) { ClickRow(f.Maps(), 0); },
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Separator"); }, true},
    {"Separator on the CFG tab", false, MainTab::Cfg, Nothing,
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Separator"); }, true},
    {"Separator with rows but none selected", false, MainTab::Server, NoRowSelected,
     [](DocumentMarks& f) { f.ClickEditMenuItem("MnuEdit_Separator"); }, false},

    // Up and Down.
    {"Up on the CFG tab", false, MainTab::Cfg, Nothing, [](DocumentMarks& f) { f.ClickToolbar("Up"); }, true},
    {"Down on an empty list", false, MainTab::Info, Nothing, [](DocumentMarks& f) { f.ClickToolbar("Down"); },
     true},
    {"Up on the Bots tab with both lists empty", true, MainTab::Bots, Nothing,
     [](DocumentMarks& f) { f.ClickToolbar("Up"); }, true},
    {"Up on the first row", false, MainTab::Server, [](DocumentMarks& f) { ClickRow(f.Server(), 0); },
     [](DocumentMarks& f) { f.ClickToolbar("Up"); }, false},
    {"Down with rows but none selected", false, MainTab::Server, NoRowSelected,
     [](DocumentMarks& f) { f.ClickToolbar("Down"); }, false},
};

// One loop walks through every case; each case opens its document, selects its tab, arranges its
// state, clears the mark, runs the command, and then checks the mark and the rows.
TEST_F(DocumentMarks, EachCommandMarksTheDocumentOnThePathsItMarksAndOnNoOther) {
    for (const MarkCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Open(c.emptyDocument ? empty : full);
        ClickTab(c.tab);
        // Arrange steps can mark the document, e.g. by typing into TxtValue, so the mark is
        // cleared only after they have run.
        c.arrange(*this);
        t.dialogs.VerifyDone();
        // The rows must still belong to the open document before the snapshot is taken.
        ASSERT_TRUE(Document().RowsHoldOpenDocument());
        Document().MarkUnmodified();
        // Taken after arrange, so an edit made while arranging counts as the starting state.
        const QStringList before = Rows();
        c.command(*this);
        t.dialogs.VerifyDone();
        // E.g. "Up on the first row" expects false and "Up on the CFG tab" expects true, both with
        // rows unchanged.
        EXPECT_EQ(Document().DocumentModified(), c.marks);
        if (c.rowsChange)
            EXPECT_NE(Rows(), before);
        else
            EXPECT_EQ(Rows(), before);
        // HasFailure also counts EXPECT failures, so the loop stops at the first case that fails.
        ASSERT_FALSE(HasFailure()) << "the cases after it start from what this one left";
    }
}

}  // namespace
