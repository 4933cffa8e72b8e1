// Pictures of the windows that show coloured bot names, for a person to look at: run under Xvfb with a
// window manager (TARVANE_SHOTS names the folder), never by the test suite.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "bot_management/BotsCommands.h"
#include "bot_management/Frm_EditBot.h"
#include "bot_management/Frm_InetBotDatabase.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "services/MainTabs.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedHttpServer.h"
#include "support/SettingRows.h"

namespace {

// Every colour, and letters that reach below the line.
const char* const kNames[] = {"^1Red^2Grn^3Yel^4Blu^5Cya^6Mag^7Wht^^0Blk", "really very jumpy",
                              "^3yellow gjpqy", "^7white gjpqy"};

// Waits 400 ms so pending paints and the window manager's frame settle, then grabs the screen area
// under the window's frame geometry, frame included, and writes it as name.png into folder; a
// failed save fails the test and names the picture.
void Save(QWidget* window, const QString& folder, const QString& name) {
    QTest::qWait(400);
    const QRect r = window->frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    EXPECT_TRUE(shot.save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
}

}  // namespace

// The program before its start, for a test that writes its document and bot database first.
using BotScreenshotsBeforeStart = ProgramBeforeStart;

// The DISABLED_ prefix keeps gtest from running this unless asked with
// --gtest_also_run_disabled_tests; the program is started only after its files and environment are
// written.
TEST_F(BotScreenshotsBeforeStart, DISABLED_EachNameBox) {
    const QString folder = qEnvironmentVariable("TARVANE_SHOTS");
    ASSERT_FALSE(folder.isEmpty()) << "TARVANE_SHOTS names the folder for the pictures";
    ScriptedHttpServer server;
    // The internet database is read from the scripted server, and the variable is set before the
    // program starts.
    qputenv("TARVANE_BOTDB_URL", server.Base().toUtf8());
    QByteArray database = "ID=Shots.dat\r\n";
    // Each name becomes one database row after the ID line, all with model sarge, skill Hardcore,
    // team red and delay 0.
    for (const char* name : kNames) database += Bytes(name) + Bytes("|sarge|Hardcore|red|0\r\n");
    server.routes["/botdatabase/dblist.bin"] =
        ScriptedHttpServer::Answer(200, "ID=dblist.bin\r\nShots.dat\r\n");
    server.routes["/botdatabase/Shots.dat"] = ScriptedHttpServer::Answer(200, database);

    t.optionsStore->WriteOption("Window Status", "0");
    QByteArray document = "[Tarvane_6]\r\n";
    for (const char* name : kNames)
        document += Bytes("0006|") + Bytes(name) + Bytes("|Sarge|Hardcore|red|0\r\n");
    t.folder.Write("Data/Data1.tvx", document);
    // The local database takes the same rows without the ID line: the first newline sits at index
    // 13, so mid(14) starts at the first bot.
    t.folder.Write("BotBase.dat", database.mid(database.indexOf('\n') + 1));
    StartUp();
    // A catalogue node for Data1.tvx is added under the first node and clicked, so the document is
    // opened and the Bots tab's list filled.
    CatalogueNodeId doc = w->documents->Catalogue().AddCatalogueNode(
        CatalogueNodes(w->documents->Catalogue())[0], "Shot", "Data1.tvx");
    QTest::mouseClick(w->documents->Catalogue().fs_game->viewport(), Qt::LeftButton, {},
                      ShownNodeRect(w->documents->Catalogue(), doc).center());
    w->TabMain->SetCurrentTab(MainTab::Bots);
    w->activateWindow();
    for (int i = 0; i < 4; ++i) {
        ClickRow(w->botsCommands->Manual_Bots, i);
        // Each click is followed by event processing so the name box is redrawn before the grab.
        QApplication::processEvents();
        Save(w, folder, QStringLiteral("bots-main-%1").arg(i));
    }

    Frm_LocalBotDatabase& local = t.app->FrmLocalBotDatabase();
    local.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&local));
    for (int i = 0; i < 4; ++i) {
        ClickRow(local.LocalBots, i);
        Save(&local, folder, QStringLiteral("bots-local-%1").arg(i));
    }
    local.hide();

    Frm_InetBotDatabase& inet = t.app->FrmInetBotDatabase();
    inet.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&inet));
    // Both waits allow 5 s: the list of database files and then Shots.dat's four rows arrive from
    // the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inet.DBList->count() == 1; }, 5000));
    inet.DBList->setCurrentRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowCount(inet.InternetBots) == 4; }, 5000));
    for (int i = 0; i < 4; ++i) {
        ClickRow(inet.InternetBots, i);
        Save(&inet, folder, QStringLiteral("bots-inet-%1").arg(i));
    }
    inet.hide();

    Frm_EditBot& edit = t.app->FrmEditBot();
    edit.SetAddMode();
    edit.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit));
    for (int i = 0; i < 4; ++i) {
        edit.TxtNameCode->setText(QString::fromLatin1(kNames[i]));
        Save(&edit, folder, QStringLiteral("bots-edit-%1").arg(i));
    }
    edit.hide();
}
