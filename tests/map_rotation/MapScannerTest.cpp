#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>

#include "app/Frm_Tarvane.h"
#include "map_rotation/FrmMapScanner.h"
#include "map_rotation/MapScan.h"
#include "map_rotation/MapScanRun.h"
#include "support/FullDisk.h"
#include "support/ZipArchive.h"
#include "support/MainWindowFixture.h"

namespace {

// A catalogue key line: the key, blanks up to column 23, the value.
QString Key(const QString& key, const QString& value) { return key + QString(23 - key.size(), ' ') + value; }

TEST(MapScanText, NormalisingAndRewritingKeepWhatTheCatalogueNeeds) {
    const QString tab(QLatin1Char('\t'));
    const QString longValue = "\"" + QString(300, 'x') + "\"";
    struct Case {
        const char* what;
        QStringList script;
        QStringList normalised;
        QStringList catalogue;
    } cases[] = {
        {"an entry", {"{", "  map \"Q3DM1\"", "\tlongname\t\"Arena Gate\"", "}"},
         {"{", "map \"q3dm1\"", "longname\t\"arena gate\"", "}", ""},
         {"{", Key("map", "\"q3dm1\""), Key("longname", "\"arena gate\""), "}", ""}},
        {"blank and tab lines", {" \t ", ""}, {""}, {}},
        {"a blank before the brace", {" }"}, {"}"}, {"}", ""}},
        {"a whole entry on one line", {"{ map \"x\" }"}, {"{ map \"x\" }"}, {"{"}},
        {"keys kept in their order, others and comments dropped",
         {"type \"ffa tourney\"", "fraglimit 10", "capturelimit 8", "timelimit 15", "bots \"sarge\"",
          "special \"x\"", "// map \"comment\""},
         {"type \"ffa tourney\"", "fraglimit 10", "capturelimit 8", "timelimit 15", "bots \"sarge\"", "special \"x\"",
          "// map \"comment\""},
         {Key("type", "\"ffa tourney\""), Key("fraglimit", "10"), Key("capturelimit", "8"),
          Key("timelimit", "15"), Key("bots", "\"sarge\"")}},
        {"a key followed by letters", {"maps \"a\""}, {"maps \"a\""}, {Key("map", "s \"a\"")}},
        {"a value cut at 255 before its tabs go", {"map " + tab + longValue},
         {"map " + tab + longValue.toLower()},
         {Key("map", (" " + tab + longValue).left(255).remove(tab).trimmed())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList normalised;
        NormaliseArenaScript(c.script, &normalised);
        EXPECT_EQ(normalised, c.normalised);
        EXPECT_EQ(RewriteMapList(normalised), c.catalogue);
    }
    EXPECT_TRUE(IsSkippedScanFolder("Extras"));
    EXPECT_TRUE(IsSkippedScanFolder("PB"));
    EXPECT_TRUE(IsSkippedScanFolder("Team Arena Help"));
    EXPECT_FALSE(IsSkippedScanFolder("missionpack"));
}

struct MapScanner : MainWindowFixture {
    QString game;
    FrmMapScanner* scanner = nullptr;

    void SetUp() override {
        MainWindowFixture::SetUp();
        game = t.GameFolder();
        scanner = &t.app->FrmMapScannerWindow();
        t.processes.runForReal = true;
    }
    // Options > "Scan for maps", then Start clicked with the mouse; the end box is answered.
    void ScanThroughTheMenu(const QString& endText) {
        t.dialogs.ExpectModal("FrmMapScanner", [&](QWidget*) {
            EXPECT_EQ(scanner->LblInfo->text(), "Ready for scan");
            t.dialogs.ExpectMessage(endText);
            QTest::mouseClick(scanner->CmdStart, Qt::LeftButton);
        });
        TriggerMenu("MnuOption_Scanformaps");
        t.dialogs.VerifyDone();
    }
    void MakeGameArchives() {
        const QByteArray arenas = "{\r\nmap \"q3dm1\"\r\nlongname \"Arena Gate\"\r\ntype \"ffa\"\r\n}\r\n";
        ASSERT_TRUE(MakeArchive(game + "baseq3/pak0.pk3",
                                {{"scripts/arenas.txt", arenas}, {"levelshots/Q3DM1.jpg", "first"}}));
        // A later archive of the same folder wins; its script has LF-only lines and a mixed-case folder.
        ASSERT_TRUE(MakeArchive(game + "baseq3/PAK1.PK3",
                                {{"Scripts/Extra.ARENA", "{\nmap \"q3dm2\"\ntype \"ctf\"\n}\n"},
                                 {"levelshots/q3dm1.jpg", "second"},
                                 {"levelshots/../../escaped.jpg", "outside"},
                                 {"@link:levelshots/link.tga", "/etc/passwd"}}));
        ASSERT_TRUE(MakeArchive(game + "Missionpack/pak2.pk3",
                                {{"scripts/mp.arena", "{\r\nmap \"mpteam1\"\r\n}\r\n"}, {"levelshots/MPTEAM1.TGA", "tga"}}));
        ASSERT_TRUE(MakeArchive(game + "Extras/x.pk3", {{"scripts/x.arena", "{\r\nmap \"extra\"\r\n}\r\n"}}));
        ASSERT_TRUE(MakeArchive(game + "PB/y.pk3", {{"scripts/y.arena", "{\r\nmap \"pb\"\r\n}\r\n"}}));
        t.folder.Write("game/baseq3/zz-damaged.pk3", "PK\x03\x04 this is not a whole archive");
    }
    QStringList FilesBelow(const QString& relative) {
        QStringList files;
        QDirIterator it(t.folder.File(relative), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(t.folder.File(relative)).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    QStringList StrayScanFolders() { return QDir(t.folder.Path()).entryList({".mapscan-*", "*.old"}, QDir::AllEntries | QDir::Hidden); }
};

TEST_F(MapScanner, ScansEveryFolderButTheSkippedOnesAndBuildsTheCatalogue) {
    MakeGameArchives();
    t.folder.Write("levelshots/removed.jpg", "from an earlier scan");
    ScanThroughTheMenu("These archives could not be read and were skipped:\r\nbaseq3/zz-damaged.pk3");
    EXPECT_TRUE(t.dialogs.shownTexts.last().startsWith("Scan compleet"));
    EXPECT_TRUE(scanner->isHidden());
    EXPECT_EQ(scanner->LblInfo->text(), "Rewriting map file");  // the last phase, the bar full
    EXPECT_EQ(scanner->ProgressBar1->maximum(), 100);
    EXPECT_EQ(scanner->ProgressBar1->value(), 100);

    const QStringList catalogue = {"{", Key("map", "\"q3dm2\""), Key("type", "\"ctf\""), "}", "",
                                   "{", Key("map", "\"mpteam1\""), "}", "",
                                   "{", Key("map", "\"q3dm1\""), Key("longname", "\"arena gate\""),
                                   Key("type", "\"ffa\""), "}", ""};
    EXPECT_EQ(t.folder.Read("Maplist.dat"), (catalogue.join("\r\n") + "\r\n").toLatin1());
    // "../" is stripped from member names and the link member is gone: nothing lands outside.
    EXPECT_EQ(FilesBelow("levelshots"), (QStringList{"escaped.jpg", "mpteam1.tga", "q3dm1.jpg"}));
    EXPECT_EQ(t.folder.Read("levelshots/q3dm1.jpg"), QByteArray("second"));
    EXPECT_EQ(FilesBelow("scripts"), (QStringList{"extra.arena", "mp.arena", "pak0.arena"}));
    EXPECT_FALSE(t.folder.Exists("escaped.jpg"));
    EXPECT_FALSE(QFileInfo::exists(t.folder.File("../escaped.jpg")));
    EXPECT_TRUE(StrayScanFolders().isEmpty());

    // Every run: one argument list, no shell, the switches of the scan, one archive at a time.
    int runs = 0;
    for (const auto& call : t.processes.calls) {
        if (call.kind != "run") continue;
        ++runs;
        EXPECT_EQ(call.arguments.mid(0, 4), (QStringList{"-o", "-C", "-LL", "-qqq"}));
        EXPECT_FALSE(call.arguments[4].contains("Extras") || call.arguments[4].contains("PB/"));
    }
    EXPECT_EQ(runs, 2 * 4 + 1) << "four archives in two passes, and the base arena list";

    // The window is idle again when shown next, and Cancel leaves it.
    t.dialogs.ExpectModal("FrmMapScanner", [&](QWidget*) {
        EXPECT_EQ(scanner->LblInfo->text(), "Ready for scan");
        EXPECT_EQ(scanner->ProgressBar1->value(), 0);
        QTest::mouseClick(scanner->CmdCancel, Qt::LeftButton);
        EXPECT_TRUE(scanner->isHidden());
    });
    TriggerMenu("MnuOption_Scanformaps");
}

TEST_F(MapScanner, PhasesShowTheirTextsAndProgress) {
    MakeGameArchives();
    QStringList seen;
    MapScanProgress progress;
    progress.startPhase = [&](const QString& text, int maximum) { seen << QString("%1 0/%2").arg(text).arg(maximum); };
    progress.showPhase = [&](const QString& text) { seen << text; };
    progress.setProgress = [&](int value) { seen << QString::number(value); };
    ASSERT_TRUE(RunMapScan(t.processes, game, t.folder.Path(), progress).ok);
    // Four sub-folders (two skipped): 0 to 4 in both unpacking phases; the rewriting keeps the bar at 50.
    EXPECT_EQ(seen.join(" | ").toStdString(),
              "Unpacking map images 0/4 | 0 | 1 | 2 | 3 | 4 | Unpacking map scrips 0/4 | 0 | 1 | 2 | 3 | 4 | "
              "Creating map file 0/100 | 50 | Rewriting map file | 100");
}

TEST_F(MapScanner, AFailedScanKeepsTheEarlierFilesAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* says;
    } cases[] = {
        {"no unzip on PATH", [] { qputenv("PATH", "/nonexistent"); }, "the unzip program was not found"},
        {"a full disk", [] {}, "unzip stopped with code"},
        {"something in the way of Maplist.dat", [] {}, "in the way"},
        {"no arena script", [] {}, "no arena script was found"},
    };
    const QByteArray path = qgetenv("PATH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"baseq3", "Missionpack", "Extras", "PB"}) QDir(game + folder).removeRecursively();
        QDir(t.folder.File("levelshots")).removeRecursively();
        QDir(t.folder.File("scripts")).removeRecursively();
        QFile::remove(t.folder.File("Maplist.dat"));
        QDir(t.folder.File("Maplist.dat")).removeRecursively();
        if (std::string(c.what) == "no arena script")
            ASSERT_TRUE(MakeArchive(game + "baseq3/pak0.pk3", {{"levelshots/a.jpg", "a"}}));
        else
            MakeGameArchives();
        t.folder.Write("levelshots/old.jpg", "old shot");
        t.folder.Write("scripts/old.arena", "old script");
        if (std::string(c.what) == "something in the way of Maplist.dat")
            QDir(t.folder.Path()).mkdir("Maplist.dat");
        else
            t.folder.Write("Maplist.dat", "old catalogue\r\n");
        c.arrange();
        {
            std::unique_ptr<FullDisk> disk;
            if (std::string(c.what) == "a full disk") disk = std::make_unique<FullDisk>(3);
            t.dialogs.ExpectModal("FrmMapScanner", [&](QWidget*) {
                t.dialogs.ExpectMessage("The map scan failed: ", MsgAnswer::Ok, MsgIcon::Critical);
                QTest::mouseClick(scanner->CmdStart, Qt::LeftButton);
                EXPECT_TRUE(scanner->LblInfo->text().contains(c.says)) << scanner->LblInfo->text().toStdString();
                EXPECT_TRUE(scanner->CmdStart->isEnabled());
            });
            TriggerMenu("MnuOption_Scanformaps");
        }
        qputenv("PATH", path);
        t.dialogs.VerifyDone();
        EXPECT_TRUE(t.dialogs.shownTexts.last().contains(c.says)) << t.dialogs.shownTexts.last().toStdString();
        EXPECT_EQ(FilesBelow("levelshots"), QStringList{"old.jpg"});
        EXPECT_EQ(t.folder.Read("levelshots/old.jpg"), QByteArray("old shot"));
        EXPECT_EQ(FilesBelow("scripts"), QStringList{"old.arena"});
        if (std::string(c.what) != "something in the way of Maplist.dat")
            EXPECT_EQ(t.folder.Read("Maplist.dat"), QByteArray("old catalogue\r\n"));
        else
            EXPECT_TRUE(QFileInfo(t.folder.File("Maplist.dat")).isDir());
        EXPECT_TRUE(StrayScanFolders().isEmpty());
    }
}

}  // namespace
