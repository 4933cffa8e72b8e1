// The add-mod and add-cfg dialogs and the cfg list's menu worked with real clicks and keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "documents/Frm_AddCfgFile.h"
#include "documents/Frm_AddMod.h"
#include "support/MainWindowFixture.h"

namespace {

// A minimal document: the version header and a single settings row, each line ended by CRLF, which
// is enough for the document to open and show its tabs.
const QByteArray kDoc = Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n");

struct DocumentDialogs : MainWindowFixture {
    // Sends a left click to the widget's centre, so each dialog button is pressed the way a user
    // presses it and reacts through its own clicked handling.
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // GameFolder() is joined with no separator added, so it must already end in one; the add
    // dialog is expected to create its files in baseq3 and the delete item to remove them from
    // there.
    QString CfgFile(const QString& name) const { return t.GameFolder() + QStringLiteral("baseq3/") + name; }
    // Opens a document of the base game and shows its cfg tab.
    void OpenCfgTab() {
        AddAndOpenDocument("Clan war", "Data17.tvx", kDoc);
        // Clicking the centre of caption 9 switches the tab through the tab widget's own mouse
        // handling, rather than by setting the current index.
        QTest::mouseClick(w->TabMain, Qt::LeftButton, {}, w->TabMain->CaptionRect(9).center());
    }
    // A right click on the list; the menu item picked may open the add dialog, which `onModal` works in.
    void RightClickCfg(const QString& pick, const std::function<void(QWidget*)>& onModal = {}) {
        // The popup pick and the optional dialog handler are queued before the click, because the
        // menu and the modal dialog each run their own event loop inside the click; with no
        // callback, no dialog is expected.
        t.dialogs.ExpectPopup(pick);
        if (onModal) t.dialogs.ExpectModal("Frm_AddCfgFile", onModal);
        QTest::mouseClick(w->documents->CfgFiles().Cfg->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    }
    // Clicks the centre of the row's visual rectangle to select it, since the edit and delete
    // items act on the selected entry.
    void ClickEntry(int row) {
        QTest::mouseClick(
            w->documents->CfgFiles().Cfg->viewport(), Qt::LeftButton, {},
            w->documents->CfgFiles().Cfg->visualItemRect(w->documents->CfgFiles().Cfg->item(row)).center());
    }
};

TEST_F(DocumentDialogs, AddModTakesTheFolderChosenWithTheKeyboardAndOk) {
    // The osp folder must exist first, so the folder list has an entry for the typed search to
    // land on.
    QDir().mkpath(t.GameFolder() + QStringLiteral("osp"));
    Frm_AddMod& d = t.app->FrmAddMod();
    // The node count is taken before the add, so the checks prove that exactly one node was added.
    const int nodes = CatalogueNodes(w->documents->Catalogue()).size();
    t.dialogs.ExpectModal("Frm_AddMod", [&](QWidget*) {
        QTest::keyClicks(d.CmbModDir, "osp");  // the list's own search by typing
        ASSERT_EQ(d.CmbModDir->currentText(), "osp");
        EXPECT_EQ(d.TxtModName->text(), "osp");  // an empty name follows the folder
        TypeInto(d.TxtModName, "OSP Tourney");
        Click(d.CmdOk);
        EXPECT_FALSE(d.isVisible());
    });
    // The dialog is modal, so TriggerMenu returns only after the callback has run and the dialog
    // has closed.
    TriggerMenu("MnuFile_AddMOD");
    ASSERT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), nodes + 1);
    EXPECT_EQ(w->documents->Catalogue().NodeText(CatalogueNodes(w->documents->Catalogue()).last()),
              "OSP Tourney");
    EXPECT_EQ(w->documents->Catalogue().NodeTag(CatalogueNodes(w->documents->Catalogue()).last()), "osp");

    // A second run moves the selection with the keyboard and then cancels; the count must stay at
    // nodes + 1.
    t.dialogs.ExpectModal("Frm_AddMod", [&](QWidget*) {
        QTest::keyClick(d.CmbModDir, Qt::Key_Down);
        Click(d.CmdCancel);
        EXPECT_FALSE(d.isVisible());
    });
    TriggerMenu("MnuFile_AddMOD");
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), nodes + 1);
}

TEST_F(DocumentDialogs, CfgMenuAddsEditsAndDeletesThroughTheDialogAndClicks) {
    OpenCfgTab();
    Frm_AddCfgFile& d = t.app->FrmAddCfgFile();
    RightClickCfg("Add cfg file", [&](QWidget*) {
        TypeInto(d.Text1, "ffa");
        Click(d.Command1);
        EXPECT_FALSE(d.isVisible());
    });
    t.dialogs.VerifyDone();
    EXPECT_TRUE(QFileInfo(CfgFile("ffa.cfg")).isFile());
    ASSERT_EQ(w->documents->CfgFiles().Cfg->count(), 1);

    // Command2 closes the dialog without creating the file, unlike Command1 above.
    RightClickCfg("Add cfg file", [&](QWidget*) {
        TypeInto(d.Text1, "ctf");
        Click(d.Command2);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(QFileInfo::exists(CfgFile("ctf.cfg")));

    // Edit acts on the selected row; the process double records an editor call instead of starting
    // a program.
    ClickEntry(0);
    RightClickCfg("Edit cfg file");
    ASSERT_EQ(t.processes.calls.size(), 1u);
    EXPECT_EQ(t.processes.calls[0].kind, "editor");
    EXPECT_TRUE(t.processes.calls[0].program.endsWith("ffa.cfg"));

    ClickEntry(0);
    // The popup pick and the confirmation are queued together, and answering Yes removes both the
    // file and the list entry.
    t.dialogs.ExpectPopup("Delete cfg file")
        .ExpectMessage("Are u sure to delete the file ffa.cfg", MsgAnswer::Yes);
    QTest::mouseClick(w->documents->CfgFiles().Cfg->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    t.dialogs.VerifyDone();
    EXPECT_FALSE(QFileInfo::exists(CfgFile("ffa.cfg")));
    EXPECT_EQ(w->documents->CfgFiles().Cfg->count(), 0);
}

}  // namespace
