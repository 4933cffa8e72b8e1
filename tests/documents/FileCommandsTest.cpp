#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "documents/ConfigDocument.h"
#include "documents/Frm_AddMod.h"
#include "documents/ModCatalogue.h"
#include "platform/TextFile.h"
#include "remote_console/RemoteConsoleCommands.h"
#include "services/MainTabs.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/CatalogueText.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/HoverButton.h"

// Readable catalogue nodes in failure messages.
void PrintTo(const CatalogueNode& n, std::ostream* os) {
    *os << '{' << n.text.left(40).toStdString() << ", " << n.tag.toStdString() << ", " << n.parent << '}';
}

namespace {

const QByteArray kDocA = Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n");
const QByteArray kDocB = Bytes("[Tarvane_6]\r\n0003|set|rate|25000|Rate||\r\n");

// Writes a field of a settings row through its model, as an edit does.
void SetDescription(const RowListView* list, int row, const QString& description) {
    SettingRow r = SettingAt(list, row);
    r.description = description;
    RowsOf<SettingRow>(list).Set(row, r);
}

struct FileCommands : MainWindowFixture {
    OpenDocument& Document() { return t.app->Documents().Document(); }
    // Opens a document and changes its server name, as an edit would; the edit marks it changed.
    CatalogueNodeId OpenAndEdit(const QString& newName = "Edited") {
        CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDocA);
        Click(doc);
        SetValue(w->settingsCommands->Server, 0, newName);
        EXPECT_TRUE(Document().DocumentModified());
        return doc;
    }
    QStringList DataFiles() const { return QDir(t.folder.File("Data")).entryList(QDir::Files); }
    // Opens Data1.tvx, then selects Data2.tvx, whose load stops at its faulty second row: the lists hold
    // the row read before it.
    void OpenThenFailToLoadAnother() {
        CatalogueNodeId good = AddDocument(tournament, "Good", "Data1.tvx", kDocA);
        CatalogueNodeId bad = AddDocument(tournament, "Bad", "Data2.tvx",
                                          Bytes("[Tarvane_6]\r\n0004|set|g_a|1|A||\r\n0004|set\r\n"));
        MouseClickNode(good);
        t.dialogs.ExpectMessage("Error Can't load the configfile");
        MouseClickNode(bad);
    }
};

TEST_F(FileCommands, SavePromptMatrix) {
    struct Case {
        bool modified, autosave;
        MsgAnswer answer;
        bool failing;
    };
    std::vector<Case> cases;
    for (bool modified : {false, true})
        for (bool autosave : {false, true})
            for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No})
                for (bool failing : {false, true}) cases.push_back({modified, autosave, answer, failing});
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDocA);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "modified " << c.modified << " autosave " << c.autosave << " answer "
                     << (c.answer == MsgAnswer::Yes ? "Yes" : "No") << " failing " << c.failing);
        t.folder.Write("Data/Data1.tvx", kDocA);
        Document().MarkUnmodified();  // a failed save of the case before left it set
        Click(doc);
        const QString value = c.failing ? QString("bad") + FieldSeparator : QString("Saved value");
        SetValue(w->settingsCommands->Server, 0, value);
        t.app->options().Change().autosaveAfterChanges = c.autosave ? 1 : 0;
        if (!c.modified) Document().MarkUnmodified();
        ASSERT_EQ(Document().DocumentModified(), c.modified);

        const bool asks = c.modified && !c.autosave;
        const bool saves = c.modified && (c.autosave || c.answer == MsgAnswer::Yes);
        if (asks) t.dialogs.ExpectMessage("Save changes ?", c.answer, MsgIcon::Information);
        if (saves && c.failing)
            t.dialogs.ExpectMessage("Error Can't save the configfile", MsgAnswer::Ok, MsgIcon::Information);
        const qsizetype shown = t.dialogs.shownTexts.size();
        // A failed save keeps the edits marked, and the caller stays on the document.
        const bool kept = saves && c.failing;
        EXPECT_EQ(w->documents->File().ConfirmSaveIfModified(), !kept);
        t.dialogs.VerifyDone();
        EXPECT_EQ(t.dialogs.shownTexts.size() - shown, (asks ? 1 : 0) + (kept ? 1 : 0));
        EXPECT_EQ(t.app->Documents().Document().DocumentModified(), kept);
        const bool written = saves && !c.failing;
        EXPECT_EQ(t.folder.Read("Data/Data1.tvx").contains("Saved value"), written);
        if (!written) {
            EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), kDocA);
        }
    }
}

TEST_F(FileCommands, ExitAsksOnceAndClosingAfterNoAsksNothing) {
    OpenAndEdit();
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No);
    w->documents->File().ConfirmSaveIfModified();
    TriggerMenu("MnuFile_Exit");  // asks nothing more
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), kDocA);
}

TEST_F(FileCommands, SaveWritesTheOpenDocumentAndAFailedSaveKeepsTheFlag) {
    OpenAndEdit("Saved");
    TriggerMenu("MnuFile_Save");
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"),
              Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|Saved|Name||\r\n"));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    SetDescription(w->settingsCommands->Server, 0, "two\r\nlines");
    EXPECT_TRUE(Document().DocumentModified());
    t.dialogs.ExpectMessage("Error Can't save the configfile", MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuFile_Save");
    EXPECT_TRUE(t.dialogs.shownTexts.last().contains("line break"))
        << t.dialogs.shownTexts.last().toStdString();
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"),
              Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|Saved|Name||\r\n"));
}

TEST_F(FileCommands, SaveAsExportsTheListsAndLeavesTheOpenDocument) {
    CatalogueNodeId doc = OpenAndEdit("Exported");
    t.app->options().Change().autosaveAfterChanges = 1;  // the prompt saves without asking
    const QString target = t.folder.File("export/Clan.tvx");
    QDir().mkpath(t.folder.File("export"));
    t.dialogs.ExpectSaveFile(target);
    TriggerMenu("MnuFile_SaveConfigFileAs");
    const FileDialogRequest& r = t.dialogs.fileRequests.back();
    EXPECT_EQ(r.fileName, "A.tvx");
    EXPECT_EQ(r.filter, "tvx (*.tvx)|*.tvx");
    EXPECT_EQ(r.startFolder, "");  // no Open yet
    EXPECT_TRUE(t.folder.Read("export/Clan.tvx").contains("Exported"));
    EXPECT_TRUE(t.folder.Read("Data/Data1.tvx").contains("Exported"));  // by the save prompt
    EXPECT_EQ(w->StatusPanels[3]->text(), "Data1.tvx");
    EXPECT_EQ(w->windowTitle(), "Tarvane - [A]");
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 5);
    EXPECT_EQ(QDir::currentPath(), QDir(t.folder.Path()).canonicalPath());

    // The next Save goes to the file in Data again.
    SetValue(w->settingsCommands->Server, 0, "Later");
    TriggerMenu("MnuFile_Save");
    EXPECT_TRUE(t.folder.Read("Data/Data1.tvx").contains("Later"));
    EXPECT_FALSE(t.folder.Read("export/Clan.tvx").contains("Later"));

    // Cancel ends the command.
    w->documents->Catalogue().SetNodeText(doc, ">>> New <<<");
    t.dialogs.ExpectSaveFile(QString());
    TriggerMenu("MnuFile_SaveConfigFileAs");
    EXPECT_EQ(t.dialogs.fileRequests.back().fileName, "New Config File.tvx");
}

// A document holds the rcon password wherever it goes: Save As outside the data folder writes it for the user
// alone, also over a file of theirs that others could read, which it replaces whole.
TEST_F(FileCommands, SaveAsWritesTheDocumentForTheUserAloneWhereverItGoes) {
    struct UsualMask {
        mode_t saved = ::umask(022);
        ~UsualMask() { ::umask(saved); }
    } usualMask;
    OpenAndEdit("Exported");
    Document().MarkUnmodified();
    QTemporaryDir home;
    const QString fresh = home.filePath("export.tvx"), over = home.filePath("earlier.tvx");
    {
        QFile earlier(over);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier export");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(over).constData(), 0644), 0);
    for (const QString& target : {fresh, over}) {
        SCOPED_TRACE(target.toStdString());
        t.dialogs.ExpectSaveFile(target);
        TriggerMenu("MnuFile_SaveConfigFileAs");
        t.dialogs.VerifyDone();
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().contains("Exported"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"earlier.tvx", "export.tvx"}));
}

TEST_F(FileCommands, OpenSetsTheFolderThatSaveAsStartsIn) {
    t.dialogs.ExpectOpenFile(QString());
    w->documents->Catalogue().SelectNode(tournament);
    TriggerMenu("MnuFile_OpenConfigFile");
    EXPECT_EQ(t.dialogs.fileRequests.back().startFolder, t.folder.File("configs/"));
    t.dialogs.ExpectSaveFile(QString());
    TriggerMenu("MnuFile_SaveConfigFileAs");
    EXPECT_EQ(t.dialogs.fileRequests.back().startFolder, t.folder.File("configs/"));
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 4);
}

// Types a text into the tree's label editor and presses Enter.
void TypeIntoLabelEditor(Frm_Tarvane* w, const QString& text) {
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : w->documents->Catalogue().fs_game->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;  // a closed editor lingers until its deferred delete
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
}

TEST_F(FileCommands, RenameEditsTheTextOnlyAndRefusesTheFirstFourNodes) {
    for (int i = 0; i < 4; ++i) {
        w->documents->Catalogue().SelectNode(CatalogueNodes(w->documents->Catalogue())[i]);
        TriggerMenu("MnuFile_EditName");
        EXPECT_EQ(w->documents->Catalogue().fs_game->viewport()->findChild<QLineEdit*>(), nullptr) << i;
        const CatalogueModel& model = w->documents->Catalogue().Model();
        EXPECT_FALSE(model.flags(model.IndexOf(model.NodeAt(i + 1))) & Qt::ItemIsEditable);
    }
    CatalogueNodeId doc = AddDocument(tournament, "Old name", "Data1.tvx", kDocA);
    Click(doc);
    TriggerMenu("MnuFile_EditName");
    TypeIntoLabelEditor(w, "New name");
    EXPECT_EQ(w->documents->Catalogue().NodeText(doc), "New name");
    EXPECT_EQ(w->documents->Catalogue().NodeTag(doc), "Data1.tvx");
    EXPECT_EQ(w->windowTitle(), "Tarvane - [Old name]");
    EXPECT_FALSE(w->documents->Catalogue().Model().flags(w->documents->Catalogue().Model().IndexOf(doc)) &
                 Qt::ItemIsEditable);

    // A name that would break Menu.dat is refused.
    TriggerMenu("MnuFile_EditName");
    t.dialogs.ExpectMessage(QString("The name holds the character \"") + FieldSeparator +
                                "\", which Menu.dat cannot store; the name stays [New name]",
                            MsgAnswer::Ok, MsgIcon::Information);
    TypeIntoLabelEditor(w, QString("A") + FieldSeparator + "B");
    EXPECT_EQ(w->documents->Catalogue().NodeText(doc), "New name");
}

// The open document is its node and its file, not the node's text: renamed while open, it is still the
// one a failed save keeps selected, the one File > Save writes and the one Delete closes without a question.
TEST_F(FileCommands, ARenamedOpenDocumentStaysTheOpenOne) {
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDocA);
    CatalogueNodeId other = AddDocument(tournament, "B", "Data2.tvx", kDocB);
    MouseClickNode(doc);
    TriggerMenu("MnuFile_EditName");
    TypeIntoLabelEditor(w, "Renamed");
    ASSERT_EQ(w->documents->Catalogue().NodeText(doc), "Renamed");
    EXPECT_EQ(w->windowTitle(), "Tarvane - [A]");  // the name it was opened with, until it is opened again

    // An edit no document can store: leaving it asks, the save fails and the renamed node stays selected.
    SetDescription(w->settingsCommands->Server, 0, "two\r\nlines");
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes).ExpectMessage("line break");
    MouseClickNode(other);
    t.dialogs.VerifyDone();
    EXPECT_EQ(w->documents->Catalogue().SelectedNode(), doc);
    EXPECT_EQ(w->StatusPanels[3]->text(), "Data1.tvx");
    EXPECT_EQ(w->windowTitle(), "Tarvane - [A]");

    // Mended, File > Save writes its file.
    SetDescription(w->settingsCommands->Server, 0, "Name");
    SetValue(w->settingsCommands->Server, 0, "Saved");
    ClickToolbar("Save");
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"),
              Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|Saved|Name||\r\n"));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    // Deleted, it is closed: its changes go without a question, and nothing is open any more.
    SetValue(w->settingsCommands->Server, 0, "Not saved");
    EXPECT_TRUE(Document().DocumentModified());
    t.dialogs.ExpectMessage("Are you sure to remove this item [Renamed] from Tarvane", MsgAnswer::Yes);
    TriggerMenu("MnuFile_Delete");
    t.dialogs.VerifyDone();
    EXPECT_FALSE(t.folder.Exists("Data/Data1.tvx"));
    EXPECT_EQ(t.folder.Read("Data/Data2.tvx"), kDocB);
    const DocumentIdentity& opened = t.app->Documents().Document().Opened();
    EXPECT_EQ(opened.node, kNoCatalogueNode);
    EXPECT_EQ(opened.fileName, "");
    EXPECT_EQ(w->windowTitle(), "Tarvane");
}

TEST_F(FileCommands, DeleteRefusesParentsAndTheFirstFourNodes) {
    AddDocument(tournament, "A", "Data1.tvx", kDocA);
    w->documents->Catalogue().SelectNode(tournament);
    t.dialogs.ExpectMessage("First remove the config files", MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuFile_Delete");

    w->documents->Catalogue().SelectNode(CatalogueNodes(w->documents->Catalogue())[1]);
    t.dialogs.ExpectMessage("Are you sure to remove this item [Free For All Deathmatch] from Tarvane",
                            MsgAnswer::Yes, MsgIcon::Information);
    t.dialogs.ExpectMessage("This item wil not remove", MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuFile_Delete");
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 5);

    // No keeps everything.
    CatalogueNodeId mod = w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "OSP", "osp");
    w->documents->Catalogue().SelectNode(mod);
    t.dialogs.ExpectMessage("Are you sure to remove this item [OSP]", MsgAnswer::No);
    TriggerMenu("MnuFile_Delete");
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 6);
}

TEST_F(FileCommands, DeleteOfTheOpenDocumentDropsItsChangesAndShowsNothingOpen) {
    CatalogueNodeId keep = AddDocument(tournament, "Keep", "Data2.tvx", kDocB);
    OpenAndEdit();
    w->settingsCommands->CmbCvar->setEditText("sv_hostname");
    const bool sendBefore = w->remoteConsole->MnuEdit_SendToServer->isEnabled();
    t.dialogs.ExpectMessage("Are you sure to remove this item [A] from Tarvane", MsgAnswer::Yes);
    TriggerMenu("MnuFile_Delete");
    EXPECT_FALSE(t.folder.Exists("Data/Data1.tvx"));
    EXPECT_TRUE(t.folder.Exists("Data/Data2.tvx"));
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 5);
    EXPECT_EQ(w->documents->Catalogue().SelectedNode(), tournament);
    EXPECT_EQ(w->documents->Catalogue().Model().Parent(keep), tournament);
    EXPECT_TRUE(w->TabMain->isHidden());
    EXPECT_EQ(w->windowTitle(), "Tarvane");
    EXPECT_EQ(w->StatusPanels[1]->text(), "");
    EXPECT_EQ(w->StatusPanels[3]->text(), "");
    EXPECT_EQ(w->remoteConsole->MnuEdit_SendToServer->isEnabled(), sendBefore);
    EXPECT_FALSE(w->documents->Menu().MnuFile_Save->isEnabled());
    EXPECT_EQ(w->settingsCommands->CmbCvar->currentText(), "sv_hostname");
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    for (const RowListView* l : w->Lists().All()) EXPECT_EQ(RowCount(l), 0);
}

// The operator moves to another node with the keys (no selection runs) and deletes it: the open document
// is closed by that, so its edits are offered for saving before the lists are emptied.
TEST_F(FileCommands, DeleteOfAnotherNodeAsksToSaveTheOpenDocumentFirst) {
    for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
        t.folder.Write("Data/Data1.tvx", kDocA);
        CatalogueNodeId doc = w->documents->Catalogue().AddCatalogueNode(tournament, "A", "Data1.tvx");
        CatalogueNodeId other = AddDocument(tournament, "B", "Data2.tvx", kDocB);
        MouseClickNode(doc);
        ASSERT_EQ(w->StatusPanels[3]->text(), "Data1.tvx");
        SetValue(w->settingsCommands->Server, 0, "Edited");
        ASSERT_TRUE(Document().DocumentModified());
        w->documents->Catalogue().fs_game->setFocus();
        QTest::keyClick(w->documents->Catalogue().fs_game, Qt::Key_Down);
        ASSERT_EQ(w->documents->Catalogue().SelectedNode(), other);

        t.dialogs.ExpectMessage("Are you sure to remove this item [B] from Tarvane", MsgAnswer::Yes);
        t.dialogs.ExpectMessage("Save changes ?", answer);
        if (answer == MsgAnswer::Yes)
            TriggerMenu("MnuFile_Delete");
        else
            ClickToolbar("Delete file");
        t.dialogs.VerifyDone();
        EXPECT_FALSE(t.folder.Exists("Data/Data2.tvx"));
        EXPECT_EQ(t.folder.Read("Data/Data1.tvx").contains("Edited"), answer == MsgAnswer::Yes);
        EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
        for (const RowListView* l : w->Lists().All()) EXPECT_EQ(RowCount(l), 0);
        w->documents->Catalogue().RemoveCatalogueNode(doc);
    }
}

// A character that code page 1252 lacks, typed into the inline editor, refuses File > Save with a text that
// names the row; the file stays as it was (it would have come back with "?").
TEST_F(FileCommands, SaveRefusesACharacterOutsideTheCodePage) {
    const QByteArray original = Bytes("[Tarvane_6]\r\n0001|+set|sv_hostname|Server|Name||\r\n");
    AddAndOpenDocument("A", "Data1.tvx", original);
    RowListView* list = w->settingsCommands->VisibleSettingsList();
    ASSERT_EQ(list, w->settingsCommands->CommandLine);
    ClickRow(list, 0);
    const QString omega(QChar(0x03C9));
    w->settingsCommands->TxtValue->setFocus();
    QTest::keyClick(w->settingsCommands->TxtValue, Qt::Key_End);
    // The key of a Greek keyboard layout: no Qt key code, only its text.
    QTest::sendKeyEvent(QTest::Click, w->settingsCommands->TxtValue, Qt::Key_unknown, omega, Qt::NoModifier);
    QTest::mouseClick(w->settingsCommands->OkButton, Qt::LeftButton);
    ASSERT_EQ(CellText(w->settingsCommands->CommandLine, 0, 2), "Server" + omega);
    t.dialogs.ExpectMessage("Row 1 of the \"Command Line\" tab holds the character \"" + omega +
                                "\" in its value, which a document cannot store",
                            MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuFile_Save");
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), original);
}

// A save that fails (a smiley, which code page 1252 lacks) leaves the edits marked: every way of leaving
// the document asks again, and after Yes fails once more the document stays open with them. Only No lets
// them go.
TEST_F(FileCommands, AFailedSaveKeepsTheEditsSoEveryWayOutAsksAgain) {
    const QByteArray original =
        Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n0002|seta|g_motd|Hi|Motd||\r\n");
    const QString smiley(QChar(0x263A));
    const QString refusal = "holds the character \"" + smiley + "\"";
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", original);
    CatalogueNodeId other = AddDocument(tournament, "B", "Data2.tvx", kDocB);
    MouseClickNode(doc);
    w->TabMain->SetCurrentTab(MainTab::Server);
    const auto clickRow = [&](int row) { ClickRow(w->settingsCommands->Server, row); };
    clickRow(0);
    TypeInto(w->settingsCommands->TxtValue, "Zo ");
    QTest::sendKeyEvent(QTest::Click, w->settingsCommands->TxtValue, Qt::Key_unknown, smiley, Qt::NoModifier);
    QTest::keyClicks(w->settingsCommands->TxtValue, " Server");
    QTest::mouseClick(w->settingsCommands->OkButton, Qt::LeftButton);
    ASSERT_EQ(CellText(w->settingsCommands->Server, 0, 2), "Zo " + smiley + " Server");
    t.dialogs.ExpectMessage(refusal, MsgAnswer::Ok, MsgIcon::Information);
    ClickToolbar("Save");
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    clickRow(1);
    QTest::mouseClick(w->CmdBold, Qt::LeftButton);
    t.dialogs.ExpectMessage(refusal);
    ClickToolbar("Save");
    t.dialogs.VerifyDone();
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());

    // Another node: asked; the failed save keeps the document open and selected.
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes).ExpectMessage(refusal);
    MouseClickNode(other);
    t.dialogs.VerifyDone();
    EXPECT_EQ(w->StatusPanels[3]->text(), "Data1.tvx");
    EXPECT_EQ(w->documents->Catalogue().SelectedNode(), doc);
    EXPECT_EQ(CellText(w->settingsCommands->Server, 0, 2), "Zo " + smiley + " Server");
    EXPECT_EQ(SettingAt(w->settingsCommands->Server, 1).bold, "bold");
    EXPECT_TRUE(CellBold(w->settingsCommands->Server, 1, 1));

    // Deleting another node would close it: nothing is deleted.
    w->documents->Catalogue().fs_game->setFocus();
    QTest::keyClick(w->documents->Catalogue().fs_game, Qt::Key_Down);
    ASSERT_EQ(w->documents->Catalogue().SelectedNode(), other);
    t.dialogs.ExpectMessage("Are you sure to remove this item [B]", MsgAnswer::Yes)
        .ExpectMessage("Save changes ?", MsgAnswer::Yes)
        .ExpectMessage(refusal);
    ClickToolbar("Delete file");
    t.dialogs.VerifyDone();
    EXPECT_TRUE(CatalogueNodes(w->documents->Catalogue()).contains(other));
    EXPECT_TRUE(t.folder.Exists("Data/Data2.tvx"));
    EXPECT_EQ(RowCount(w->settingsCommands->Server), 2);

    // Exit: the window stays after a failed save; No ends without writing.
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes).ExpectMessage(refusal);
    TriggerMenu("MnuFile_Exit");
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.programEnd.ends, 0);
    EXPECT_TRUE(w->isVisible());
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No);
    TriggerMenu("MnuFile_Exit");
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), original);
}

TEST_F(FileCommands, DeleteOfAModEntryRemovesOnlyTheEntry) {
    AddDocument(tournament, "A", "Data1.tvx", kDocA);
    t.folder.Write("Secret.txt", "outside");
    CatalogueNodeId mod = w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "OSP", "osp");
    // A tag from a hand-edited Menu.dat that points out of the Data folder.
    CatalogueNodeId evil =
        w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "Evil", "../Secret.txt");
    w->documents->Catalogue().SelectNode(evil);
    t.dialogs.ExpectMessage("Are you sure", MsgAnswer::Yes);
    TriggerMenu("MnuFile_Delete");
    EXPECT_TRUE(t.folder.Exists("Secret.txt"));
    EXPECT_FALSE(CatalogueNodes(w->documents->Catalogue()).contains(evil));
    EXPECT_EQ(w->documents->Catalogue().SelectedNode(), mod);  // the neighbour the tree chose stays selected

    t.dialogs.ExpectMessage("Are you sure to remove this item [OSP] from Tarvane", MsgAnswer::Yes);
    TriggerMenu("MnuFile_Delete");
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 5);
    EXPECT_EQ(DataFiles(), QStringList{"Data1.tvx"});
}

TEST_F(FileCommands, NewCopiesTheTemplateUnderTheSelectedNodeWithoutOpeningIt) {
    w->documents->Catalogue().SelectNode(CatalogueNodes(w->documents->Catalogue())[2]);
    TriggerMenu("MnuFile_AddConfigFile");
    ASSERT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 5);
    CatalogueNodeId made = CatalogueNodes(w->documents->Catalogue()).last();
    EXPECT_EQ(w->documents->Catalogue().Model().Parent(made), CatalogueNodes(w->documents->Catalogue())[2]);
    EXPECT_EQ(w->documents->Catalogue().NodeText(made), ">>> New <<<");
    EXPECT_TRUE(NodeExpanded(w->documents->Catalogue(), CatalogueNodes(w->documents->Catalogue())[2]));
    EXPECT_EQ(t.folder.Read("Data/" + w->documents->Catalogue().NodeTag(made)),
              t.folder.Read("configs/Default.tvx"));
    EXPECT_EQ(w->windowTitle(), "Tarvane");

    // Without the template: the message, no node and no file.
    QFile::remove(t.folder.File("configs/Default.tvx"));
    const QStringList before = DataFiles();
    t.dialogs.ExpectMessage("The file Default.tvx is not found in your Tarvane configs directory",
                            MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuFile_AddConfigFile");
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 5);
    EXPECT_EQ(DataFiles(), before);
}

// The template copy lets the operator act: the new node, and the expansion, go to the node that is
// selected when the copy ends, even when the one selected before is gone by then.
TEST_F(FileCommands, NewGoesToTheNodeSelectedWhenTheCopyEnds) {
    CatalogueNodeId osp = w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "OSP", "osp");
    CatalogueNodeId ffa = CatalogueNodes(w->documents->Catalogue())[1];
    AddDocument(ffa, "Kept", "Data2.tvx", kDocB);
    w->documents->Catalogue().SelectNode(osp);
    QTimer::singleShot(0, w, [&] { w->documents->Catalogue().SelectNode(ffa); });
    TriggerMenu("MnuFile_AddConfigFile");
    ASSERT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 7);
    EXPECT_EQ(w->documents->Catalogue().Model().Parent(CatalogueNodes(w->documents->Catalogue()).last()),
              ffa);
    EXPECT_TRUE(NodeExpanded(w->documents->Catalogue(), ffa));

    // The node selected before is removed and the write fails: the failure, and the node selected
    // at the end is expanded all the same.
    CatalogueNodeId tdm = CatalogueNodes(w->documents->Catalogue())[2];
    AddDocument(tdm, "Other", "Data3.tvx", kDocB);
    ASSERT_FALSE(NodeExpanded(w->documents->Catalogue(), tdm));
    w->documents->Catalogue().SelectNode(osp);
    QTimer::singleShot(0, w, [&] {
        w->documents->Catalogue().SelectNode(tdm);
        w->documents->Catalogue().RemoveCatalogueNode(osp);
        QDir(t.folder.File("Data")).removeRecursively();
        t.folder.Write("Data", "not a folder");
    });
    t.dialogs.ExpectMessage("Error ", MsgAnswer::Ok, MsgIcon::Critical);
    TriggerMenu("MnuFile_AddConfigFile");
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 7);
    EXPECT_TRUE(NodeExpanded(w->documents->Catalogue(), tdm));
}

TEST_F(FileCommands, OpenImportsAndConvertsAnOlderDocument) {
    Click(tournament);
    t.dialogs.ExpectOpenFile(QStringLiteral(TARVANE_FIXTURES "/import/version4.tvx"));
    t.dialogs.ExpectMessage("Made for the LAN party", MsgAnswer::Ok, MsgIcon::Information);
    t.dialogs.ExpectMessage("You have to put the commandline items to the commandline tab");
    TriggerMenu("MnuFile_OpenConfigFile");
    ASSERT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 5);
    CatalogueNodeId made = CatalogueNodes(w->documents->Catalogue()).last();
    EXPECT_EQ(w->documents->Catalogue().NodeText(made), "version4.tvx");
    EXPECT_EQ(w->documents->Catalogue().Model().Parent(made), tournament);
    EXPECT_TRUE(
        t.folder.Read("Data/" + w->documents->Catalogue().NodeTag(made)).startsWith("[Tarvane_6]\r\n"));
    EXPECT_EQ(QDir::currentPath(), QDir(t.folder.Path()).canonicalPath());

    // The imported document opens when its node is selected.
    Click(made);
    EXPECT_EQ(w->windowTitle(), "Tarvane - [version4.tvx]");

    // An invalid file: the text, no node, no file.
    t.folder.Write("bad.tvx", "[tarvane_6]\r\n");
    const QStringList before = DataFiles();
    Click(tournament);
    t.dialogs.ExpectOpenFile(t.folder.File("bad.tvx"));
    t.dialogs.ExpectMessage("This is a invalid Tarvane config file", MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuFile_OpenConfigFile");
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 5);
    EXPECT_EQ(DataFiles(), before);
}

// No document opens that could never be saved: a list of more rows than a save writes is refused by the
// tree's load and by File > Open, with the save's description, and nothing changes. At the limit the
// document opens and File > Save writes it byte for byte.
TEST_F(FileCommands, AListLongerThanASaveWritesNeitherOpensNorImports) {
    auto document = [](int rows) {
        QByteArray bytes = Bytes("[Tarvane_6]\r\n0001|set|+set dedicated|1|||\r\n");
        for (int i = 0; i < rows; ++i) bytes += Bytes("0002|set|sv_x|1|||\r\n");
        return bytes;
    };
    const QString refusal =
        "Error Can't load the configfile\r\n\r\nTarvane\r\nThe \"Server\" tab holds more than 32766 rows, "
        "more "
        "than a document can store\r\n6\r\n0002" +
        QString(FieldSeparator) + "set";
    const QByteArray atLimit = document(kMaxSavedRowsPerList), over = document(kMaxSavedRowsPerList + 1);
    CatalogueNodeId fits = AddDocument(tournament, "Fits", "Data1.tvx", atLimit);
    CatalogueNodeId tooLong = AddDocument(tournament, "Too long", "Data2.tvx", over);
    w->documents->Catalogue().SaveModCatalogue();

    MouseClickNode(fits);
    EXPECT_EQ(RowCount(w->settingsCommands->Server), kMaxSavedRowsPerList);
    ClickToolbar("Save");
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), atLimit);

    t.dialogs.ExpectMessage(refusal, MsgAnswer::Ok, MsgIcon::Information);
    MouseClickNode(tooLong);
    t.dialogs.VerifyDone();
    for (const RowListView* l : w->Lists().All()) EXPECT_EQ(RowCount(l), 0);
    EXPECT_FALSE(w->documents->Menu().MnuFile_Save->isEnabled());
    EXPECT_EQ(t.folder.Read("Data/Data2.tvx"), over);

    // Imported, it is refused before any file or node is made.
    t.folder.Write("picked.tvx", over);
    const QStringList files = DataFiles();
    const QByteArray menu = t.folder.Read("Menu.dat");
    const qsizetype nodes = CatalogueNodes(w->documents->Catalogue()).size();
    MouseClickNode(tournament);
    t.dialogs.ExpectOpenFile(t.folder.File("picked.tvx"));
    t.dialogs.ExpectMessage(refusal, MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuFile_OpenConfigFile");
    t.dialogs.VerifyDone();
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), nodes);
    EXPECT_EQ(DataFiles(), files);
    EXPECT_EQ(t.folder.Read("Menu.dat"), menu);
}

// A file whose name Menu.dat cannot keep is not imported: its node would come back as "?" after a restart.
TEST_F(FileCommands, AFileNamedOutsideTheCodePageIsNotImported) {
    const QByteArray document = Bytes("[Tarvane_6]\r\n0001|set|+set dedicated|1|||\r\n");
    t.folder.Write("Ωmega.tvx", document);
    t.folder.Write("€uro.tvx", document);
    const QStringList files = DataFiles();
    const QByteArray menu = t.folder.Read("Menu.dat");
    const qsizetype nodes = CatalogueNodes(w->documents->Catalogue()).size();
    MouseClickNode(tournament);
    t.dialogs.ExpectOpenFile(t.folder.File("Ωmega.tvx"));
    t.dialogs.ExpectMessage(
        "The file name holds the character \"Ω\", which Menu.dat cannot store; rename the "
        "file and open it again",
        MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuFile_OpenConfigFile");
    t.dialogs.VerifyDone();
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), nodes);
    EXPECT_EQ(DataFiles(), files);
    EXPECT_EQ(t.folder.Read("Menu.dat"), menu);

    t.dialogs.ExpectOpenFile(t.folder.File("€uro.tvx"));
    TriggerMenu("MnuFile_OpenConfigFile");
    t.dialogs.VerifyDone();
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), nodes + 1);
    EXPECT_TRUE(t.folder.Read("Menu.dat").contains("\x80uro.tvx"));
}

TEST_F(FileCommands, AddModShowsTheAddModDialog) {
    t.dialogs.ExpectModal("Frm_AddMod");
    TriggerMenu("MnuFile_AddMOD");
}

// The File menu holds its items in this order; "-" is a separator.
TEST_F(FileCommands, FileMenuHoldsItsItemsInOrder) {
    QStringList items;
    for (const QAction* a : w->MnuFile->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u'=' + a->text());
    EXPECT_EQ(items, QStringList({"MnuFile_AddConfigFile=New", "MnuFile_OpenConfigFile=Open", "-",
                                  "MnuFile_Save=Save", "MnuFile_SaveConfigFileAs=Save As", "-",
                                  "MnuFile_EditName=Rename", "MnuFile_Delete=Delete", "-",
                                  "MnuFile_AddMOD=Add MOD", "-", "MnuFile_Exit=Exit"}));
}

TEST_F(FileCommands, HalfLoadedListsAreNeverSavedOverAnotherDocument) {
    OpenThenFailToLoadAnother();
    ASSERT_EQ(w->StatusPanels[3]->text(), "Data1.tvx");  // still names the document shown before

    // An edit of lists that hold no open document marks nothing.
    SetValue(w->settingsCommands->Game, 0, "Edited");
    EXPECT_FALSE(Document().DocumentModified());
    // File Save refuses, with a text that says why; the save prompt has nothing it could save, so it
    // neither asks nor keeps the operator in.
    t.dialogs.ExpectMessage("The lists do not hold the config file Data1.tvx", MsgAnswer::Ok,
                            MsgIcon::Information);
    w->documents->File()
        .MnuFile_Save_Click();  // the item is disabled here: the handler's own check is what is tested
    AppendRow(w->settingsCommands->Server, Row("seta", "g_added", "1"));
    EXPECT_FALSE(Document().DocumentModified());
    TriggerMenu("MnuFile_Exit");
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), kDocA);
    EXPECT_FALSE(t.folder.Exists("Data/Data1.tvx.bak"));
}

TEST_F(FileCommands, RewriteOfAHalfLoadedDocumentKeepsItsOriginalAsBak) {
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDocA);
    Click(doc);
    // The file is damaged meanwhile; the reload stops at the faulty line.
    const QByteArray damaged = Bytes(
        "[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n0003|x\r\n0004|set|g_rest|1|Rest||\r\n");
    t.folder.Write("Data/Data1.tvx", damaged);
    t.dialogs.ExpectMessage("Error Can't load the configfile");
    Click(doc);
    t.app->options().Change().autosaveAfterChanges = 1;
    SetValue(w->settingsCommands->Server, 0, "Edited");
    ASSERT_TRUE(Document().DocumentModified());
    TriggerMenu("MnuFile_Exit");
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx.bak"), damaged);
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"),
              Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|Edited|Name||\r\n"));
}

TEST_F(FileCommands, SaveWithNoDocumentOpenWritesNothing) {
    // Rows in the lists, but no document they could be saved to: they mark nothing.
    AppendRow(w->settingsCommands->Server, Row("seta", "sv_hostname", "A server"));
    EXPECT_FALSE(Document().DocumentModified());
    t.dialogs.ExpectMessage("No config file is open", MsgAnswer::Ok, MsgIcon::Information);
    w->documents->File()
        .MnuFile_Save_Click();  // the item is disabled here: the handler's own check is what is tested
    EXPECT_TRUE(DataFiles().isEmpty());
}

// With no node selected there is nowhere to file a document: New and Open say so and change nothing.
TEST_F(FileCommands, NewAndOpenWithNoNodeSelectedSaySelectAModFirst) {
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDocA);
    const QStringList files = DataFiles();
    const struct {
        const char* what;
        std::function<void(FileCommands&)> state;  // leaves New and Open enabled
        std::function<void(FileCommands&)> act;
    } ways[] = {
        {"File > New at the start", [](FileCommands&) {},
         [](FileCommands& f) { f.TriggerMenu("MnuFile_AddConfigFile"); }},
        {"File > Open at the start", [](FileCommands&) {},
         [](FileCommands& f) { f.TriggerMenu("MnuFile_OpenConfigFile"); }},
        {"toolbar New after a mod entry", [](FileCommands& f) { f.MouseClickNode(f.tournament); },
         [](FileCommands& f) { f.ClickToolbar("New"); }},
        {"toolbar Open after a mod entry", [](FileCommands& f) { f.MouseClickNode(f.tournament); },
         [](FileCommands& f) { f.ClickToolbar("Open"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        way.state(*this);
        w->documents->Catalogue().SelectNode(kNoCatalogueNode);
        w->documents->Catalogue().fs_game->clearSelection();
        ASSERT_EQ(w->documents->Catalogue().SelectedNode(), kNoCatalogueNode);
        t.dialogs.ExpectMessage("Select a MOD first", MsgAnswer::Ok, MsgIcon::Information);
        way.act(*this);  // and no file dialog
        t.dialogs.VerifyDone();
        EXPECT_EQ(DataFiles(), files);
        EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 5);
        EXPECT_EQ(w->documents->Catalogue().Model().ChildCount(doc), 0);
        EXPECT_FALSE(NodeExpanded(w->documents->Catalogue(), tournament));
    }
}

// Toolbar New stays enabled after a failed load and empties the lists that load half filled. The window
// stays in that state, whose lists hold no document: Run refuses them still, empty as they now are.
TEST_F(FileCommands, ToolbarNewAfterAFailedLoadLeavesRunRefused) {
    OpenThenFailToLoadAnother();
    ASSERT_EQ(RowCount(w->settingsCommands->Game), 1);  // the row read before the fault
    ClickToolbar("New");
    t.dialogs.VerifyDone();
    for (const RowListView* l : w->Lists().All()) EXPECT_EQ(RowCount(l), 0);
    ASSERT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 7);
    EXPECT_EQ(w->documents->Catalogue().NodeTag(CatalogueNodes(w->documents->Catalogue()).last()).left(4),
              "Data");
    EXPECT_TRUE(w->findChild<QAction*>("MnuRun_StartQuakeIIIArena")->isEnabled());

    t.dialogs.ExpectMessage("The lists do not hold the whole config file Data2.tvx: its load did not finish.",
                            MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuRun_StartQuakeIIIArena");
    t.dialogs.VerifyDone();
    EXPECT_FALSE(t.folder.Exists("Tarvane.cfg"));
    EXPECT_TRUE(t.processes.calls.empty());
}

struct HalfLoadedDocument : FileCommands {
    // Its reload stops at the faulty third line; the fourth is only in the file.
    const QByteArray damaged = Bytes(
        "[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n0003|x\r\n0004|set|g_rest|1|Rest||\r\n");
    CatalogueNodeId doc = kNoCatalogueNode;
    CatalogueNodeId other = kNoCatalogueNode;

    void SetUp() override {
        t.folder.Write("BotBase.dat", Bytes("Grunt|Grunt|I Can Win|blue|5\r\n"));
        FileCommands::SetUp();
        doc = AddDocument(tournament, "A", "Data1.tvx", kDocA);
        other = AddDocument(tournament, "B", "Data2.tvx", kDocB);
        MouseClickNode(doc);
        t.folder.Write("Data/Data1.tvx", damaged);
        t.dialogs.ExpectMessage("Error Can't load the configfile");
        MouseClickNode(doc);
        t.dialogs.VerifyDone();
    }
    // Database > "Local bot database", "Add bot to config file" on its bot: the half-loaded lists are the
    // open document's own, so the change is marked.
    void AddBotToConfig() {
        AddFirstLocalBotToConfig();
        ASSERT_TRUE(t.app->Documents().Document().DocumentModified());
    }
};

// The first rewrite of a half-loaded document keeps its original as NAME.bak; when that copy cannot be
// made, the document is not rewritten, the operator is told why and stays on it with the edits marked.
TEST_F(HalfLoadedDocument, IsNotRewrittenWhenItsOriginalCannotBeKept) {
    AddBotToConfig();
    QDir().mkpath(t.folder.File("Data/Data1.tvx.bak/inside"));  // in the way of the copy
    const QString notKept = "The original of " + t.folder.File("Data/Data1.tvx") + " could not be kept as " +
                            t.folder.File("Data/Data1.tvx.bak");
    const struct {
        const char* what;
        bool autosave;
        std::function<void()> act;
    } ways[] = {
        {"File > Exit, Yes", false, [&] { TriggerMenu("MnuFile_Exit"); }},
        {"File > Exit, autosave", true, [&] { TriggerMenu("MnuFile_Exit"); }},
        {"another node, Yes", false, [&] { MouseClickNode(other); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        t.app->options().Change().autosaveAfterChanges = way.autosave ? 1 : 0;
        if (!way.autosave) t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes, MsgIcon::Information);
        t.dialogs.ExpectMessage(notKept, MsgAnswer::Ok, MsgIcon::Information);
        way.act();
        t.dialogs.VerifyDone();
        EXPECT_TRUE(t.dialogs.shownTexts.last().contains("so it was not rewritten"));
        EXPECT_EQ(t.programEnd.ends, 0);
        EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
        EXPECT_EQ(w->documents->Catalogue().SelectedNode(), doc);
        EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), damaged);
        EXPECT_TRUE(QFileInfo(t.folder.File("Data/Data1.tvx.bak")).isDir());
        EXPECT_EQ(QDir(t.folder.File("Data")).entryList(QDir::Files),
                  (QStringList{"Data1.tvx", "Data2.tvx"}));
    }
    // With the way clear the rewrite keeps the original beside it.
    QDir(t.folder.File("Data/Data1.tvx.bak")).removeRecursively();
    t.app->options().Change().autosaveAfterChanges = 0;
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes, MsgIcon::Information);
    TriggerMenu("MnuFile_Exit");
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx.bak"), damaged);
    EXPECT_TRUE(t.folder.Read("Data/Data1.tvx").contains(Bytes("Grunt|Grunt|I Can Win|blue|5")));
}

// Toolbar New empties the lists: an edit of the half-loaded document in them is offered for saving first,
// and a dismissed question leaves the lists and the catalogue as they were.
TEST_F(HalfLoadedDocument, ToolbarNewAsksTheSaveQuestionBeforeItEmptiesTheLists) {
    AddBotToConfig();
    const int bots = RowCount(w->botsCommands->Manual_Bots);
    t.dialogs.ExpectRealMessage("Save changes ?",
                                [](QWidget* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); });
    ClickToolbar("New");
    t.dialogs.VerifyDone();
    EXPECT_EQ(RowCount(w->botsCommands->Manual_Bots), bots);
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 6);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), damaged);

    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes, MsgIcon::Information);
    ClickToolbar("New");
    t.dialogs.VerifyDone();
    EXPECT_TRUE(t.folder.Read("Data/Data1.tvx").contains(Bytes("Grunt|Grunt|I Can Win|blue|5")));
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx.bak"), damaged);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    for (const RowListView* l : w->Lists().All()) EXPECT_EQ(RowCount(l), 0);
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 7);
}

// The catalogue as the next start reads it from Menu.dat, and as the tree holds it now.
struct CatalogueOnDisk : FileCommands {
    std::vector<CatalogueNode> OnDisk() const {
        const FileBytesResult file = ReadRegularFile(t.folder.File("Menu.dat"), kModCatalogueMaxBytes);
        return file.ok ? ReadCatalogue(file.bytes).nodes : std::vector<CatalogueNode>{};
    }
    std::vector<CatalogueNode> InTree() const {
        const CatalogueTree& catalogue = w->documents->Catalogue();
        std::vector<CatalogueNode> nodes;
        for (CatalogueNodeId n : CatalogueNodes(catalogue))
            nodes.push_back({catalogue.NodeText(n), catalogue.NodeTag(n),
                             catalogue.NodeIndex(catalogue.Model().Parent(n))});
        return nodes;
    }
    CatalogueNodeId Node(const QString& text) const {
        for (CatalogueNodeId n : CatalogueNodes(w->documents->Catalogue()))
            if (w->documents->Catalogue().NodeText(n) == text) return n;
        ADD_FAILURE() << "no node " << text.toStdString();
        return tournament;
    }
    // Each kind of catalogue change, made as the operator makes it, in an order where each finds what it
    // acts on. writesADocument: the change writes a document file before the catalogue. atTheWrite runs
    // among the prompts where the catalogue is written, for a test to expect what that write shows.
    struct Change {
        const char* what;
        bool writesADocument;
        std::function<void(const std::function<void()>& atTheWrite)> act;
    };
    std::vector<Change> Changes() {
        QDir().mkpath(t.GameFolder() + "osp");
        return {
            {"File > Add MOD", false,
             [this](const auto& atTheWrite) {
                 t.dialogs.ExpectModal("Frm_AddMod", [](QWidget* window) {
                     auto* dialog = static_cast<Frm_AddMod*>(window);
                     dialog->CmbModDir->setCurrentIndex(dialog->CmbModDir->findText("osp"));
                     TypeInto(dialog->TxtModName, "OSP Tourney");
                     QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
                 });
                 atTheWrite();
                 TriggerMenu("MnuFile_AddMOD");
             }},
            {"toolbar New", true,
             [this](const auto& atTheWrite) {
                 MouseClickNode(tournament);
                 atTheWrite();
                 ClickToolbar("New");
             }},
            {"File > Open of an older document", true,
             [this](const auto& atTheWrite) {
                 MouseClickNode(tournament);
                 t.dialogs.ExpectOpenFile(QStringLiteral(TARVANE_FIXTURES "/import/version4.tvx"));
                 t.dialogs.ExpectMessage("Made for the LAN party");
                 atTheWrite();
                 t.dialogs.ExpectMessage("You have to put the commandline items to the commandline tab");
                 TriggerMenu("MnuFile_OpenConfigFile");
             }},
            {"File > Rename", false,
             [this](const auto& atTheWrite) {
                 MouseClickNode(Node("version4.tvx"));
                 TriggerMenu("MnuFile_EditName");
                 atTheWrite();
                 TypeIntoLabelEditor(w, "Renamed after the import");
             }},
            {"File > Delete of a document", false,
             [this](const auto& atTheWrite) {
                 MouseClickNode(Node(">>> New <<<"));
                 t.dialogs.ExpectMessage("Are you sure to remove this item [>>> New <<<]", MsgAnswer::Yes);
                 atTheWrite();
                 TriggerMenu("MnuFile_Delete");
             }},
            {"File > Delete of a mod entry", false,
             [this](const auto& atTheWrite) {
                 MouseClickNode(Node("OSP Tourney"));
                 t.dialogs.ExpectMessage("Are you sure to remove this item [OSP Tourney]", MsgAnswer::Yes);
                 atTheWrite();
                 TriggerMenu("MnuFile_Delete");
             }},
        };
    }
    static void Nothing() {}
};

// A kill right after any change of the catalogue loses nothing: Menu.dat already holds it, and the next
// start shows the tree as it was left.
TEST_F(CatalogueOnDisk, EveryChangeIsInMenuDatBeforeTheExit) {
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        const std::vector<CatalogueNode> before = InTree();
        c.act(Nothing);
        t.dialogs.VerifyDone();
        ASSERT_NE(InTree(), before);
        EXPECT_EQ(OnDisk(), InTree());
    }
    EXPECT_EQ(t.programEnd.ends, 0);
    const std::vector<CatalogueNode> left = InTree();
    t.Restart();  // without the exit step
    t.StartUp();
    w = &t.app->FrmTarvane();
    EXPECT_EQ(InTree(), left);
}

// Menu.dat is code page 1252: a name or folder with a character outside it would come back as '?' and the
// mod would name a folder that is not there. Add MOD and Rename refuse it as a document's save does, naming
// the character, and leave the tree and Menu.dat as they were; the euro sign, which the code page has, is
// kept through a restart.
TEST_F(CatalogueOnDisk, NamesOutsideTheCodePageAreRefusedAndTheEuroSignKept) {
    const struct {
        QString name, folder;  // folders are listed in lower case
        QString refused;       // the character named, or empty when the name is kept
    } cases[] = {
        {"Сервер", "сервер", "С"},
        {"中文服务器", "中文", "中"},
        {"Ωmega", "ωmega", "Ω"},
        {"€uro", "€uro", ""},
    };
    for (const auto& k : cases) QDir().mkpath(t.GameFolder() + k.folder);
    QDir().mkpath(t.GameFolder() + "osp");
    CatalogueNodeId doc = AddDocument(tournament, "Doc", "Data1.tvx", kDocA);
    w->documents->Catalogue().SaveModCatalogue();
    const QString tail = ", which Menu.dat cannot store";
    auto addMod = [&](const QString& name, const QString& folder, const QString& refusal) {
        t.dialogs.ExpectModal("Frm_AddMod", [&](QWidget* window) {
            auto* dialog = static_cast<Frm_AddMod*>(window);
            dialog->CmbModDir->setCurrentIndex(dialog->CmbModDir->findText(folder));
            ASSERT_GE(dialog->CmbModDir->currentIndex(), 0) << folder.toStdString();
            QTest::mouseClick(dialog->TxtModName, Qt::LeftButton);
            QTest::keyClick(dialog->TxtModName, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(dialog->TxtModName, Qt::Key_Backspace);
            KeyClicksAnyText(dialog->TxtModName, name);
            ASSERT_EQ(dialog->TxtModName->text(), name);
            if (!refusal.isEmpty()) t.dialogs.ExpectMessage(refusal, MsgAnswer::Ok, MsgIcon::Information);
            QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
            t.dialogs.VerifyDone();
            EXPECT_EQ(dialog->isVisible(), !refusal.isEmpty());
            if (dialog->isVisible()) QTest::mouseClick(dialog->CmdCancel, Qt::LeftButton);
        });
        TriggerMenu("MnuFile_AddMOD");
        t.dialogs.VerifyDone();
    };
    auto rename = [&](const QString& name, const QString& refusal) {
        MouseClickNode(doc);
        TriggerMenu("MnuFile_EditName");
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : w->documents->Catalogue().fs_game->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        KeyClicksAnyText(editor, name);
        if (!refusal.isEmpty()) t.dialogs.ExpectMessage(refusal, MsgAnswer::Ok, MsgIcon::Information);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        t.dialogs.VerifyDone();
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        const std::vector<CatalogueNode> tree = InTree();
        const QByteArray menu = t.folder.Read("Menu.dat");
        const bool kept = k.refused.isEmpty();
        const QString character = "the character \"" + k.refused + '"';
        const QString folderCharacter = "the character \"" + k.folder.left(1) + '"';
        addMod(k.name, "osp", kept ? QString() : "The Q3Mod name holds " + character + tail);
        addMod(
            "Plain", k.folder,
            kept ? QString()
                 : "The folder [" + k.folder + "] can not be used: its name holds " + folderCharacter + tail);
        rename(k.name, kept ? QString() : "The name holds " + character + tail + "; the name stays [Doc]");
        if (kept) {
            ASSERT_EQ(InTree().size(), tree.size() + 2);
            EXPECT_EQ(InTree()[tree.size()], (CatalogueNode{k.name, "osp", 0}));
            EXPECT_EQ(InTree()[tree.size() + 1], (CatalogueNode{"Plain", k.folder, 0}));
            EXPECT_EQ(w->documents->Catalogue().NodeText(doc), k.name);
            EXPECT_EQ(OnDisk(), InTree());
        } else {
            EXPECT_EQ(InTree(), tree);
            EXPECT_EQ(w->documents->Catalogue().NodeText(doc), "Doc");
            EXPECT_EQ(t.folder.Read("Menu.dat"), menu);
        }
    }
    // The euro sign is byte 0x80 of the code page, and the next start reads it back.
    EXPECT_TRUE(t.folder.Read("Menu.dat").contains("\x80uro\xA4osp\xA4"));
    const std::vector<CatalogueNode> left = InTree();
    t.Restart();
    t.StartUp();
    w = &t.app->FrmTarvane();
    EXPECT_EQ(InTree(), left);
}

// A change that finds no room for Menu.dat stands in the tree; Menu.dat stays byte for byte, the operator
// is told as at the exit, and the exit writes the catalogue once there is room.
TEST_F(CatalogueOnDisk, AChangeThatFindsNoRoomKeepsMenuDatAndSaysWhy) {
    // A catalogue larger than any document here, so that a new document fits where the grown catalogue
    // does not.
    w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, QString(20000, u'x'), "baseq3");
    w->documents->Catalogue().SaveModCatalogue();
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        const QByteArray before = t.folder.Read("Menu.dat");
        const std::vector<CatalogueNode> tree = InTree();
        {
            FullDisk full(c.writesADocument ? static_cast<rlim_t>(before.size()) : 0);
            c.act([&] {
                t.dialogs.ExpectMessage("Menu.dat could not be written: File too large", MsgAnswer::Ok,
                                        MsgIcon::Critical);
            });
        }
        t.dialogs.VerifyDone();
        EXPECT_NE(InTree(), tree);
        EXPECT_EQ(t.folder.Read("Menu.dat"), before);
        EXPECT_TRUE(w->isVisible());
    }
    TriggerMenu("MnuFile_Exit");
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(OnDisk(), InTree());
}

// After a load that stopped at an error the unread lines are only in Menu.dat: the changes wait for the
// exit, which keeps the original as Menu.dat.bak before it rewrites the file.
struct CatalogueAfterAFailedLoad : CatalogueOnDisk {
    const QByteArray original = Bytes(
        "Tournament|baseq3|\r\nFree For All Deathmatch|baseq3|\r\nTeam Deathmatch|baseq3|\r\n"
        "Capture the Flag|baseq3|\r\nUnread|Data9.tvx|9\r\nAlso unread|osp|\r\n");
    void SetUp() override {
        t.folder.Write("Menu.dat", original);
        t.dialogs.ExpectMessage("Number: ", MsgAnswer::Ok, MsgIcon::Critical);
        CatalogueOnDisk::SetUp();
        t.dialogs.VerifyDone();
    }
};

TEST_F(CatalogueAfterAFailedLoad, ChangesAreWrittenByTheExitThatKeepsTheOriginal) {
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        c.act(Nothing);
        t.dialogs.VerifyDone();
        EXPECT_EQ(t.folder.Read("Menu.dat"), original);
        EXPECT_FALSE(t.folder.Exists("Menu.dat.bak"));
    }
    TriggerMenu("MnuFile_Exit");
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.folder.Read("Menu.dat.bak"), original);
    EXPECT_EQ(OnDisk(), InTree());
}

}  // namespace
