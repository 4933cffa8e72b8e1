// The inline editor and the help box hold the row the list shows chosen, however it was chosen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "app/Frm_Tarvane.h"
#include "services/MainTabs.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/TabControl.h"

namespace {

struct EditorFollowsRow : MainWindowFixture {
    RowListView* list = nullptr;

    void SetUp() override {
        MainWindowFixture::SetUp();
        AddAndOpenDocument("A", "Data1.tvx",
                           Bytes("[Tarvane_6]\r\n"
                                 "0002|seta|sv_a|1|Row A|help A||\r\n"
                                 "0002|seta|sv_b|2|Row B|help B||\r\n"
                                 "0002|seta|sv_c|3|Row C|help C||\r\n"));
        w->TabMain->SetCurrentTab(MainTab::Server);
        list = w->settingsCommands->Server;
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(RowCount(list), 3);
    }
    // What the editor and the help box show: "cvar value help".
    std::string Editor() const {
        return (w->settingsCommands->CmbCvar->currentText() + ' ' + w->settingsCommands->TxtValue->text() +
                ' ' + w->TxtHelp->toPlainText())
            .toStdString();
    }
};

}  // namespace

// Click A, Down, Up, a right click: each time the editor and the help box show the row the list shows
// chosen, and Ok writes that row.
TEST_F(EditorFollowsRow, KeysAndEitherButtonLoadTheChosenRowAndOkWritesIt) {
    ClickRow(list, 0);
    EXPECT_EQ(Editor(), "sv_a 1 help A");
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->CurrentRow(), 1);
    EXPECT_EQ(Editor(), "sv_b 2 help B");

    TypeInto(w->settingsCommands->TxtValue, "typed");
    QTest::mouseClick(w->settingsCommands->OkButton, Qt::LeftButton);
    EXPECT_EQ(SettingAt(list, 0).value, "1");
    EXPECT_EQ(SettingAt(list, 1).value, "typed");

    // The right button chooses the row under it before the menu pops up.
    t.dialogs.ExpectPopup("");
    ClickRow(list, 2, Qt::RightButton);
    t.dialogs.VerifyDone();
    ASSERT_EQ(list->CurrentRow(), 2);
    EXPECT_EQ(Editor(), "sv_c 3 help C");

    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(Editor(), "sv_b typed help B");
    TypeInto(w->settingsCommands->TxtValue, "again");
    QTest::mouseClick(w->settingsCommands->OkButton, Qt::LeftButton);
    EXPECT_EQ(SettingAt(list, 1).value, "again");
    EXPECT_EQ(SettingAt(list, 2).value, "3");

    // A click beside the rows chooses none and leaves the editor as it is.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 3));
    EXPECT_EQ(Editor(), "sv_b again help B");
}
