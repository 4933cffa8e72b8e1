// Where the options dialog opens and how its program picker is set up.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QWindow>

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
// pick. A close from the window manager presses that Ok, so it must keep the dialog open the same way.
TEST_F(SettingsDialog, OkOrTheWindowManagersCloseWithTheGameMissingKeepsTheDialogForThePick) {
    t.folder.Write("q3/Quake3.exe", "");
    const QString picked = t.folder.File("q3/Quake3.exe");
    const QString pickedFolder = QFileInfo(picked).absolutePath() + u'/';
    const QString gameFolder = t.app->FrmSettings().TxtQuake3Path->text();
    QApplication::processEvents();  // the main window's own look at the game folder, on its activation
    struct Case {
        const char* way;
        QString chosen;  // the folder pick's answer; empty: cancelled
        QString folderAfter;
    };
    const Case cases[] = {
        {"Ok", QString(), gameFolder},
        {"Ok", picked, pickedFolder},
        {"close", QString(), gameFolder},
        {"close", picked, pickedFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way) + " " + c.chosen.toStdString());
        ASSERT_TRUE(QFile::remove(t.folder.File("game/quake3.exe")));  // the game went away
        bool stayed = false;
        QString folderShown;
        t.dialogs.ExpectModal("Settings", [&](QWidget* dialog) {
            auto* d = static_cast<Frm_Settings*>(dialog);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            t.dialogs.ExpectMessage("The Quake3 directory is not found", MsgAnswer::Ok, MsgIcon::Question);
            t.dialogs.ExpectOpenFile(c.chosen);
            if (QString(c.way) == "Ok")
                QTest::mouseClick(d->Command2, Qt::LeftButton);
            else
                d->windowHandle()->close();  // what alt+F4 or the title bar's close sends
            QApplication::processEvents();
            stayed = d->isVisible();
            folderShown = d->TxtQuake3Path->text();
            // The game is back, and the operator leaves with Ok.
            t.folder.Write("game/quake3.exe", "");
            QTest::mouseClick(d->Command2, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
        });
        TriggerMenu("MnuOption_Settings");
        EXPECT_TRUE(stayed);
        EXPECT_EQ(folderShown, c.folderAfter);
        EXPECT_EQ(t.programEnd.ends, 0);
        t.dialogs.VerifyDone();
        t.app->FrmSettings().TxtQuake3Path->setText(gameFolder);
    }
}
