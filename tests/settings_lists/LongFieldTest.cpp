#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/App.h"
#include "app/Frm_Tarvane.h"
#include "records/RowListModel.h"
#include "services/MainTabs.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/TabControl.h"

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
    CatalogueNodeId doc =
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

// A row whose description and help text are 2 MB each: its cell shows one bounded line, its row is as tall
// as any other, the help box and the tool tip show a bounded start; the editor takes the whole value, and
// the save writes every byte back.
TEST_F(LongFields, AreShownBoundedAndKeptWhole) {
    QByteArray description, help;
    for (int i = 0; description.size() < 2 * 1024 * 1024; ++i)
        description += "Part " + QByteArray::number(i) + " of a long description. ";
    for (int i = 0; help.size() < 2 * 1024 * 1024; ++i) help += "Help " + QByteArray::number(i) + ". ";
    const QByteArray value = Long('v').toLatin1();
    const QByteArray bytes = Bytes("[Tarvane_6]\r\n0002|seta|sv_long|") + value + Bytes("|") + description +
                             Bytes("|") + help + Bytes("|\r\n0002|seta|sv_short|1|Short|Short help|\r\n");
    AddAndOpenDocument("A", "Data1.tvx", bytes);
    w->TabMain->SetCurrentTab(MainTab::Server);
    RowListView* list = w->settingsCommands->Server;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(RowCount(list), 2);

    const QString cell = CellText(list, 0, 1);
    EXPECT_LE(cell.size(), kShownTextLength + 1);
    EXPECT_TRUE(description.startsWith(cell.chopped(1).toLatin1()));
    EXPECT_EQ(CellText(list, 1, 1), "Short");
    // Rows are as tall as the first row wants; the long one wants what the short one does.
    EXPECT_EQ(list->visualRect(list->model()->index(0, 1)).height(), list->sizeHintForRow(1));

    ClickRow(list, 0);
    ASSERT_EQ(w->settingsCommands->EditorRow(), 0);
    EXPECT_TRUE(Same(w->settingsCommands->TxtValue->text(), QString::fromLatin1(value)));
    const QString shownHelp = w->TxtHelp->toPlainText();
    EXPECT_LE(shownHelp.size(), kShownTextLength + 1);
    EXPECT_TRUE(help.startsWith(shownHelp.chopped(1).toLatin1()));
    EXPECT_LE(list->toolTip().size(), kShownTextLength + 1);
    EXPECT_TRUE(list->toolTip().startsWith("seta   sv_long   vvvvvvvvv0"));

    // An edit of the other row, then Save: the long row goes back byte for byte.
    ClickRow(list, 1);
    TypeInto(w->settingsCommands->TxtValue, "2");
    QTest::mouseClick(w->settingsCommands->OkButton, Qt::LeftButton);
    TriggerMenu("MnuFile_Save");
    QByteArray expected = bytes;
    expected.replace(Bytes("|sv_short|1|"), Bytes("|sv_short|2|"));
    const QByteArray saved = t.folder.Read("Data/Data1.tvx");
    EXPECT_TRUE(saved == expected) << saved.size() << " bytes where " << expected.size() << " were expected; "
                                   << saved.right(80).toStdString();
    EXPECT_TRUE(SettingAt(list, 0).description.toLatin1() == description);
}

}  // namespace
