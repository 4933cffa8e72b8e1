/*
 * Tests the cvar edit dialog and the cvar name list it shares with the main window. They cover
 * reading and sorting the names file, and filling both name combos from one model at start. They
 * check that Ok in add mode inserts after the selected row, that Ok on an edit overwrites the row,
 * and that Cancel and tabs without settings lists change nothing. They also check the small
 * buttons, the 1000-character typing limit and wrapping of the help box, and that typed combo text
 * stays as typed. Add mode is set on the dialog before ApplyCvarDialog or an Ok click, and the
 * current tab picks the list that receives the row.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#include "app/EditMenuCommands.h"
#include "app/Frm_Tarvane.h"
#include "map_rotation/MapsCommands.h"
#include "services/MainTabs.h"
#include "settings_lists/CvarNames.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "settings_lists/WrappedTextBox.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"

namespace {

// Collects every item text in order, so a whole combo list is compared in one EXPECT_EQ; a combo
// with no items gives an empty list.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// Selects the row (1-based), as a click does.
void Select(RowListView* list, int row) { list->SelectRow(row - 1); }

// The name is typed in mixed case and the value and help carry leading and trailing spaces, so
// tests can see that only the name is lower-cased and nothing is trimmed.
void FillDialog(Frm_EditVariable& d, const QString& description) {
    d.Set_Settings->setEditText(QStringLiteral("seta"));
    d.Cmb_Cvar->setEditText(QStringLiteral("Sv_MaxClients"));
    d.TxtValue->setText(QStringLiteral(" Value "));
    d.TxtDescription->setText(description);
    d.TxtHelp->setText(QStringLiteral(" Help Text "));
}

}  // namespace

// ReadCvarNames gives nullopt while the file is absent. Each CRLF-ended line is one name, kept
// with its spaces and duplicates. An empty middle line gives an empty name, but a final CRLF adds
// none. A last line without an ending still counts, and an empty file gives one empty name.
TEST(CvarNames, FileFormsGiveTheseLists) {
    TestApp t;
    const QString path = t.folder.File(QStringLiteral("names.dat"));
    EXPECT_EQ(ReadCvarNames(path), std::nullopt);
    struct Case {
        QByteArray bytes;
        QStringList names;
    } cases[] = {
        {"", {""}},
        {"g_gametype\r\nfraglimit\r\nfraglimit\r\n", {"g_gametype", "fraglimit", "fraglimit"}},
        {"a\r\n\r\n B \r\n", {"a", "", " B "}},
        {"last", {"last"}},
    };
    for (const Case& c : cases) {
        t.folder.Write(QStringLiteral("names.dat"), c.bytes);
        EXPECT_EQ(ReadCvarNames(path), c.names) << c.bytes.toStdString();
    }
    // Sorting keeps duplicates and puts the empty name first.
    EXPECT_EQ(SortCvarNames({"g_gametype", "fraglimit", "Bot_enable", "fraglimit", ""}),
              (QStringList{"", "Bot_enable", "fraglimit", "fraglimit", "g_gametype"}));
}

// The file field holds the bytes of Cvars.dat, and items is what both name combos must list after
// start.
struct CvarNamesCase {
    const char* name;
    std::optional<QByteArray> file;  // nothing: no Cvars.dat
    QStringList items;
};
void PrintTo(const CvarNamesCase& c, std::ostream* os) { *os << c.name; }
// A missing file leaves the combos empty, an empty file gives one empty item, and three names come
// back sorted with the duplicate kept.
const CvarNamesCase kCvarNamesCases[] = {
    {"missing", std::nullopt, {}},
    {"empty", QByteArray(), {""}},
    {"three",
     QByteArray("g_gametype\r\nfraglimit\r\nfraglimit\r\n"),
     {"fraglimit", "fraglimit", "g_gametype"}},
};

// A fresh program for each Cvars.dat, written before the start.
struct CvarNamesLoad : ProgramBeforeStart, ::testing::WithParamInterface<CvarNamesCase> {};

// The file is set up before StartUp because the names are read while the program starts.
TEST_P(CvarNamesLoad, FillsBothCvarListsSorted) {
    const CvarNamesCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // Removing the file first gives the missing case no file; the other cases write it anew.
    QFile::remove(t.folder.File(QStringLiteral("Cvars.dat")));
    if (c.file) t.folder.Write(QStringLiteral("Cvars.dat"), *c.file);
    StartUp();
    EXPECT_EQ(Items(t.app->FrmEditVariable().Cmb_Cvar), c.items);
    EXPECT_EQ(Items(w->settingsCommands->CmbCvar), c.items);
    // Both show the names' one model, not copies of it.
    const QAbstractItemModel* names = w->settingsCommands->CvarNames().Model();
    EXPECT_EQ(t.app->FrmEditVariable().Cmb_Cvar->model(), names);
    EXPECT_EQ(w->settingsCommands->CmbCvar->model(), names);
    // Even with items loaded, the main window's combo starts with no name chosen.
    EXPECT_TRUE(w->settingsCommands->CmbCvar->currentText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(MissingEmptyOrThree, CvarNamesLoad, ::testing::ValuesIn(kCvarNamesCases));

// The selected field is a 1-based row as Select takes it, and after lists the descriptions
// expected once the dialog's row is added.
struct CvarAddCase {
    const char* name;
    int rows;
    int selected;  // 0: none
    QStringList after;
};
void PrintTo(const CvarAddCase& c, std::ostream* os) { *os << c.name; }
// The new row goes right after the selected one, or at the end when nothing is selected; for
// example, row 1 of three selected gives r1, new, r2, r3.
const CvarAddCase kCvarAddCases[] = {
    {"empty list", 0, 0, {"new"}},
    {"first selected", 3, 1, {"r1", "new", "r2", "r3"}},
    {"last selected", 3, 3, {"r1", "r2", "r3", "new"}},
    {"none selected", 2, 0, {"r1", "r2", "new"}},
};

// A fresh program for each list.
struct CvarDialogAdd : MainWindowFixture, ::testing::WithParamInterface<CvarAddCase> {};

// The Game tab is made current so that Ok adds to the Game list. Add mode is set before the Ok
// click, which applies the fields, marks the document modified and hides the dialog.
TEST_P(CvarDialogAdd, InsertsAfterTheSelectedRow) {
    const CvarAddCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Frm_Tarvane& main = *w;
    Frm_EditVariable& d = t.app->FrmEditVariable();
    main.TabMain->SetCurrentTab(MainTab::Game);
    FillRows(main.settingsCommands->Game, c.rows);
    if (c.selected) Select(main.settingsCommands->Game, c.selected);
    HoldOpenDocument(t.app->Documents().Document());
    FillDialog(d, QStringLiteral("new"));
    t.app->FrmEditVariable().CvarDialogAddMode = true;
    d.Cmd_Ok->click();
    EXPECT_EQ(Descriptions(main.settingsCommands->Game), c.after);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    EXPECT_FALSE(d.isVisible());
}

INSTANTIATE_TEST_SUITE_P(EmptyFirstLastOrNone, CvarDialogAdd, ::testing::ValuesIn(kCvarAddCases));

// The started program with its main window shown.
struct CvarDialogOnTheWindow : MainWindowFixture {};

// The selection stays on row 3 after each add, so the second row also lands at position 4 and
// pushes the first to position 5; CurrentRow is 0-based, so 2 is still row 3.
TEST_F(CvarDialogOnTheWindow, TwoAddsWithRowThreeSelectedBothGoToPositionFour) {
    Frm_Tarvane& main = *w;
    Frm_EditVariable& d = t.app->FrmEditVariable();
    main.TabMain->SetCurrentTab(MainTab::Server);
    FillRows(main.settingsCommands->Server, 5);
    Select(main.settingsCommands->Server, 3);
    t.app->FrmEditVariable().CvarDialogAddMode = true;
    FillDialog(d, QStringLiteral("first"));
    d.ApplyCvarDialog();
    FillDialog(d, QStringLiteral("second"));
    d.ApplyCvarDialog();
    EXPECT_EQ(Descriptions(main.settingsCommands->Server),
              (QStringList{"r1", "r2", "r3", "second", "first", "r4", "r5"}));
    EXPECT_EQ(main.settingsCommands->Server->CurrentRow(), 2);
}

// An add into the empty Info list stores the set type "Own Type" and the value, description and
// help exactly as typed. Only the name is lowered, "Sv_MaxClients" to "sv_maxclients". Its first
// cell is empty, it is not bold, and no row is selected afterwards.
TEST_F(CvarDialogOnTheWindow, AddStoresFieldsAsTypedAndTheNameInLowerCase) {
    Frm_Tarvane& main = *w;
    Frm_EditVariable& d = t.app->FrmEditVariable();
    main.TabMain->SetCurrentTab(MainTab::Info);
    FillDialog(d, QStringLiteral(" Max Players "));
    d.Set_Settings->setEditText(QStringLiteral("Own Type"));
    t.app->FrmEditVariable().CvarDialogAddMode = true;
    d.ApplyCvarDialog();
    RowListView* info = main.settingsCommands->Info;
    ASSERT_EQ(RowCount(info), 1);
    SettingRow expected;
    expected.setType = QStringLiteral("Own Type");
    expected.cvar = QStringLiteral("sv_maxclients");
    expected.value = QStringLiteral(" Value ");
    expected.description = QStringLiteral(" Max Players ");
    expected.help = QStringLiteral(" Help Text ");
    EXPECT_EQ(SettingAt(info, 0), expected);
    EXPECT_TRUE(CellText(info, 0, 0).isEmpty());
    EXPECT_FALSE(CellBold(info, 0, 1));
    EXPECT_EQ(info->CurrentRow(), -1);
}

// The rows are filled with the type "set" so the overwrite to "seta" shows. Row 2 gets the bold
// mark, then Edit opens the dialog modally on it. Every typed field replaces the row's, but the
// bold mark stays and cells 0 and 2 still draw bold.
TEST_F(CvarDialogOnTheWindow, EditOverwritesTheSelectedRowAndKeepsItsBoldMark) {
    Frm_Tarvane& main = *w;
    Frm_EditVariable& d = t.app->FrmEditVariable();
    RowListView* list = main.settingsCommands->Bots_Settings;
    main.TabMain->SetCurrentTab(MainTab::Bots);
    FillRows(list, 3, QStringLiteral("set"));  // another type than the dialog's
    SettingRow bold = SettingAt(list, 1);
    bold.bold = QStringLiteral("bold");
    RowsOf<SettingRow>(list).Set(1, bold);
    Select(list, 2);
    HoldOpenDocument(t.app->Documents().Document());
    // The handler is registered before the menu call that opens the modal dialog, and VerifyDone
    // afterwards checks the expectation.
    t.dialogs.ExpectModal(QStringLiteral("Frm_EditVariable"), [&](QWidget*) {
        FillDialog(d, QStringLiteral("changed"));
        d.Cmd_Ok->click();
    });
    main.editCommands->MnuEdit_Edit_Click();
    t.dialogs.VerifyDone();
    EXPECT_EQ(Descriptions(list), (QStringList{"r1", "changed", "r3"}));
    const SettingRow r = SettingAt(list, 1);
    EXPECT_EQ(r.setType, QStringLiteral("seta"));
    EXPECT_EQ(r.cvar, QStringLiteral("sv_maxclients"));
    EXPECT_EQ(r.value, QStringLiteral(" Value "));
    EXPECT_EQ(r.help, QStringLiteral(" Help Text "));
    EXPECT_EQ(r.bold, QStringLiteral("bold"));
    EXPECT_TRUE(CellBold(list, 1, 0));
    EXPECT_TRUE(CellBold(list, 1, 2));
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

// A fresh program for the Maps tab and for the Cfg tab.
struct CvarDialogOkOnATabWithoutSettings : MainWindowFixture, ::testing::WithParamInterface<int> {};

// With the tab given by the parameter current, Ok in add mode adds no row to any settings list or
// to Maps. Bots_Settings keeps only its prepared row, and the document stays unmodified.
TEST_P(CvarDialogOkOnATabWithoutSettings, ChangesNoRowAndSoNotTheDocument) {
    const int tab = GetParam();
    Frm_Tarvane& main = *w;
    main.TabMain->SetCurrentTab(tab);
    FillRows(main.settingsCommands->Bots_Settings, 1);
    HoldOpenDocument(t.app->Documents().Document());
    t.app->FrmEditVariable().CvarDialogAddMode = true;
    t.app->FrmEditVariable().ApplyCvarDialog();
    for (RowListView* l : main.Lists().Settings())
        EXPECT_EQ(RowCount(l), l == main.settingsCommands->Bots_Settings ? 1 : 0);
    EXPECT_EQ(RowCount(main.mapsCommands->Maps), 0);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
}

INSTANTIATE_TEST_SUITE_P(MapsOrCfg, CvarDialogOkOnATabWithoutSettings, ::testing::Values(6, 9));

// Cancel hides the dialog without touching the list or the document, and the typed fields stay for
// the next opening.
TEST_F(CvarDialogOnTheWindow, CancelChangesNothingAndKeepsTheFields) {
    Frm_Tarvane& main = *w;
    Frm_EditVariable& d = t.app->FrmEditVariable();
    FillRows(main.settingsCommands->CommandLine, 1);
    Select(main.settingsCommands->CommandLine, 1);
    HoldOpenDocument(t.app->Documents().Document());
    FillDialog(d, QStringLiteral("typed"));
    t.app->FrmEditVariable().CvarDialogAddMode = true;
    d.show();
    d.Cmd_Cancel->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Descriptions(main.settingsCommands->CommandLine), QStringList{"r1"});
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    EXPECT_EQ(d.TxtDescription->text(), QStringLiteral("typed"));
}

// Cmd_NulEen turns "0" into "1" and any other text, even "", " 0" or "00", into "0". Cmd_Help
// replaces the old help with the name, " - Default " and two quotes; the sizes 24 and 13 show that
// nothing else is added. Command1 copies the name as typed into the description, or empties it
// when there is no name.
TEST(CvarDialog, SmallButtonsFillFieldsFromOthers) {
    TestApp t;
    Frm_EditVariable& d = t.app->FrmEditVariable();
    struct Toggle {
        const char* before;
        const char* after;
    } toggles[] = {{"0", "1"}, {"1", "0"}, {"", "0"}, {" 0", "0"}, {"00", "0"}, {"word", "0"}};
    for (const Toggle& c : toggles) {
        d.TxtValue->setText(QString::fromLatin1(c.before));
        d.Cmd_NulEen->click();
        EXPECT_EQ(d.TxtValue->text(), QString::fromLatin1(c.after)) << c.before;
    }

    d.Cmb_Cvar->setEditText(QStringLiteral("sv_hostname"));
    d.TxtHelp->setText(QStringLiteral("old"));
    d.Cmd_Help->click();
    EXPECT_EQ(d.TxtHelp->text(), QStringLiteral("sv_hostname - Default \"\""));
    EXPECT_EQ(d.TxtHelp->text().size(), 24);
    d.Cmb_Cvar->setEditText(QString());
    d.Cmd_Help->click();
    EXPECT_EQ(d.TxtHelp->text(), QStringLiteral(" - Default \"\""));
    EXPECT_EQ(d.TxtHelp->text().size(), 13);

    d.Cmb_Cvar->setEditText(QStringLiteral("Sv_Hostname"));
    d.Command1->click();
    EXPECT_EQ(d.TxtDescription->text(), QStringLiteral("Sv_Hostname"));
    d.Cmb_Cvar->setEditText(QString());
    d.Command1->click();
    EXPECT_TRUE(d.TxtDescription->text().isEmpty());
}

// Typing stops at 1000 characters: at 999, typing "bc" keeps only "b". After two deletes leave
// 998, Return and Enter add nothing, and a 600-character paste fits only 2. A stored
// 1500-character help still loads whole through Edit, and Backspace stores 1499.
TEST_F(CvarDialogOnTheWindow, HelpTextTypingStopsAt1000ButALongerStoredTextSurvivesEdit) {
    Frm_Tarvane& main = *w;
    Frm_EditVariable& d = t.app->FrmEditVariable();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.TxtHelp->setFocus();
    d.TxtHelp->setText(QString(999, u'a'));
    QTest::keyClick(d.TxtHelp, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(d.TxtHelp, "bc");
    EXPECT_EQ(d.TxtHelp->text().toStdString(), (QString(999, u'a') + u'b').toStdString());
    // Pasting stops there too, and Enter breaks no line: the help text is one line of the document.
    QApplication::clipboard()->setText(QString(600, u'p'));
    QTest::keyClick(d.TxtHelp, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(d.TxtHelp, Qt::Key_Delete);
    QTest::keyClick(d.TxtHelp, Qt::Key_Delete);
    QTest::keyClick(d.TxtHelp, Qt::Key_Return);
    QTest::keyClick(d.TxtHelp, Qt::Key_Enter);
    QTest::keyClick(d.TxtHelp, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.TxtHelp->text().toStdString(), (QString(2, u'p') + QString(997, u'a') + u'b').toStdString());
    d.hide();

    SettingRow r;
    r.help = QString(1500, u'h');
    AppendRow(main.settingsCommands->Server, r);
    Select(main.settingsCommands->Server, 1);
    main.TabMain->SetCurrentTab(MainTab::Server);
    t.dialogs.ExpectModal(QStringLiteral("Frm_EditVariable"), [&](QWidget*) {
        d.TxtHelp->setFocus();
        QTest::keyClick(d.TxtHelp, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(d.TxtHelp, Qt::Key_Backspace);  // shortening still works
        QTest::mouseClick(d.Cmd_Ok, Qt::LeftButton);
    });
    main.editCommands->MnuEdit_Edit_Click();
    EXPECT_EQ(SettingAt(main.settingsCommands->Server, 0).help, QString(1499, u'h'));
}

// Every help text of the shipped document shows whole in the box, wrapped at its width.
TEST(CvarDialog, HelpTextsWrapAndShowWhole) {
    TestApp t;
    t.StartUp();
    Frm_EditVariable& d = t.app->FrmEditVariable();
    QFile shipped(QStringLiteral(TARVANE_SOURCE_DATA "/configs/Default.tvx"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QStringList helps;
    // The help is the sixth field of a line that is split at that byte; lines with five or fewer
    // fields are skipped.
    for (const QByteArray& line : shipped.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(char(0xA4));
        if (fields.size() > 5) helps << QString::fromLatin1(fields[5]);
    }
    // Longest first, so the loop checks the five longest helps; the asserts make sure the file
    // gives enough long ones to test.
    std::sort(helps.begin(), helps.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    ASSERT_GT(helps.size(), 50);
    ASSERT_GT(helps[0].size(), 200);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    for (const QString& help : helps.mid(0, 5)) {
        SCOPED_TRACE(help.toStdString());
        d.SetHelpText(help);
        QApplication::processEvents();
        // Wrapped: several lines, none wider than the box; whole: nothing to scroll to.
        const QTextLayout* layout = d.TxtHelp->document()->firstBlock().layout();
        EXPECT_GT(layout->lineCount(), 1);
        for (int i = 0; i < layout->lineCount(); ++i)
            EXPECT_LE(layout->lineAt(i).naturalTextWidth(), d.TxtHelp->viewport()->width());
        EXPECT_EQ(d.TxtHelp->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(d.TxtHelp->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(d.TxtHelp->text(), help);
    }
    // The box and the frame fit in the window, with the buttons below the frame.
    const QRect help(d.TxtHelp->mapTo(&d, QPoint(0, 0)), d.TxtHelp->size());
    EXPECT_LE(help.bottom(), d.Frame1->geometry().bottom());
    EXPECT_LT(d.Frame1->geometry().bottom(), d.Cmd_Ok->y());
    EXPECT_EQ(d.Cmd_Cancel->y(), d.Cmd_Ok->y());
    EXPECT_LE(d.Cmd_Ok->geometry().bottom(), d.height());
    d.hide();
}

namespace {

// Types the text key by key into a combo's edit field, then takes the focus away as a click on Ok does.
void TypeAndLeave(QComboBox* combo, const QString& text) {
    QLineEdit* edit = combo->lineEdit();
    edit->clear();
    // The window is made active so that setFocus takes effect and the key events reach the edit as
    // typing would.
    QApplication::setActiveWindow(combo->window());
    edit->setFocus();
    for (const QChar ch : text) {
        // Qt's key codes of printable ASCII characters are their upper-case codes.
        const int key = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &release);
    }
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &out);
}

}  // namespace

TEST(CvarDialog, TypedTextsStayAsTypedWhenTheFocusLeaves) {
    // Neither combo completes a typed text from its list nor changes its letter case.
    TestApp t;
    t.StartUp();
    Frm_EditVariable& d = t.app->FrmEditVariable();
    d.show();
    struct Case {
        QComboBox* combo;
        const char* typed;
    } cases[] = {
        {d.Set_Settings, "SETA"},    {d.Set_Settings, "Set"}, {d.Set_Settings, "S"},
        {d.Cmb_Cvar, "SV_HOSTNAME"}, {d.Cmb_Cvar, "SV_"},     {d.Cmb_Cvar, "sv_master"},
    };
    // Prefixes such as "S" and "SV_" and texts in another case than the listed names must come
    // back exactly as typed after the focus leaves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeAndLeave(c.combo, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.combo->currentText(), QString::fromLatin1(c.typed));
    }
    // The Variable button then copies the typed mixed-case name unchanged into the description.
    TypeAndLeave(d.Cmb_Cvar, QStringLiteral("Sv_HostName"));
    d.Command1->click();
    EXPECT_EQ(d.TxtDescription->text(), QStringLiteral("Sv_HostName"));
    d.hide();
}
