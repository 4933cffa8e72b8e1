/*
 * Tests the Add MOD dialog and the ListModFolders call it fills its folder list from.
 * AddModFixture builds a TestApp whose game folder gains folders the list must show or leave out.
 * Open queues the test's actions on the fake dialog service and then shows the dialog modally, so
 * the actions run inside the open dialog. Ok either appends a root node to the catalogue tree or
 * is refused through a message box. Tests that expect message boxes queue their text and answer on
 * the same fake service before the click that raises them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "documents/CfgFiles.h"
#include "documents/Frm_AddMod.h"
#include "support/CatalogueNodes.h"
#include "support/TestApp.h"

namespace {

// Gives every item text of the combo in row order, so a test can compare the whole list in one
// check.
QStringList Choices(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// t is declared first because members are built in declaration order, and main and dlg are taken
// from t.app; moving it below them would read an app not yet made.
struct AddModFixture {
    TestApp t;
    Frm_Tarvane& main = t.app->FrmTarvane();
    Frm_AddMod& dlg = t.app->FrmAddMod();

    AddModFixture() {
        // Only "osp" and "MissionPack" reach the list, lower-cased to "missionpack" as the test at
        // 57 expects. The other four names are ones the list leaves out, whatever their case.
        for (const char* folder : {"osp", "MissionPack", "Team Arena Help", "EXTRAS", "Pb", ".cache"})
            QDir().mkpath(t.GameFolder() + QString::fromLatin1(folder));
    }
    // Opens the dialog the way File "Add MOD" does and lets `act` work in it.
    // A message expected while the dialog shows (before `act` runs) goes in `onShow`.
    void Open(const std::function<void(Frm_AddMod&)>& act, const QString& onShow = {}) {
        // The action is queued before ShowModal is called, so it is waiting when the dialog shows.
        // Each action here ends by clicking Ok or Cancel.
        t.dialogs.ExpectModal(QStringLiteral("Frm_AddMod"), [&](QWidget*) { act(dlg); });
        // The error box is expected with the Critical icon, unlike the Information boxes the input
        // checks expect.
        if (!onShow.isEmpty()) t.dialogs.ExpectMessage(onShow, MsgAnswer::Ok, MsgIcon::Critical);
        t.app->dialogs().ShowModal(&dlg);
    }
    // findText gives -1 for a name that is not listed, and setCurrentIndex(-1) leaves no folder
    // chosen instead of failing.
    void Choose(const QString& folder) { dlg.CmbModDir->setCurrentIndex(dlg.CmbModDir->findText(folder)); }
};

}  // namespace

TEST(AddModFolders, ListsSubFoldersInLowerCaseWithoutTheSkippedOnes) {
    TempProgramFolder f;
    // The mixed cases show that case is folded for the list: "OSP" comes out as "osp", while "PB",
    // "extras" and "Team Arena Help" stay out in any case, as does the dot folder.
    for (const char* folder : {"baseq3", "OSP", "Team Arena Help", "extras", "PB", "cpma", ".hidden"})
        QDir().mkpath(f.File(QStringLiteral("game/")) + QString::fromLatin1(folder));
    // A plain file beside the folders must stay out of the list, since only folders count.
    f.Write(QStringLiteral("game/quake3.exe"), "");
    // The result is in sorted order, not the order the folders were made in.
    EXPECT_EQ(ListModFolders(f.File(QStringLiteral("game/"))), (QStringList{"baseq3", "cpma", "osp"}));
    // A folder that does not exist gives no value at all, which is not the same as an empty list.
    EXPECT_FALSE(ListModFolders(f.File(QStringLiteral("nothing/"))).has_value());
}

TEST(AddMod, ShowingFillsTheFolderListWithNothingChosen) {
    AddModFixture a;
    a.Open([](Frm_AddMod& d) {
        // Current index -1 means no folder is chosen yet. A combo that cannot be edited lets the
        // operator choose only a listed folder.
        EXPECT_EQ(Choices(d.CmbModDir), (QStringList{"baseq3", "missionpack", "osp"}));
        EXPECT_EQ(d.CmbModDir->currentIndex(), -1);
        EXPECT_TRUE(d.TxtModName->text().isEmpty());
        EXPECT_FALSE(d.CmbModDir->isEditable());
        d.CmdCancel->click();
    });
    // Cancel leaves the catalogue at the four nodes TestApp starts with.
    EXPECT_EQ(CatalogueNodes(a.main.documents->Catalogue()).size(), 4);
}

TEST(AddMod, ChoosingAFolderFillsOnlyAnEmptyName) {
    AddModFixture a;
    a.Open([&](Frm_AddMod& d) {
        a.Choose(QStringLiteral("osp"));
        // Choosing a folder while the name is empty copies the folder's name into it.
        EXPECT_EQ(d.TxtModName->text(), QStringLiteral("osp"));
        a.Choose(QStringLiteral("missionpack"));
        // The name is no longer empty, so the second choice leaves it as it was.
        EXPECT_EQ(d.TxtModName->text(), QStringLiteral("osp"));
        d.CmdCancel->click();
    });
}

TEST(AddMod, OkAppendsAnUnselectedRootWithTheTypedTextAndChosenFolder) {
    AddModFixture a;
    // A node is selected before the adds, so the check at 99 can show that Ok does not move the
    // selection.
    CatalogueNodeId selected = CatalogueNodes(a.main.documents->Catalogue())[1];
    a.main.documents->Catalogue().SelectNode(selected);
    // Run 0 types the name. Run 1 types nothing and relies on the name the dialog kept from run 0,
    // so both new nodes carry "OSP Tourney".
    for (int run = 0; run < 2; ++run) {
        a.Open([&](Frm_AddMod& d) {
            if (run == 0) d.TxtModName->setText(QStringLiteral("OSP Tourney"));
            a.Choose(QStringLiteral("osp"));
            d.CmdOk->click();
            EXPECT_FALSE(d.isVisible());
        });
    }
    // Four starting nodes plus one from each run.
    ASSERT_EQ(CatalogueNodes(a.main.documents->Catalogue()).size(), 6);
    for (CatalogueNodeId node : {CatalogueNodes(a.main.documents->Catalogue())[4],
                                 CatalogueNodes(a.main.documents->Catalogue())[5]}) {
        EXPECT_EQ(a.main.documents->Catalogue().NodeText(node), QStringLiteral("OSP Tourney"));
        EXPECT_EQ(a.main.documents->Catalogue().NodeTag(node), QStringLiteral("osp"));
        EXPECT_EQ(a.main.documents->Catalogue().Model().Parent(node), kNoCatalogueNode);
        EXPECT_EQ(a.main.documents->Catalogue().Model().ChildCount(node), 0);
    }
    // Top-level row 5 exists and is the sixth node, so all six nodes are roots. The new ones sit
    // after the old roots, at rows 4 and 5.
    EXPECT_EQ(a.main.documents->Catalogue().Model().NodeOf(a.main.documents->Catalogue().Model().index(5, 0)),
              CatalogueNodes(a.main.documents->Catalogue())[5]);
    EXPECT_EQ(a.main.documents->Catalogue().SelectedNode(), selected);

    // The next open shows the last name and no chosen folder.
    a.Open([](Frm_AddMod& d) {
        EXPECT_EQ(d.TxtModName->text(), QStringLiteral("OSP Tourney"));
        EXPECT_EQ(d.CmbModDir->currentIndex(), -1);
        d.CmdCancel->click();
    });
}

// Each case gets a fresh fixture, so the count at 142 is always compared with the starting four.
// The second case gives a folder but no name and still gets the name message, so the name is
// checked first.
TEST(AddMod, InputChecksNameFirstThenFolderAndLeaveEverything) {
    const struct {
        QString name;
        QString folder;
        QString message;
    } cases[] = {
        {QString(), QString(), QStringLiteral("Give a Q3Mod name")},
        {QString(), QStringLiteral("osp"), QStringLiteral("Give a Q3Mod name")},
        {QStringLiteral("OSP"), QString(), QStringLiteral("Select a Q3Mod")},
        {QStringLiteral("OSP") + QChar(0x00A4) + QStringLiteral("x"), QStringLiteral("osp"),
         QStringLiteral("The Q3Mod name holds the character \"") + QChar(0x00A4) +
             QStringLiteral("\", which Menu.dat cannot store")},
        {QStringLiteral("two\r\nlines"), QStringLiteral("osp"),
         QStringLiteral("The Q3Mod name holds a line break, which Menu.dat cannot store")},
        {QStringLiteral("line\nbreak"), QStringLiteral("osp"),
         QStringLiteral("The Q3Mod name holds a line break, which Menu.dat cannot store")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message.toStdString());
        AddModFixture a;
        a.Open([&](Frm_AddMod& d) {
            if (!k.folder.isEmpty()) {
                d.TxtModName->setText(QStringLiteral("placeholder"));
                a.Choose(k.folder);
            }
            d.TxtModName->setText(k.name);
            a.t.dialogs.ExpectMessage(k.message, MsgAnswer::Ok, MsgIcon::Information);
            d.CmdOk->click();
            // A refused Ok leaves the dialog open with the name and folder as the operator left
            // them.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.TxtModName->text(), k.name);
            EXPECT_EQ(d.CmbModDir->currentText(), k.folder);
            d.CmdCancel->click();
        });
        EXPECT_EQ(CatalogueNodes(a.main.documents->Catalogue()).size(), 4);
    }
}

TEST(AddMod, AFolderNameThatMenuDatCannotHoldIsRefused) {
    AddModFixture a;
    // The folder name holds a character that Menu.dat cannot store, as the name check in the test
    // above shows.
    const QString odd = QStringLiteral("odd") + QChar(0x00A4) + QStringLiteral("mod");
    QDir().mkpath(a.t.GameFolder() + odd);
    a.Open([&](Frm_AddMod& d) {
        d.TxtModName->setText(QStringLiteral("Odd"));
        a.Choose(odd);
        // The odd folder does appear in the list. Refusal comes only at Ok.
        ASSERT_GE(d.CmbModDir->currentIndex(), 0);
        a.t.dialogs.ExpectMessage(QStringLiteral("can not be used"), MsgAnswer::Ok, MsgIcon::Information);
        d.CmdOk->click();
        d.CmdCancel->click();
    });
    EXPECT_EQ(CatalogueNodes(a.main.documents->Catalogue()).size(), 4);
}

TEST(AddMod, MissingGameFolderShowsTheErrorBoxAndKeepsTheList) {
    AddModFixture a;
    // The first open fills the list from the game folder that exists.
    a.Open([](Frm_AddMod& d) { d.CmdCancel->click(); });
    const QStringList before = Choices(a.dlg.CmbModDir);
    // Change() gives writable options, here pointing the game folder at a path that is not there.
    a.t.app->options().Change().gameFolder = a.t.folder.File(QStringLiteral("no such folder/"));
    a.Open(
        [&](Frm_AddMod& d) {
            // With the folder gone, the dialog shows the ERROR box and keeps the list from the
            // previous open rather than emptying it.
            EXPECT_EQ(Choices(d.CmbModDir), before);
            d.CmdCancel->click();
        },
        QStringLiteral("ERROR"));
}
