// The Bots tab through real input: the bot list's focus, clicks, keys and popup, the Edit menu's
// hand-over, and the Database menu.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "bot_management/BotsCommands.h"
#include "bot_management/Frm_EditBot.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "platform/Twips.h"
#include "services/MainTabs.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/Focus.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"

namespace {

// Three bot rows (name|model|skill|team|delay) and two setting rows; the tests' expected lists
// below are this order with rows removed.
const char* const kDocument =
    "[Tarvane_6]\r\n"
    "0006|^1Sarge|Sarge|Hardcore|red|0\r\n"
    "0006|Grunt|Grunt|I Can Win|blue|5\r\n"
    "0006|^4Blue^7Man|Xaero|Nightmare!|blue|10\r\n"
    "0007|set|bot_minplayers|2|Minimum players||\r\n"
    "0007|set|bot_nochat|1|No chat||\r\n";

// Each test starts with this document open on the Bots tab; the assertion stops a test whose load
// did not give the three bots.
struct BotsTab : MainWindowFixture {
    CatalogueNodeId doc = kNoCatalogueNode;
    void SetUp() override {
        MainWindowFixture::SetUp();
        doc = AddAndOpenDocument("Bots", "Data1.tvx", Bytes(kDocument));
        w->TabMain->SetCurrentTab(MainTab::Bots);
        QApplication::processEvents();
        ASSERT_EQ(RowCount(w->botsCommands->Manual_Bots), 3);
    }
    // Hides the shared ClickRow, so the call inside names the global one with :: to avoid calling
    // itself; processing events afterwards lets the click's effects, such as the name box's
    // drawing, land before the checks.
    void ClickRow(RowListView* list, int row, Qt::MouseButton button = Qt::LeftButton) {
        ::ClickRow(list, row, button);
        QApplication::processEvents();
    }
    // Names and Settings read the lists top to bottom: the name field of each bot row and the cvar
    // of each setting row.
    QStringList Names() const {
        QStringList n;
        for (int i = 0; i < RowCount(w->botsCommands->Manual_Bots); ++i)
            n << BotAt(w->botsCommands->Manual_Bots, i).name;
        return n;
    }
    QStringList Settings() const {
        QStringList n;
        for (int i = 0; i < RowCount(w->settingsCommands->Bots_Settings); ++i)
            n << SettingAt(w->settingsCommands->Bots_Settings, i).cvar;
        return n;
    }
};

// Counts the pixels of a colour in the name box's picture.
int PixelsOf(const QLabel* box, QColor colour) {
    // A box without a drawn name gives a null pixmap and so a zero-sized image, counting 0;
    // colours must match exactly.
    const QImage image = box->pixmap().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

}  // namespace

TEST_F(BotsTab, EditDeleteFollowsTheListThatLastHadTheFocus) {
    // A settings row first, then a bot: Delete removes the bot and asks nothing.
    ClickRow(w->settingsCommands->Bots_Settings, 0);
    EXPECT_FALSE(w->botsCommands->ManualBotsFocused());
    // Clicking row 1 moves the choice to the bot list, so Delete takes Grunt.
    ClickRow(w->botsCommands->Manual_Bots, 1);
    EXPECT_TRUE(w->botsCommands->ManualBotsFocused());
    TriggerMenu("MnuEdit_Delete");
    EXPECT_EQ(Names(), (QStringList{"^1Sarge", "^4Blue^7Man"}));
    EXPECT_EQ(Settings(), (QStringList{"bot_minplayers", "bot_nochat"}));

    // A click into the settings list turns it back.
    ClickRow(w->settingsCommands->Bots_Settings, 1);
    // Row 1 of the settings is now bot_nochat, the one removed.
    TriggerMenu("MnuEdit_Delete");
    EXPECT_EQ(Names(), (QStringList{"^1Sarge", "^4Blue^7Man"}));
    EXPECT_EQ(Settings(), (QStringList{"bot_minplayers"}));

    // Opening another document keeps the last choice; the toolbar hands over the same way.
    ClickRow(w->botsCommands->Manual_Bots, 0);
    t.app->Documents().Document().MarkUnmodified();
    // Clicking the node loads the document again, bringing back all three bots and both settings
    // while the bot list stays the one that acts.
    MouseClickNode(doc);
    w->TabMain->SetCurrentTab(MainTab::Bots);
    EXPECT_TRUE(w->botsCommands->ManualBotsFocused());
    // A selection made in code, not a click, picks row 2, ^4Blue^7Man, which the toolbar's Delete
    // removes.
    w->botsCommands->Manual_Bots->SelectRow(2);
    ClickToolbar("Delete");
    EXPECT_EQ(Names(), (QStringList{"^1Sarge", "Grunt"}));
    EXPECT_EQ(Settings(), (QStringList{"bot_minplayers", "bot_nochat"}));
}

TEST_F(BotsTab, EditAddAndEditOpenTheBotDialogInTheirModes) {
    ClickRow(w->botsCommands->Manual_Bots, 0);
    // Expectations are queued before the trigger and run while the dialog is shown; the mode shows
    // in the Ok button's text, Add for a new bot and Ok for an edit.
    t.dialogs.ExpectModal("Frm_EditBot",
                          [](QWidget* d) { EXPECT_EQ(static_cast<Frm_EditBot*>(d)->CmdOk->text(), "Add"); });
    TriggerMenu("MnuEdit_New");
    t.dialogs.ExpectModal("Frm_EditBot", [](QWidget* d) {
        auto* dialog = static_cast<Frm_EditBot*>(d);
        EXPECT_EQ(dialog->CmdOk->text(), "Ok");
        EXPECT_EQ(dialog->TxtNameCode->text(), "^1Sarge");
        QTest::mouseClick(dialog->CmdCancel, Qt::LeftButton);
    });
    ClickToolbar("Edit");
    // A double click edits as well.
    t.dialogs.ExpectModal("Frm_EditBot", [](QWidget* d) {
        EXPECT_EQ(static_cast<Frm_EditBot*>(d)->CmdOk->text(), "Ok");
        QTest::mouseClick(static_cast<Frm_EditBot*>(d)->CmdCancel, Qt::LeftButton);
    });
    const QPoint at = RowPoint(w->botsCommands->Manual_Bots, 1);
    QTest::mouseDClick(w->botsCommands->Manual_Bots->viewport(), Qt::LeftButton, {}, at);
    // Fails if any queued dialog was not shown.
    t.dialogs.VerifyDone();
}

TEST_F(BotsTab, ClickAndKeysDrawTheSelectedNameAndRemoveBotClearsIt) {
    ClickRow(w->botsCommands->Manual_Bots, 0);
    EXPECT_GT(PixelsOf(w->botsCommands->ColorName, Qt::red), 0);
    // Moving down with the keyboard draws the next bot on the key's release: white, no red.
    QTest::keyClick(w->botsCommands->Manual_Bots, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(PixelsOf(w->botsCommands->ColorName, Qt::red), 0);
    EXPECT_GT(PixelsOf(w->botsCommands->ColorName, Qt::white), 0);

    // Removes the current row, Grunt, and clears the name box.
    TriggerMenu("MnuBots_RemoveBot");
    EXPECT_TRUE(w->botsCommands->ColorName->pixmap().isNull());
    EXPECT_EQ(Names(), (QStringList{"^1Sarge", "^4Blue^7Man"}));
    EXPECT_EQ(w->botsCommands->Manual_Bots->CurrentRow(), -1);  // no neighbour chosen for the next command
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

TEST_F(BotsTab, AClickOnTheEmptyPartClearsTheSelectionAndTheBox) {
    ClickRow(w->botsCommands->Manual_Bots, 0);
    ASSERT_GT(PixelsOf(w->botsCommands->ColorName, Qt::red), 0);
    QWidget* area = w->botsCommands->Manual_Bots->viewport();
    // Three pixels above the viewport's bottom lies below the three rows; the assertion guards
    // that no row reaches there.
    const QPoint empty(area->width() / 2, area->height() - 3);
    ASSERT_FALSE(w->botsCommands->Manual_Bots->indexAt(empty).isValid());
    QTest::mouseClick(area, Qt::LeftButton, {}, empty);
    QApplication::processEvents();
    EXPECT_EQ(w->botsCommands->Manual_Bots->CurrentRow(), -1);
    EXPECT_TRUE(w->botsCommands->ColorName->pixmap().isNull());
    // With no row chosen, Remove only shows this message and the list keeps its three bots.
    t.dialogs.ExpectMessage("Select a bot first");
    TriggerMenu("MnuBots_RemoveBot");
    EXPECT_EQ(Names().size(), 3);
}

TEST_F(BotsTab, RightButtonOpensThePopupAndTheLeftOneDoesNot) {
    // The popup's named item is chosen: row 2 is copied into the local database's list, and the
    // document itself is left unmarked.
    t.dialogs.ExpectPopup("Add bot to local database");
    ClickRow(w->botsCommands->Manual_Bots, 2, Qt::RightButton);
    t.dialogs.VerifyDone();
    const Frm_LocalBotDatabase& local = t.app->FrmLocalBotDatabase();
    ASSERT_EQ(RowCount(local.LocalBots), 1);
    EXPECT_EQ(BotAt(local.LocalBots, 0), (BotEntry{"^4Blue^7Man", "Xaero", "Nightmare!", "blue", "10"}));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    ClickRow(w->botsCommands->Manual_Bots, 1);  // an unexpected popup would fail the test
    EXPECT_EQ(w->botsCommands->MnuBots->objectName(), "MnuBots");
    // All seven items of the Bots menu are found by object name.
    for (const char* name : {"MnuBots_AddBot", "MnuBots_EditBot", "MnuBots_AddBotFromLocalDatabase",
                             "MnuBots_AddBotFromInternetDatabase", "MnuBots_AddBotToLocalDatabase",
                             "MnuBots_RemoveBot", "MnuBots_RemoveAllBot"})
        EXPECT_NE(w->findChild<QAction*>(name), nullptr) << name;
}

TEST_F(BotsTab, CommandsOnNoSelectedBotSaySoAndRemoveAllAsks) {
    // Each of the three commands, on an empty selection, answers with the same information box and
    // changes nothing.
    w->botsCommands->Manual_Bots->clearSelection();
    for (const char* item : {"MnuBots_EditBot", "MnuBots_RemoveBot", "MnuBots_AddBotToLocalDatabase"}) {
        t.dialogs.ExpectMessage("Select a bot first", MsgAnswer::Ok, MsgIcon::Information);
        TriggerMenu(item);
    }
    EXPECT_EQ(Names().size(), 3);
    // No leaves the three bots and the document unmarked.
    t.dialogs.ExpectMessage("Are u sure to remove all bots ?", MsgAnswer::No, MsgIcon::Information);
    TriggerMenu("MnuBots_RemoveAllBot");
    EXPECT_EQ(Names().size(), 3);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    // A drawn name first, so the check below shows Remove All clearing the box.
    ClickRow(w->botsCommands->Manual_Bots, 0);
    ASSERT_FALSE(w->botsCommands->ColorName->pixmap().isNull());
    t.dialogs.ExpectMessage("Are u sure to remove all bots ?", MsgAnswer::Yes);
    TriggerMenu("MnuBots_RemoveAllBot");
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_TRUE(w->botsCommands->ColorName->pixmap().isNull());
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    // An empty list still asks, and Yes still marks the document.
    t.app->Documents().Document().MarkUnmodified();
    t.dialogs.ExpectMessage("Are u sure to remove all bots ?", MsgAnswer::Yes);
    TriggerMenu("MnuBots_RemoveAllBot");
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

TEST_F(BotsTab, DatabaseMenuEnablesAddingOnlyWithADocumentSelected) {
    Frm_LocalBotDatabase& local = t.app->FrmLocalBotDatabase();
    auto expectAdd = [&](bool enabled) {
        // The inner checker captures local by reference but enabled by value: it is run after
        // expectAdd has returned, when its parameter no longer exists.
        return [&local, enabled](QWidget*) {
            EXPECT_EQ(local.CmdAdd->isEnabled(), enabled);
            EXPECT_EQ(local.MnuDatabase_Addbottoconfigfile->isEnabled(), enabled);
        };
    };
    // From another tab, with the Bots document still selected, the menu opens the window with
    // adding enabled and leaves the main tabs at index 5.
    w->TabMain->SetCurrentTab(MainTab::CommandLine);
    t.dialogs.ExpectModal("Frm_LocalBotDatabase", expectAdd(true));
    TriggerMenu("MnuDatabase_LocalBotDatabase");
    EXPECT_EQ(w->TabMain->CurrentTab(), 5);

    // With the tournament node selected instead, adding is off; the internet window is only
    // required to open.
    MouseClickNode(tournament);
    t.dialogs.ExpectModal("Frm_LocalBotDatabase", expectAdd(false));
    TriggerMenu("MnuDatabase_LocalBotDatabase");
    t.dialogs.ExpectModal("Frm_InetBotDatabase");
    TriggerMenu("MnuDatabase_InternetBotDatabase");

    // The bot list's own command enables them again.
    MouseClickNode(doc);
    w->TabMain->SetCurrentTab(MainTab::Bots);
    // The popup's item opens the local window from the bot list, with adding on again.
    t.dialogs.ExpectPopup("Add bot from local database");
    t.dialogs.ExpectModal("Frm_LocalBotDatabase", expectAdd(true));
    ClickRow(w->botsCommands->Manual_Bots, 0, Qt::RightButton);
    // The internet database's window opens as it is.
    t.dialogs.ExpectPopup("Add bot from internet database");
    t.dialogs.ExpectModal("Frm_InetBotDatabase");
    ClickRow(w->botsCommands->Manual_Bots, 0, Qt::RightButton);
    t.dialogs.VerifyDone();
}

TEST_F(BotsTab, ALongNameIsCutAtTheBoxsEdge) {
    BotEntry longName = BotAt(w->botsCommands->Manual_Bots, 0);
    // A name of 1000 W's after ^1, ending in a lone ^; the picture keeps the box's contents size,
    // so the name is cut rather than widened, and the red is still drawn.
    longName.name = QStringLiteral("^1") + QString(1000, u'W') + QStringLiteral("^");
    RowsOf<BotEntry>(w->botsCommands->Manual_Bots).Set(0, longName);
    ClickRow(w->botsCommands->Manual_Bots, 0);
    EXPECT_EQ(w->botsCommands->ColorName->pixmap().size(), w->botsCommands->ColorName->contentsRect().size());
    EXPECT_GT(PixelsOf(w->botsCommands->ColorName, Qt::red), 0);
}

TEST_F(BotsTab, BotListHasItsSixColumnsAndShowsEachFieldUnderItsCaption) {
    QAbstractItemModel* model = w->botsCommands->Manual_Bots->model();
    ASSERT_EQ(model->columnCount(), 6);
    const QStringList captions = {"", "Name", "Model", "Skill", "Team", "Delay"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), captions[c]);
    // The load fitted the text columns; the picture's keeps its width.
    EXPECT_EQ(w->botsCommands->Manual_Bots->columnWidth(0), TwipsToPixels(350));
    const QStringList shown = {"^1Sarge", "Sarge", "Hardcore", "red", "0"};
    // Columns 1 to 5 show the five fields, so shown is read at c - 1.
    for (int c = 1; c < 6; ++c) EXPECT_EQ(CellText(w->botsCommands->Manual_Bots, 0, c), shown[c - 1]) << c;
}
