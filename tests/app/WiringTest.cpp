// The main window's operator actions reached through real input: clicks, keys, focus, menu items, toolbar
// buttons.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Start.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "documents/Frm_AddCfgFile.h"
#include "remote_console/RemoteConsoleCommands.h"
#include "services/MainTabs.h"
#include "services/WebAddresses.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/Focus.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"
#include "widgets/HoverButton.h"

namespace {

// A server setting and one map, so the document can be started.
const QByteArray kDoc =
    Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n0008|q3dm1|10|20||FFA\r\n");
// Different content for the same file, with rate at 25000 as its only setting. It is written over
// the document to show that a new selection reads the file again.
const QByteArray kOtherDoc = Bytes("[Tarvane_6]\r\n0002|set|rate|25000|Rate||\r\n0008|q3dm7|10|20||FFA\r\n");

// Builds on the main-window fixture. It files one document under the tournament entry and makes
// the main window active, because the key and focus tests need an active window.
struct Wiring : MainWindowFixture {
    // Holds the document's node id, and kNoCatalogueNode until SetUp has added the document.
    CatalogueNodeId doc = kNoCatalogueNode;

    void SetUp() override {
        MainWindowFixture::SetUp();
        doc = AddDocument(tournament, "Clan war", "Data17.tvx", kDoc);
        QApplication::setActiveWindow(w);
        // If the window never became active, focus-dependent checks would fail for the wrong
        // reason, so the test stops here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Opens the document with a left click on its node and shows the tab.
    void OpenDocument() {
        MouseClickNode(doc);
        // The title proves the click opened the document. The assertion stops the test if it
        // missed.
        ASSERT_EQ(w->windowTitle(), "Tarvane - [Clan war]");
        ClickTab(MainTab::Server);
    }
    void ClickTab(int tab) {
        // Clicks the centre of the tab's caption rectangle, so the tab bar's own hit-testing
        // chooses the tab.
        QTest::mouseClick(w->TabMain, Qt::LeftButton, {}, w->TabMain->CaptionRect(tab).center());
    }
    // New files a document under the clicked mod entry; Open asks for a file (cancelled here).
    void NewAndOpenOnAModEntry(const std::function<void()>& runNew, const std::function<void()>& runOpen) {
        // New files the document under the selected mod entry, so that entry is clicked first. The
        // node count must then rise by exactly one.
        MouseClickNode(tournament);
        const int nodes = CatalogueNodes(w->documents->Catalogue()).size();
        runNew();
        EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), nodes + 1);
        // Open's file dialog is answered with an empty path, and nothing else may be shown
        // afterwards.
        t.dialogs.ExpectOpenFile("");
        runOpen();
        t.dialogs.VerifyDone();
    }
    // The document's one server setting, first in its list.
    static int ServerRow() { return 0; }
    QString ShellOpened(const char* item) {
        // Clears earlier calls so only this item's shell call counts. Returns an empty string if
        // the item made no call or more than one.
        t.processes.calls.clear();
        TriggerMenu(item);
        return t.processes.calls.size() == 1 ? t.processes.calls[0].program : QString();
    }
};

// ---------------------------------------------------------------- the catalogue tree

TEST_F(Wiring, LeftClickOnANodeOpensItsDocument) {
    // A left click on a document node opens it and enables Save.
    MouseClickNode(doc);
    EXPECT_EQ(w->windowTitle(), "Tarvane - [Clan war]");
    EXPECT_EQ(RowCount(w->settingsCommands->Server), 1);
    EXPECT_TRUE(w->documents->Menu().MnuFile_Save->isEnabled());
    // And a left click on a mod entry shows nothing open.
    MouseClickNode(tournament);
    EXPECT_EQ(w->windowTitle(), "Tarvane");
    EXPECT_FALSE(w->documents->Menu().MnuFile_Save->isEnabled());
}

TEST_F(Wiring, RightClickOnANodeOpensItAndPopsUpTheFileMenu) {
    // The right click must open the document and also show the popup menu.
    t.dialogs.ExpectPopup("");
    MouseClickNode(doc, Qt::RightButton);
    t.dialogs.VerifyDone();
    EXPECT_EQ(w->windowTitle(), "Tarvane - [Clan war]");
    // The catalogue records that the right button was used for this selection.
    EXPECT_TRUE(t.app->Documents().Catalogue().RightButtonInUse);
}

TEST_F(Wiring, CollapsingTheParentRunsTheSelectionAgain) {
    // The document is opened first, which expands its mod entry.
    MouseClickNode(doc);
    ASSERT_TRUE(NodeExpanded(w->documents->Catalogue(), tournament));
    // Changed on disk: a new selection reads the file again.
    t.folder.Write("Data/Data17.tvx", kOtherDoc);
    // Collapsing the parent of the selected node counts as a new selection. The file was rewritten
    // first, so the reload shows 25000 in the value column instead of "A server".
    MouseClickArrow(tournament);
    EXPECT_FALSE(NodeExpanded(w->documents->Catalogue(), tournament));
    ASSERT_EQ(RowCount(w->settingsCommands->Server), 1);
    EXPECT_EQ(CellText(w->settingsCommands->Server, 0, 2), "25000");
}

TEST_F(Wiring, RenameEditsTheNodeWithTheKeyboard) {
    MouseClickNode(doc);
    TriggerMenu("MnuFile_EditName");
    // The rename item opens an inline line editor that has keyboard focus.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    TypeInto(qobject_cast<QLineEdit*>(editor), "Cup final");
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit may land after the key event, so the test waits up to 2 seconds for the new name.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->documents->Catalogue().NodeText(doc) == "Cup final"; }, 2000))
        << w->documents->Catalogue().NodeText(doc).toStdString();
    const CatalogueModel& model = w->documents->Catalogue().Model();
    // After the commit the node is no longer editable, so each rename needs the menu item again.
    EXPECT_FALSE(model.flags(model.IndexOf(doc)) & Qt::ItemIsEditable) << "one edit only";
}

// ---------------------------------------------------------------- toolbar buttons

TEST_F(Wiring, ToolbarFileButtonsRunTheirCommands) {
    NewAndOpenOnAModEntry([this] { ClickToolbar("New"); }, [this] { ClickToolbar("Open"); });

    MouseClickNode(doc);
    // Answering No keeps the node and leaves the open rows untouched.
    t.dialogs.ExpectMessage("Are you sure to remove this item [Clan war] from Tarvane", MsgAnswer::No);
    ClickToolbar("Delete file");
    t.dialogs.VerifyDone();
    EXPECT_TRUE(CatalogueNodes(w->documents->Catalogue()).contains(doc));
    EXPECT_EQ(RowCount(w->settingsCommands->Server), 1) << "the file button leaves the rows alone";
}

TEST_F(Wiring, ToolbarRowButtonsRunTheirCommands) {
    OpenDocument();
    // Edit shows the selected row; Add an empty dialog.
    const struct {
        const char* button;
        bool editMode;
        const char* value;
    } dialogButtons[] = {{"Edit", true, "A server"}, {"Add", false, ""}};
    for (const auto& c : dialogButtons) {
        SCOPED_TRACE(c.button);
        ClickRow(w->settingsCommands->Server, ServerRow());
        // Starts opposite to the expected value, so a callback that never ran fails the check.
        bool editMode = !c.editMode;
        QString shownValue;
        t.dialogs.ExpectModal("Frm_EditVariable", [&](QWidget*) {
            editMode = !t.app->FrmEditVariable().CvarDialogAddMode;
            shownValue = t.app->FrmEditVariable().TxtValue->text();
        });
        ClickToolbar(c.button);
        t.dialogs.VerifyDone();
        EXPECT_EQ(editMode, c.editMode);
        EXPECT_EQ(shownValue, c.value);
    }

    // Find opens the search dialog FrmZoeken.
    t.dialogs.ExpectModal("FrmZoeken");
    ClickToolbar("Find");
    t.dialogs.VerifyDone();

    // "Delete" removes the row and asks nothing about the file.
    ClickRow(w->settingsCommands->Server, ServerRow());
    // The toolbar's Delete removes only the selected row. After Save the file no longer holds the
    // setting.
    ClickToolbar("Delete");
    EXPECT_EQ(RowCount(w->settingsCommands->Server), 0);
    EXPECT_TRUE(CatalogueNodes(w->documents->Catalogue()).contains(doc));

    ClickToolbar("Save");
    EXPECT_FALSE(t.folder.Read("Data/Data17.tvx").contains("sv_hostname"));
}

TEST_F(Wiring, ToolbarStartButtonStartsTheServer) {
    OpenDocument();
    ClickToolbar("Start Q3");
    // The processes double records the server start as its only call.
    ASSERT_EQ(t.processes.calls.size(), 1u);
    EXPECT_EQ(t.processes.calls[0].kind, "start");
}

// ---------------------------------------------------------------- menu items

TEST_F(Wiring, FileMenuItemsRunTheirCommands) {
    NewAndOpenOnAModEntry([this] { TriggerMenu("MnuFile_AddConfigFile"); },
                          [this] { TriggerMenu("MnuFile_OpenConfigFile"); });

    // Add MOD opens its modal dialog.
    t.dialogs.ExpectModal("Frm_AddMod");
    TriggerMenu("MnuFile_AddMOD");
    t.dialogs.VerifyDone();

    OpenDocument();
    ClickRow(w->settingsCommands->Server, ServerRow());
    // Deletes the row through the menu, then saves, so the setting leaves the file.
    TriggerMenu("MnuEdit_Delete");
    TriggerMenu("MnuFile_Save");
    EXPECT_FALSE(t.folder.Read("Data/Data17.tvx").contains("sv_hostname"));

    // Save As writes to the path the save dialog returns.
    t.dialogs.ExpectSaveFile(t.folder.File("export.tvx"));
    TriggerMenu("MnuFile_SaveConfigFileAs");
    EXPECT_TRUE(t.folder.Exists("export.tvx"));

    // Yes removes both the node and its file under Data.
    t.dialogs.ExpectMessage("Are you sure to remove this item [Clan war] from Tarvane", MsgAnswer::Yes);
    TriggerMenu("MnuFile_Delete");
    EXPECT_FALSE(CatalogueNodes(w->documents->Catalogue()).contains(doc));
    EXPECT_FALSE(t.folder.Exists("Data/Data17.tvx"));

    // Exit ends the program exactly once.
    TriggerMenu("MnuFile_Exit");
    EXPECT_EQ(t.programEnd.ends, 1);
}

TEST_F(Wiring, EditMenuItemsRunTheirCommands) {
    OpenDocument();
    ClickRow(w->settingsCommands->Server, ServerRow());
    bool addMode = false;
    // Add opens the variable dialog in add mode.
    t.dialogs.ExpectModal("Frm_EditVariable",
                          [&](QWidget*) { addMode = t.app->FrmEditVariable().CvarDialogAddMode; });
    TriggerMenu("MnuEdit_New");
    EXPECT_TRUE(addMode);
    // The row is selected again before Edit, which opens the same dialog in edit mode.
    ClickRow(w->settingsCommands->Server, ServerRow());
    t.dialogs.ExpectModal("Frm_EditVariable",
                          [&](QWidget*) { addMode = t.app->FrmEditVariable().CvarDialogAddMode; });
    TriggerMenu("MnuEdit_Edit");
    EXPECT_FALSE(addMode);
    t.dialogs.ExpectModal("FrmZoeken");
    TriggerMenu("MnuEdit_Search");
    t.dialogs.VerifyDone();
    ClickRow(w->settingsCommands->Server, ServerRow());
    TriggerMenu("MnuEdit_Delete");
    EXPECT_EQ(RowCount(w->settingsCommands->Server), 0);
}

// The Edit and Run menus hold their items in this order, whichever part builds them; "-" is a separator.
TEST_F(Wiring, EditAndRunMenusHoldTheirItemsInOrder) {
    // Lists each action as objectName=text, and each separator as "-", in menu order.
    const auto items = [](const QMenu* menu) {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u'=' + a->text());
        return out;
    };
    EXPECT_EQ(items(w->MnuEdit),
              QStringList({"MnuEdit_New=Add", "MnuEdit_Edit=Edit", "-", "MnuEdit_Copy=Copy",
                           "MnuEdit_Paste=Paste", "-", "MnuEdit_Separator=Separator", "-",
                           "MnuEdit_Bold=Bold", "MnuEdit_Normal=Normal", "-", "MnuEdit_Search=Search", "-",
                           "MnuEdit_Delete=Delete", "-", "MnuEdit_SendToServer=Send setting to server",
                           "MnuEdit_ReceiveFromServer=Receive setting from server"}));
    EXPECT_EQ(items(w->MnuRun), QStringList({"MnuRun_StartQuakeIIIArena=Start Quake III Arena", "-",
                                             "MnuRun_StartRemoteControl=Start remote control"}));
}

// The Options and Help menus hold their items in this order; "-" is a separator, ">" an item of a submenu.
TEST_F(Wiring, OptionsAndHelpMenusHoldTheirItemsInOrder) {
    // Held in a std::function so the lambda can call itself. Each submenu level adds one ">" to
    // the prefix of its items.
    const std::function<QStringList(const QMenu*, const QString&)> items = [&](const QMenu* menu,
                                                                               const QString& indent) {
        QStringList out;
        for (const QAction* a : menu->actions()) {
            if (a->isSeparator()) {
                out << indent + u'-';
            } else if (a->menu()) {
                out << indent + a->menu()->objectName() + u'=' + a->text();
                out << items(a->menu(), indent + u'>');
            } else {
                out << indent + a->objectName() + u'=' + a->text();
            }
        }
        return out;
    };
    EXPECT_EQ(
        items(w->MnuOption, {}),
        QStringList({"MnuOption_Settings=Settings", "-", "MnuOption_Scanformaps=Scan for maps",
                     "MnuOption_Scanforbots=Scan for bots", "-", "MnuOption_Showconfigfile=Show config file",
                     "-", "MnuOption_ClearRegister=Reset Tarvane"}));
    EXPECT_EQ(items(w->MnuHelp, {}), QStringList({"MnuHelp_About=About", "MnuHelp_GotoWebsite=Goto website",
                                                  ">MnuHelp_TarvaneWebsite=Tarvane website",
                                                  ">MnuHelp_QuakeIIIArenaWebsite=Quake III Arena website",
                                                  ">MnuHelp_FragmoorWebsite=Fragmoor website", "-",
                                                  "MnuHelp_SearchForNewVersion=Search for new version"}));
}

// The Tab key goes through the editor's row in its order: from Ok to Send.
TEST_F(Wiring, TabGoesFromOkToSend) {
    OpenDocument();
    // Focus is set directly, and the test waits until it has landed before sending Tab.
    w->settingsCommands->OkButton->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->settingsCommands->OkButton->hasFocus(); }));
    QTest::keyClick(w->settingsCommands->OkButton, Qt::Key_Tab);
    // On failure, prints the name of the widget that has focus, or "none".
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->remoteConsole->CmdSend; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

TEST_F(Wiring, OptionsAndRunMenuItemsRunTheirCommands) {
    // Three modal dialogs in turn, all checked by a single VerifyDone.
    t.dialogs.ExpectModal("Frm_Settings");
    TriggerMenu("MnuOption_Settings");
    t.dialogs.ExpectModal("FrmMapScanner");
    TriggerMenu("MnuOption_Scanformaps");
    t.dialogs.ExpectModal("FrmBotScanner");
    TriggerMenu("MnuOption_Scanforbots");
    t.dialogs.VerifyDone();

    OpenDocument();
    // Show config file opens the document in an editor. The server start follows as the second
    // recorded call.
    TriggerMenu("MnuOption_Showconfigfile");
    ASSERT_EQ(t.processes.calls.size(), 1u);
    EXPECT_EQ(t.processes.calls[0].kind, "editor");
    TriggerMenu("MnuRun_StartQuakeIIIArena");
    ASSERT_EQ(t.processes.calls.size(), 2u);
    EXPECT_EQ(t.processes.calls[1].kind, "start");

    // Confirming the reset ends the program once.
    t.dialogs.ExpectMessage("Reset Tarvane removes the stored options and the window placement",
                            MsgAnswer::Yes);
    TriggerMenu("MnuOption_ClearRegister");
    EXPECT_EQ(t.programEnd.ends, 1);
}

TEST_F(Wiring, HelpMenuItemsOpenTheirOwnPlaces) {
    t.dialogs.ExpectModal("Frm_About");
    TriggerMenu("MnuHelp_About");
    t.dialogs.ExpectModal("Frm_Update");  // not left shown, so nothing is fetched
    TriggerMenu("MnuHelp_SearchForNewVersion");
    t.dialogs.VerifyDone();

    // Each site its own address.
    EXPECT_EQ(ShellOpened("MnuHelp_TarvaneWebsite"), HomePageAddress());
    // Each site item opens its own address through the shell, and only one call is made.
    EXPECT_EQ(ShellOpened("MnuHelp_QuakeIIIArenaWebsite"), "https://www.idsoftware.com");
    EXPECT_EQ(ShellOpened("MnuHelp_FragmoorWebsite"), "https://www.fragmoor.net");
    // The game's website address differs from the home page address.
    EXPECT_NE(GameWebsiteAddress(), HomePageAddress());
}

// ---------------------------------------------------------------- settings lists and the inline editor

TEST_F(Wiring, ClickingARowLoadsItAndOkWritesWhatWasTyped) {
    OpenDocument();
    // Selecting a row loads its name into the setting box and its value into the value field.
    ClickRow(w->settingsCommands->Server, ServerRow());
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "sv_hostname");
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), "A server");

    TypeInto(w->settingsCommands->TxtValue, "Cup night");
    // Ok writes the typed value into column 2 of the row and marks the document modified.
    QTest::mouseClick(w->settingsCommands->OkButton, Qt::LeftButton);
    EXPECT_EQ(CellText(w->settingsCommands->Server, ServerRow(), 2), "Cup night");
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

TEST_F(Wiring, DoubleClickOnARowEditsIt) {
    OpenDocument();
    ClickRow(w->settingsCommands->Server, ServerRow());
    bool addMode = true;
    t.dialogs.ExpectModal("Frm_EditVariable",
                          [&](QWidget*) { addMode = t.app->FrmEditVariable().CvarDialogAddMode; });
    // A double click at the row's point inside the viewport opens the edit dialog in edit mode.
    QTest::mouseDClick(w->settingsCommands->Server->viewport(), Qt::LeftButton, {},
                       RowPoint(w->settingsCommands->Server, ServerRow()));
    t.dialogs.VerifyDone();
    EXPECT_FALSE(addMode);
}

TEST_F(Wiring, RightClickOnARowPopsUpTheEditMenu) {
    OpenDocument();
    // The popup is answered with Delete, which removes the only row.
    t.dialogs.ExpectPopup("Delete");
    ClickRow(w->settingsCommands->Server, ServerRow(), Qt::RightButton);
    t.dialogs.VerifyDone();
    EXPECT_EQ(RowCount(w->settingsCommands->Server), 0);
}

TEST_F(Wiring, ClickingATabEmptiesTheEditor) {
    OpenDocument();
    ClickRow(w->settingsCommands->Server, ServerRow());
    ASSERT_EQ(w->settingsCommands->TxtValue->text(), "A server");
    // Switching to the Network tab, index 2, empties the value, the setting name and the help
    // text.
    ClickTab(MainTab::Network);
    EXPECT_EQ(w->TabMain->CurrentTab(), 2);
    EXPECT_TRUE(w->settingsCommands->TxtValue->text().isEmpty());
    EXPECT_TRUE(w->settingsCommands->CmbCvar->currentText().isEmpty());
    EXPECT_TRUE(w->TxtHelp->toPlainText().isEmpty());
}

TEST_F(Wiring, FocusOnTheBotSettingsClearsTheBotListFlag) {
    OpenDocument();
    ClickTab(MainTab::Bots);
    // The bot list gets focus first, so the click that moves focus to the bot settings is what
    // clears the flag.
    GiveFocus(w->botsCommands->Manual_Bots);
    QTest::mouseClick(w->settingsCommands->Bots_Settings->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w->settingsCommands->Bots_Settings->hasFocus());
    EXPECT_FALSE(w->botsCommands->ManualBotsFocused());
}

TEST_F(Wiring, CalculatorButtonShowsTheCalculator) {
    OpenDocument();
    t.dialogs.ExpectModal("FrmBandWith");
    QTest::mouseClick(w->CmdCalculator, Qt::LeftButton);
    t.dialogs.VerifyDone();
}

TEST_F(Wiring, RightClickOnTheCfgListPopsUpItsMenu) {
    OpenDocument();
    ClickTab(MainTab::Cfg);
    t.dialogs.ExpectPopup("Add cfg file");
    t.dialogs.ExpectModal("Frm_AddCfgFile");
    // The right click shows the popup, which is answered with "Add cfg file", and that opens the
    // add dialog.
    QTest::mouseClick(w->documents->CfgFiles().Cfg->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    t.dialogs.VerifyDone();
    // The left button pops nothing up.
    QTest::mouseClick(w->documents->CfgFiles().Cfg->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(Wiring, DraggingTheSeparatorMovesThePanes) {
    OpenDocument();
    const int before = w->documents->Catalogue().fs_game->width();
    // Presses at the separator's centre. The move event goes 60 pixels left and carries the held
    // left button, as a real drag does. The tree's width must then change.
    const QPoint p(w->Seperator->width() / 2, w->Seperator->height() / 2);
    QTest::mousePress(w->Seperator, Qt::LeftButton, {}, p);
    QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(-60, 0)),
                     w->Seperator->mapToGlobal(QPointF(p + QPoint(-60, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w->Seperator, &move);
    QTest::mouseRelease(w->Seperator, Qt::LeftButton, {}, p + QPoint(-60, 0));
    EXPECT_NE(w->documents->Catalogue().fs_game->width(), before);
}

// ---------------------------------------------------------------- start-up and activation

TEST(StartWindow, TimerFinishesTheStartOnceAndStops) {
    // Runs the real start. The start window's timer shows the main window, hides itself and stops.
    TestApp t;
    ASSERT_TRUE(t.app->Start());
    Frm_Start& start = t.app->FrmStart();
    // Gives the timer up to 5 seconds to finish the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return MainWindowMade() && t.app->FrmTarvane().isVisible(); }, 5000));
    EXPECT_FALSE(start.isVisible());
    EXPECT_FALSE(start.Wait->isActive());
    // No further tick shows the main window again.
    t.app->FrmTarvane().hide();
    QTest::qWait(start.Wait->interval() + 300);
    EXPECT_FALSE(t.app->FrmTarvane().isVisible());
}

TEST_F(Wiring, ActivationAfterAnotherWindowOfTheProgramChecksTheGameFolder) {
    // The Settings window is activated first, with the game folder set to a path inside the test
    // folder.
    Frm_Settings& s = t.app->FrmSettings();
    t.app->options().Change().gameFolder = t.folder.File("nogame/");
    s.show();
    QApplication::setActiveWindow(&s);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    // Returning to the main window checks the game folder. Cancel on the first message leads to
    // the critical one and then to the program's end.
    t.dialogs.ExpectMessage("The Quake3 directory is not found", MsgAnswer::Cancel)
        .ExpectMessage("Tarvane wil not work", MsgAnswer::Ok, MsgIcon::Critical);
    s.hide();
    QApplication::setActiveWindow(w);
    // Activation arrives asynchronously, so the test waits up to 2 seconds for the program to end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.programEnd.ends == 1; }, 2000));
    t.dialogs.VerifyDone();
}

}  // namespace

TEST_F(Wiring, TabGoesThroughThePanesInReadingOrder) {
    // Every control the Tab key reaches, round the window's focus chain from the tree.
    QWidget* tree = w->documents->Catalogue().fs_game;
    QStringList chain{tree->objectName()};
    // Follows nextInFocusChain from the tree until it comes back round. Only named widgets that
    // accept Tab focus are kept.
    for (QWidget* x = tree->nextInFocusChain(); x && x != tree; x = x->nextInFocusChain())
        if ((x->focusPolicy() & Qt::TabFocus) && !x->objectName().isEmpty()) chain << x->objectName();
    EXPECT_EQ(chain.join(' ').toStdString(),
              QStringList({"fs_game",       "CmdBold",     "CmdNormal", "CmdCalculator", "CmbSet",
                           "CmbCvar",       "TxtValue",    "OkButton",  "CmdSend",       "TabMain",
                           "TxtHelp",       "CommandLine", "Server",    "Network",       "Game",
                           "Q3Mod",         "pb",          "Info",      "Maps",          "Manual_Bots",
                           "Bots_Settings", "Cfg"})
                  .join(' ')
                  .toStdString());
    // And the real key, from the side buttons into the editor's row.
    OpenDocument();
    // Checks that the real Tab key moves focus from the calculator button to CmbSet, the next stop
    // in the chain above.
    w->CmdCalculator->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->CmdCalculator->hasFocus(); }));
    QTest::keyClick(w->CmdCalculator, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->settingsCommands->CmbSet->hasFocus(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}
