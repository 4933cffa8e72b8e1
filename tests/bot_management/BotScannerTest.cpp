#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "app/Frm_Tarvane.h"
#include "bot_management/FrmBotScanner.h"
#include "support/MainWindowFixture.h"
#include "support/ZipArchive.h"

namespace {

struct BotScanner : MainWindowFixture {
    FrmBotScanner* scanner = nullptr;
    void SetUp() override {
        MainWindowFixture::SetUp();
        scanner = &t.app->FrmBotScannerWindow();
        t.processes.runForReal = true;
    }
    // Options > "Scan for bots", then Start clicked with the mouse.
    void Scan(const QString& endText, MsgIcon icon = MsgIcon::Information) {
        t.dialogs.ExpectModal("FrmBotScanner", [&](QWidget*) {
            EXPECT_EQ(scanner->LblInfo->text(), "Ready for scan");
            t.dialogs.ExpectMessage(endText, MsgAnswer::Ok, icon);
            QTest::mouseClick(scanner->CmdStart, Qt::LeftButton);
        });
        TriggerMenu("MnuOption_Scanforbots");
        t.dialogs.VerifyDone();
    }
};

TEST_F(BotScanner, ListsTheBotFilesOfEveryScannedFolderOnce) {
    const QString game = t.GameFolder();
    ASSERT_TRUE(MakeArchive(game + "baseq3/pak0.pk3", {{"scripts/sarge.bot", "a"}, {"scripts/arenas.txt", "x"}}));
    ASSERT_TRUE(MakeArchive(game + "baseq3/ZZ.PK3", {{"Scripts/Sarge.BOT", "b"}, {"scripts/Doom.bot", "c"},
                                                    {"@link:scripts/evil.bot", "/etc/passwd"}}));
    ASSERT_TRUE(MakeArchive(game + "MyMod/bots.pk3", {{"scripts/visor.bot", "d"}}));
    ASSERT_TRUE(MakeArchive(game + "Extras/bots.pk3", {{"scripts/extra.bot", "e"}}));
    // A map scan's scripts stay as they are.
    t.folder.Write("scripts/pak0.arena", "map list");
    Scan("Scan compleet");
    EXPECT_TRUE(scanner->isHidden());
    EXPECT_EQ(t.folder.Read("BotList.dat"), QByteArray("doom.bot\r\nsarge.bot\r\nvisor.bot\r\n"));
    EXPECT_EQ(QDir(t.folder.File("scripts")).entryList(QDir::Files), QStringList{"pak0.arena"});
    EXPECT_TRUE(QDir(t.folder.Path()).entryList({".botscan-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(BotScanner, FindingNoBotWritesAnEmptyListAndAFailureKeepsTheEarlierOne) {
    ASSERT_TRUE(MakeArchive(t.GameFolder() + "baseq3/pak0.pk3", {{"scripts/arenas.txt", "x"}}));
    t.folder.Write("BotList.dat", "old.bot\r\n");
    Scan("Scan compleet");
    EXPECT_EQ(t.folder.Read("BotList.dat"), QByteArray());

    t.folder.Write("BotList.dat", "old.bot\r\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    Scan("The bot scan failed: the unzip program was not found.", MsgIcon::Critical);
    qputenv("PATH", path);
    EXPECT_EQ(t.folder.Read("BotList.dat"), QByteArray("old.bot\r\n"));
    EXPECT_TRUE(scanner->LblInfo->text().startsWith("The bot scan failed"));
}

}  // namespace
