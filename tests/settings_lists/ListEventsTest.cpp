/*
 * Sends mouse and focus events to the settings lists and checks what their handlers do. The checks
 * cover the tool tip built from the selected row, the Edit popup on a right-button release,
 * loading the clicked row into the inline editor, and the bot-list focus flag. The tests also
 * check the calculator button and which list VisibleSettingsList gives for each tab. Most events
 * go straight to the widgets through sendEvent, so the window need not be shown; the popup and
 * modal checks go through the test app's dialogs double.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTest>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "services/MainTabs.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/Focus.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"
#include "widgets/HoverButton.h"

namespace {

// Appends the row to the list's model; its place in the list.
int AddRow(RowListView* list, const SettingRow& row) {
    AppendRow(list, row);
    return RowCount(list) - 1;
}

// Builds the event by hand: a press holds its own button, and a release holds none, as after a
// real release.
void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint pos) {
    QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// A press and a release of the button on the row, sent straight to the list: the window is not shown.
void PressAndRelease(RowListView* list, int row, Qt::MouseButton button) {
    const QPoint p = RowPoint(list, row);
    SendMouse(list->viewport(), QEvent::MouseButtonPress, button, p);
    SendMouse(list->viewport(), QEvent::MouseButtonRelease, button, p);
}

class ListEvents : public MainWindowFixture {
  protected:
    // Puts the document in its open state before each test.
    void SetUp() override {
        MainWindowFixture::SetUp();
        w->documents->Document().SetDocumentUiState(DocumentUiState::DocumentOpenState);
    }
    // Sets the tool tip option the handler reads; the cases use 0, 1 and 2.
    void SetCheck4(int value) { t.app->options().Change().showToolTips = value; }
};

}  // namespace

// The tip is type, cvar and value joined by three blanks, with blanks inside the fields kept. A
// type of exactly //, an empty type, the option at 0 or no selected row each give an empty tip.
TEST_F(ListEvents, ToolTipFollowsTheSelectedRow) {
    struct Case {
        const char* name;
        int check4;
        bool select;
        QString setType, cvar, value;
        QString expected;
    };
    const Case cases[] = {
        {"plain row", 1, true, "set", "sv_hostname", "My Server", "set   sv_hostname   My Server"},
        {"blanks kept", 1, true, "seta", "g_motd", " hi  there ", "seta   g_motd    hi  there "},
        {"empty cvar gives six blanks", 1, true, "set", "", "8", "set      8"},
        {"separator", 1, true, "//", "", "-----", ""},
        {"empty type", 1, true, "", "sv_hostname", "x", ""},
        {"two slashes and a blank", 1, true, "// ", "c", "v", "//    c   v"},
        {"slash and blank", 1, true, "/ ", "c", "v", "/    c   v"},
        {"single slash", 1, true, "/", "c", "v", "/   c   v"},
        {"tool tips off", 0, true, "set", "sv_hostname", "x", ""},
        {"grey box counts as ticked", 2, true, "set", "a", "b", "set   a   b"},
        {"no selected row", 1, false, "set", "sv_hostname", "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowsOf<SettingRow>(w->settingsCommands->Server).Clear();
        SetCheck4(c.check4);
        const int row = AddRow(w->settingsCommands->Server, Row(c.setType, c.cvar, c.value));
        if (c.select) w->settingsCommands->Server->SelectRow(row);
        // A left-over tip shows that the handler overwrites or empties it each time.
        w->settingsCommands->Server->setToolTip(QStringLiteral("left over"));
        w->settingsCommands->ShowRowToolTip(w->settingsCommands->Server);
        EXPECT_EQ(w->settingsCommands->Server->toolTip(), c.expected);
    }
}

TEST_F(ListEvents, RightButtonAloneOpensTheEditMenu) {
    // Left and middle releases pop nothing up: the dialogs double fails on any unexpected popup.
    const int row = AddRow(w->settingsCommands->Game, Row("set", "g_gravity", "800"));
    w->settingsCommands->Game->SelectRow(row);
    PressAndRelease(w->settingsCommands->Game, row, Qt::LeftButton);
    PressAndRelease(w->settingsCommands->Game, row, Qt::MiddleButton);
    t.dialogs.VerifyDone();

    t.dialogs.ExpectPopup("");
    PressAndRelease(w->settingsCommands->Game, row, Qt::RightButton);
    t.dialogs.VerifyDone();
    // The right-button release also sets the tool tip from the selected row.
    EXPECT_EQ(w->settingsCommands->Game->toolTip(), "set   g_gravity   800");

    // An empty list still gets the menu, and its tool tip is emptied.
    w->settingsCommands->Info->setToolTip(QStringLiteral("left over"));
    t.dialogs.ExpectPopup("");
    // Info has no rows, so the events go to a fixed point rather than to a row.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        SendMouse(w->settingsCommands->Info->viewport(), type, Qt::RightButton, QPoint(5, 5));
    t.dialogs.VerifyDone();
    EXPECT_EQ(w->settingsCommands->Info->toolTip(), "");
}

// A left press and release on the row chooses it, which loads the editor and sets the tip.
TEST_F(ListEvents, MouseOnAListLoadsTheRowAndPopsUpTheMenu) {
    w->TabMain->SetCurrentTab(MainTab::Server);
    const int row = AddRow(w->settingsCommands->Server, Row("seta", "sv_maxclients", "16"));
    PressAndRelease(w->settingsCommands->Server, row, Qt::LeftButton);
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "sv_maxclients");
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), "16");
    EXPECT_EQ(w->settingsCommands->Server->toolTip(), "seta   sv_maxclients   16");

    t.dialogs.ExpectPopup("");
    PressAndRelease(w->settingsCommands->Server, row, Qt::RightButton);
    t.dialogs.VerifyDone();
}

// A focus-in on Bots_Settings clears the flag set by focusing the bot list; the same event on
// Server leaves it set.
TEST_F(ListEvents, BotsSettingsFocusClearsTheBotListFlag) {
    GiveFocus(w->botsCommands->Manual_Bots);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(w->settingsCommands->Bots_Settings, &in);
    EXPECT_FALSE(w->botsCommands->ManualBotsFocused());

    // Focus on another settings list does not touch the flag.
    GiveFocus(w->botsCommands->Manual_Bots);
    QApplication::sendEvent(w->settingsCommands->Server, &in);
    EXPECT_TRUE(w->botsCommands->ManualBotsFocused());
}

TEST_F(ListEvents, CalculatorButtonShowsTheCalculatorModally) {
    w->show();
    // The window must be exposed before a real click can reach the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    t.dialogs.ExpectModal("FrmBandWith");
    QTest::mouseClick(w->CmdCalculator, Qt::LeftButton);
    t.dialogs.VerifyDone();
}

TEST_F(ListEvents, VisibleSettingsListFollowsTheTab) {
    // The index is the tab number; tabs 6 and 9 give no settings list.
    const RowListView* expected[10] = {w->settingsCommands->CommandLine,
                                       w->settingsCommands->Server,
                                       w->settingsCommands->Network,
                                       w->settingsCommands->Game,
                                       w->settingsCommands->Q3Mod,
                                       w->settingsCommands->Bots_Settings,
                                       nullptr,
                                       w->settingsCommands->pb,
                                       w->settingsCommands->Info,
                                       nullptr};
    for (int tab = 0; tab < 10; ++tab) {
        w->TabMain->SetCurrentTab(tab);
        EXPECT_EQ(w->settingsCommands->VisibleSettingsList(), expected[tab]) << "tab " << tab;
    }
    // Tab 5 always gives the bot settings, whichever of its lists had the focus.
    GiveFocus(w->botsCommands->Manual_Bots);
    w->TabMain->SetCurrentTab(MainTab::Bots);
    EXPECT_EQ(w->settingsCommands->VisibleSettingsList(), w->settingsCommands->Bots_Settings);
}
