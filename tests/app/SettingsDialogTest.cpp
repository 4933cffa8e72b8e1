// Where the options dialog opens and how its program picker is set up.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QWindow>

#include "services/Services.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/GridLines.h"
#include "support/MainWindowFixture.h"

namespace {

using SettingsDialog = MainWindowFixture;

}  // namespace

TEST_F(SettingsDialog, OpensCentredOnTheMainWindow) {
    w->setWindowState(Qt::WindowNoState);
    w->setGeometry(30, 40, 420, 380);  // well away from the screen's centre
    QApplication::processEvents();
    for (int showing = 0; showing < 2; ++showing) {
        const QPoint mainCentre = w->frameGeometry().center();
        QPoint dialogCentre;
        t.dialogs.ExpectModal("Settings",
                              [&](QWidget* dialog) { dialogCentre = dialog->frameGeometry().center(); });
        TriggerMenu("MnuOption_Settings");
        EXPECT_LE((dialogCentre - mainCentre).manhattanLength(), 2) << showing;
        w->move(w->pos() + QPoint(25, 10));  // the dialog follows the window
        QApplication::processEvents();
    }
}

TEST_F(SettingsDialog, ProgramPickerOpensOnProgramsAndKeepsTheWindowsEntries) {
    const QString program = t.folder.File("q3/ioq3ded");
    t.folder.Write("q3/ioq3ded", "");
    t.dialogs.ExpectModal("Settings", [&](QWidget* dialog) {
        t.dialogs.ExpectOpenFile(program);
        QTest::mouseClick(static_cast<Frm_Settings*>(dialog)->Command1, Qt::LeftButton);
        dialog->hide();
    });
    TriggerMenu("MnuOption_Settings");
    ASSERT_FALSE(t.dialogs.fileRequests.empty());
    const FileDialogRequest& r = t.dialogs.fileRequests.back();
    EXPECT_EQ(r.programsEntry, "Programs");
    EXPECT_EQ(r.fileName, "Quake3.exe");
    EXPECT_TRUE(r.filter.startsWith("exe (*.exe)|*.exe|")) << r.filter.toStdString();
    EXPECT_EQ(t.app->FrmSettings().TxtQuake3Exe->text(), "ioq3ded");
}

// Ok with the game folder missing asks for it and, answered Ok, keeps the dialog open for the folder
// pick. A close from the window manager is no Ok: it asks nothing, hides the dialog and changes no option.
TEST_F(SettingsDialog, OkWithTheGameMissingKeepsTheDialogForThePickAndTheCloseAsksNothing) {
    t.folder.Write("q3/Quake3.exe", "");
    const QString picked = t.folder.File("q3/Quake3.exe");
    const QString pickedFolder = QFileInfo(picked).absolutePath() + u'/';
    const QString gameFolder = t.app->options().Value().gameFolder;
    QApplication::processEvents();  // the main window's own look at the game folder, on its activation
    struct Case {
        const char* way;
        QString chosen;  // the folder pick's answer; empty: cancelled
        QString folderAfter;
        bool stays;
    };
    const Case cases[] = {
        {"Ok", QString(), gameFolder, true},
        {"Ok", picked, pickedFolder, true},
        {"close", QString(), gameFolder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way) + " " + c.chosen.toStdString());
        ASSERT_TRUE(QFile::remove(t.folder.File("game/quake3.exe")));  // the game went away
        bool stayed = false;
        QString folderShown;
        t.dialogs.ExpectModal("Settings", [&](QWidget* dialog) {
            auto* d = static_cast<Frm_Settings*>(dialog);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            if (QString(c.way) == "Ok") {
                t.dialogs.ExpectMessage("The Quake3 directory is not found", MsgAnswer::Ok,
                                        MsgIcon::Question);
                t.dialogs.ExpectOpenFile(c.chosen);
                QTest::mouseClick(d->Command2, Qt::LeftButton);
            } else {
                d->windowHandle()->close();  // what alt+F4 or the title bar's close sends
            }
            QApplication::processEvents();
            stayed = d->isVisible();
            folderShown = d->TxtQuake3Path->text();
            // The game is back, and the operator leaves with Ok.
            t.folder.Write("game/quake3.exe", "");
            if (stayed) QTest::mouseClick(d->Command2, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
        });
        TriggerMenu("MnuOption_Settings");
        EXPECT_EQ(stayed, c.stays);
        EXPECT_EQ(folderShown, c.folderAfter);
        EXPECT_EQ(t.app->options().Value().gameFolder, c.folderAfter);
        EXPECT_EQ(t.programEnd.ends, 0);
        t.dialogs.VerifyDone();
        t.app->options().Change().gameFolder = gameFolder;
    }
}

// The options are the program's: Ok writes what was typed and ticked into them (and into the store), and
// the program's readers see it at once; Escape and the window manager's close change nothing, neither the
// options, the store nor the grid lines, and the next opening shows the options as they stand.
TEST_F(SettingsDialog, OkChangesTheOptionsAndEscapeOrTheCloseLeaveThem) {
    const ProgramOptions before = t.app->options().Value();
    const QByteArray storedBefore = t.folder.Read("settings/Tarvane.ini");
    const bool gridBefore = DrawsGridLines(w->settingsCommands->Server);
    auto work = [&](Frm_Settings* d) {
        TypeInto(d->TxtSep1, QStringLiteral("=====+"));
        QTest::mouseClick(d->Check2, Qt::LeftButton, {}, QPoint(6, d->Check2->height() / 2));
        QTest::mouseClick(d->Check3, Qt::LeftButton, {}, QPoint(6, d->Check3->height() / 2));
        ASSERT_EQ(Frm_Settings::CheckValue(d->Check3), before.autosaveAfterChanges == 1 ? 0 : 1);
        ASSERT_NE(DrawsGridLines(w->settingsCommands->Server), gridBefore);  // shown at once, before Ok
    };
    for (const char* way : {"Escape", "close"}) {
        SCOPED_TRACE(way);
        t.dialogs.ExpectModal("Settings", [&](QWidget* dialog) {
            auto* d = static_cast<Frm_Settings*>(dialog);
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            work(d);
            if (QString(way) == "Escape") {
                QTest::keyClick(d->TxtSep1, Qt::Key_Escape);
                EXPECT_TRUE(d->isVisible());  // Escape does nothing in a fixed dialog
                EXPECT_TRUE(t.app->services().options().Value() == before);
                QTest::keyClick(d, Qt::Key_Escape);
                EXPECT_TRUE(d->isVisible());
            }
            EXPECT_TRUE(t.app->services().options().Value() == before);
            d->windowHandle()->close();  // what alt+F4 or the title bar's close sends
            EXPECT_FALSE(d->isVisible());
        });
        TriggerMenu("MnuOption_Settings");
        t.dialogs.VerifyDone();
        EXPECT_TRUE(t.app->services().options().Value() == before);
        EXPECT_EQ(t.folder.Read("settings/Tarvane.ini"), storedBefore);
        EXPECT_EQ(DrawsGridLines(w->settingsCommands->Server), gridBefore);
    }
    // Opened again it shows the options as they stand; this time Ok takes what was done.
    t.dialogs.ExpectModal("Settings", [&](QWidget* dialog) {
        auto* d = static_cast<Frm_Settings*>(dialog);
        EXPECT_EQ(d->TxtSep1->text(), before.separatorDescription);
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        work(d);
        QTest::mouseClick(d->Command2, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    TriggerMenu("MnuOption_Settings");
    t.dialogs.VerifyDone();
    const ProgramOptions& after = t.app->services().options().Value();
    EXPECT_EQ(after.separatorDescription, "=====+");
    EXPECT_EQ(after.autosaveAfterChanges, before.autosaveAfterChanges == 1 ? 0 : 1);
    EXPECT_NE(after.showGridLines, before.showGridLines);
    EXPECT_EQ(t.optionsStore->ReadOption("Sep1", ""), "=====+");
    EXPECT_NE(DrawsGridLines(w->settingsCommands->Server), gridBefore);
    // The store holds what the options hold.
    EXPECT_EQ(t.optionsStore->ReadOption("Save", ""), QString::number(after.autosaveAfterChanges));
}

// Ok writes the options into the file as the operator left it: only the line of the option that changed
// changes; a comment, blanks around '=', a key in bytes that are no UTF-8 and another section stay.
TEST_F(SettingsDialog, OkKeepsTheOptionsFileAsTheOperatorLeftIt) {
    auto ok = [&](const QString& separator) {
        t.dialogs.ExpectModal("Settings", [&](QWidget* dialog) {
            auto* d = static_cast<Frm_Settings*>(dialog);
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            if (!separator.isEmpty()) {
                QTabBar* tabs = d->SSTab1->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                TypeInto(d->TxtSep1, separator);
            }
            QTest::mouseClick(d->Command2, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
        });
        TriggerMenu("MnuOption_Settings");
        t.dialogs.VerifyDone();
    };
    ok(QString());  // every option in the file
    QByteArray edited = t.folder.Read("settings/Tarvane.ini");
    ASSERT_TRUE(edited.contains("\nTimeout=20\n") && edited.contains("[Options]\n")) << edited.toStdString();
    edited.replace("\nTimeout=20\n", "\nTimeout = 20\n");
    edited.replace("[Options]\n", "[Options]\n; my note\nmy%2fkey=caf\xe9\n");
    edited += "\n[Other]\nA = 1\n";
    t.folder.Write("settings/Tarvane.ini", edited);
    t.Restart();
    t.StartUp();
    ShowMainWindow();

    ok(QStringLiteral("--+"));
    const qsizetype sep1 = edited.indexOf("\nSep1=") + 1;
    ASSERT_GT(sep1, 0);
    const QByteArray expected = edited.left(sep1) + "Sep1=--+" + edited.mid(edited.indexOf('\n', sep1));
    EXPECT_EQ(t.folder.Read("settings/Tarvane.ini"), expected);
    EXPECT_EQ(t.programEnd.ends, 0);
}

// An option read before the dialog was ever shown or built is the stored one.
TEST(StoredOptions, ReadBeforeTheDialogIsShownTheyAreTheStoredOnes) {
    TestApp t(false);
    ASSERT_TRUE(t.optionsStore->WriteOptions({{"Quake3Path", "/srv/q3/"},
                                              {"Quake3RunFile", "ioq3ded"},
                                              {"Save", "1"},
                                              {"Tooltip", "2"},
                                              {"Sep1", "=="},
                                              {"Access", "Proxy"},
                                              {"Timeout", "7"},
                                              {"OpnMin", "False"},
                                              {"OpnExit", "True"}}));
    t.Restart();
    const ProgramOptions& o = t.app->services().options().Value();
    EXPECT_EQ(o.gameFolder, "/srv/q3/");
    EXPECT_EQ(o.serverProgram, "ioq3ded");
    EXPECT_EQ(o.autosaveAfterChanges, 1);
    EXPECT_EQ(o.showToolTips, 2);  // greyed, as stored
    EXPECT_EQ(o.separatorDescription, "==");
    EXPECT_EQ(o.internetAccess, "Proxy");
    EXPECT_EQ(o.internetTimeout, "7");
    EXPECT_FALSE(o.minimizeAfterStart);
    EXPECT_TRUE(o.exitAfterStart);
    EXPECT_EQ(o.showMessageWhenModNotFound, 1);  // not stored: the default
    EXPECT_EQ(t.app->FrmSettings().findChild<QLineEdit*>(QStringLiteral("TxtQuake3Path")), nullptr)
        << "the dialog was built";
}
