/*
 * Tests the inline editor of the settings lists: the set type box, the cvar box and the value
 * field, with the help box beside them. Choosing a row loads it into the editor and puts its help
 * in the help box. CommitEditorToRow or the Ok button writes the editor back to the row it was
 * loaded from, lower-casing the cvar and keeping the other fields. The tests check that a commit
 * reaches no row once the editor has lost its row, through deletion, reload, tab change, clearing
 * or loading on another tab. They also check that the link follows a moved row and that the
 * UpDown1 bar steps whole-number values. Each test starts from an empty opened document, so an
 * edit shows as its change.
 */
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "app/Frm_Tarvane.h"
#include "services/MainTabs.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/CatalogueNodes.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"

namespace {

// Description and help are derived from the cvar, so rows differ in those fields too and SameRow
// can tell them apart.
SettingRow MakeRow(const QString& setType, const QString& cvar, const QString& value) {
    SettingRow r;
    r.setType = setType;
    r.cvar = cvar;
    r.value = value;
    r.description = QStringLiteral("desc of ") + cvar;
    r.help = QStringLiteral("help of ") + cvar;
    return r;
}

// Compares all six stored fields, bold included, so a commit that touched any of them fails the
// check.
bool SameRow(const SettingRow& a, const SettingRow& b) {
    return a.setType == b.setType && a.cvar == b.cvar && a.value == b.value &&
           a.description == b.description && a.help == b.help && a.bold == b.bold;
}

class InlineEditor : public MainWindowFixture {
  protected:
    // Checks the tab control can be shown to the window before switching to the Server tab, whose
    // list most tests use.
    void SetUp() override {
        MainWindowFixture::SetUp();
        // An empty document opened, so the lists hold it and an edit counts as its change.
        AddAndOpenDocument(QStringLiteral("A"), QStringLiteral("Data1.tvx"), "[Tarvane_6]\r\n");
        ASSERT_TRUE(w->TabMain->isVisibleTo(w));
        w->TabMain->SetCurrentTab(MainTab::Server);
    }
    // Appends the row to the list's model; its place in the list.
    int Add(RowListView* list, const SettingRow& row) {
        AppendRow(list, row);
        // AppendRow adds at the end, so the new row's index is the count less one.
        return RowCount(list) - 1;
    }
    // Indexes count from 0, unlike the 1-based helper in the Edit command tests.
    static void Select(RowListView* list, int row) { list->SelectRow(row); }
    // Choosing a row the way a click does: select it, then the list's ItemClick.
    void Choose(RowListView* list, int row) {
        Select(list, row);
        w->settingsCommands->LoadRowIntoEditor(list);
    }
    // The server rows as they stand.
    QList<SettingRow> ServerRows() const {
        QList<SettingRow> rows;
        for (int i = 0; i < RowCount(w->settingsCommands->Server); ++i)
            rows << SettingAt(w->settingsCommands->Server, i);
        return rows;
    }
    // Writes straight into the editor widgets without committing them.
    void Type(const QString& setType, const QString& cvar, const QString& value) {
        w->settingsCommands->CmbSet->setEditText(setType);
        w->settingsCommands->CmbCvar->setEditText(cvar);
        w->settingsCommands->TxtValue->setText(value);
    }
};

}  // namespace

// The editor gets the row's texts unchanged: the mixed case in the type and cvar, and the value's
// blanks.
TEST_F(InlineEditor, LoadCopiesTheRowAsStored) {
    SettingRow r = MakeRow("SetA", "Sv_HostName", "  two  blanks ");
    r.help = QStringLiteral("a help text");
    const int row = Add(w->settingsCommands->Server, r);
    // Text typed before the load must be replaced, not kept.
    Type("typed", "not", "committed");
    Choose(w->settingsCommands->Server, row);
    EXPECT_EQ(w->settingsCommands->CmbSet->currentText(), "SetA");
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "Sv_HostName");
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), "  two  blanks ");
    EXPECT_EQ(w->TxtHelp->toPlainText(), "a help text");

    // ItemClick that left no row selected leaves the editor as it was.
    w->settingsCommands->Server->clearSelection();
    w->settingsCommands->LoadRowIntoEditor(w->settingsCommands->Server);
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "Sv_HostName");
}

// Ok writes the type as typed, the cvar lower-cased and the value with its trailing blank. It
// keeps description, help and bold, leaves the row current and marks the document.
TEST_F(InlineEditor, CommitWritesTypeValueAndLowerCaseCvar) {
    RowListView* server = w->settingsCommands->Server;
    SettingRow r = MakeRow("set", "sv_hostname", "old");
    r.bold = QStringLiteral("bold");
    const int row = Add(server, r);
    Choose(server, row);
    // Cleared after the load, so only the Ok can set the flag.
    t.app->Documents().Document().MarkUnmodified();
    Type("SETX", "Sv_HostName", "New Value ");
    w->settingsCommands->OkButton->click();

    const SettingRow after = SettingAt(server, row);
    EXPECT_EQ(after.setType, "SETX");
    EXPECT_EQ(after.cvar, "sv_hostname");
    EXPECT_EQ(after.value, "New Value ");
    EXPECT_EQ(after.description, r.description);
    EXPECT_EQ(after.help, r.help);
    EXPECT_EQ(after.bold, "bold");
    // The row's bold field still shows, with cell 2 drawn bold.
    EXPECT_TRUE(CellBold(server, row, 2));
    EXPECT_EQ(server->CurrentRow(), row);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    // The editor keeps what it shows.
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "Sv_HostName");
}

// An emptied editor is written like any other text: the loaded row gets an empty type, cvar and
// value.
TEST_F(InlineEditor, CommitOfAnEmptiedEditorEmptiesTheLoadedRow) {
    const int row = Add(w->settingsCommands->Server, MakeRow("set", "g_motd", "hello"));
    Choose(w->settingsCommands->Server, row);
    Type("", "", "");
    w->settingsCommands->CommitEditorToRow();
    const SettingRow after = SettingAt(w->settingsCommands->Server, row);
    EXPECT_EQ(after.setType, "");
    EXPECT_EQ(after.cvar, "");
    EXPECT_EQ(after.value, "");
}

TEST_F(InlineEditor, CommitOnlyReachesTheRowTheEditorWasLoadedFrom) {
    // Each case leaves the editor without a row (or with another row) and then presses Ok with typed texts:
    // no row may change; the document is marked all the same, as by every Ok. A row chosen loads the editor,
    // so a row the list still shows chosen was chosen before the editor lost it.
    RowListView* server = w->settingsCommands->Server;
    // The Server list's model, used to clear rows and to build indexes directly.
    RowList<SettingRow>& rows = RowsOf<SettingRow>(server);
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"nothing loaded yet",
         [&] {
             // The row a list makes current when it gets the focus, not chosen.
             server->selectionModel()->setCurrentIndex(rows.index(0, 0), QItemSelectionModel::NoUpdate);
         }},
        {"loaded row deleted",
         [&] {
             Choose(server, 0);
             // After the loaded row is deleted, a newly appended row takes no link from it.
             w->settingsCommands->DeleteSettingRow();
             Add(server, MakeRow("set", "c", "3"));
         }},
        {"lists reloaded",
         [&] {
             Choose(server, 0);
             // Clearing and refilling the model stands for a reload; the new rows in the same
             // places must not be written.
             rows.Clear();
             Add(server, MakeRow("set", "a", "1"));
             Add(server, MakeRow("set", "b", "2"));
         }},
        {"tab changed",
         [&] {
             Choose(server, 0);
             w->TabMain->SetCurrentTab(MainTab::Network);
             w->TabMain->SetCurrentTab(MainTab::Server);
             // Selecting row 0 again after the tab change must not reattach the editor to it.
             Select(server, 0);
         }},
        {"editor cleared",
         [&] {
             Choose(server, 0);
             // Clearing the editor drops its row as well.
             w->settingsCommands->EmptyInlineEditor();
         }},
        {"loaded on another tab",
         [&] {
             Select(server, 0);
             const int g = Add(w->settingsCommands->Game, MakeRow("set", "g", "3"));
             w->TabMain->SetCurrentTab(MainTab::Game);
             // The editor's row is now on Game, and the change back to Server empties the editor;
             // no Server row may take the commit.
             Choose(w->settingsCommands->Game, g);
             w->TabMain->SetCurrentTab(MainTab::Server);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same two Server rows and an empty Game list.
        rows.Clear();
        RowsOf<SettingRow>(w->settingsCommands->Game).Clear();
        Add(server, MakeRow("set", "a", "1"));
        Add(server, MakeRow("set", "b", "2"));
        c.arrange();
        const QList<SettingRow> before = ServerRows();
        // Cleared after arranging, so the flag shows that the commit itself marks the document.
        t.app->Documents().Document().MarkUnmodified();
        Type("seta", "Typed", "typed");
        w->settingsCommands->CommitEditorToRow();
        EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
        const QList<SettingRow> after = ServerRows();
        ASSERT_EQ(after.size(), before.size());
        // Row numbers in the failure message count from 1.
        for (int i = 0; i < before.size(); ++i) EXPECT_TRUE(SameRow(after[i], before[i])) << "row " << i + 1;
    }
}

// Clearing the editor and then choosing b links the editor to b alone, so a keeps 1.
TEST_F(InlineEditor, ClearThenLoadOfAnotherRowCommitsToThatRowOnly) {
    RowListView* server = w->settingsCommands->Server;
    const int a = Add(server, MakeRow("set", "a", "1"));
    const int b = Add(server, MakeRow("set", "b", "2"));
    Choose(server, a);
    w->settingsCommands->EmptyInlineEditor();
    Choose(server, b);
    Type("set", "b", "changed");
    w->settingsCommands->CommitEditorToRow();
    EXPECT_EQ(SettingAt(server, a).value, "1");
    EXPECT_EQ(SettingAt(server, b).value, "changed");
}

// Any change of selection loads the editor, so the text typed for a is dropped and the commit goes
// to b.
TEST_F(InlineEditor, ARowSelectedAnyWayIsLoadedAndOkWritesIt) {
    RowListView* server = w->settingsCommands->Server;
    const int a = Add(server, MakeRow("set", "a", "1"));
    const int b = Add(server, MakeRow("set", "b", "2"));
    Choose(server, a);
    Type("set", "a", "typed");
    Select(server, b);  // as a command or the search selects a row
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "b");
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), "2");
    EXPECT_EQ(w->TxtHelp->toPlainText(), "help of b");
    Type("set", "b", "changed");
    w->settingsCommands->CommitEditorToRow();
    EXPECT_EQ(SettingAt(server, a).value, "1");
    EXPECT_EQ(SettingAt(server, b).value, "changed");
}

// After Move(0, 1), row a sits at index 1 and the commit follows it there, while b moves to index
// 0.
TEST_F(InlineEditor, LoadedRowFollowsWhenItsItemIsMoved) {
    RowListView* server = w->settingsCommands->Server;
    const int a = Add(server, MakeRow("set", "a", "1"));
    Add(server, MakeRow("set", "b", "2"));
    Choose(server, a);
    RowsOf<SettingRow>(server).Move(0, 1);
    Type("set", "a", "moved");
    w->settingsCommands->CommitEditorToRow();
    EXPECT_EQ(SettingAt(server, 1).value, "moved");
    EXPECT_EQ(SettingAt(server, 0).value, "2");
}

// Ok there changes no row and marks the document.
TEST_F(InlineEditor, OkOnMapsAndCfgTabsChangesNothing) {
    const int a = Add(w->settingsCommands->Server, MakeRow("set", "a", "1"));
    Choose(w->settingsCommands->Server, a);
    // Tabs 6 and 9 are Maps and Cfg, which have no visible settings list.
    for (int tab : {6, 9}) {
        w->TabMain->SetCurrentTab(tab);
        t.app->Documents().Document().MarkUnmodified();
        Type("set", "a", "changed");
        w->settingsCommands->OkButton_Click();
        EXPECT_TRUE(t.app->Documents().Document().DocumentModified()) << "tab " << tab;
    }
    EXPECT_EQ(SettingAt(w->settingsCommands->Server, a).value, "1");
}

// Changing tab empties the editor and the help box and shows a hidden help box again. It neither
// writes the typed text nor marks the document.
TEST_F(InlineEditor, TabChangeEmptiesEditorAndHelpAndShowsHelp) {
    const int a = Add(w->settingsCommands->Server, MakeRow("set", "a", "1"));
    Choose(w->settingsCommands->Server, a);
    Type("seta", "typed", "typed");
    w->TxtHelp->hide();
    t.app->Documents().Document().MarkUnmodified();
    w->TabMain->SetCurrentTab(MainTab::Mod);
    EXPECT_EQ(w->settingsCommands->CmbSet->currentText(), "");
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "");
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), "");
    EXPECT_EQ(w->TxtHelp->toPlainText(), "");
    EXPECT_FALSE(w->TxtHelp->isHidden());
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    EXPECT_EQ(SettingAt(w->settingsCommands->Server, a).value, "1");
}

// UpDown1 steps a whole-number value by one: its upper arrow and the Up key up, the lower arrow and
// the Down key down; any other value stays as it is.
TEST_F(InlineEditor, UpDownStepsAWholeNumberValueByOne) {
    // The window is shown so that the clicks land on the bar's real arrows.
    w->show();
    QScrollBar* bar = w->settingsCommands->UpDown1;
    // Points two pixels inside the top and three inside the bottom, on the two arrow buttons.
    const QPoint upper(bar->width() / 2, 2), lower(bar->width() / 2, bar->height() - 3);
    struct Case {
        const char* value;
        const char* up;
        const char* down;
    };
    // Whole numbers step with surrounding blanks dropped (" -1 " up gives 0, down gives -2); 1.5,
    // abc and empty stay as typed.
    for (const Case& c : {Case{"9", "10", "8"}, Case{" -1 ", "0", "-2"}, Case{"0", "1", "-1"},
                          Case{"1.5", "1.5", "1.5"}, Case{"abc", "abc", "abc"}, Case{"", "", ""}}) {
        SCOPED_TRACE(c.value);
        w->settingsCommands->TxtValue->setText(QString::fromLatin1(c.value));
        QTest::mouseClick(bar, Qt::LeftButton, {}, upper);
        EXPECT_EQ(w->settingsCommands->TxtValue->text(), QString::fromLatin1(c.up));
        w->settingsCommands->TxtValue->setText(QString::fromLatin1(c.value));
        QTest::mouseClick(bar, Qt::LeftButton, {}, lower);
        EXPECT_EQ(w->settingsCommands->TxtValue->text(), QString::fromLatin1(c.down));
    }
    w->settingsCommands->TxtValue->setText(QStringLiteral("5"));
    // With the focus on the bar the keys go to it: from 5, Up twice gives 7 and Down then gives 6.
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Up);
    QTest::keyClick(bar, Qt::Key_Up);
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), QStringLiteral("7"));
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), QStringLiteral("6"));
}
