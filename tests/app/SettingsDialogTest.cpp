// Where the options dialog opens and how its program picker is set up.
#include <gtest/gtest.h>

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
        t.dialogs.ExpectModal("Settings", [&](QWidget* dialog) { dialogCentre = dialog->frameGeometry().center(); });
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
