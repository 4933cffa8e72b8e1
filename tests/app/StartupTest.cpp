/*
 * Tests of the program's start, its exit and the options it stores. The tests drive a TestApp or
 * fixture whose dialogs, processes, program end and options store are doubles, and they check the
 * results through those doubles: the catalogue file Menu.dat, stored option keys, the boxes shown
 * and the programEnd.ends counter. Each dialogs expectation queues one answer, and VerifyDone
 * checks that every queued answer was used. Later tests cover the single-instance lock, the
 * options dialog's Ok paths, toolbar captions and tips, and the help menu. The last test runs one
 * disabled test in a child process under Xvfb with a real window manager, answering real message
 * boxes by key.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/Frm_About.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "app/OptionsHelpCommands.h"
#include "app/ToolbarCommands.h"
#include "bot_management/FrmBotScanner.h"
#include "map_rotation/FrmMapScanner.h"
#include "platform/Dialogs.h"
#include "platform/OptionsStore.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/TextFile.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/CatalogueNodes.h"
#include "support/GridLines.h"
#include "support/MainWindowFixture.h"
#include "support/TempProgramFolder.h"
#include "support/TestApp.h"

namespace {

// Whether the options file holds the key, as the program reads it.
bool Stored(const OptionsStore& optionsStore, const QString& key) {
    // The fallback is a string that a real stored value is not expected to equal, so getting it
    // back means the key is absent.
    const QString missing = QStringLiteral("\x01missing");
    return optionsStore.ReadOption(key, missing) != missing;
}

// The four default catalogue lines, each ending in CR LF, in the same order as the tree texts the
// first start shows.
QByteArray DefaultMenu() {
    return "Tournament\xA4"
           "baseq3\xA4\r\nFree For All Deathmatch\xA4"
           "baseq3\xA4\r\n"
           "Team Deathmatch\xA4"
           "baseq3\xA4\r\nCapture the Flag\xA4"
           "baseq3\xA4\r\n";
}

// Collects the text of every catalogue node in the order CatalogueNodes yields them, so a whole
// tree can be compared as one list.
QStringList TreeTexts(Frm_Tarvane& w) {
    QStringList texts;
    for (CatalogueNodeId n : CatalogueNodes(w.documents->Catalogue()))
        texts << w.documents->Catalogue().NodeText(n);
    return texts;
}

}  // namespace

// A start with no Menu.dat writes the default catalogue bytes and builds every window with its
// title before the main window shows maximised.
TEST(Startup, FirstStartWritesTheDefaultCatalogueAndTitlesTheWindows) {
    TestApp t;
    t.StartUp();
    ASSERT_FALSE(t.app->Ended());
    Frm_Tarvane& w = t.app->FrmTarvane();
    EXPECT_EQ(TreeTexts(w),
              (QStringList{"Tournament", "Free For All Deathmatch", "Team Deathmatch", "Capture the Flag"}));
    EXPECT_EQ(t.folder.Read("Menu.dat"), DefaultMenu());
    EXPECT_EQ(w.windowTitle(), "Tarvane");
    EXPECT_EQ(t.app->FrmSettings().windowTitle(), "Settings");
    EXPECT_EQ(t.app->FrmMapScannerWindow().windowTitle(), "Map Scanner");
    EXPECT_EQ(t.app->FrmBotScannerWindow().windowTitle(), "Bot Scanner");
    EXPECT_EQ(t.app->FrmAbout().windowTitle(), "About");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.TabMain->CurrentTab(), 0);
    // The tab control stays hidden until a document is opened; with no document, Save is disabled
    // while adding a config file is allowed.
    EXPECT_FALSE(w.TabMain->isVisible());
    EXPECT_FALSE(w.documents->Menu().MnuFile_Save->isEnabled());
    EXPECT_TRUE(w.documents->Menu().MnuFile_AddConfigFile->isEnabled());
    // The defaults of the options.
    const ProgramOptions& o = t.app->options().Value();
    EXPECT_EQ(o.showMessageWhenModNotFound, 1);
    EXPECT_EQ(o.showToolTips, 1);
    EXPECT_EQ(o.serverProgram, "quake3.exe");
    // The default separators are runs of dashes, 55 for the description and 40 for the value.
    EXPECT_EQ(o.separatorDescription, QString(55, '-'));
    EXPECT_EQ(o.separatorValue, QString(40, '-'));
    EXPECT_EQ(o.rotationPrefix, "d");
    EXPECT_EQ(o.internetAccess, "Default");
    EXPECT_EQ(o.internetTimeout, "20");
    EXPECT_TRUE(o.minimizeAfterStart);
    EXPECT_FALSE(o.exitAfterStart);
}

// With no stored Quake3Path, the game folder falls back to this fixed system path, which ends in a
// slash like every folder option.
TEST(Startup, GameFolderDefaultsToTheDebianPlace) {
    TestApp t(false);
    EXPECT_EQ(t.app->options().Value().gameFolder, "/usr/share/games/quake3/");
}

// A stored Grid of "1" or "2" makes the main window while the options load; "0" and any value that
// is no number leave it unmade.
TEST(Startup, StoredGridCreatesTheMainWindowWhileTheOptionsLoad) {
    struct Case {
        const char* grid;
        bool created;
        bool lines;
    } cases[] = {{"1", true, true}, {"2", true, false}, {"0", false, false}, {"x", false, false}};
    for (const Case& c : cases) {
        TestApp t;
        t.optionsStore->WriteOption("Grid", c.grid);
        // Only the settings window is asked for here, so any main window that exists was made by
        // loading the options.
        t.app->FrmSettings();
        EXPECT_EQ(MainWindowMade(), c.created) << c.grid;
        if (c.created) {
            // The list, built when its tab first shows, draws the lines as the option says.
            ShowEveryTab(t.app->FrmTarvane());
            EXPECT_EQ(DrawsGridLines(t.app->FrmTarvane().settingsCommands->Server), c.lines) << c.grid;
            // Four nodes means the default catalogue was read once; a second read would add its
            // four lines again.
            EXPECT_EQ(CatalogueNodes(t.app->FrmTarvane().documents->Catalogue()).size(), 4)
                << "catalogue read exactly once";
        }
        // The full start that follows reuses the main window made early and must not read the
        // catalogue again.
        t.StartUp();
        EXPECT_EQ(CatalogueNodes(t.app->FrmTarvane().documents->Catalogue()).size(), 4);
    }
}

// The program before its start, for tests that write options or files first.
using StartupAfterSetUp = ProgramBeforeStart;
// The started program with its main window shown.
using StartupOnTheWindow = MainWindowFixture;

// The stored bounds are in twips and lie far off the screen, so the restored frame shows how they
// are converted.
TEST_F(StartupAfterSetUp, PlacementIsRestoredAndStoredOnlyInNormalState) {
    t.optionsStore->WriteOption("Window Top", "600");
    t.optionsStore->WriteOption("Window Left", "1500");
    t.optionsStore->WriteOption("Window Height", "9000");
    t.optionsStore->WriteOption("Window Width", "12000");
    t.optionsStore->WriteOption("Window Status", "0");
    StartUp();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->WindowStatus(), 0);
    // The stored bounds are the outer frame's, so a start and an exit give them back unchanged.
    EXPECT_EQ(w->frameGeometry(), QRect(100, 40, 800, 600));
    // Closing in the normal state writes the placement back, and since nothing moved, each key
    // keeps its stored text.
    w->close();
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.optionsStore->ReadOption("Window Status", ""), "0");
    EXPECT_EQ(t.optionsStore->ReadOption("Window Top", ""), "600");
    EXPECT_EQ(t.optionsStore->ReadOption("Window Left", ""), "1500");
    EXPECT_EQ(t.optionsStore->ReadOption("Window Height", ""), "9000");
    EXPECT_EQ(t.optionsStore->ReadOption("Window Width", ""), "12000");
}

// A first start opens maximised; restoring gives the default outer bounds 300, 300, 10935 x 8175 twips.
// A program of its own: the bounds are those of the start's own showing, with no other showing after it.
TEST(Startup, AFirstStartOpensMaximisedAndRestoresToTheDefaultBounds) {
    // A TestApp of its own, so no fixture showing moves the window before the state is changed.
    TestApp x;
    x.StartUp();
    QCoreApplication::processEvents();
    Frm_Tarvane& mx = x.app->FrmTarvane();
    EXPECT_TRUE(mx.windowState() & Qt::WindowMaximized);
    mx.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    // The default 300, 300, 10935 by 8175 twips, divided by 15, gives the outer frame 20, 20, 729
    // by 545.
    EXPECT_EQ(mx.frameGeometry(), QRect(20, 20, 729, 545));
}

// Closed while minimised: comes back maximised and the geometry keys stay as they were.
TEST_F(StartupAfterSetUp, ClosedWhileMinimisedComesBackMaximised) {
    // Status "1" is a minimised window; the start opens it maximised, and the close stores "2" and
    // leaves the width unwritten.
    t.optionsStore->WriteOption("Window Status", "1");
    t.optionsStore->WriteOption("Window Width", "12345");
    StartUp();
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    w->close();
    EXPECT_EQ(t.optionsStore->ReadOption("Window Status", ""), "2");
    EXPECT_EQ(t.optionsStore->ReadOption("Window Width", ""), "12345");
}

// Placement that cannot be read as a number is ignored as a whole, so the window opens maximised
// as on a first start.
TEST_F(StartupAfterSetUp, PlacementThatIsNoNumberFallsBackToTheDefault) {
    t.optionsStore->WriteOption("Window Width", "wide");
    t.optionsStore->WriteOption("Window Status", "zero");
    StartUp();
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
}

TEST_F(StartupOnTheWindow, ExitWritesCatalogueAndPlacementWithoutAsking) {
    // The new node goes under the second default node, so its parent field is written as "2", the
    // line of its parent counted from one; the top-level "OSP" has an empty parent field.
    w->documents->Catalogue().AddCatalogueNode(CatalogueNodes(w->documents->Catalogue())[1], "My server",
                                               "Data12.tvx");
    w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "OSP", "osp");
    // Exit writes the catalogue and the placement with no question to answer, since no box is
    // queued.
    w->documents->Menu().MnuFile_Exit->trigger();
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.folder.Read("Menu.dat"), DefaultMenu() +
                                             "My server\xA4"
                                             "Data12.tvx\xA4"
                                             "2\r\nOSP\xA4osp\xA4\r\n");
    EXPECT_EQ(t.optionsStore->ReadOption("Window Status", ""), "2");

    // The next start reads the same tree back.
    Restart();
    // Restart builds a new program, so w now points at its main window; node 4 is "My server",
    // read back under node 1.
    Frm_Tarvane& again = *w;
    ASSERT_EQ(CatalogueNodes(again.documents->Catalogue()).size(), 6);
    EXPECT_EQ(again.documents->Catalogue().Model().Parent(CatalogueNodes(again.documents->Catalogue())[4]),
              CatalogueNodes(again.documents->Catalogue())[1]);
    EXPECT_EQ(again.documents->Catalogue().NodeTag(CatalogueNodes(again.documents->Catalogue())[4]),
              "Data12.tvx");
}

// The game folder points at a path that does not exist, so the check asks; Cancel leads to a fatal
// box and the program ends.
TEST_F(StartupOnTheWindow, CancelOnTheGameFolderQuestionEndsWithoutSaving) {
    t.app->options().Change().gameFolder = t.folder.File("nogame/");
    w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "Lost", "lost");
    t.dialogs
        .ExpectMessage("The Quake3 directory is not found\r\nDo you want add this directory ?",
                       MsgAnswer::Cancel, MsgIcon::Information)
        .ExpectMessage("Tarvane wil not work because there is no Quake3 directory found", MsgAnswer::Ok,
                       MsgIcon::Critical);
    w->CheckGameFolder();
    EXPECT_EQ(t.programEnd.ends, 1);
    // The node added in this run is not written, and no Window Status is stored, which shows the
    // normal exit path did not run.
    EXPECT_EQ(t.folder.Read("Menu.dat"), DefaultMenu());
    EXPECT_EQ(t.optionsStore->ReadOption("Window Status", "none"), "none");
}

// The start tests the game folder as the main window first shows, whatever came before it.
TEST(Startup, TheFirstShowingAsksForAMissingGameFolder) {
    // The missing folder is written before the start, so the question comes from the main window's
    // first showing rather than from a direct call.
    TestApp t(false);
    t.optionsStore->WriteOption("Quake3Path", t.folder.File("nogame/"));
    t.dialogs
        .ExpectMessage("The Quake3 directory is not found\r\nDo you want add this directory ?",
                       MsgAnswer::Cancel, MsgIcon::Information)
        .ExpectMessage("Tarvane wil not work because there is no Quake3 directory found", MsgAnswer::Ok,
                       MsgIcon::Critical);
    t.StartUp();
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.programEnd.ends, 1);
    // The main window was shown before the question was asked, and it stays visible after the
    // program end is requested.
    EXPECT_TRUE(t.app->FrmTarvane().isVisible());
}

// Ok on the question opens the settings dialog as a modal; the handler types a folder that holds
// the game program and presses Ok.
TEST_F(StartupAfterSetUp, OkOnTheGameFolderQuestionOpensTheOptions) {
    t.optionsStore->WriteOption("Quake3Path", t.folder.File("nogame/"));
    t.folder.Write("q3/Quake3.exe", "");
    const QString good = t.folder.File("q3/");
    t.dialogs.ExpectMessage("The Quake3 directory is not found", MsgAnswer::Ok)
        .ExpectModal("Frm_Settings", [&](QWidget*) {
            Frm_Settings& s = t.app->FrmSettings();
            s.TxtQuake3Path->setText(good);
            s.Command2->click();
        });
    StartUp();
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.programEnd.ends, 0);
    // The folder typed in the dialog is stored as it is, with its trailing slash.
    EXPECT_EQ(t.optionsStore->ReadOption("Quake3Path", ""), good);
    // Called after the start, the check now finds the game and queues nothing, so any box would be
    // unexpected.
    w->CheckGameFolder();  // passes now, asks nothing
}

TEST(Startup, SecondCopyIsRefused) {
    QTemporaryDir dir;
    // The first lock holds the file, so the app's own lock on the same path cannot be taken.
    SingleInstance first(dir.filePath("t.lock"));
    ASSERT_EQ(first.Acquire(), SingleInstance::Result::Locked);
    SingleInstance second(dir.filePath("t.lock"));
    TestApp t;
    // The app is rebuilt with the second lock passed in, in place of the one TestApp gives it.
    t.app = std::make_unique<App>(t.folder.Path(), PlatformServices{&t.dialogs, &t.processes, &t.programEnd,
                                                                    t.optionsStore.get(), &second});
    t.dialogs.ExpectMessage("The program is already loaded in the memory", MsgAnswer::Ok, MsgIcon::Critical);
    // A refused start requests one program end and makes neither the main window nor the catalogue
    // file.
    EXPECT_FALSE(t.app->Start());
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_FALSE(MainWindowMade());
    EXPECT_FALSE(t.folder.Exists("Menu.dat"));
}

// A lock that cannot be taken says nothing of another copy: the start does not go on beside one that may
// run, and says why.
TEST(Startup, ALockThatCannotBeTakenEndsTheStartAndSaysWhy) {
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    SingleInstance lock(dir.filePath("t.lock"));
    TestApp t;
    t.app = std::make_unique<App>(t.folder.Path(), PlatformServices{&t.dialogs, &t.processes, &t.programEnd,
                                                                    t.optionsStore.get(), &lock});
    t.dialogs.ExpectMessage(
        "Tarvane cannot tell whether another copy of it is running, so it does not "
        "start:\r\n" +
            dir.path() + ": not a folder of this user's alone. Remove it, and Tarvane makes it anew.",
        MsgAnswer::Ok, MsgIcon::Critical);
    EXPECT_FALSE(t.app->Start());
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_FALSE(MainWindowMade());
    EXPECT_FALSE(t.folder.Exists("Menu.dat"));
}

// The box about an options file that cannot be read says what the start did to it: what it holds is left as
// it is, and a file open to others is closed to them. It said "as it is" while the mode went 0644 -> 0600.
TEST(Startup, TheBoxAboutUnreadableOptionsSaysWhatIsDoneToTheFile) {
    // Each case's mode gives the last sentence of the box; in both cases the file must end with
    // mode 0600 and keep its size.
    struct Case {
        mode_t mode;
        QString done;
    } cases[] = {
        {0600, "Tarvane starts with the default options and leaves the file as it is."},
        {0644,
         "Tarvane starts with the default options and leaves what the file holds as it is; only other "
         "users' access to it is taken away."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TestApp t;
        const QString path = t.optionsStore->FilePath();
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[Options]\nGrid=1\n");
            // Growing the file one byte past the limit makes the read fail with "File too large"
            // while the start text stays at its head.
            ASSERT_TRUE(f.resize(kOptionsFileMaxBytes + 1));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        t.Restart();
        t.dialogs.ExpectMessage(
            QStringLiteral("The options could not be read from %1: File too large (more than "
                           "%2 bytes)\r\n")
                    .arg(path)
                    .arg(kOptionsFileMaxBytes) +
                c.done,
            MsgAnswer::Ok, MsgIcon::Critical);
        // The data folder is still set up after the read failure, with the default options.
        EXPECT_TRUE(t.app->SetUpDataFolder());
        t.dialogs.VerifyDone();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Only the permission bits are compared, so both starting modes must end as owner read and
        // write only.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        // An unchanged size shows that the content of the file was neither cut nor rewritten.
        EXPECT_EQ(st.st_size, kOptionsFileMaxBytes + 1);
    }
}

// The started program with its main window shown.
struct OptionsOnTheWindow : MainWindowFixture {};

TEST_F(OptionsOnTheWindow, ResetRemovesTheProgramKeysAndEndsAtOnce) {
    // Four program keys and two others are stored first; the reset must remove only the program's
    // keys.
    for (const char* k : {"Window Top", "Grid", "Sep1", "OpnExit", "Server_IP", "Rcon_Pass"})
        t.optionsStore->WriteOption(k, "1");
    w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "Kept", "kept");
    t.dialogs.ExpectMessage("Reset Tarvane removes the stored options and the window placement",
                            MsgAnswer::Yes);
    w->optionsHelp->MnuOption_ClearRegister->trigger();
    EXPECT_EQ(t.programEnd.ends, 1);
    // Quake3Path is also absent after the reset, although it was never written here.
    for (const char* k : {"Window Top", "Grid", "Sep1", "OpnExit", "Quake3Path"})
        EXPECT_FALSE(Stored(*t.optionsStore, k)) << k;
    // The server address and the remote password are kept by the reset.
    EXPECT_TRUE(Stored(*t.optionsStore, "Server_IP"));
    EXPECT_TRUE(Stored(*t.optionsStore, "Rcon_Pass"));
    // The catalogue of the run is written as at a normal end.
    EXPECT_EQ(t.folder.Read("Menu.dat"), DefaultMenu() + "Kept\xA4kept\xA4\r\n");
}

// Each control is set to a value that differs from its default, so the stored keys show that Ok
// wrote every option.
TEST(Options, OkStoresEveryOptionAndTheNextStartReadsThem) {
    TestApp t;
    t.StartUp();
    Frm_Settings& s = t.app->FrmSettings();
    // The dialog builds its controls lazily, so they must exist before they are set directly.
    s.EnsureBuilt();
    s.Check3->setCheckState(Qt::Checked);
    s.Check1->setCheckState(Qt::Unchecked);
    s.Check5->setCheckState(Qt::PartiallyChecked);
    s.TxtSep1->setText("=====");
    s.Txt_Cvar_String->setText("");
    s.OpnExit->setChecked(true);
    s.Command2->click();
    EXPECT_EQ(t.programEnd.ends, 0);
    EXPECT_EQ(t.optionsStore->ReadOption("Save", ""), "1");
    // Check1 unticked stores "0" under Message; Check5 greyed stores "2" under AutosizeColom.
    EXPECT_EQ(t.optionsStore->ReadOption("Message", ""), "0");
    EXPECT_EQ(t.optionsStore->ReadOption("AutosizeColom", ""), "2");
    // Txt_Cvar_String was emptied, but CvarString holds "d", the default prefix, so an empty text
    // is not stored as empty.
    EXPECT_EQ(t.optionsStore->ReadOption("CvarString", ""), "d");
    EXPECT_EQ(t.optionsStore->ReadOption("OpnMin", ""), "False");
    EXPECT_EQ(t.optionsStore->ReadOption("OpnExit", ""), "True");
    EXPECT_EQ(t.optionsStore->ReadOption("Access", ""), "Default");

    // Restart reads the stored values back into a new program's options.
    t.Restart();
    const ProgramOptions& again = t.app->options().Value();
    EXPECT_EQ(again.autosaveAfterChanges, 1);
    EXPECT_EQ(again.autosizeColumnHeaders, 2);
    EXPECT_EQ(again.separatorDescription, "=====");
    EXPECT_TRUE(again.exitAfterStart);
    EXPECT_FALSE(again.minimizeAfterStart);
}

// Each stored value matches no control value, so the controls keep what they were built with: no
// Access entry, an unticked box, unchecked options.
TEST(Options, OddStoredValuesLeaveTheControlsAsCreated) {
    TestApp t;
    t.optionsStore->WriteOption("Access", "Carrier pigeon");
    t.optionsStore->WriteOption("Message", "7");
    t.optionsStore->WriteOption("OpnMin", "maybe");
    t.optionsStore->WriteOption("OpnExit", "False");
    Frm_Settings& s = t.app->FrmSettings();
    s.EnsureBuilt();
    EXPECT_EQ(s.Access->currentIndex(), -1);
    EXPECT_EQ(s.Access->currentText(), "");
    EXPECT_EQ(Frm_Settings::CheckValue(s.Check1), 0);
    EXPECT_FALSE(s.OpnMin->isChecked());
    EXPECT_FALSE(s.OpnExit->isChecked());
}

// The typed folder holds no game, so Ok asks, then opens a file picker; the picked program's
// folder and name replace the two texts.
TEST_F(OptionsOnTheWindow, OkWithoutAGameAsksForTheProgramAndWritesNothing) {
    t.folder.Write("q3/ioq3ded", "");
    Frm_Settings& s = t.app->FrmSettings();
    s.EnsureBuilt();
    s.TxtQuake3Path->setText(t.folder.File("empty/"));
    t.dialogs.ExpectMessage("The Quake3 directory is not found", MsgAnswer::Ok, MsgIcon::Question)
        .ExpectOpenFile(t.folder.File("q3/ioq3ded"));
    s.Command2->click();
    EXPECT_EQ(s.TxtQuake3Path->text(), t.folder.File("q3/"));
    EXPECT_EQ(s.TxtQuake3Exe->text(), "ioq3ded");
    // The first Ok only filled the texts and stored nothing; the second Ok, with a valid folder,
    // stores the program name.
    EXPECT_EQ(t.optionsStore->ReadOption("Quake3RunFile", "none"), "none");
    s.Command2->click();
    EXPECT_EQ(t.optionsStore->ReadOption("Quake3RunFile", ""), "ioq3ded");
    // The picker is offered the default program name as its starting file name.
    EXPECT_EQ(t.dialogs.fileRequests.back().fileName, "Quake3.exe");
}

// Cancel on the folder question ends the program at once, with no stored Window Status, so the
// normal exit is skipped.
TEST_F(OptionsOnTheWindow, CancelOnTheOptionsFolderQuestionEndsTheProgram) {
    Frm_Settings& s = t.app->FrmSettings();
    s.EnsureBuilt();
    s.TxtQuake3Path->setText(t.folder.File("empty/"));
    t.dialogs.ExpectMessage("The Quake3 directory is not found", MsgAnswer::Cancel)
        .ExpectMessage("Tarvane wil not work", MsgAnswer::Ok, MsgIcon::Critical);
    s.Command2->click();
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.optionsStore->ReadOption("Window Status", "none"), "none");
}

TEST_F(OptionsOnTheWindow, TouchedInternetSettingsEndTheProgramThroughTheNormalClose) {
    Frm_Settings& s = t.app->FrmSettings();
    s.show();
    // Focus entering the Timeout box is enough to mark the internet settings as touched, even
    // though no text is typed.
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(s.Timeout, &focus);
    EXPECT_TRUE(s.InternetSettingsTouched);
    t.dialogs.ExpectMessage("Your internet settings are change, You must restart tarvane");
    s.Command2->click();
    // Ok clears the flag, shows the restart box and ends the program through the normal close,
    // which stores Window Status "2".
    EXPECT_FALSE(s.InternetSettingsTouched);
    EXPECT_EQ(t.programEnd.ends, 1);
    // The timeout stored is the default "20", since focus alone changed nothing.
    EXPECT_EQ(t.optionsStore->ReadOption("Timeout", ""), "20");
    EXPECT_EQ(t.optionsStore->ReadOption("Window Status", "none"), "2");  // ExitProgram ran
}

TEST_F(OptionsOnTheWindow, LookingAtTheInternetPageTouchesNoInternetSetting) {
    Frm_Settings& s = t.app->FrmSettings();
    s.show();
    QApplication::setActiveWindow(&s);
    s.Check1->setFocus();
    ASSERT_TRUE(s.Check1->hasFocus());
    // A click on a page's tab, as the operator changes pages.
    QTabBar* tabs = s.SSTab1->tabBar();
    // Synthetic press and release on each tab change pages the way the operator does; a page
    // change may move focus into that page's controls.
    for (int page : {1, 2}) {
        const QPoint p = tabs->tabRect(page).center();
        const QPointF global = tabs->mapToGlobal(QPointF(p));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(tabs, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(tabs, &release);
        EXPECT_EQ(s.SSTab1->currentIndex(), page);
    }
    // Focus moved by a page change must not count as touching an internet setting, so Ok ends
    // nothing.
    EXPECT_FALSE(s.InternetSettingsTouched);
    s.Command2->click();
    EXPECT_EQ(t.programEnd.ends, 0);
}

TEST_F(OptionsOnTheWindow, GridCheckBoxSwitchesEveryCategoryList) {
    t.app->FrmSettings().EnsureBuilt();
    t.app->FrmSettings().Check2->setCheckState(Qt::Checked);
    // Ticking the grid box turns lines on in every category list at once; greyed turns them off.
    for (RowListView* l : w->Lists().All()) EXPECT_TRUE(DrawsGridLines(l)) << l->objectName().toStdString();
    t.app->FrmSettings().Check2->setCheckState(Qt::PartiallyChecked);
    for (RowListView* l : w->Lists().All()) EXPECT_FALSE(DrawsGridLines(l));

    // The operator's clicks tick and clear the box; they never leave it greyed.
    QCheckBox* box = t.app->FrmSettings().Check2;
    box->setCheckState(Qt::Unchecked);
    // Starting from unticked, three clicks give 1, 0, 1; a click never reaches the greyed value 2,
    // and the server list follows each step.
    for (int expected : {1, 0, 1}) {
        box->click();
        EXPECT_EQ(Frm_Settings::CheckValue(box), expected);
        EXPECT_EQ(DrawsGridLines(w->settingsCommands->Server), expected == 1);
    }
}

// The program before its start, for tests that write its catalogue first.
using CatalogueBeforeStart = ProgramBeforeStart;

TEST_F(CatalogueBeforeStart, ZeroByteFileGivesTheDefaultWithoutAMessage) {
    // An empty file is treated like a missing one: the default is used and written, with no box.
    t.folder.Write("Menu.dat", "");
    StartUp();
    EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 4);
    EXPECT_EQ(t.folder.Read("Menu.dat"), DefaultMenu());
}

TEST(Catalogue, BadLineAsksAndKeepsTheFileAside) {
    for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        TestApp t;
        // One extra CR LF at the end makes an empty last line, which the reader rejects.
        const QByteArray bad = DefaultMenu() + "\r\n";  // a second line end at the very end
        t.folder.Write("Menu.dat", bad);
        t.dialogs.ExpectMessage("There are troubles with the file menu.dat\r\nWould u fix the file ?", answer,
                                MsgIcon::Question);
        // Asking for the main window reads the catalogue; either answer ends the program, and Yes
        // moves the file to Menu.dat.bak.
        t.app->FrmTarvane();
        EXPECT_EQ(t.programEnd.ends, 1);
        if (answer == MsgAnswer::Yes) {
            EXPECT_FALSE(t.folder.Exists("Menu.dat"));
            EXPECT_EQ(t.folder.Read("Menu.dat.bak"), bad);
        } else {
            EXPECT_EQ(t.folder.Read("Menu.dat"), bad);
        }
    }
}

TEST_F(CatalogueBeforeStart, BadParentShowsTheErrorAndKeepsTheUnreadRest) {
    // The parent field "5" names a line that does not exist, since only one line comes before B.
    const QByteArray file =
        "A\xA4"
        "baseq3\xA4\r\nB\xA4"
        "Data1.tvx\xA4"
        "5\r\nC\xA4"
        "baseq3\xA4\r\n";
    t.folder.Write("Menu.dat", file);
    t.dialogs.ExpectMessage("Index out of bounds", MsgAnswer::Ok, MsgIcon::Critical);
    StartUp();
    // Reading stops at the bad line: only A is in the tree, and the unread rest, C included, is
    // dropped.
    EXPECT_EQ(TreeTexts(*w), QStringList{"A"});
    w->close();
    // On close the original file is kept as Menu.dat.bak, and Menu.dat is rewritten with the
    // single node that was read.
    EXPECT_EQ(t.folder.Read("Menu.dat.bak"), file);
    EXPECT_EQ(t.folder.Read("Menu.dat"), QByteArray("A\xA4"
                                                    "baseq3\xA4\r\n"));
}

TEST(Catalogue, UnwritableDefaultCatalogueShowsOneErrorAndSkipsTheLastSteps) {
    TestApp t;
    // A folder named Menu.dat makes writing the default catalogue fail.
    QDir(t.folder.Path()).mkdir("Menu.dat");  // a folder in its place: the default cannot be written
    QApplication::clipboard()->setText("kept");
    t.dialogs.ExpectMessage("Path/File access error", MsgAnswer::Ok, MsgIcon::Critical);
    Frm_Tarvane& w = t.app->FrmTarvane();
    // Exactly one box is shown, and the tree stays empty.
    EXPECT_EQ(t.dialogs.shownTexts.size(), 1);
    EXPECT_TRUE(CatalogueNodes(w.documents->Catalogue()).isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");  // the reading stopped before the clipboard step
    // A write error is reported but does not end the program.
    EXPECT_EQ(t.programEnd.ends, 0);
}

TEST_F(CatalogueBeforeStart, LineEndsOfAnyKindAndAMissingLastLineEndRead) {
    // A bare LF line end and a last line with none both read; B's parent field "1" puts it under
    // the first node.
    t.folder.Write("Menu.dat",
                   "A\xA4"
                   "baseq3\xA4\nB\xA4"
                   "Data1.tvx\xA4"
                   "1");
    StartUp();
    ASSERT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 2);
    EXPECT_EQ(w->documents->Catalogue().Model().Parent(CatalogueNodes(w->documents->Catalogue())[1]),
              CatalogueNodes(w->documents->Catalogue())[0]);
}

// The started program with its main window shown.
struct CatalogueOnTheWindow : MainWindowFixture {};

TEST_F(CatalogueOnTheWindow, RightButtonInUseFollowsTheMouse) {
    // A right press on the tree's viewport sets the flag; a move with no button down clears it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->documents->Catalogue().fs_game->viewport(), &press);
    EXPECT_TRUE(t.app->Documents().Catalogue().RightButtonInUse);
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w->documents->Catalogue().fs_game->viewport(), &move);
    EXPECT_FALSE(t.app->Documents().Catalogue().RightButtonInUse);
}

// The started program with its main window shown.
struct Toolbar : MainWindowFixture {};

TEST_F(Toolbar, DispatchIsByCaption) {
    // Fourteen entries, counting the three separators, which have empty captions at 4, 9 and 12.
    ASSERT_EQ(w->toolbar->ToolbarButtons.size(), 14);
    const char* captions[14] = {"New",    "Open", "Save", "Delete file", "",     "Add", "Edit",
                                "Delete", "Find", "",     "Up",          "Down", "",    "Start Q3"};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(w->toolbar->ToolbarButtons[i]->text(), captions[i]) << i;
    EXPECT_TRUE(w->toolbar->ToolbarButtons[4]->isSeparator());
    EXPECT_EQ(w->toolbar->ToolbarButtons[3]->toolTip(), "Delete config file or mod");
}

// Each toolbar button shows its own tip, the one of what it runs.
TEST_F(Toolbar, EachButtonShowsItsOwnTip) {
    const struct {
        const char* caption;
        const char* tip;
    } buttons[] = {{"New", "New config file"},
                   {"Open", "Open config file"},
                   {"Save", "Save config file"},
                   {"Delete file", "Delete config file or mod"},
                   {"Add", "New cvar"},
                   {"Edit", "Edit cvar"},
                   {"Delete", "Delete cvar"},
                   {"Find", "Find cvar"},
                   {"Up", "Line up"},
                   {"Down", "Line down"},
                   {"Start Q3", "Start Quake III Arena"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.caption);
        QWidget* button = nullptr;
        // The button is found by its caption through the toolbar's widget for the action; when
        // captions repeat, the last match wins.
        for (QAction* a : w->Toolbar1->actions())
            if (a->text() == QLatin1String(b.caption)) button = w->Toolbar1->widgetForAction(a);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), b.tip);
    }
}

// The started program with its main window shown.
struct HelpMenu : MainWindowFixture {};

TEST_F(HelpMenu, WebItemsOpenTheirAddresses) {
    // Each web item is a shell open of an https address, with no process of its own.
    w->optionsHelp->MnuHelp_TarvaneWebsite->trigger();
    w->optionsHelp->MnuHelp_QuakeIIIArenaWebsite->trigger();
    w->optionsHelp->MnuHelp_FragmoorWebsite->trigger();
    ASSERT_EQ(t.processes.calls.size(), 3u);
    for (const auto& c : t.processes.calls) {
        EXPECT_EQ(c.kind, "shell");
        EXPECT_TRUE(c.program.startsWith("https://")) << c.program.toStdString();
    }
    // The two scan items each open their scanner window as a modal, and both are queued before the
    // items are triggered.
    t.dialogs.ExpectModal("FrmMapScanner").ExpectModal("FrmBotScanner");
    w->optionsHelp->MnuOption_Scanformaps->trigger();
    w->optionsHelp->MnuOption_Scanforbots->trigger();
}

TEST_F(CatalogueOnTheWindow, RightClickOnANodeSelectsItAndPopsUpTheFileMenu) {
    // The window is resized so that the third node is shown and its rectangle can be hit.
    w->resize(800, 600);
    const QPoint p =
        ShownNodeRect(w->documents->Catalogue(), CatalogueNodes(w->documents->Catalogue())[2]).center();
    t.dialogs.ExpectPopup("");
    // Press and release with the right button select the node, then pop up the file menu; the flag
    // stays set because no move follows.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(p), QPointF(p), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->documents->Catalogue().fs_game->viewport(), &e);
    }
    EXPECT_EQ(w->documents->Catalogue().SelectedNode(), CatalogueNodes(w->documents->Catalogue())[2]);
    EXPECT_TRUE(t.app->Documents().Catalogue().RightButtonInUse);
    // Exit is checked to be visible after the popup.
    EXPECT_TRUE(w->documents->Menu().MnuFile_Exit->isVisible());  // shown again after the popup
}

namespace {

// Both tools must be found on PATH; without either, the desktop test is skipped rather than
// failed.
bool DesktopToolsInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
}

// Runs one test of this program under Xvfb with the openbox window manager; true when it passed.
bool RunOnDesktop(const QString& filter, QString* output) {
    // The child shell starts the window manager with a start-up command that creates a marker
    // file, waits up to 100 tenths of a second for it, then runs this same test binary with the
    // given filter and disabled tests allowed.
    QTemporaryDir scratch;
    const QString ready = scratch.filePath(QStringLiteral("wm-ready"));
    const QString script = QStringLiteral(
                               "openbox --startup 'touch \"%1\"' >/dev/null 2>&1 &\n"
                               "for i in $(seq 100); do [ -e \"%1\" ] && break; sleep 0.1; done\n"
                               "[ -e \"%1\" ] || { echo 'openbox did not start'; exit 1; }\n"
                               "exec \"%2\" --gtest_also_run_disabled_tests --gtest_filter=%3\n")
                               .arg(ready, QCoreApplication::applicationFilePath(), filter);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // DISPLAY is removed so the child can only use the display xvfb-run makes; xcb is forced so
    // real windows are used.
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(scratch.path());
    p.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
             QStringLiteral("sh"), QStringLiteral("-c"), script});
    // The run passes only if it finishes within 120000 ms, ends normally and exits with code 0;
    // the merged output is handed back in either case for the failure message.
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

// Real message boxes, answered with a key as the operator does once the box has the focus: Escape (Cancel)
// on the game-folder question, Return on every other box.
class AnsweringDialogs : public QtDialogs {
  public:
    QStringList shown;
    // Each box text is recorded, then a key is chosen: Escape, as Cancel, for the game-folder
    // question and Return for every other box.
    MsgAnswer Message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title) override {
        shown << text;
        const Qt::Key key = text.startsWith(QStringLiteral("The Quake3 directory is not found"))
                                ? Qt::Key_Escape
                                : Qt::Key_Return;
        // A fresh timer for each box polls every 50 ms during the modal run below, because the box
        // only exists once the base Message has started.
        auto* answer = new QTimer;
        QElapsedTimer since;
        since.start();
        QObject::connect(answer, &QTimer::timeout, [answer, key, since] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box the window manager never focuses is answered all the same after a while.
            if (!box || !box->isVisible() || (!box->isActiveWindow() && since.elapsed() < 5000)) return;
            // Stopped and deleted before the key, so one timer answers only one box.
            answer->stop();
            answer->deleteLater();
            QTest::keyClick(box, key);
        });
        answer->start(50);
        return QtDialogs::Message(parent, text, buttons, icon, title);
    }
};

}  // namespace

// Run on the desktop by the test below: the program started as main() starts it, with files an earlier
// version wrote beside the program and a game folder that is not there. Whether the desktop reports the
// program inactive between the start window and the main window depends on timing, so the start is
// made three times.
TEST(StartupOnDesktop, DISABLED_MovedFilesThenTheGameFolderQuestion) {
    // Three rounds, since timing decides whether the desktop reports the program inactive between
    // the start window and the main window.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        TempProgramFolder program;
        QTemporaryDir base;
        ASSERT_TRUE(program.Write("Menu.dat",
                                  "Tournament\xA4"
                                  "baseq3\xA4\r\n"));
        // The options file lives in a temporary base folder; its game folder points at a path that
        // does not exist.
        OptionsStore optionsStore(base.filePath(QStringLiteral("Tarvane.ini")));
        optionsStore.WriteOption(QStringLiteral("Quake3Path"), base.filePath(QStringLiteral("nogame/")));
        AnsweringDialogs dialogs;
        ProcessesDouble processes;
        ProgramEndDouble programEnd;
        App app(Paths(program.Path(), base.filePath(QStringLiteral("share/Tarvane"))),
                PlatformServices{&dialogs, &processes, &programEnd, &optionsStore});
        // Start only sets the run going; the boxes come later from the event loop, so the test
        // waits for the end below.
        ASSERT_TRUE(app.Start());
        // The start window creates the others and shows the main window, which tests the game folder;
        // Cancel on the question ends the program.
        ASSERT_TRUE(QTest::qWaitFor([&] { return programEnd.ends > 0; }, 15000))
            << dialogs.shown.join(QStringLiteral(" | ")).toStdString();
        // Exactly three boxes: the moved-files notice, then the game-folder question, then the
        // fatal box after Cancel.
        ASSERT_EQ(dialogs.shown.size(), 3) << dialogs.shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Tarvane now keeps the files it writes in")));
        EXPECT_EQ(dialogs.shown[1],
                  QStringLiteral("The Quake3 directory is not found\r\nDo you want add this directory ?"));
        EXPECT_EQ(dialogs.shown[2],
                  QStringLiteral("Tarvane wil not work because there is no Quake3 directory found"));
    }
}

// After the box that names the files moved into the data folder, the game folder is still tested as the
// main window first shows, on a real desktop (where that box takes the focus from the program).
TEST(StartupOnDesktop, TheGameFolderQuestionFollowsTheMovedFilesBox) {
    // Runs the disabled test above in the child process; the child's merged output is printed when
    // it fails.
    if (!DesktopToolsInstalled()) GTEST_SKIP() << "xvfb-run and openbox are needed";
    QString output;
    EXPECT_TRUE(RunOnDesktop(QStringLiteral("StartupOnDesktop.DISABLED_MovedFilesThenTheGameFolderQuestion"),
                             &output))
        << output.toStdString();
}
