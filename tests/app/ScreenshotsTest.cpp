// Pictures of each window as the operator sees it, for a person to look at: run by
// scripts/screenshot.sh under Xvfb with a window manager, never by the test suite.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

#include "app/Frm_About.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "documents/Frm_AddCfgFile.h"
#include "documents/Frm_AddMod.h"
#include "map_rotation/Frm_EditMap.h"
#include "remote_console/Frm_Remote.h"
#include "settings_lists/FrmBandWith.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"

namespace {

// The window with its frame, as the desktop shows it.
void Save(QWidget* window, const QString& folder, const char* name) {
    // The wait gives the window manager and painting time to settle before the grab.
    QTest::qWait(400);
    const QRect r = window->frameGeometry();
    // Grabbing from the whole screen at the frame's rectangle includes the title bar and border,
    // which the widget's own grab would leave out.
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    // A picture that cannot be written fails the test under its own name.
    EXPECT_TRUE(shot.save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"))) << name;
}

}  // namespace

// The program before its start: the pictures are taken at the default bounds.
using ScreenshotsBeforeStart = ProgramBeforeStart;

// The DISABLED_ prefix makes Google Test skip this test unless disabled tests are asked for
// explicitly.
TEST_F(ScreenshotsBeforeStart, DISABLED_EachWindow) {
    const QString folder = qEnvironmentVariable("TARVANE_SHOTS");
    ASSERT_FALSE(folder.isEmpty()) << "TARVANE_SHOTS names the folder for the pictures";
    t.optionsStore->WriteOption("Window Status", "0");  // at the default bounds
    StartUp();
    // A sample document is copied into the data folder, so the main window has real rows to show.
    QFile sample(QStringLiteral(TARVANE_SOURCE_DATA "/configs/Default.tvx"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    t.folder.Write("Data/Data1.tvx", sample.readAll());
    // The document goes under the first catalogue node, and clicking its row opens it.
    CatalogueNodeId doc = w->documents->Catalogue().AddCatalogueNode(
        CatalogueNodes(w->documents->Catalogue())[0], "Shot", "Data1.tvx");
    QTest::mouseClick(w->documents->Catalogue().fs_game->viewport(), Qt::LeftButton, {},
                      ShownNodeRect(w->documents->Catalogue(), doc).center());
    ASSERT_FALSE(w->TabMain->isHidden()) << "the document did not open";
    // Loading the first row fills the editor row, so the shot shows it in use.
    w->settingsCommands->CommandLine->SelectRow(0);
    w->settingsCommands->LoadRowIntoEditor(w->settingsCommands->CommandLine);
    w->settingsCommands->CmbSet->setEditText("seta");
    w->activateWindow();
    Save(w, folder, "main");

    // Each dialog is hidden again after its picture, so only one dialog is on screen at each grab.
    auto shot = [&](QWidget& dialog, const char* name) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << name;
        Save(&dialog, folder, name);
        dialog.hide();
    };
    shot(t.app->FrmSettings(), "settings");
    Frm_EditVariable& cvar = t.app->FrmEditVariable();
    // The variable editor is taken twice, with "+set" and with "seta", to show both states of the
    // same form.
    cvar.Set_Settings->setEditText("+set");
    cvar.SetHelpText(QStringLiteral("The first words of a long help text. ") + QString(40, u'x') +
                     QStringLiteral(" the last words"));
    shot(cvar, "cvar");
    cvar.Set_Settings->setEditText("seta");
    shot(cvar, "cvar-seta");
    shot(t.app->FrmAddCfgFile(), "addcfg");
    shot(t.app->FrmZoekenWindow(), "search");
    shot(t.app->FrmAbout(), "about");
    shot(t.app->FrmBandWithWindow(), "bandwidth");
    shot(t.app->FrmAddMod(), "addmod");
    shot(t.app->FrmRemote(), "remote");
    shot(t.app->FrmLocalBotDatabase(), "localbots");
    // The map list gets one entry before the picker opens, so the picture shows a filled list.
    t.folder.Write("Maplist.dat",
                   "{\r\nmap                    \"q3dm1\"\r\n"
                   "longname               \"Arena Gate\"\r\ntype                   \"ffa\"\r\n}\r\n");
    shot(t.app->FrmEditMap(), "mappicker");
}
