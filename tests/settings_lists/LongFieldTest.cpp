#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include "app/App.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"

namespace {

// Longer than the 32,767 characters at which Qt's text boxes stop by default.
QString Long(char c) {
    QString s;
    for (int i = 0; i < 4000; ++i) s += QString(9, QLatin1Char(c)) + QString::number(i % 10);
    return s;
}

// Pastes the text at the end of the box, as the operator's Ctrl+V does.
void PasteAtEnd(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Equal texts; a failure prints the lengths, not 40,000 characters.
::testing::AssertionResult Same(const QString& got, const QString& want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "a text of " << got.size() << " characters where " << want.size() << " were expected";
}

struct LongFields : MainWindowFixture {};

// A document field of 40,000 characters goes through the inline editor and the cvar dialog, is lengthened
// there by paste and key, and is saved whole.
TEST_F(LongFields, PassTheInlineEditorAndTheCvarDialogWhole) {
    const QString value = Long('v'), cvar = Long('c'), description = Long('d');
    ASSERT_EQ(value.size(), 40000);
    QTreeWidgetItem* doc =
        AddDocument(tournament, "A", "Data1.tvx",
                    Bytes("[Tarvane_6]\r\n0001|+set|") + cvar.toLatin1() + Bytes("|") + value.toLatin1() +
                        Bytes("|") + description.toLatin1() + Bytes("||\r\n"));
    MouseClickNode(doc);
    RowListView* list = w->settingsCommands->VisibleSettingsList();
    ASSERT_EQ(list, w->settingsCommands->CommandLine);
    ClickRow(list, 0);
    EXPECT_TRUE(Same(w->settingsCommands->TxtValue->text(), value));
    EXPECT_TRUE(Same(w->settingsCommands->CmbCvar->currentText(), cvar));
    PasteAtEnd(w->settingsCommands->TxtValue, value);
    QTest::keyClicks(w->settingsCommands->TxtValue, "x");
    QTest::mouseClick(w->settingsCommands->OkButton, Qt::LeftButton);
    const QString twice = value + value + "x";
    EXPECT_TRUE(Same(SettingAt(list, 0).value, twice));

    Frm_EditVariable& dialog = t.app->FrmEditVariable();
    t.dialogs.ExpectModal("Frm_EditVariable", [&](QWidget*) {
        EXPECT_TRUE(Same(dialog.TxtValue->text(), twice));
        EXPECT_TRUE(Same(dialog.Cmb_Cvar->currentText(), cvar));
        EXPECT_TRUE(Same(dialog.TxtDescription->text(), description));
        PasteAtEnd(dialog.TxtDescription, "+" + description);
        QTest::keyClicks(dialog.TxtValue, "y");
        QTest::mouseClick(dialog.Cmd_Ok, Qt::LeftButton);
    });
    list->viewport()->setFocus();
    TriggerMenu("MnuEdit_Edit");
    t.dialogs.VerifyDone();
    TriggerMenu("MnuFile_Save");
    EXPECT_TRUE(t.folder.Read("Data/Data1.tvx") ==
                Bytes("[Tarvane_6]\r\n0001|+set|") + cvar.toLatin1() + Bytes("|") + (twice + "y").toLatin1() +
                    Bytes("|") + (description + "+" + description).toLatin1() + Bytes("||\r\n"));
}

}  // namespace
