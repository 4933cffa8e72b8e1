/*
 * Drives the bot scanner window through the main-window fixture. Each test builds pk3 archives in
 * the game folder, opens the scanner from the Options menu, clicks Start, and checks the end
 * message, BotList.dat and the folder left behind. Unzip runs for real, so what the archives hold
 * decides the list. The last test calls RunBotScan directly to check the order of progress texts
 * and numbers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "app/Frm_Tarvane.h"
#include "bot_management/BotScanRun.h"
#include "bot_management/FrmBotScanner.h"
#include "support/MainWindowFixture.h"
#include "support/ScanProgressRecorder.h"
#include "support/ZipArchive.h"

namespace {

struct BotScanner : MainWindowFixture {
    FrmBotScanner* scanner = nullptr;
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The scanner is the app's own window, so the menu action opens this same object.
        scanner = &t.app->FrmBotScannerWindow();
        // Without a real run, no archive would be unpacked and no bot file found.
        t.processes.runForReal = true;
    }
    // Options > "Scan for bots", then Start clicked with the mouse.
    void Scan(const QString& endText, MsgIcon icon = MsgIcon::Information) {
        // The modal is expected before TriggerMenu opens it. Inside, the end message is expected
        // before the click that brings it up.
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
    ASSERT_TRUE(
        MakeArchive(game + "baseq3/pak0.pk3", {{"scripts/sarge.bot", "a"}, {"scripts/arenas.txt", "x"}}));
    ASSERT_TRUE(MakeArchive(
        game + "baseq3/ZZ.PK3",
        {{"Scripts/Sarge.BOT", "b"}, {"scripts/Doom.bot", "c"}, {"@link:scripts/evil.bot", "/etc/passwd"}}));
    ASSERT_TRUE(MakeArchive(game + "MyMod/bots.pk3", {{"scripts/visor.bot", "d"}}));
    ASSERT_TRUE(MakeArchive(game + "Extras/bots.pk3", {{"scripts/extra.bot", "e"}}));
    // A map scan's scripts stay as they are.
    t.folder.Write("scripts/pak0.arena", "map list");
    Scan("Scan compleet");
    EXPECT_TRUE(scanner->isHidden());
    // Names come out lowercased, sorted and each once: Sarge.BOT from ZZ.PK3 merges with pak0's
    // sarge.bot. extra.bot from Extras and the link entry evil.bot are not listed.
    EXPECT_EQ(t.folder.Read("BotList.dat"), QByteArray("doom.bot\r\nsarge.bot\r\nvisor.bot\r\n"));
    EXPECT_EQ(QDir(t.folder.File("scripts")).entryList(QDir::Files), QStringList{"pak0.arena"});
    // No hidden .botscan- staging folder may remain after the scan ends.
    EXPECT_TRUE(QDir(t.folder.Path()).entryList({".botscan-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(BotScanner, AnArchiveWhoseBotFileCannotBeWrittenUnderItsNameIsSkippedWhole) {
    const QString game = t.GameFolder();
    ASSERT_TRUE(MakeArchive(game + "baseq3/pak0.pk3", {{"scripts/sarge.bot", "a"}}));
    // A name longer than the file system takes: unzip stops with code 50, as it does on a full disk.
    ASSERT_TRUE(MakeArchive(game + "baseq3/pak1.pk3",
                            {{"scripts/kept-not.bot", "b"}, {"scripts/" + QString(300, 'x') + ".bot", "c"}}));
    ASSERT_TRUE(MakeArchive(game + "baseq3/pak2.pk3", {{"scripts/visor.bot", "d"}}));
    t.folder.Write("BotList.dat", "old.bot\r\n");
    Scan("Scan compleet\r\n\r\nThese archives could not be read and were skipped:\r\nbaseq3/pak1.pk3");
    // The whole of pak1 is gone, kept-not.bot included, and the old list is replaced rather than
    // appended to.
    EXPECT_EQ(t.folder.Read("BotList.dat"), QByteArray("sarge.bot\r\nvisor.bot\r\n"));
}

// A mod that sorts before the base game and brings a folder where its bot file goes is the archive skipped.
TEST_F(BotScanner, AnArchiveThatBringsAFolderWhereAnotherHasABotFileIsTheOneSkipped) {
    const QString game = t.GameFolder();
    ASSERT_TRUE(
        MakeArchive(game + "MyMod/a.pk3", {{"scripts/sarge.bot/x.bot", "x"}, {"scripts/modbot.bot", "m"}}));
    ASSERT_TRUE(MakeArchive(game + "baseq3/pak0.pk3", {{"scripts/sarge.bot", "a"}}));
    ASSERT_TRUE(MakeArchive(game + "baseq3/pak1.pk3", {{"scripts/visor.bot", "d"}}));
    t.folder.Write("BotList.dat", "old.bot\r\n");
    Scan("Scan compleet\r\n\r\nThese archives could not be read and were skipped:\r\nMyMod/a.pk3");
    // MyMod's sarge.bot folder loses to baseq3's file, so MyMod's modbot.bot is dropped with it.
    EXPECT_EQ(t.folder.Read("BotList.dat"), QByteArray("sarge.bot\r\nvisor.bot\r\n"));
    EXPECT_TRUE(QDir(t.folder.Path()).entryList({".botscan-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(BotScanner, FindingNoBotWritesAnEmptyListAndAFailureKeepsTheEarlierOne) {
    ASSERT_TRUE(MakeArchive(t.GameFolder() + "baseq3/pak0.pk3", {{"scripts/arenas.txt", "x"}}));
    t.folder.Write("BotList.dat", "old.bot\r\n");
    Scan("Scan compleet");
    // A completed scan with no bots still overwrites the old list, leaving it empty.
    EXPECT_EQ(t.folder.Read("BotList.dat"), QByteArray());

    t.folder.Write("BotList.dat", "old.bot\r\n");
    const QByteArray path = qgetenv("PATH");
    // With PATH pointing nowhere, unzip cannot be found. PATH is restored before the checks so
    // later tests still find it.
    qputenv("PATH", "/nonexistent");
    Scan("The bot scan failed: the unzip program was not found.", MsgIcon::Critical);
    qputenv("PATH", path);
    EXPECT_EQ(t.folder.Read("BotList.dat"), QByteArray("old.bot\r\n"));
    EXPECT_TRUE(scanner->LblInfo->text().startsWith("The bot scan failed"));
}

TEST_F(BotScanner, PhasesShowTheirTextsAndProgress) {
    const QString game = t.GameFolder();
    ASSERT_TRUE(MakeArchive(game + "baseq3/pak0.pk3", {{"scripts/sarge.bot", "a"}}));
    ASSERT_TRUE(MakeArchive(game + "Extras/x.pk3", {{"scripts/extra.bot", "e"}}));
    // n counts the game folder's subfolders, which sets the unpacking total.
    const int n = static_cast<int>(QDir(game).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    ScanProgressRecorder recorder;
    ASSERT_TRUE(RunBotScan(t.processes, game, t.folder.Path(), recorder.progress).ok);
    QStringList expected = {QString("Unpacking bot files 0/%1").arg(n)};
    // With n folders, the recorder sees n+1 numbers, 0 through n, after the unpacking text.
    for (int i = 0; i <= n; ++i) expected << QString::number(i);
    expected << "Creating bot file 0/100"
             << "100";
    EXPECT_EQ(recorder.Seen(), expected.join(" | ").toStdString());
}

}  // namespace
