/*
 * Tests the CFG tab. It checks how a typed name becomes a config file name, which names are
 * refused, and how a mod's folder is found from its tag. It also runs the list, add, delete and
 * edit commands that act on the files of a document's mod folder. CfgFixture drives the commands
 * directly on a TestApp whose fakes answer and record message boxes, modal dialogs, popups and
 * started processes. CfgTab shows the main window instead and works through real clicks, keys and
 * menu triggers. After each command the tests check both the disk and the list entries.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "documents/CfgFiles.h"
#include "documents/Frm_AddCfgFile.h"
#include "services/MainTabs.h"
#include "support/FakeOpener.h"
#include "support/MainWindowFixture.h"
#include "support/TestApp.h"
#include "widgets/TabControl.h"

namespace {

// A game folder whose mod folder "MyMod" (tag "mymod") holds a few files, and a document of that mod
// selected in the tree.
struct CfgFixture {
    TestApp t;
    Frm_Tarvane& main = t.app->FrmTarvane();
    // Set by the constructor to the document node under the mod.
    CatalogueNodeId document = kNoCatalogueNode;

    // The game folder is changed before the mod folder is made, so ModFolder and every path helper
    // follow the new folder.
    explicit CfgFixture(const QString& gameFolder = {}) {
        if (!gameFolder.isEmpty()) t.app->options().Change().gameFolder = gameFolder;
        QDir().mkpath(ModFolder());
        // The tag is lower case while the folder on disk is "MyMod", so every command here depends
        // on the tag being matched to the folder in any case.
        CatalogueNodeId mod = main.documents->Catalogue().AddCatalogueNode(
            kNoCatalogueNode, QStringLiteral("My mod"), QStringLiteral("mymod"));
        document = main.documents->Catalogue().AddCatalogueNode(mod, QStringLiteral("Server one"),
                                                                QStringLiteral("Data7.tvx"));
        main.documents->Catalogue().SelectNode(document);
    }
    // Read from the options each time, so it follows a change made after construction.
    QString GameFolder() const { return t.app->options().Value().gameFolder; }
    QString ModFolder() const { return GameFolder() + QStringLiteral("MyMod"); }
    QString CfgPath(const QString& name) const { return ModFolder() + u'/' + name; }
    // ASSERT_TRUE in a void helper returns from the helper only. The default bytes are one CR LF
    // line, so a file that is kept can be told from one that was emptied.
    void WriteCfg(const QString& name, const QByteArray& bytes = "set a 1\r\n") const {
        QFile f(CfgPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList Entries() const {
        QStringList names;
        for (int i = 0; i < main.documents->CfgFiles().Cfg->count(); ++i)
            names << main.documents->CfgFiles().Cfg->item(i)->text();
        return names;
    }
    QList<Qt::CheckState> Ticks() const {
        QList<Qt::CheckState> ticks;
        for (int i = 0; i < main.documents->CfgFiles().Cfg->count(); ++i)
            ticks << main.documents->CfgFiles().Cfg->item(i)->checkState();
        return ticks;
    }
    // Opens the add dialog from the Cfg menu, types the name and presses Ok, expecting the message
    // `okMessage` with `icon` when set; reports whether the dialog closed.
    bool AddThroughDialog(const QString& typed, const QString& okMessage = {}, MsgIcon icon = MsgIcon::None) {
        bool closed = false;
        // The callback runs while the dialog is shown. closed is read after Ok, while the dialog
        // can still report whether it hid.
        t.dialogs.ExpectModal(QStringLiteral("Frm_AddCfgFile"), [&](QWidget* w) {
            auto& dlg = static_cast<Frm_AddCfgFile&>(*w);
            dlg.Text1->setText(typed);
            // The box comes up during the click, so it must be queued before Command1 is clicked.
            if (!okMessage.isEmpty()) t.dialogs.ExpectMessage(okMessage, MsgAnswer::Ok, icon);
            dlg.Command1->click();
            closed = !dlg.isVisible();
        });
        // The trigger opens the dialog that the ExpectModal above was waiting for.
        main.documents->CfgFiles().MnuCfg_AddCfgFile->trigger();
        return closed;
    }
};

// The shown main window on the CFG tab of a document of the mod "MyMod", whose folder holds two files.
struct CfgTab : MainWindowFixture {
    QListWidget* cfg = nullptr;

    void SetUp() override {
        MainWindowFixture::SetUp();
        // Two files, so the list has a neighbour left over after a deletion.
        for (const char* name : {"a.cfg", "b.cfg"})
            t.folder.Write(QStringLiteral("game/MyMod/") + name, "set a 1\r\n");
        CatalogueNodeId mod = w->documents->Catalogue().AddCatalogueNode(
            kNoCatalogueNode, QStringLiteral("My mod"), QStringLiteral("mymod"));
        CatalogueNodeId doc = AddDocument(mod, "Server one", "Data7.tvx", Bytes("[Tarvane_6]\r\n"));
        // The window is made active so the key presses and clicks below reach it.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Clicking the document's node makes it the current document before the CFG tab is opened.
        MouseClickNode(doc);
        QTest::mouseClick(w->TabMain, Qt::LeftButton, {}, w->TabMain->CaptionRect(MainTab::Cfg).center());
        cfg = w->documents->CfgFiles().Cfg;
        // Opening the tab filled the list with both files from MyMod.
        ASSERT_EQ(cfg->count(), 2);
    }
    // The check covers both files on disk and the list count, so a delete that touched either one
    // fails it.
    bool BothFilesAndEntriesKept() const {
        return QFile::exists(t.GameFolder() + "MyMod/a.cfg") &&
               QFile::exists(t.GameFolder() + "MyMod/b.cfg") && cfg->count() == 2;
    }
};

}  // namespace

// The cases fit one rule: a name whose last four characters are a dot and three more is kept as
// typed, in any case and with any ending. Anything else gets ".cfg" added, so "a.cf" becomes
// "a.cf.cfg" and "abc." becomes "abc..cfg".
TEST(CfgFilesName, ExtensionRule) {
    const struct {
        const char* typed;
        const char* result;
    } cases[] = {
        {"server", "server.cfg"},   {"a", "a.cfg"},       {"ab", "ab.cfg"},
        {"abc", "abc.cfg"},         {"abcd", "abcd.cfg"}, {"server.cfg", "server.cfg"},
        {"notes.txt", "notes.txt"}, {"x.CFG", "x.CFG"},   {"a.cf", "a.cf.cfg"},
        {".cfg", ".cfg"},           {"abc.", "abc..cfg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CfgFileNameWithExtension(QString::fromUtf8(c.typed)), QString::fromUtf8(c.result))
            << c.typed;
}

// Refused names are the empty name, any "..", slashes of either kind, blanks, tabs, ';', quotes,
// line breaks and a leading ':'. Tarvane.cfg and PbSv.cfg are refused in any case. A colon inside
// the name and "Tarvane2.cfg" pass, since only those exact names are reserved.
TEST(CfgFilesName, SafeNameRule) {
    const struct {
        QString name;
        bool safe;
    } cases[] = {
        {QStringLiteral("server.cfg"), true},
        {QStringLiteral("ffa-rules_2.cfg"), true},
        {QStringLiteral("Tourney.CFG"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../autoexec.cfg"), false},
        {QStringLiteral("a..cfg"), false},
        {QStringLiteral("sub/x.cfg"), false},
        {QStringLiteral("sub\\x.cfg"), false},
        {QStringLiteral("my server.cfg"), false},
        {QStringLiteral("a\tb.cfg"), false},
        {QStringLiteral("a;quit.cfg"), false},
        {QStringLiteral("a\"b.cfg"), false},
        {QStringLiteral("a\r\nb.cfg"), false},
        {QStringLiteral("a\nrcon.cfg"), false},
        {QStringLiteral(":server.cfg"), false},
        {QStringLiteral(":/server.cfg"), false},
        {QStringLiteral("a:b.cfg"), true},
        {QStringLiteral("Tarvane.cfg"), false},
        {QStringLiteral("PbSv.CfG"), false},
        {QStringLiteral("Tarvane2.cfg"), true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeCfgFileName(c.name), c.safe) << c.name.toStdString();
}

TEST(CfgFilesName, ModFolderIsFoundInAnyCaseAndOnlyForAPlainTag) {
    TempProgramFolder f;
    QDir().mkpath(f.File(QStringLiteral("game/MyMod")));
    QDir().mkpath(f.File(QStringLiteral("game/baseq3")));
    f.Write(QStringLiteral("game/afile"), "x");
    const QString game = f.File(QStringLiteral("game/"));
    // The tag matches in any case, and the result carries the folder's name as it is on disk.
    EXPECT_EQ(ResolveModFolder(game, QStringLiteral("mymod")), game + QStringLiteral("MyMod"));
    EXPECT_EQ(ResolveModFolder(game, QStringLiteral("baseq3")), game + QStringLiteral("baseq3"));
    EXPECT_TRUE(ResolveModFolder(game, QStringLiteral("missing")).isEmpty());
    // A plain file with the tag's name, a tag holding a path, and an empty tag all give an empty
    // string, the same as a missing folder.
    EXPECT_TRUE(ResolveModFolder(game, QStringLiteral("afile")).isEmpty());
    EXPECT_TRUE(ResolveModFolder(game, QStringLiteral("../game/baseq3")).isEmpty());
    EXPECT_TRUE(ResolveModFolder(game, QString()).isEmpty());
}

TEST(CfgFilesList, FillListsTheModsCfgFilesUntickedAndClearsTicks) {
    CfgFixture c;
    c.WriteCfg(QStringLiteral("tourney.cfg"));
    c.WriteCfg(QStringLiteral("Ctf.CFG"));
    c.WriteCfg(QStringLiteral("readme.txt"));
    c.WriteCfg(QStringLiteral(".hidden.cfg"));
    // The program's own files, as the start copies them into the game.
    c.WriteCfg(QStringLiteral("TARVANE.cfg"));
    c.WriteCfg(QStringLiteral("pbsv.CFG"));
    // A folder whose name ends ".cfg" is not a file and stays out.
    QDir().mkpath(c.CfgPath(QStringLiteral("folder.cfg")));

    c.main.documents->CfgFiles().FillCfgFileList();
    // Only files ending ".cfg" in any case are listed. The readme, the dot file, the program files
    // and the folder stay out.
    EXPECT_EQ(c.Entries(), (QStringList{"Ctf.CFG", "tourney.cfg"}));
    EXPECT_EQ(c.Ticks(), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked}));
    // The fill leaves no current row, so Delete and Edit have nothing chosen until the operator
    // picks one.
    EXPECT_EQ(c.main.documents->CfgFiles().Cfg->currentRow(), -1);

    c.main.documents->CfgFiles().Cfg->item(1)->setCheckState(Qt::Checked);
    c.main.documents->CfgFiles().FillCfgFileList();
    // A fill rebuilds the entries, so ticks set before it are cleared.
    EXPECT_EQ(c.Ticks(), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked}));
}

TEST(CfgFilesList, FillGivesAnEmptyListWithoutCfgFilesOrModFolder) {
    CfgFixture c;
    // AddCfgEntry puts an entry in the list without a file behind it. The fill drops such entries,
    // both with an empty mod folder and with none.
    AddCfgEntry(c.main.documents->CfgFiles().Cfg, QStringLiteral("stale.cfg"));
    c.main.documents->CfgFiles().FillCfgFileList();
    EXPECT_TRUE(c.Entries().isEmpty());

    AddCfgEntry(c.main.documents->CfgFiles().Cfg, QStringLiteral("stale.cfg"));
    QDir(c.ModFolder()).removeRecursively();
    c.main.documents->CfgFiles().FillCfgFileList();
    EXPECT_TRUE(c.Entries().isEmpty());
}

TEST(CfgFilesList, RightButtonPopsUpTheCfgMenuEvenWhenEmpty) {
    CfgFixture c;
    // The empty text answers the popup with nothing picked.
    c.t.dialogs.ExpectPopup(QString());
    // The popup comes even though the list has no entries.
    c.main.documents->CfgFiles().Cfg_MouseUp(2);
    c.main.documents->CfgFiles().Cfg_MouseUp(1);  // no popup
    c.t.dialogs.VerifyDone();

    // A picked item runs its command.
    c.t.dialogs.ExpectPopup(QStringLiteral("Add cfg file"));
    // Picking "Add cfg file" opens the add dialog, which is expected here without a callback.
    c.t.dialogs.ExpectModal(QStringLiteral("Frm_AddCfgFile"));
    c.main.documents->CfgFiles().Cfg_MouseUp(2);
}

TEST(CfgFilesAdd, OkCreatesAnEmptyFileAddsAnUntickedEntryAndKeepsTheName) {
    CfgFixture c;
    c.WriteCfg(QStringLiteral("first.cfg"));
    c.main.documents->CfgFiles().FillCfgFileList();
    // A tick is set before the add, to show that adding keeps the existing ticks.
    c.main.documents->CfgFiles().Cfg->item(0)->setCheckState(Qt::Checked);

    EXPECT_TRUE(c.AddThroughDialog(QStringLiteral("ffa")));
    ASSERT_TRUE(QFileInfo(c.CfgPath(QStringLiteral("ffa.cfg"))).isFile());
    EXPECT_EQ(QFileInfo(c.CfgPath(QStringLiteral("ffa.cfg"))).size(), 0);
    // The new file gets read and write for its owner only.
    EXPECT_EQ(
        QFile::permissions(c.CfgPath(QStringLiteral("ffa.cfg"))),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The added entry is appended at the end, not sorted in, and comes unticked.
    EXPECT_EQ(c.Entries(), (QStringList{"first.cfg", "ffa.cfg"}));
    EXPECT_EQ(c.Ticks(), (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked}));
    // The dialog keeps the completed name, so it shows "ffa.cfg" at the next open.
    EXPECT_EQ(c.t.app->FrmAddCfgFile().Text1->text(), QStringLiteral("ffa.cfg"));

    // A name with another three-letter ending is created as typed; the next fill leaves it out.
    EXPECT_TRUE(c.AddThroughDialog(QStringLiteral("notes.txt")));
    EXPECT_TRUE(QFileInfo(c.CfgPath(QStringLiteral("notes.txt"))).isFile());
    EXPECT_EQ(c.Entries().last(), QStringLiteral("notes.txt"));
    c.main.documents->CfgFiles().FillCfgFileList();
    // "notes.txt" was made and listed by the add, but the fill drops it and sorts what is left.
    EXPECT_EQ(c.Entries(), (QStringList{"ffa.cfg", "first.cfg"}));
}

TEST(CfgFilesAdd, AnExistingFileIsNeitherEmptiedNorListedTwice) {
    CfgFixture c;
    c.WriteCfg(QStringLiteral("Keep.cfg"), "seta g_gametype 1\r\n");
    c.main.documents->CfgFiles().FillCfgFileList();
    // Both typings name the existing Keep.cfg: its bytes stay, there is still one entry, and that
    // entry becomes current.
    for (const QString& typed : {QStringLiteral("Keep"), QStringLiteral("keep.CFG")}) {
        EXPECT_TRUE(c.AddThroughDialog(typed));
        QFile f(c.CfgPath(QStringLiteral("Keep.cfg")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("seta g_gametype 1\r\n"));
        EXPECT_EQ(c.Entries(), QStringList{"Keep.cfg"});
        EXPECT_EQ(c.main.documents->CfgFiles().Cfg->currentRow(), 0);
    }
    // No second file such as "keep.CFG" was made beside it, even where the disk tells case apart.
    EXPECT_EQ(QDir(c.ModFolder()).entryList(QDir::Files), QStringList{"Keep.cfg"});
}

TEST(CfgFilesAdd, RefusedNamesLeaveDialogOpenAndNothingMade) {
    const struct {
        QString typed;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("Give a config file name")},
        {QStringLiteral("../../autoexec"), QStringLiteral("can not be used as a config file name")},
        {QStringLiteral("sub/x.cfg"), QStringLiteral("can not be used as a config file name")},
        {QStringLiteral("..\\x"), QStringLiteral("can not be used as a config file name")},
        {QStringLiteral("my server"), QStringLiteral("can not be used as a config file name")},
        {QStringLiteral("a;quit"), QStringLiteral("can not be used as a config file name")},
        {QStringLiteral("a\"b"), QStringLiteral("can not be used as a config file name")},
        {QStringLiteral("a\nb"), QStringLiteral("can not be used as a config file name")},
        {QStringLiteral(":ffa"), QStringLiteral("\\\" or \"..\", and not beginning with \":\"")},
        {QStringLiteral("tarvane"),
         QStringLiteral(
             "\"tarvane.cfg\" can not be used as a config file name: Tarvane writes that file itself.")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        CfgFixture c;
        // Each refused name leaves the dialog open and the message box shown. No file is made in
        // the mod folder or the game folder, and the typed text stays unchanged.
        EXPECT_FALSE(c.AddThroughDialog(k.typed, k.message, MsgIcon::Information));
        EXPECT_TRUE(c.Entries().isEmpty());
        EXPECT_TRUE(QDir(c.ModFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_TRUE(QDir(c.GameFolder()).entryList({QStringLiteral("*.cfg")}, QDir::Files).isEmpty());
        EXPECT_EQ(c.t.app->FrmAddCfgFile().Text1->text(), k.typed);
    }
}

TEST(CfgFilesAdd, MissingModFolderShowsTheShortErrorBoxAndKeepsTheDialogOpen) {
    CfgFixture c;
    QDir(c.ModFolder()).removeRecursively();
    // With the mod folder gone, Ok shows a Critical "Path not found" box and does not make the
    // folder again.
    EXPECT_FALSE(
        c.AddThroughDialog(QStringLiteral("ffa"), QStringLiteral("Path not found"), MsgIcon::Critical));
    EXPECT_TRUE(c.Entries().isEmpty());
    EXPECT_FALSE(QDir(c.ModFolder()).exists());
}

TEST(CfgFilesAdd, CancelOnlyHides) {
    CfgFixture c;
    c.t.dialogs.ExpectModal(QStringLiteral("Frm_AddCfgFile"), [](QWidget* w) {
        auto& dlg = static_cast<Frm_AddCfgFile&>(*w);
        dlg.Text1->setText(QStringLiteral("ffa"));
        // Command2 is the dialog's cancel button. It hides the dialog and makes nothing.
        dlg.Command2->click();
        EXPECT_FALSE(dlg.isVisible());
    });
    c.main.documents->CfgFiles().MnuCfg_AddCfgFile->trigger();
    EXPECT_TRUE(c.Entries().isEmpty());
    EXPECT_TRUE(QDir(c.ModFolder()).entryList(QDir::Files).isEmpty());
}

TEST(CfgFilesDelete, YesDeletesTheFileAndEntryNoKeepsBoth) {
    CfgFixture c;
    c.WriteCfg(QStringLiteral("a.cfg"));
    c.WriteCfg(QStringLiteral("b.cfg"));
    c.main.documents->CfgFiles().FillCfgFileList();
    c.main.documents->CfgFiles().Cfg->setCurrentRow(1);

    // Answering No keeps both the file and its entry.
    c.t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file b.cfg"), MsgAnswer::No,
                              MsgIcon::Information);
    c.main.documents->CfgFiles().MnuCfg_DeleteCfgFile->trigger();
    EXPECT_TRUE(QFile::exists(c.CfgPath(QStringLiteral("b.cfg"))));
    EXPECT_EQ(c.Entries(), (QStringList{"a.cfg", "b.cfg"}));

    c.t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file b.cfg"), MsgAnswer::Yes);
    c.main.documents->CfgFiles().MnuCfg_DeleteCfgFile->trigger();
    EXPECT_FALSE(QFile::exists(c.CfgPath(QStringLiteral("b.cfg"))));
    EXPECT_TRUE(QFile::exists(c.CfgPath(QStringLiteral("a.cfg"))));
    EXPECT_EQ(c.Entries(), QStringList{"a.cfg"});
}

TEST(CfgFilesDelete, TheRemovedEntryLeavesNoCurrentEntryBehind) {
    // A second Delete must not offer a neighbour the operator never chose.
    CfgFixture c;
    for (const char* name : {"a.cfg", "b.cfg", "c.cfg"}) c.WriteCfg(QString::fromLatin1(name));
    c.main.documents->CfgFiles().FillCfgFileList();
    c.main.documents->CfgFiles().Cfg->setCurrentRow(1);
    c.t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file b.cfg"), MsgAnswer::Yes);
    c.main.documents->CfgFiles().MnuCfg_DeleteCfgFile->trigger();
    EXPECT_EQ(c.Entries(), (QStringList{"a.cfg", "c.cfg"}));
    // After the delete no row is current, so a second Delete cannot fall on a neighbour of b.cfg.
    EXPECT_EQ(c.main.documents->CfgFiles().Cfg->currentRow(), -1);

    c.t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file "), MsgAnswer::Yes);
    c.main.documents->CfgFiles().MnuCfg_DeleteCfgFile->trigger();
    // The bare question names no file, and Yes to it deletes nothing.
    EXPECT_EQ(c.t.dialogs.shownTexts.last(), QStringLiteral("Are u sure to delete the file "));
    EXPECT_EQ(c.Entries(), (QStringList{"a.cfg", "c.cfg"}));
    EXPECT_TRUE(QFile::exists(c.CfgPath(QStringLiteral("c.cfg"))));
}

TEST(CfgFilesDelete, FileGoneOutsideShowsNoFileFoundAndKeepsTheEntry) {
    CfgFixture c;
    c.WriteCfg(QStringLiteral("gone.cfg"));
    c.main.documents->CfgFiles().FillCfgFileList();
    c.main.documents->CfgFiles().Cfg->setCurrentRow(0);
    // The file is removed behind the list's back, so the entry stays while the file is gone.
    QFile::remove(c.CfgPath(QStringLiteral("gone.cfg")));
    c.t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file gone.cfg"), MsgAnswer::Yes)
        .ExpectMessage(QStringLiteral("No file found for delete"), MsgAnswer::Ok, MsgIcon::Information);
    c.main.documents->CfgFiles().MnuCfg_DeleteCfgFile->trigger();
    EXPECT_EQ(c.Entries(), QStringList{"gone.cfg"});
}

TEST(CfgFilesDelete, NoCurrentEntryAsksTheBareQuestionAndDeletesNothing) {
    CfgFixture c;
    c.WriteCfg(QStringLiteral("a.cfg"));
    c.main.documents->CfgFiles().FillCfgFileList();
    // Right after a fill no row is current, so the question names no file.
    c.t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file "), MsgAnswer::Yes);
    c.main.documents->CfgFiles().MnuCfg_DeleteCfgFile->trigger();
    EXPECT_EQ(c.t.dialogs.shownTexts.last(), QStringLiteral("Are u sure to delete the file "));
    EXPECT_TRUE(QFile::exists(c.CfgPath(QStringLiteral("a.cfg"))));
    EXPECT_EQ(c.Entries(), QStringList{"a.cfg"});
}

TEST(CfgFilesDelete, AnEntryThatIsNoPlainNameDeletesNothingOutsideTheModFolder) {
    CfgFixture c;
    c.t.folder.Write(QStringLiteral("game/victim.cfg"), "keep");
    // The entry is added directly, skipping the name checks the add dialog makes.
    AddCfgEntry(c.main.documents->CfgFiles().Cfg, QStringLiteral("../victim.cfg"));
    c.main.documents->CfgFiles().Cfg->setCurrentRow(0);
    c.t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file ../victim.cfg"), MsgAnswer::Yes)
        .ExpectMessage(QStringLiteral("No file found for delete"));
    c.main.documents->CfgFiles().MnuCfg_DeleteCfgFile->trigger();
    // The file one folder up survives, and the box reports no file found.
    EXPECT_TRUE(QFile::exists(c.GameFolder() + QStringLiteral("victim.cfg")));
}

TEST(CfgFilesEdit, OpensTheFileInTheEditorAlsoWithBlanksInThePath) {
    TempProgramFolder other;
    // The game folder path has blanks, and the editor call must still get the whole path as one
    // program.
    const QString gameFolder = other.File(QStringLiteral("Quake III Arena/"));
    CfgFixture c(gameFolder);
    c.WriteCfg(QStringLiteral("ffa.cfg"));
    c.main.documents->CfgFiles().FillCfgFileList();
    c.main.documents->CfgFiles().Cfg->setCurrentRow(0);
    c.main.documents->CfgFiles().MnuCfg_EditCfgFile->trigger();
    ASSERT_EQ(c.t.processes.calls.size(), 1u);
    // The process fake records each start by kind and program, and no real editor runs.
    EXPECT_EQ(c.t.processes.calls[0].kind, QStringLiteral("editor"));
    EXPECT_EQ(c.t.processes.calls[0].program, gameFolder + QStringLiteral("MyMod/ffa.cfg"));
    EXPECT_EQ(c.Entries(), QStringList{"ffa.cfg"});
}

// The desktop's opener (a script in its place) finds no editor: the box says so and names what to set.
TEST(CfgFilesEdit, AnOpenerThatFailsIsReported) {
    CfgFixture c;
    c.WriteCfg(QStringLiteral("ffa.cfg"));
    c.main.documents->CfgFiles().FillCfgFileList();
    c.main.documents->CfgFiles().Cfg->setCurrentRow(0);
    // openForReal lets the process fake start the opener for real. FakeOpener takes its place,
    // exits with status 3 and writes the given line.
    c.t.processes.openForReal = true;
    FakeOpener opener(3, "xdg-open: no method available for opening 'ffa.cfg'");
    c.t.dialogs.ExpectMessage(QStringLiteral("The text editor could not be started for ") +
                                  c.CfgPath("ffa.cfg") +
                                  QStringLiteral("\r\nxdg-open found no program to open the file with."),
                              MsgAnswer::Ok, MsgIcon::Critical);
    c.main.documents->CfgFiles().MnuCfg_EditCfgFile->trigger();
    c.t.dialogs.VerifyDone();
    // The box also names the command that sets a default text editor.
    EXPECT_TRUE(c.t.dialogs.shownTexts.value(0).contains(
        QStringLiteral("xdg-mime default EDITOR.desktop text/plain")));
    // The opener got the file's path as its only argument, recorded one argument per line.
    EXPECT_EQ(opener.Arguments(), QFile::encodeName(c.CfgPath("ffa.cfg")) + "\n");
}

// An opener still running when the wait ends (on a slow machine) that then finds no editor gets the same
// box, when it ends.
TEST(CfgFilesEdit, AnOpenerThatFailsAfterTheWaitIsReportedWhenItEnds) {
    CfgFixture c;
    c.WriteCfg(QStringLiteral("ffa.cfg"));
    c.main.documents->CfgFiles().FillCfgFileList();
    c.main.documents->CfgFiles().Cfg->setCurrentRow(0);
    c.t.processes.openForReal = true;
    // A zero wait ends before the held opener can exit, so at the trigger it is still running and
    // no box shows yet.
    c.t.processes.openerWaitMs = 0;
    FakeOpener opener(3, "xdg-open: no method available for opening 'ffa.cfg'", 0,
                      FakeOpener::Held::UntilReleased);
    c.main.documents->CfgFiles().MnuCfg_EditCfgFile->trigger();
    EXPECT_TRUE(c.t.dialogs.shownTexts.isEmpty());
    // The late box also carries the opener's own error line.
    c.t.dialogs.ExpectMessage(QStringLiteral("The text editor could not be started for ") +
                                  c.CfgPath("ffa.cfg") +
                                  QStringLiteral("\r\nxdg-open found no program to open the file with.\r\n"
                                                 "xdg-open: no method available for opening 'ffa.cfg'"),
                              MsgAnswer::Ok, MsgIcon::Critical);
    opener.Release();
    // The box shows only when the opener ends, which can take a while on a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.t.dialogs.shownTexts.isEmpty(); }, 30000));
    c.t.dialogs.VerifyDone();
    EXPECT_EQ(opener.Arguments(), QFile::encodeName(c.CfgPath("ffa.cfg")) + "\n");
}

TEST(CfgFilesEdit, NoEntryOpensNothingAndAMissingFileIsReported) {
    CfgFixture c;
    c.WriteCfg(QStringLiteral("ffa.cfg"));
    c.main.documents->CfgFiles().FillCfgFileList();
    // No current row, so no editor is started.
    c.main.documents->CfgFiles().MnuCfg_EditCfgFile->trigger();
    EXPECT_TRUE(c.t.processes.calls.empty());

    c.main.documents->CfgFiles().Cfg->setCurrentRow(0);
    QFile::remove(c.CfgPath(QStringLiteral("ffa.cfg")));
    // A current entry whose file has gone gets a Critical "File not found" box and no editor.
    c.t.dialogs.ExpectMessage(QStringLiteral("File not found"), MsgAnswer::Ok, MsgIcon::Critical);
    c.main.documents->CfgFiles().MnuCfg_EditCfgFile->trigger();
    EXPECT_TRUE(c.t.processes.calls.empty());
}

// The list shows no entry chosen, although Qt marks one as current: the Tab key brought the focus into the
// list, or a Ctrl-click took the selection away. Edit > Delete then asks the bare question and Yes deletes
// nothing, as with no current entry.
TEST_F(CfgTab, DeleteWithNoEntryShownChosenDeletesNothing) {
    // Tab presses, at most 30, move the focus into the list. That makes an entry current without
    // selecting one.
    for (int i = 0; i < 30 && !cfg->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(cfg->hasFocus());
    ASSERT_NE(cfg->currentItem(), nullptr);
    ASSERT_TRUE(cfg->selectedItems().isEmpty());
    t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file "), MsgAnswer::Yes,
                            MsgIcon::Information);
    // The Edit menu's Delete acts on the CFG list while that tab is shown.
    TriggerMenu("MnuEdit_Delete");
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.dialogs.shownTexts.last().toStdString(), "Are u sure to delete the file ");
    ASSERT_TRUE(BothFilesAndEntriesKept());

    QListWidgetItem* b = cfg->item(1);
    QTest::mouseClick(cfg->viewport(), Qt::LeftButton, {}, cfg->visualItemRect(b).center());
    ASSERT_TRUE(b->isSelected());
    // A Ctrl-click on the selected entry deselects it but leaves it current.
    QTest::mouseClick(cfg->viewport(), Qt::LeftButton, Qt::ControlModifier, cfg->visualItemRect(b).center());
    ASSERT_EQ(cfg->currentItem(), b);
    ASSERT_FALSE(b->isSelected());
    t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file "), MsgAnswer::Yes);
    TriggerMenu("MnuEdit_Delete");
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.dialogs.shownTexts.last().toStdString(), "Are u sure to delete the file ");
    ASSERT_TRUE(BothFilesAndEntriesKept());

    // The entry chosen again is the one asked about and deleted.
    QTest::mouseClick(cfg->viewport(), Qt::LeftButton, {}, cfg->visualItemRect(b).center());
    t.dialogs.ExpectMessage(QStringLiteral("Are u sure to delete the file b.cfg"), MsgAnswer::Yes);
    TriggerMenu("MnuEdit_Delete");
    t.dialogs.VerifyDone();
    EXPECT_FALSE(QFile::exists(t.GameFolder() + "MyMod/b.cfg"));
    EXPECT_EQ(cfg->count(), 1);
}
