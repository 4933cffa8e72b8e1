// The cvar, search and sv_maxrate dialogs worked with real clicks and keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "settings_lists/Bandwidth.h"
#include "settings_lists/FrmBandWith.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/HoverButton.h"

namespace {

// A document with two setting lines, for sv_hostname and sv_maxclients, and one map line; SetUp
// checks that the Server list then holds two rows.
const QByteArray kDoc = Bytes(
    "[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n0002|set|sv_maxclients|16|Players||\r\n"
    "0008|q3dm1|10|20||FFA\r\n");

// SetUp opens the document and clicks the caption of tab 1 to show its list. ClickRow and Click
// give the tests real mouse clicks on the Server list and on buttons.
struct SettingsDialogs : MainWindowFixture {
    void SetUp() override {
        MainWindowFixture::SetUp();
        AddAndOpenDocument("Clan war", "Data17.tvx", kDoc);
        QTest::mouseClick(w->TabMain, Qt::LeftButton, {}, w->TabMain->CaptionRect(1).center());
        ASSERT_EQ(RowCount(w->settingsCommands->Server), 2);
    }
    void ClickRow(int row) { ::ClickRow(w->settingsCommands->Server, row); }
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

// Row 0 is clicked, then New opens the dialog. The added row lands at index 1, right after the
// clicked row, with its name lower-cased, its description as typed and its value toggled from "0"
// to "1".
TEST_F(SettingsDialogs, CvarDialogFieldsAndButtons) {
    Frm_EditVariable& d = t.app->FrmEditVariable();
    ClickRow(0);
    t.dialogs.ExpectModal("Frm_EditVariable", [&](QWidget*) {
        TypeInto(d.Cmb_Cvar->lineEdit(), "g_Gravity");
        Click(d.Command1);  // "Variable": the description from the cvar
        EXPECT_EQ(d.TxtDescription->text(), "g_Gravity");
        Click(d.Cmd_Help);
        EXPECT_EQ(d.TxtHelp->text(), "g_Gravity - Default \"\"");
        TypeInto(d.TxtValue, "0");
        Click(d.Cmd_NulEen);
        EXPECT_EQ(d.TxtValue->text(), "1");
        Click(d.Cmd_Ok);
        EXPECT_FALSE(d.isVisible());
    });
    TriggerMenu("MnuEdit_New");
    t.dialogs.VerifyDone();
    ASSERT_EQ(RowCount(w->settingsCommands->Server), 3);
    const SettingRow added = SettingAt(w->settingsCommands->Server, 1);
    EXPECT_EQ(added.cvar, "g_gravity");
    EXPECT_EQ(added.value, "1");
    EXPECT_EQ(added.description, "g_Gravity");

    // Cancel leaves the rows alone.
    t.dialogs.ExpectModal("Frm_EditVariable", [&](QWidget*) {
        TypeInto(d.TxtValue, "99");
        Click(d.Cmd_Cancel);
        EXPECT_FALSE(d.isVisible());
    });
    TriggerMenu("MnuEdit_New");
    EXPECT_EQ(RowCount(w->settingsCommands->Server), 3);
}

// A 1001-character help from a stored row loses two characters to Backspace, leaving 999, so only
// one of the typed "xyz" fits and the length stops at 1000.
TEST_F(SettingsDialogs, CvarDialogHelpTextShortenedByKeysIsBackToTheTypingLimit) {
    Frm_EditVariable& d = t.app->FrmEditVariable();
    ClickRow(0);
    t.dialogs.ExpectModal("Frm_EditVariable", [&](QWidget*) {
        d.SetHelpText(QString(1001, u'h'));  // as a stored row brings it
        QTest::mouseClick(d.TxtHelp, Qt::LeftButton);
        QTest::keyClick(d.TxtHelp, Qt::Key_End);
        QTest::keyClick(d.TxtHelp, Qt::Key_Backspace);
        QTest::keyClick(d.TxtHelp, Qt::Key_Backspace);
        QTest::keyClicks(d.TxtHelp, "xyz");
        EXPECT_EQ(d.TxtHelp->text().size(), 1000);
        Click(d.Cmd_Cancel);
    });
    TriggerMenu("MnuEdit_Edit");
}

// The search is typed in upper case yet finds the one sv_maxclients row.
TEST_F(SettingsDialogs, SearchWindowFindsWhatWasTyped) {
    FrmZoeken& s = t.app->FrmZoekenWindow();
    t.dialogs.ExpectModal("FrmZoeken", [&](QWidget*) {
        TypeInto(s.TxtSearch, "SV_MAXCLIENTS");
        Click(s.CmdSearch);
        EXPECT_EQ(s.LstGevonden->count(), 1);
        Click(s.CmdCancel);
        EXPECT_FALSE(s.isVisible());
    });
    TriggerMenu("MnuEdit_Search");
}

// The player count starts at 16, the sv_maxclients value of the document. After each change of
// speed or players, the rate equals SuggestMaxRate of the current fields, and typing "1024" gives
// another rate than before.
TEST_F(SettingsDialogs, CalculatorFollowsTheKeysAndOkCloses) {
    FrmBandWith& c = t.app->FrmBandWithWindow();
    t.dialogs.ExpectModal("FrmBandWith", [&](QWidget*) {
        EXPECT_EQ(c.TxtPlayers->text(), "16");
        auto expected = [&] {
            return *SuggestMaxRate(c.CmbConnection->currentText(), c.TxtPlayers->text(), QLocale());
        };
        QTest::keyClick(c.CmbConnection, Qt::Key_Down);  // the next speed of the list
        EXPECT_EQ(c.Txtsv_maxrate->text(), expected());
        const QString before = c.Txtsv_maxrate->text();
        TypeInto(c.CmbConnection->lineEdit(), "1024");
        EXPECT_EQ(c.Txtsv_maxrate->text(), expected());
        EXPECT_NE(c.Txtsv_maxrate->text(), before);
        TypeInto(c.TxtPlayers, "4");
        EXPECT_EQ(c.Txtsv_maxrate->text(), expected());
        Click(c.CmdOk);
        EXPECT_FALSE(c.isVisible());
    });
    QTest::mouseClick(w->CmdCalculator, Qt::LeftButton);
    t.dialogs.VerifyDone();
}

}  // namespace
