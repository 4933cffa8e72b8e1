#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <functional>

#include "app/Frm_Tarvane.h"
#include "records/ListRows.h"
#include "services/MainTabs.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/TestApp.h"

namespace {

SettingRow MakeRow(const QString& setType, const QString& cvar, const QString& value) {
    SettingRow r;
    r.setType = setType;
    r.cvar = cvar;
    r.value = value;
    r.description = QStringLiteral("desc of ") + cvar;
    r.help = QStringLiteral("help of ") + cvar;
    return r;
}

bool SameRow(const SettingRow& a, const SettingRow& b) {
    return a.setType == b.setType && a.cvar == b.cvar && a.value == b.value &&
           a.description == b.description && a.help == b.help && a.bold == b.bold;
}

class InlineEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        t.StartUp();
        w = &t.app->FrmTarvane();
        // An empty document opened, so the lists hold it and an edit counts as its change.
        t.folder.Write(QStringLiteral("Data/Data1.tvx"), "[Tarvane_6]\r\n");
        w->documents->Catalogue().fs_game->setCurrentItem(w->documents->Catalogue().AddCatalogueNode(
            w->documents->Catalogue().Nodes[0], QStringLiteral("A"), QStringLiteral("Data1.tvx")));
        w->documents->Catalogue().ApplyTreeSelection();
        ASSERT_TRUE(w->TabMain->isVisibleTo(w));
        w->TabMain->SetCurrentTab(MainTab::Server);
    }
    QTreeWidgetItem* Add(ListView* list, const SettingRow& row) {
        QTreeWidgetItem* item = MakeSettingItem(row, w->Img_Tarvane(2));
        list->addTopLevelItem(item);
        return item;
    }
    void Select(ListView* list, QTreeWidgetItem* item) {
        list->setCurrentItem(item);
        item->setSelected(true);
    }
    // Choosing a row the way a click does: select it, then the list's ItemClick.
    void Choose(ListView* list, QTreeWidgetItem* item) {
        Select(list, item);
        w->settingsCommands->LoadRowIntoEditor(list);
    }
    void Type(const QString& setType, const QString& cvar, const QString& value) {
        w->settingsCommands->CmbSet->setEditText(setType);
        w->settingsCommands->CmbCvar->setEditText(cvar);
        w->settingsCommands->TxtValue->setText(value);
    }

    TestApp t;
    Frm_Tarvane* w = nullptr;
};

}  // namespace

TEST_F(InlineEditor, LoadCopiesTheRowAsStored) {
    SettingRow r = MakeRow("SetA", "Sv_HostName", "  two  blanks ");
    r.help = QStringLiteral("a help text");
    QTreeWidgetItem* item = Add(w->settingsCommands->Server, r);
    Type("typed", "not", "committed");
    Choose(w->settingsCommands->Server, item);
    EXPECT_EQ(w->settingsCommands->CmbSet->currentText(), "SetA");
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "Sv_HostName");
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), "  two  blanks ");
    EXPECT_EQ(w->TxtHelp->toPlainText(), "a help text");

    // ItemClick that left no row selected leaves the editor as it was.
    w->settingsCommands->Server->clearSelection();
    w->settingsCommands->LoadRowIntoEditor(w->settingsCommands->Server);
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "Sv_HostName");
}

TEST_F(InlineEditor, CommitWritesTypeValueAndLowerCaseCvar) {
    SettingRow r = MakeRow("set", "sv_hostname", "old");
    r.bold = QStringLiteral("bold");
    QTreeWidgetItem* item = Add(w->settingsCommands->Server, r);
    Choose(w->settingsCommands->Server, item);
    Type("SETX", "Sv_HostName", "New Value ");
    w->settingsCommands->OkButton->click();

    const SettingRow after = ReadSettingRow(item);
    EXPECT_EQ(after.setType, "SETX");
    EXPECT_EQ(after.cvar, "sv_hostname");
    EXPECT_EQ(after.value, "New Value ");
    EXPECT_EQ(after.description, r.description);
    EXPECT_EQ(after.help, r.help);
    EXPECT_EQ(after.bold, "bold");
    EXPECT_TRUE(item->font(2).bold());
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    // The editor keeps what it shows.
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "Sv_HostName");
}

TEST_F(InlineEditor, CommitOfAnEmptiedEditorEmptiesTheLoadedRow) {
    QTreeWidgetItem* item = Add(w->settingsCommands->Server, MakeRow("set", "g_motd", "hello"));
    Choose(w->settingsCommands->Server, item);
    Type("", "", "");
    w->settingsCommands->CommitEditorToRow();
    const SettingRow after = ReadSettingRow(item);
    EXPECT_EQ(after.setType, "");
    EXPECT_EQ(after.cvar, "");
    EXPECT_EQ(after.value, "");
}

TEST_F(InlineEditor, CommitOnlyReachesTheRowTheEditorWasLoadedFrom) {
    // Each case leaves the editor without a row (or with another row) and then presses Ok with typed texts:
    // no row may change except the one named, and the document counts as modified in every case.
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    QTreeWidgetItem* a = nullptr;
    QTreeWidgetItem* b = nullptr;
    const Case cases[] = {
        {"nothing loaded yet", [&] { Select(w->settingsCommands->Server, a); }},
        {"loaded row deleted",
         [&] {
             Choose(w->settingsCommands->Server, b);
             delete b;
             b = nullptr;
             Select(w->settingsCommands->Server, a);
         }},
        {"lists reloaded",
         [&] {
             Choose(w->settingsCommands->Server, a);
             w->settingsCommands->Server->clear();
             a = Add(w->settingsCommands->Server, MakeRow("set", "a", "1"));
             b = Add(w->settingsCommands->Server, MakeRow("set", "b", "2"));
             Select(w->settingsCommands->Server, a);
         }},
        {"tab changed",
         [&] {
             Choose(w->settingsCommands->Server, a);
             w->TabMain->SetCurrentTab(MainTab::Network);
             w->TabMain->SetCurrentTab(MainTab::Server);
             Select(w->settingsCommands->Server, a);
         }},
        {"editor cleared",
         [&] {
             Choose(w->settingsCommands->Server, a);
             w->settingsCommands->EmptyInlineEditor();
         }},
        {"loaded on another tab",
         [&] {
             QTreeWidgetItem* g = Add(w->settingsCommands->Game, MakeRow("set", "g", "3"));
             w->TabMain->SetCurrentTab(MainTab::Game);
             Choose(w->settingsCommands->Game, g);
             w->TabMain->SetCurrentTab(MainTab::Server);
             Select(w->settingsCommands->Server, a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->settingsCommands->Server->clear();
        w->settingsCommands->Game->clear();
        a = Add(w->settingsCommands->Server, MakeRow("set", "a", "1"));
        b = Add(w->settingsCommands->Server, MakeRow("set", "b", "2"));
        c.arrange();
        QList<SettingRow> before;
        for (int i = 0; i < w->settingsCommands->Server->topLevelItemCount(); ++i)
            before << ReadSettingRow(w->settingsCommands->Server->topLevelItem(i));
        t.app->Documents().Document().SetDocumentModified(false);
        Type("seta", "Typed", "typed");
        w->settingsCommands->CommitEditorToRow();
        EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
        ASSERT_EQ(w->settingsCommands->Server->topLevelItemCount(), before.size());
        for (int i = 0; i < before.size(); ++i)
            EXPECT_TRUE(SameRow(ReadSettingRow(w->settingsCommands->Server->topLevelItem(i)), before[i]))
                << "row " << i + 1;
    }
}

TEST_F(InlineEditor, ClearThenLoadOfAnotherRowCommitsToThatRowOnly) {
    QTreeWidgetItem* a = Add(w->settingsCommands->Server, MakeRow("set", "a", "1"));
    QTreeWidgetItem* b = Add(w->settingsCommands->Server, MakeRow("set", "b", "2"));
    Choose(w->settingsCommands->Server, a);
    w->settingsCommands->EmptyInlineEditor();
    Choose(w->settingsCommands->Server, b);
    Type("set", "b", "changed");
    w->settingsCommands->CommitEditorToRow();
    EXPECT_EQ(ReadSettingRow(a).value, "1");
    EXPECT_EQ(ReadSettingRow(b).value, "changed");
}

TEST_F(InlineEditor, SelectionMovedWithoutLoadStillCommitsToTheLoadedRow) {
    QTreeWidgetItem* a = Add(w->settingsCommands->Server, MakeRow("set", "a", "1"));
    QTreeWidgetItem* b = Add(w->settingsCommands->Server, MakeRow("set", "b", "2"));
    Choose(w->settingsCommands->Server, a);
    Select(w->settingsCommands->Server, b);  // e.g. an arrow key, which loads nothing
    Type("set", "a", "changed");
    w->settingsCommands->CommitEditorToRow();
    EXPECT_EQ(ReadSettingRow(a).value, "changed");
    EXPECT_EQ(ReadSettingRow(b).value, "2");
}

TEST_F(InlineEditor, LoadedRowFollowsWhenItsItemIsMoved) {
    QTreeWidgetItem* a = Add(w->settingsCommands->Server, MakeRow("set", "a", "1"));
    Add(w->settingsCommands->Server, MakeRow("set", "b", "2"));
    Choose(w->settingsCommands->Server, a);
    w->settingsCommands->Server->insertTopLevelItem(1, w->settingsCommands->Server->takeTopLevelItem(0));
    Type("set", "a", "moved");
    w->settingsCommands->CommitEditorToRow();
    EXPECT_EQ(ReadSettingRow(w->settingsCommands->Server->topLevelItem(1)).value, "moved");
    EXPECT_EQ(ReadSettingRow(w->settingsCommands->Server->topLevelItem(0)).value, "2");
}

TEST_F(InlineEditor, OkOnMapsAndCfgTabsOnlyMarksTheDocument) {
    QTreeWidgetItem* a = Add(w->settingsCommands->Server, MakeRow("set", "a", "1"));
    Choose(w->settingsCommands->Server, a);
    for (int tab : {6, 9}) {
        w->TabMain->SetCurrentTab(tab);
        t.app->Documents().Document().SetDocumentModified(false);
        Type("set", "a", "changed");
        w->settingsCommands->OkButton_Click();
        EXPECT_TRUE(t.app->Documents().Document().DocumentModified()) << "tab " << tab;
    }
    EXPECT_EQ(ReadSettingRow(a).value, "1");
}

TEST_F(InlineEditor, TabChangeEmptiesEditorAndHelpAndShowsHelp) {
    QTreeWidgetItem* a = Add(w->settingsCommands->Server, MakeRow("set", "a", "1"));
    Choose(w->settingsCommands->Server, a);
    Type("seta", "typed", "typed");
    w->TxtHelp->hide();
    t.app->Documents().Document().SetDocumentModified(false);
    w->TabMain->SetCurrentTab(MainTab::Mod);
    EXPECT_EQ(w->settingsCommands->CmbSet->currentText(), "");
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "");
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), "");
    EXPECT_EQ(w->TxtHelp->toPlainText(), "");
    EXPECT_FALSE(w->TxtHelp->isHidden());
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    EXPECT_EQ(ReadSettingRow(a).value, "1");
}

// UpDown1 steps a whole-number value by one: its upper arrow and the Up key up, the lower arrow and
// the Down key down; any other value stays as it is.
TEST_F(InlineEditor, UpDownStepsAWholeNumberValueByOne) {
    w->show();
    QScrollBar* bar = w->settingsCommands->UpDown1;
    const QPoint upper(bar->width() / 2, 2), lower(bar->width() / 2, bar->height() - 3);
    struct Case {
        const char* value;
        const char* up;
        const char* down;
    };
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
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Up);
    QTest::keyClick(bar, Qt::Key_Up);
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), QStringLiteral("7"));
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_EQ(w->settingsCommands->TxtValue->text(), QStringLiteral("6"));
}
