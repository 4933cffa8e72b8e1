// Run through the window's own menu: what it refuses, and what it puts into the game folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>

#include "platform/Processes.h"
#include "server_config/GameLaunch.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"

namespace {

const char* const kRun = "MnuRun_StartQuakeIIIArena";

// A document that runs: one map and one bot.
const QByteArray kGoodDocument = Bytes(
    "[Tarvane_6]\r\n0001|+set|net_port|27961|Port||\r\n0008|q3dm1|10|20|0|FFA\r\n"
    "0006|Sarge|sarge|Hardcore|red|0\r\n");

struct RunGuards : MainWindowFixture {
    CatalogueNodeId good = kNoCatalogueNode;

    void SetUp() override {
        MainWindowFixture::SetUp();
        good = AddDocument(tournament, QStringLiteral("Good"), QStringLiteral("Data1.tvx"), kGoodDocument);
        ASSERT_TRUE(t.folder.Write("Tarvane.cfg", "old\r\n"));
        ASSERT_TRUE(t.folder.Write("game/baseq3/Tarvane.cfg", "old copy\r\n"));
    }
    void ExpectNothingWrittenOrStarted() {
        EXPECT_TRUE(t.processes.calls.empty());
        EXPECT_EQ(t.folder.Read("Tarvane.cfg"), QByteArray("old\r\n"));
        EXPECT_EQ(t.folder.Read("game/baseq3/Tarvane.cfg"), QByteArray("old copy\r\n"));
        EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);
    }
};

}  // namespace

// The lists of a failed load hold what was read before the fault, or nothing: as their save is refused,
// Run and Show config file are refused too, whichever document was open before. Nothing is written (the
// next Run would copy pbsv.cfg into the game), opened or started, and the window stays as the load left it.
TEST_F(RunGuards, RunAndShowConfigAfterAFailedLoadAreRefused) {
    const struct {
        const char* name;
        const char* tag;
        QByteArray bytes;  // empty: no file
    } cases[] = {
        {"a bot row that stops half way", "Data2.tvx",
         Bytes("[Tarvane_6]\r\n0008|q3dm1|10|20|0|FFA\r\n0006|Sarge|sarge\r\n")},
        {"a settings row that stops half way", "Data3.tvx",
         Bytes("[Tarvane_6]\r\n0008|q3dm1|10|20|0|FFA\r\n0004|set\r\n0006|Sarge|sarge|Hardcore|red|0\r\n")},
        {"PunkBuster rows read before the fault", "Data6.tvx",
         Bytes("[Tarvane_6]\r\n0001|+set|sv_punkbuster|1|PB||\r\n0008|q3dm1|10|20|0|FFA\r\n"
               "0009|set|pb_sv_enable|1|On||\r\n0006|Sarge|sarge\r\n")},
        {"a missing file", "Data4.tvx", {}},
        {"a tag that is no file name of Data", "Data/../Data1.tvx", {}},
    };
    const struct {
        const char* menu;
        const char* consequence;
    } commands[] = {{kRun, "The server is not started."},
                    {"MnuOption_Showconfigfile", "Tarvane.cfg is not written."}};
    ASSERT_TRUE(t.folder.Write("pbsv.cfg", "old pb\r\n"));
    for (const auto& command : commands) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(command.menu) + ": " + c.name);
            CatalogueNodeId faulty =
                c.bytes.isEmpty()
                    ? w->documents->Catalogue().AddCatalogueNode(tournament, QStringLiteral("Faulty"),
                                                                 QLatin1String(c.tag))
                    : AddDocument(tournament, QStringLiteral("Faulty"), QLatin1String(c.tag), c.bytes);
            MouseClickNode(good);
            t.dialogs.ExpectMessage(QString());  // the load's own failure
            MouseClickNode(faulty);
            const bool tabsShown = w->TabMain->isVisible(), helpShown = w->TxtHelp->isVisible();
            t.dialogs.ExpectMessage(
                QStringLiteral(
                    "The lists do not hold the whole config file %1: its load did not finish.\r\n\r\n%2")
                    .arg(QLatin1String(c.tag), QLatin1String(command.consequence)),
                MsgAnswer::Ok, MsgIcon::Information);
            TriggerMenu(command.menu);
            t.dialogs.VerifyDone();
            ExpectNothingWrittenOrStarted();
            EXPECT_EQ(t.folder.Read("pbsv.cfg"), QByteArray("old pb\r\n"));
            EXPECT_EQ(w->TabMain->isVisible(), tabsShown);
            EXPECT_EQ(w->TxtHelp->isVisible(), helpShown);
        }
    }
    // A document that loads whole runs again.
    MouseClickNode(good);
    TriggerMenu(kRun);
    ASSERT_EQ(t.processes.calls.size(), 1u);
    EXPECT_TRUE(t.folder.Read("game/baseq3/Tarvane.cfg").contains("addbot sarge 4 red 0 \"Sarge\""));
}

// A mod entry added from the folder "OSP" keeps its tag "osp"; the server, on a file system that minds
// case, is told the folder's real name.
TEST_F(RunGuards, ModFolderLeavesWithItsRealName) {
    ASSERT_TRUE(t.folder.Write("game/OSP/Ffa.cfg", "set g_gametype 0\r\n"));
    CatalogueNodeId mod = w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, QStringLiteral("OSP"),
                                                                     QStringLiteral("osp"));
    CatalogueNodeId doc =
        AddDocument(mod, QStringLiteral("OSP server"), QStringLiteral("Data5.tvx"), kGoodDocument);
    MouseClickNode(doc);
    ASSERT_EQ(w->documents->CfgFiles().Cfg->count(), 1);
    w->documents->CfgFiles().Cfg->item(0)->setCheckState(Qt::Checked);
    TriggerMenu(kRun);
    ASSERT_EQ(t.processes.calls.size(), 1u);
    EXPECT_EQ(t.processes.calls[0].arguments.mid(0, 3), (QStringList{"+set", "fs_game", "OSP"}));
    EXPECT_TRUE(t.folder.Read("game/baseq3/Tarvane.cfg").contains("\r\nexec Ffa.cfg\r\n"));
    EXPECT_EQ(w->documents->Catalogue().NodeTag(mod), QStringLiteral("osp"));
}

// A full disk while Tarvane.cfg is written: both old files stay, the failure is shown, nothing starts.
TEST_F(RunGuards, FullDiskKeepsTheOldConfigurationAndStartsNothing) {
    MouseClickNode(good);
    t.dialogs.ExpectMessage(QStringLiteral("Configfile Error\n"), MsgAnswer::Ok, MsgIcon::Information);
    {
        FullDisk disk(64);
        TriggerMenu(kRun);
    }
    t.dialogs.VerifyDone();
    EXPECT_GT(t.dialogs.shownTexts.value(0).size(), QStringLiteral("Configfile Error\n").size());
    ExpectNothingWrittenOrStarted();
}

// Something in the way of a file Run writes (root ignores folder permissions, so a folder stands where
// the file must go): the files and folders that were there stay byte for byte, the operator is told, and
// nothing starts. pbsv.cfg and Tarvane.cfg are swapped in together, so neither changes when one cannot be.
TEST_F(RunGuards, SomethingInTheWayKeepsWhatWasThereAndStartsNothing) {
    CatalogueNodeId pb =
        AddDocument(tournament, QStringLiteral("PB"), QStringLiteral("Data5.tvx"),
                    Bytes("[Tarvane_6]\r\n0001|+set|sv_punkbuster|1|PB||\r\n0008|q3dm1|10|20|0|FFA\r\n"
                          "0009|set|pb_sv_enable|1|On||\r\n"));
    const struct {
        const char* what;
        const char* folderInTheWay;  // becomes a folder holding kept.txt
        const char* message;
        QStringList kept;  // files that must stay as they were
    } cases[] = {
        {"Tarvane.cfg",
         "Tarvane.cfg",
         "Configfile Error\n",
         {"pbsv.cfg", "game/baseq3/Tarvane.cfg", "game/pb/pbsv.cfg"}},
        {"pbsv.cfg",
         "pbsv.cfg",
         "Configfile Error\n",
         {"Tarvane.cfg", "game/baseq3/Tarvane.cfg", "game/pb/pbsv.cfg"}},
        {"the copy in baseq3",
         "game/baseq3/Tarvane.cfg",
         "Tarvane.cfg could not be copied to:",
         {"game/pb/pbsv.cfg"}},
        {"the copy in pb", "game/pb/pbsv.cfg", "pbsv.cfg could not be copied to:", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* f : {"Tarvane.cfg", "pbsv.cfg", "game/baseq3/Tarvane.cfg", "game/pb/pbsv.cfg"}) {
            QDir(t.folder.File(f)).removeRecursively();
            ASSERT_TRUE(t.folder.Write(f, QByteArray("old ") + f + "\r\n"));
        }
        QFile::remove(t.folder.File(c.folderInTheWay));
        ASSERT_TRUE(t.folder.Write(QString(c.folderInTheWay) + "/kept.txt", "kept"));
        QMap<QString, QByteArray> before;
        for (const QString& f : c.kept) before[f] = t.folder.Read(f);
        MouseClickNode(good);
        MouseClickNode(pb);
        t.dialogs.ExpectMessage(QString::fromLatin1(c.message), MsgAnswer::Ok, MsgIcon::Information);
        TriggerMenu(kRun);
        t.dialogs.VerifyDone();
        EXPECT_TRUE(t.processes.calls.empty());
        EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);
        EXPECT_EQ(t.folder.Read(QString(c.folderInTheWay) + "/kept.txt"), "kept");
        for (const QString& f : c.kept) EXPECT_EQ(t.folder.Read(f), before[f]) << f.toStdString();
    }
}

// The copy into the game folder on a full disk keeps the old copy byte for byte and gives the system's text.
TEST(GameLaunch, CopyOnAFullDiskKeepsTheOldFile) {
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("Tarvane.cfg", QByteArray(4096, 'n')));
    ASSERT_TRUE(dir.Write("game/baseq3/Tarvane.cfg", "old copy\r\n"));
    QString destination, error;
    bool copied;
    {
        FullDisk disk(100);
        copied = CopyIntoGameFolder(dir.File("Tarvane.cfg"), dir.File("game/"), QStringLiteral("baseq3"),
                                    &destination, &error);
    }
    EXPECT_FALSE(copied);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(destination, dir.File("game/baseq3/Tarvane.cfg"));
    EXPECT_EQ(dir.Read("game/baseq3/Tarvane.cfg"), QByteArray("old copy\r\n"));
    EXPECT_EQ(QDir(dir.File("game/baseq3")).entryList(QDir::Files), QStringList{"Tarvane.cfg"});
}
