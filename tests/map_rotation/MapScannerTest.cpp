/*
 * Tests the map scan: the arena script text rules first, then whole scans through the Options menu
 * or through RunMapScan directly, against real unzip runs over archives built in a temporary game
 * folder. A scan unpacks levelshots and arena scripts archive by archive into a hidden
 * ".mapscan-*" staging folder in the program folder. It then swaps them, with a newly written
 * Maplist.dat, into place, setting the earlier files aside. The MapScanner fixture ties the tests
 * to the app's one FrmMapScanner window and its recorded process calls. The later tests break that
 * path on purpose (failing renames, a full disk, a killed process) and check that the earlier
 * files come back whole and that no staging folder is left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "app/Frm_Tarvane.h"
#include "archive_scan/ArchiveScan.h"
#include "map_rotation/FrmMapScanner.h"
#include "map_rotation/MapScan.h"
#include "map_rotation/MapScanRun.h"
#include "platform/Processes.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/ProcessEnded.h"
#include "support/ScanProgressRecorder.h"
#include "support/ZipArchive.h"

namespace {

// A catalogue key line: the key, blanks up to column 23, the value.
QString Key(const QString& key, const QString& value) { return key + QString(23 - key.size(), ' ') + value; }

// Each case goes through NormaliseArenaScript and then RewriteMapList, so the catalogue
// expectation is about the normalised lines, not the raw script. For example "  map \"Q3DM1\""
// normalises to "map \"q3dm1\"", and Key pads "map" (3 characters) with 20 blanks so that the
// value starts at column 23.
TEST(MapScanText, NormalisingAndRewritingKeepWhatTheCatalogueNeeds) {
    const QString tab(QLatin1Char('\t'));
    // 302 characters: a quote, 300 x and a quote. Behind "map " and a tab the line is well past
    // 255, so the cut at 255 falls inside the value.
    const QString longValue = "\"" + QString(300, 'x') + "\"";
    struct Case {
        const char* what;
        // The raw lines of an arena script as read from an archive.
        QStringList script;
        // The expected output of NormaliseArenaScript: trimmed, lowercased, blank lines dropped. A
        // line that was not lowercased shows in the cases that it stays as written.
        QStringList normalised;
        // The expected output of RewriteMapList. The cases show that only braces and known keys
        // survive, that a key matched at the start of a longer word keeps the rest as part of its
        // value, and that a one-line entry leaves only its "{".
        QStringList catalogue;
    } cases[] = {
        {"an entry",
         {"{", "  map \"Q3DM1\"", "\tlongname\t\"Arena Gate\"", "}"},
         {"{", "map \"q3dm1\"", "longname\t\"arena gate\"", "}", ""},
         {"{", Key("map", "\"q3dm1\""), Key("longname", "\"arena gate\""), "}", ""}},
        {"blank and tab lines", {" \t ", ""}, {""}, {}},
        {"a blank before the brace", {" }"}, {"}"}, {"}", ""}},
        {"a whole entry on one line", {"{ map \"x\" }"}, {"{ map \"x\" }"}, {"{"}},
        {"keys kept in their order, others and comments dropped",
         {"type \"ffa tourney\"", "fraglimit 10", "capturelimit 8", "timelimit 15", "bots \"sarge\"",
          "special \"x\"", "// map \"comment\""},
         {"type \"ffa tourney\"", "fraglimit 10", "capturelimit 8", "timelimit 15", "bots \"sarge\"",
          "special \"x\"", "// map \"comment\""},
         {Key("type", "\"ffa tourney\""), Key("fraglimit", "10"), Key("capturelimit", "8"),
          Key("timelimit", "15"), Key("bots", "\"sarge\"")}},
        {"a key followed by letters", {"maps \"a\""}, {"maps \"a\""}, {Key("map", "s \"a\"")}},
        {"a value cut at 255 before its tabs go",
         {"map " + tab + longValue},
         {"map " + tab + longValue.toLower()},
         {Key("map", (" " + tab + longValue).left(255).remove(tab).trimmed())}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE puts the case's name on any failure inside this iteration, since all cases
        // share the same EXPECT lines.
        SCOPED_TRACE(c.what);
        QStringList normalised;
        // The result comes back through the pointer. It is compared before it is fed to the
        // rewrite, so a failure shows which of the two steps went wrong.
        NormaliseArenaScript(c.script, &normalised);
        EXPECT_EQ(normalised, c.normalised);
        EXPECT_EQ(RewriteMapList(normalised), c.catalogue);
    }
    // These folder names are never unpacked, as the full scan below also shows: nothing from
    // Extras or PB reaches the catalogue.
    EXPECT_TRUE(IsSkippedScanFolder("Extras"));
    EXPECT_TRUE(IsSkippedScanFolder("PB"));
    EXPECT_TRUE(IsSkippedScanFolder("Team Arena Help"));
    EXPECT_FALSE(IsSkippedScanFolder("missionpack"));
}

// Shared setup for the scan tests. The game field ends in a separator, as the "game +
// \"baseq3/...\"" joins show, and scanner points at the app's own window rather than a copy.
struct MapScanner : MainWindowFixture {
    QString game;
    FrmMapScanner* scanner = nullptr;

    void SetUp() override {
        MainWindowFixture::SetUp();
        game = t.GameFolder();
        scanner = &t.app->FrmMapScannerWindow();
        // unzip is really run, one run after the other, while each call stays noted in
        // t.processes.calls for the argument checks below.
        t.processes.runForReal = true;
    }
    // Options > "Scan for maps", then Start clicked with the mouse; the end box is answered.
    void ScanThroughTheMenu(const QString& endText) {
        // The scan runs inside the Start click, within the modal window. So the end message has to
        // be expected before the click, and the callback has to be registered before the menu
        // opens the window.
        t.dialogs.ExpectModal("FrmMapScanner", [&](QWidget*) {
            EXPECT_EQ(scanner->LblInfo->text(), "Ready for scan");
            t.dialogs.ExpectMessage(endText);
            QTest::mouseClick(scanner->CmdStart, Qt::LeftButton);
        });
        TriggerMenu("MnuOption_Scanformaps");
        // Fails if any expected dialog or message did not show.
        t.dialogs.VerifyDone();
    }
    // The archive set most tests start from. pak0 holds the base list scripts/arenas.txt. PAK1
    // sorts after it and brings a second copy of the q3dm1 levelshot, a member without an
    // extension, a member with "../" in its name and a link member. Missionpack adds one map. The
    // Extras and PB archives sit in skipped folders, and a cut-short file stands for a damaged
    // archive.
    void MakeGameArchives() {
        // CRLF line ends, as in the catalogue that the scan writes.
        const QByteArray arenas = "{\r\nmap \"q3dm1\"\r\nlongname \"Arena Gate\"\r\ntype \"ffa\"\r\n}\r\n";
        ASSERT_TRUE(MakeArchive(game + "baseq3/pak0.pk3",
                                {{"scripts/arenas.txt", arenas}, {"levelshots/Q3DM1.jpg", "first"}}));
        // A later archive of the same folder wins; its script has LF-only lines and a mixed-case folder.
        ASSERT_TRUE(MakeArchive(game + "baseq3/PAK1.PK3",
                                {{"Scripts/Extra.ARENA", "{\nmap \"q3dm2\"\ntype \"ctf\"\n}\n"},
                                 {"levelshots/q3dm1.jpg", "second"},
                                 {"levelshots/README", "no levelshot"},
                                 {"levelshots/../../escaped.jpg", "outside"},
                                 {"@link:levelshots/link.tga", "/etc/passwd"}}));
        // A mixed-case folder and an upper-case .TGA name. The scan's files come out lowercased,
        // as "mpteam1.tga" in the expectations shows.
        ASSERT_TRUE(MakeArchive(
            game + "Missionpack/pak2.pk3",
            {{"scripts/mp.arena", "{\r\nmap \"mpteam1\"\r\n}\r\n"}, {"levelshots/MPTEAM1.TGA", "tga"}}));
        ASSERT_TRUE(MakeArchive(game + "Extras/x.pk3", {{"scripts/x.arena", "{\r\nmap \"extra\"\r\n}\r\n"}}));
        ASSERT_TRUE(MakeArchive(game + "PB/y.pk3", {{"scripts/y.arena", "{\r\nmap \"pb\"\r\n}\r\n"}}));
        // Written through t.folder, since it is not a real archive. "game/baseq3" is the same
        // folder as game + "baseq3".
        t.folder.Write("game/baseq3/zz-damaged.pk3", "PK\x03\x04 this is not a whole archive");
    }
    // Relative paths of every entry under a program-folder path, folders included, sorted so that
    // comparisons do not depend on directory order. System is set so that links and other special
    // files are listed too, and a missing folder gives an empty list.
    QStringList FilesBelow(const QString& relative) {
        QStringList files;
        QDirIterator it(t.folder.File(relative), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(t.folder.File(relative)).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    // What the operator keeps in the program folder beside a scan's files.
    void WriteOperatorsFiles() {
        t.folder.Write("levelshots/custom/mine.jpg", "mine");
        t.folder.Write("levelshots.old/a.jpg", "kept a");
        t.folder.Write("scripts.old/b.arena", "kept b");
        t.folder.Write("Maplist.dat.old", "kept list");
    }
    void ExpectOperatorsFilesKept() {
        EXPECT_EQ(t.folder.Read("levelshots/custom/mine.jpg"), QByteArray("mine"));
        EXPECT_EQ(t.folder.Read("levelshots.old/a.jpg"), QByteArray("kept a"));
        EXPECT_EQ(t.folder.Read("scripts.old/b.arena"), QByteArray("kept b"));
        EXPECT_EQ(t.folder.Read("Maplist.dat.old"), QByteArray("kept list"));
    }
    QStringList StrayScanFolders() {
        // Staging folders start with a dot, so Hidden is needed to see them. An empty list means
        // no scan left a folder behind.
        return QDir(t.folder.Path()).entryList({".mapscan-*"}, QDir::AllEntries | QDir::Hidden);
    }
};

TEST_F(MapScanner, ScansEveryFolderButTheSkippedOnesAndBuildsTheCatalogue) {
    MakeGameArchives();
    // A levelshot no archive brings. It is gone after the scan, so the scan replaces the loose
    // files of levelshots instead of merging into them.
    t.folder.Write("levelshots/removed.jpg", "from an earlier scan");
    WriteOperatorsFiles();
    // The damaged archive is named in the end message, relative to the game folder and on its own
    // CRLF line.
    ScanThroughTheMenu("These archives could not be read and were skipped:\r\nbaseq3/zz-damaged.pk3");
    // The same end message starts with this text, ahead of the skipped list.
    EXPECT_TRUE(t.dialogs.shownTexts.last().startsWith("Scan compleet"));
    EXPECT_TRUE(scanner->isHidden());
    // The label keeps its last phase text after the window hides. It is reset only when the window
    // is next shown (see below).
    EXPECT_EQ(scanner->LblInfo->text(), "Rewriting map file");  // the last phase, the bar full
    EXPECT_EQ(scanner->ProgressBar1->maximum(), 100);
    EXPECT_EQ(scanner->ProgressBar1->value(), 100);

    // The entries follow the order of the script files' lowercased names (extra.arena, mp.arena,
    // pak0.arena), which puts the base game's list last. Values are lowercased, and only the kept
    // keys remain.
    const QStringList catalogue = {"{",
                                   Key("map", "\"q3dm2\""),
                                   Key("type", "\"ctf\""),
                                   "}",
                                   "",
                                   "{",
                                   Key("map", "\"mpteam1\""),
                                   "}",
                                   "",
                                   "{",
                                   Key("map", "\"q3dm1\""),
                                   Key("longname", "\"arena gate\""),
                                   Key("type", "\"ffa\""),
                                   "}",
                                   ""};
    // Every line, the last one included, ends in CRLF, and the file is Latin-1 bytes.
    EXPECT_EQ(t.folder.Read("Maplist.dat"), (catalogue.join("\r\n") + "\r\n").toLatin1());
    // "../" is stripped from member names and the link member is gone: nothing lands outside.
    EXPECT_EQ(FilesBelow("levelshots"),
              (QStringList{"custom", "custom/mine.jpg", "escaped.jpg", "mpteam1.tga", "q3dm1.jpg"}));
    ExpectOperatorsFilesKept();
    // PAK1 sorts after pak0, so its copy overwrites the first one, even though the two names
    // differ in case inside the archives.
    EXPECT_EQ(t.folder.Read("levelshots/q3dm1.jpg"), QByteArray("second"));
    // The base list arenas.txt is stored under the name pak0.arena, after its archive.
    EXPECT_EQ(FilesBelow("scripts"), (QStringList{"extra.arena", "mp.arena", "pak0.arena"}));
    EXPECT_FALSE(t.folder.Exists("escaped.jpg"));
    // Nothing is written above the program folder either, though the member's name climbs two
    // levels.
    EXPECT_FALSE(QFileInfo::exists(t.folder.File("../escaped.jpg")));
    EXPECT_TRUE(StrayScanFolders().isEmpty());

    // Every run: one argument list, no shell, the switches of the scan (never asking for a password), one
    // archive at a time for both kinds of member, the base game's first archive also for its arena list.
    QStringList archives;
    // Only the "run" calls are unzip runs. Index 6 is the archive, after the six switches: an
    // empty password with -P, so an encrypted archive fails instead of prompting; -o to overwrite
    // without asking; -C to match names case-insensitively; -LL to lowercase names; -qqq for
    // quiet; and last -d with the destination folder.
    for (const auto& call : t.processes.calls) {
        if (call.kind != "run") continue;
        const QString archive = QDir(game).relativeFilePath(call.arguments.value(6));
        archives << archive;
        QStringList patterns = {"levelshots/*.*", "scripts/*.arena"};
        // Only the base game's first archive is also asked for the arena list.
        if (archive == "baseq3/pak0.pk3") patterns << "scripts/arenas.txt";
        EXPECT_EQ(call.arguments, (QStringList{"-P", "", "-o", "-C", "-LL", "-qqq", game + archive} +
                                   patterns + QStringList{"-d", call.arguments.last()}));
    }
    // Sub-folders run in byte order of their names, so upper-case "Missionpack" comes before
    // "baseq3". Within a folder pak0 comes before PAK1, and the skipped folders start no runs at
    // all.
    EXPECT_EQ(archives, (QStringList{"Missionpack/pak2.pk3", "baseq3/pak0.pk3", "baseq3/PAK1.PK3",
                                     "baseq3/zz-damaged.pk3"}));

    // The window is idle again when shown next, and Cancel leaves it.
    t.dialogs.ExpectModal("FrmMapScanner", [&](QWidget*) {
        // Opening the window again resets both the label and the bar from the finished scan.
        EXPECT_EQ(scanner->LblInfo->text(), "Ready for scan");
        EXPECT_EQ(scanner->ProgressBar1->value(), 0);
        QTest::mouseClick(scanner->CmdCancel, Qt::LeftButton);
        // Cancel hides the window without starting a scan. No message was expected, so any message
        // would fail the test.
        EXPECT_TRUE(scanner->isHidden());
    });
    TriggerMenu("MnuOption_Scanformaps");
}

TEST_F(MapScanner, PhasesShowTheirTextsAndProgress) {
    MakeGameArchives();
    // Notes each text and value the scan reports, joined with " | ", so the whole sequence can be
    // compared in one string.
    ScanProgressRecorder recorder;
    // Runs the scan without the window, passing the recorder's callback as the progress sink.
    ASSERT_TRUE(RunMapScan(t.processes, game, t.folder.Path(), recorder.progress).ok);
    // Four sub-folders (two skipped): 0 to 4 while unpacking; the rewriting keeps the bar at 50.
    EXPECT_EQ(recorder.Seen(),
              "Unpacking map images 0/4 | 0 | 1 | 2 | 3 | 4 | Creating map file 0/100 | 50 | Rewriting map "
              "file | 100");
}

TEST_F(MapScanner, AFailedScanKeepsTheEarlierFilesAndSaysWhy) {
    // Each case breaks the scan in its own way before Start. "says" is a piece of the failure
    // text, with CRLF where the message has it.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString says;
    } cases[] = {
        {"no unzip on PATH", [] { qputenv("PATH", "/nonexistent"); }, "the unzip program was not found"},
        // unzip is the first to write: its code 50 is a full disk, said as such, naming the folder.
        {"a full disk", [] {},
         "the disk is full: there is no room left in " + t.folder.Path() +
             " for the files of Missionpack/pak2.pk3."},
        {"something in the way of Maplist.dat", [] {}, "in the way"},
        {"no arena script", [] {}, "no arena script was found"},
    };
    // Saved so that the changed PATH of the first case goes back before the next case.
    const QByteArray path = qgetenv("PATH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from its own game archives, without those of the case before.
        for (const char* folder : {"baseq3", "Missionpack", "Extras", "PB"})
            QDir(game + folder).removeRecursively();
        QDir(t.folder.File("levelshots")).removeRecursively();
        QDir(t.folder.File("scripts")).removeRecursively();
        QFile::remove(t.folder.File("Maplist.dat"));
        // Both calls are needed: the previous case may have left Maplist.dat as a folder, which
        // QFile::remove does not take away.
        QDir(t.folder.File("Maplist.dat")).removeRecursively();
        // Without arenas.txt or any .arena member the scan has levelshots but no scripts, and it
        // fails.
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
        // Runs after the files are laid out, so that PATH is changed only for the scan itself.
        c.arrange();
        {
            // The block ends the FullDisk before PATH is restored and the files are read, so the
            // checks below are not cut short.
            std::unique_ptr<FullDisk> disk;
            if (std::string(c.what) == "a full disk") disk = std::make_unique<FullDisk>(3);
            t.dialogs.ExpectModal("FrmMapScanner", [&](QWidget*) {
                // Only the start of the message is given here; the part each case names is checked
                // against the shown text afterwards.
                t.dialogs.ExpectMessage("The map scan failed: ", MsgAnswer::Ok, MsgIcon::Critical);
                QTest::mouseClick(scanner->CmdStart, Qt::LeftButton);
                QLabel* label = scanner->LblInfo;
                // The label shows line breaks as LF, while the message box text keeps CRLF, hence
                // the replace before comparing.
                EXPECT_TRUE(label->text().contains(QString(c.says).replace("\r\n", "\n")))
                    << label->text().toStdString();
                // The whole text fits the label, which keeps clear of the buttons.
                const int needed =
                    label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
                EXPECT_LE(needed, label->height()) << label->text().toStdString();
                EXPECT_LE(label->geometry().bottom(), scanner->CmdStart->y());
                EXPECT_TRUE(scanner->CmdStart->isEnabled());
                // Only the missing-unzip case can be started again right away: PATH stays broken
                // until the modal window closes, so the second try fails the same way.
                if (std::string(c.what) != "no unzip on PATH") return;
                // Start again: the phase is shown on its line above the bar while the scan runs.
                bool barShown = false;
                QString shownLine;
                // The zero-time timer fires only while the scan keeps the event loop turning,
                // which is when the bar and the phase line can be seen mid-scan.
                QTimer::singleShot(0, scanner, [&] {
                    barShown = scanner->ProgressBar1->isVisible();
                    shownLine = label->wordWrap() ? QString() : label->text();
                });
                // Each attempt shows its own failure message, so the message has to be expected
                // again before the second click.
                t.dialogs.ExpectMessage("The map scan failed: ", MsgAnswer::Ok, MsgIcon::Critical);
                QTest::mouseClick(scanner->CmdStart, Qt::LeftButton);
                EXPECT_TRUE(barShown);
                EXPECT_EQ(shownLine, "Unpacking map images");
            });
            TriggerMenu("MnuOption_Scanformaps");
        }
        qputenv("PATH", path);
        t.dialogs.VerifyDone();
        // The message box text keeps CRLF, so the text is compared without the replace used for
        // the label.
        EXPECT_TRUE(t.dialogs.shownTexts.last().contains(c.says))
            << t.dialogs.shownTexts.last().toStdString();
        // A failed scan leaves the earlier levelshots, scripts and catalogue exactly as they were,
        // and no staging folder.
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

TEST_F(MapScanner, AnInterruptedScanThatCannotBePutBackStopsTheNextAndIsSaidInFull) {
    MakeGameArchives();
    // A file set aside by an earlier scan that never finished. The long name makes the failure
    // text long enough that it has to wrap to fit in the label.
    const QString aside =
        ".mapscan-left/old/levelshots/"
        "a-rather-long-levelshot-name-of-some-mod-or-other-kept-in-a-deep-folder-of-the-home.jpg";
    t.folder.Write(aside, "set aside");
    // A file now stands where the levelshots folder was, so the set-aside folder cannot go back
    // into place and the scan stops before unpacking anything.
    t.folder.Write("levelshots", "a file where the folder was");
    t.folder.Write("Maplist.dat", "old catalogue\r\n");
    t.dialogs.ExpectModal("FrmMapScanner", [&](QWidget*) {
        t.dialogs.ExpectMessage("The map scan failed: an interrupted scan could not be put back: ",
                                MsgAnswer::Ok, MsgIcon::Critical);
        QTest::mouseClick(scanner->CmdStart, Qt::LeftButton);
        // All of the long text is in the window, clear of the buttons.
        QLabel* label = scanner->LblInfo;
        // The label holds the failure text up to its last words, not cut short.
        EXPECT_TRUE(label->text().endsWith("were kept.")) << label->text().toStdString();
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
        EXPECT_LE(label->geometry().bottom(), scanner->CmdStart->y());
        // The window stays open after a failure until the operator closes it.
        QTest::mouseClick(scanner->CmdCancel, Qt::LeftButton);
    });
    TriggerMenu("MnuOption_Scanformaps");
    t.dialogs.VerifyDone();
    // Neither the set-aside file, nor the file in the way, nor the catalogue is touched.
    EXPECT_EQ(t.folder.Read(aside), QByteArray("set aside"));
    EXPECT_EQ(t.folder.Read("levelshots"), QByteArray("a file where the folder was"));
    EXPECT_EQ(t.folder.Read("Maplist.dat"), QByteArray("old catalogue\r\n"));
}

TEST_F(MapScanner, HostileArchivesAreSkippedOrReadByNameAndTheBaseListKeepsItsPlace) {
    MakeGameArchives();
    const QByteArray locked = "{\r\nmap \"locked\"\r\n}\r\n";
    // With the empty password that the scan passes, unzip cannot read this archive, and it is
    // skipped instead of asking.
    ASSERT_TRUE(MakeEncryptedArchive(game + "baseq3/pak3-locked.pk3",
                                     {{"levelshots/locked.jpg", "x"}, {"scripts/locked.arena", locked}},
                                     "secret"));
    ASSERT_TRUE(MakeArchive(game + "baseq3/z1.pk3", {{"levelshots/z1.jpg", "one"}}));
    // Brackets in the file name would be a wildcard to unzip. Both z1's own file and this
    // archive's file arriving intact shows the archive is opened by its exact name.
    ASSERT_TRUE(MakeArchive(game + "baseq3/z[0-9].pk3", {{"levelshots/bracket.jpg", "bracket"}}));
    ASSERT_EQ(mkfifo(QFile::encodeName(t.folder.File("pipe")).constData(), 0600), 0);
    // A link to a FIFO named like an archive. Opening it could block, and the last check shows it
    // is never passed to unzip.
    ASSERT_TRUE(QFile::link(t.folder.File("pipe"), game + "baseq3/pipe.pk3"));
    ASSERT_TRUE(
        MakeArchive(game + "Missionpack/mod.pk3", {{"scripts/pak0.arena", "{\r\nmap \"modmap\"\r\n}\r\n"}}));
    // Members too large for the scan's bounds: both these archives end up in the skipped list.
    ASSERT_TRUE(MakeArchive(game + "Missionpack/zbig.pk3", {{"@zeros:levelshots/bomb.tga", "9000000"}}));
    ASSERT_TRUE(MakeArchive(game + "Missionpack/zscript.pk3", {{"@zeros:scripts/huge.arena", "2000000"}}));
    // The end message lists the skipped archives, so only its fixed start is given here.
    ScanThroughTheMenu("Scan compleet");
    const QString end = t.dialogs.shownTexts.last();
    // The skipped list follows the scan order: the Missionpack archives first, then baseq3, each
    // folder's archives in name order.
    EXPECT_TRUE(
        end.endsWith("skipped:\r\nMissionpack/zbig.pk3\r\nMissionpack/zscript.pk3\r\n"
                     "baseq3/pak3-locked.pk3\r\nbaseq3/zz-damaged.pk3"))
        << end.toStdString();
    EXPECT_EQ(t.folder.Read("levelshots/z1.jpg"), QByteArray("one"));
    EXPECT_EQ(t.folder.Read("levelshots/bracket.jpg"), QByteArray("bracket"));
    EXPECT_EQ(FilesBelow("levelshots"),
              (QStringList{"bracket.jpg", "escaped.jpg", "mpteam1.tga", "q3dm1.jpg", "z1.jpg"}));
    EXPECT_EQ(FilesBelow("scripts"), (QStringList{"extra.arena", "mp.arena", "pak0.arena"}));
    const QByteArray catalogue = t.folder.Read("Maplist.dat");
    EXPECT_TRUE(catalogue.contains("\"q3dm1\"")) << "the base list replaced the mod's pak0.arena";
    EXPECT_FALSE(catalogue.contains("modmap"));
    // No argument of any run names the FIFO or its link.
    for (const auto& call : t.processes.calls) EXPECT_FALSE(call.arguments.join(' ').contains("pipe"));
}

TEST_F(MapScanner, ArchivesWhoseMembersCannotBeWrittenUnderTheirNamesAreSkippedWhole) {
    MakeGameArchives();
    const QByteArray script = "{\r\nmap \"never\"\r\n}\r\n";
    // A name longer than the file system takes: unzip cannot make the file and stops with code 50.
    ASSERT_TRUE(MakeArchive(game + "baseq3/long.pk3", {{"levelshots/long-kept.jpg", "no"},
                                                       {"levelshots/" + QString(300, 'x') + ".jpg", "long"},
                                                       {"scripts/long.arena", script}}));
    // The check for "never" below then shows that the skipped archive's script did not reach the
    // new catalogue.
    t.folder.Write("Maplist.dat", "old catalogue\r\n");
    ScanThroughTheMenu("Scan compleet");
    // The long-named archive comes before the damaged one in name order within baseq3.
    EXPECT_TRUE(t.dialogs.shownTexts.last().endsWith("skipped:\r\nbaseq3/long.pk3\r\nbaseq3/zz-damaged.pk3"))
        << t.dialogs.shownTexts.last().toStdString();
    // Nothing of a skipped archive is kept; the others are whole.
    EXPECT_EQ(FilesBelow("levelshots"), (QStringList{"escaped.jpg", "mpteam1.tga", "q3dm1.jpg"}));
    EXPECT_EQ(t.folder.Read("levelshots/mpteam1.tga"), QByteArray("tga"));
    EXPECT_EQ(FilesBelow("scripts"), (QStringList{"extra.arena", "mp.arena", "pak0.arena"}));
    EXPECT_FALSE(t.folder.Read("Maplist.dat").contains("never"));
    EXPECT_TRUE(StrayScanFolders().isEmpty());
}

// Where one archive brings a folder and another a file of the same name, the one with the folder is skipped,
// whichever comes first; a folder in nobody's way is no reason to skip, and load order still decides which
// copy of a file wins.
TEST_F(MapScanner, AnArchiveThatBringsAFolderWhereAnotherHasAFileIsTheOneSkipped) {
    const QByteArray modScript = "{\r\nmap \"modmap\"\r\n}\r\n";
    // Each case adds archives to the usual set and states which archives are skipped, which files
    // end up in levelshots, which copy of q3dm1.jpg wins, and whether the mod's map reaches the
    // catalogue.
    struct Case {
        const char* what;
        // Pairs of an archive path relative to the game folder and that archive's members as name
        // and bytes.
        QList<QPair<QString, QList<QPair<QString, QByteArray>>>> archives;
        QStringList skipped;
        QStringList levelshots;
        // "second" is PAK1's copy; "third" means an archive sorting after PAK1 in baseq3 won.
        QByteArray q3dm1;
        // True only where the archive carrying scripts/mod.arena is kept.
        bool modMap;
    } cases[] = {
        {"a mod's folder where the base game's levelshot goes",
         {{"Missionpack/zfolder.pk3",
           {{"levelshots/q3dm1.jpg/x", "x"},
            {"levelshots/mod.jpg", "mod"},
            {"scripts/mod.arena", modScript}}}},
         {"Missionpack/zfolder.pk3", "baseq3/zz-damaged.pk3"},
         {"escaped.jpg", "mpteam1.tga", "q3dm1.jpg"},
         "second",
         false},
        {"a mod's folder where the base list goes",
         {{"Missionpack/zfolder.pk3",
           {{"scripts/pak0.arena/x.arena", modScript}, {"levelshots/mod.jpg", "mod"}}}},
         {"Missionpack/zfolder.pk3", "baseq3/zz-damaged.pk3"},
         {"escaped.jpg", "mpteam1.tga", "q3dm1.jpg"},
         "second",
         false},
        {"a later archive's folder where an earlier one's levelshot is",
         {{"baseq3/underfile.pk3",
           {{"levelshots/underfile.jpg", "no"}, {"levelshots/mpteam1.tga/x.jpg", "x"}}}},
         {"baseq3/underfile.pk3", "baseq3/zz-damaged.pk3"},
         {"escaped.jpg", "mpteam1.tga", "q3dm1.jpg"},
         "second",
         false},
        {"a later archive's levelshot where an earlier one's folder is",
         {{"Missionpack/folder.pk3", {{"levelshots/sub.jpg/in.jpg", "in"}, {"levelshots/folder.jpg", "no"}}},
          {"baseq3/onfolder.pk3", {{"levelshots/sub.jpg", "a levelshot"}}}},
         {"Missionpack/folder.pk3", "baseq3/zz-damaged.pk3"},
         {"escaped.jpg", "mpteam1.tga", "q3dm1.jpg", "sub.jpg"},
         "second",
         false},
        {"a folder in nobody's way, before the later copy of a levelshot",
         {{"Missionpack/deep.pk3",
           {{"levelshots/deep.d/x.jpg", "x"},
            {"levelshots/deep.jpg", "deep"},
            {"levelshots/q3dm1.jpg", "mod"},
            {"scripts/mod.arena", modScript}}}},
         {"baseq3/zz-damaged.pk3"},
         {"deep.jpg", "escaped.jpg", "mpteam1.tga", "q3dm1.jpg"},
         "second",
         true},
        {"a folder in nobody's way, after the earlier copies of a levelshot",
         {{"baseq3/zdeep.pk3",
           {{"levelshots/deep.d/x.jpg", "x"},
            {"levelshots/q3dm1.jpg", "third"},
            {"scripts/mod.arena", modScript}}}},
         {"baseq3/zz-damaged.pk3"},
         {"escaped.jpg", "mpteam1.tga", "q3dm1.jpg"},
         "third",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game folder is rebuilt for each case, so archives of one case cannot skip or win in
        // another.
        for (const char* folder : {"baseq3", "Missionpack", "Extras", "PB"})
            QDir(game + folder).removeRecursively();
        MakeGameArchives();
        for (const auto& [archive, members] : c.archives) ASSERT_TRUE(MakeArchive(game + archive, members));
        // Called without a progress callback; the window plays no part in these cases.
        const ScanResult r = RunMapScan(t.processes, game, t.folder.Path());
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.skippedArchives, c.skipped);
        // QDir::Files leaves out folders, so a kept folder like deep.d does not count here.
        EXPECT_EQ(QDir(t.folder.File("levelshots")).entryList(QDir::Files), c.levelshots);
        EXPECT_EQ(t.folder.Read("levelshots/q3dm1.jpg"), c.q3dm1);
        const QByteArray catalogue = t.folder.Read("Maplist.dat");
        EXPECT_TRUE(catalogue.contains("\"q3dm1\"")) << "the base list is in place";
        // The mod's map is in the catalogue exactly when its archive was not skipped.
        EXPECT_EQ(catalogue.contains("modmap"), c.modMap);
        EXPECT_TRUE(StrayScanFolders().isEmpty());
    }
}

// The program's own unzip runs go several at once; what they bring goes in as if each had run alone, one
// after the other: the same files, skipped archives and failures as runs made one at a time.
TEST_F(MapScanner, UnzipRunsAtOnceGiveWhatRunsOneAfterTheOtherGive) {
    MakeGameArchives();
    // Many archives, each bringing a copy of the same levelshot: the last in load order wins.
    for (int i = 0; i < 3 * ScanExtraction::kMostRunsAtOnce; ++i) {
        const QString n = QString::number(i);
        // Numbers are padded to two digits, so the names sort in number order and the highest
        // number is last.
        ASSERT_TRUE(MakeArchive(game + QString("baseq3/m%1.pk3").arg(i, 2, 10, QChar('0')),
                                {{"levelshots/shared.jpg", "copy " + n.toUtf8()},
                                 {"levelshots/m" + n + ".jpg", n.toUtf8()},
                                 {"scripts/m" + n + ".arena", "{\r\nmap \"m" + n.toUtf8() + "\"\r\n}\r\n"}}));
    }
    // m05-locked sorts between m05 and m06, so a skipped archive falls inside a batch rather than
    // at its edge.
    ASSERT_TRUE(
        MakeEncryptedArchive(game + "baseq3/m05-locked.pk3", {{"levelshots/locked.jpg", "x"}}, "secret"));
    // Brackets again: read as a pattern this name would match the m10 to m19 archives.
    ASSERT_TRUE(MakeArchive(game + "baseq3/m1[0-9].pk3", {{"levelshots/bracket.jpg", "bracket"}}));
    // A damaged archive, too, in the middle of the numbered ones.
    t.folder.Write("game/baseq3/m07-damaged.pk3", "PK\x03\x04 this is not a whole archive");
    ASSERT_TRUE(MakeArchive(game + "Missionpack/zbig.pk3", {{"@zeros:levelshots/bomb.tga", "9000000"}}));
    ASSERT_TRUE(MakeArchive(game + "Missionpack/zfolder.pk3", {{"levelshots/q3dm1.jpg/x", "x"}}));
    ASSERT_TRUE(MakeArchive(game + "Missionpack/deep.pk3", {{"levelshots/deep.d/x.jpg", "x"}}));
    UnzipLimits tight;
    // Only 30 files for the whole scan, so some of the numbered archives go past the bound and are
    // skipped.
    tight.scanFiles = 30;
    struct Case {
        const char* what;
        UnzipLimits limits;
        // A limit passed to FullDisk; 0 means none is set.
        rlim_t diskLeft;  // 0: no full disk
        QString outcome;
    } cases[] = {
        {"hostile, damaged and overlapping archives", UnzipLimits{}, 0, "ok 1: "},
        {"archives past the scan's bounds", tight, 0, "ok 1: "},
        {"a full disk", UnzipLimits{}, 3, "ok 0: the disk is full: there is no room left in PROGRAM"},
    };
    // Makes a write past the limit fail instead of ending the test process.
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    // Every file of a program folder with its bytes, and the outcome with the folder's name left out.
    const auto scan = [&](Processes& processes, const QString& program, const UnzipLimits& limits,
                          rlim_t diskLeft) {
        QStringList seen;
        {
            std::unique_ptr<FullDisk> disk;
            if (diskLeft > 0) disk = std::make_unique<FullDisk>(diskLeft);
            const ScanResult r = RunMapScan(processes, game, program, {}, limits);
            // r.ok prints as 1 or 0. The skipped archives follow in their reported order, so that
            // order has to match between the two ways of running too.
            seen << QString("ok %1: %2").arg(r.ok).arg(QString(r.failure).replace(program, "PROGRAM"))
                 << r.skippedArchives;
        }
        // Hidden is set, so a staging folder left by either way shows up as a difference.
        QDirIterator it(program, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            // A file is listed with its bytes in hex, a folder as "folder", and a file that cannot
            // be opened as "unreadable".
            files << QDir(program).relativeFilePath(path) + ": " +
                         (it.fileInfo().isDir()         ? QString("folder")
                          : f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex())
                                                        : QString("unreadable"));
        }
        files.sort();
        return seen + files;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir oneByOne, atOnce;
        // The fixture's processes run one after the other and give the result the parallel runs
        // must match.
        t.processes.runForReal = true;  // one run after the other
        const QStringList expected = scan(t.processes, oneByOne.path(), c.limits, c.diskLeft);
        // RealProcesses runs unzip several at once.
        RealProcesses processes;
        EXPECT_EQ(scan(processes, atOnce.path(), c.limits, c.diskLeft), expected);
        // The expected outcome is checked as well, so the two ways must agree on a right result
        // and not merely with each other.
        EXPECT_TRUE(expected.first().startsWith(c.outcome)) << expected.first().toStdString();
    }
}

// unzip gives what it writes the archive's modes; what the scan puts in place is the user's alone.
TEST_F(MapScanner, WhatAScanPutsInPlaceIsTheUsersAlone) {
    struct UsualMask {
        // 022 would let the archive's modes through in large part. The destructor puts the test's
        // own mask back even when an ASSERT returns early.
        mode_t saved = ::umask(022);
        ~UsualMask() { ::umask(saved); }
    } usualMask;
    MakeGameArchives();
    // Members with wide-open modes and a folder with no permissions at all. The expected modes
    // show none of them reaching what the scan puts in place.
    ASSERT_TRUE(MakeArchive(game + "baseq3/open.pk3",
                            {{"@mode:0666:levelshots/open.jpg", "open"},
                             {"@mode:0777:scripts/open.arena", "{\r\nmap \"open\"\r\n}\r\n"},
                             {"@mode:0000:levelshots/shut.d/", ""},
                             {"@mode:0777:levelshots/shut.d/in.jpg", "in"}}));
    // Removed so that only the scan's own files are listed below, without the fixture's earlier
    // content.
    QDir(t.folder.File("levelshots")).removeRecursively();
    QDir(t.folder.File("scripts")).removeRecursively();
    ScanThroughTheMenu("These archives could not be read and were skipped:\r\nbaseq3/zz-damaged.pk3");
    EXPECT_TRUE(t.folder.Read("Maplist.dat").contains("\"open\""));
    EXPECT_EQ(t.folder.Read("levelshots/open.jpg"), QByteArray("open"));
    QStringList modes;
    for (const QString& f :
         QStringList{"Maplist.dat", "levelshots", "scripts"} +
             FilesBelow("levelshots").replaceInStrings(QRegularExpression("^"), "levelshots/") +
             FilesBelow("scripts").replaceInStrings(QRegularExpression("^"), "scripts/")) {
        // lstat reports a link itself instead of what it points to. Masking with 07777 keeps the
        // permission, setuid, setgid and sticky bits, printed in octal.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(t.folder.File(f)).constData(), &st), 0) << f.toStdString();
        modes << QString("%1 %2").arg(f).arg(st.st_mode & 07777, 0, 8);
    }
    // Files end up 600 and folders 700, whatever mode the archive gave them. The expected list has
    // no entry from the shut.d folder.
    EXPECT_EQ(
        modes.join(", ").toStdString(),
        "Maplist.dat 600, levelshots 700, scripts 700, levelshots/escaped.jpg 600, levelshots/mpteam1.tga "
        "600, "
        "levelshots/open.jpg 600, levelshots/q3dm1.jpg 600, scripts/extra.arena 600, scripts/mp.arena 600, "
        "scripts/open.arena 600, scripts/pak0.arena 600");
    EXPECT_TRUE(StrayScanFolders().isEmpty());
}

TEST_F(MapScanner, WhatOneScanKeepsIsBoundedAndTheArchivesPastTheBoundsAreSkipped) {
    MakeGameArchives();
    // Well within the bounds one by one, past them together with the rest.
    ASSERT_TRUE(MakeArchive(game + "Missionpack/zbytes.pk3",
                            {{"@zeros:levelshots/z1.tga", "60000"}, {"@zeros:levelshots/z2.tga", "60000"}}));
    QList<QPair<QString, QByteArray>> many;
    for (int i = 0; i < 12; ++i) many.append({QString("levelshots/many%1.jpg").arg(i), "m"});
    ASSERT_TRUE(MakeArchive(game + "Missionpack/zfiles.pk3", many));
    UnzipLimits limits;
    limits.scanBytes = 100000;
    limits.scanFiles = 10;
    const ScanResult r = RunMapScan(t.processes, game, t.folder.Path(), {}, limits);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    // The skipped archives are listed in scan order: the Missionpack pair, then baseq3's damaged
    // one.
    EXPECT_EQ(r.skippedArchives,
              (QStringList{"Missionpack/zbytes.pk3", "Missionpack/zfiles.pk3", "baseq3/zz-damaged.pk3"}));
    // The archives after the skipped ones still fit and are kept.
    EXPECT_EQ(FilesBelow("levelshots"), (QStringList{"escaped.jpg", "mpteam1.tga", "q3dm1.jpg"}));
    // PAK1 comes after the skipped archives and is still unpacked, so a skip does not end the
    // scan.
    EXPECT_EQ(t.folder.Read("levelshots/q3dm1.jpg"), QByteArray("second"));
    EXPECT_EQ(FilesBelow("scripts"), (QStringList{"extra.arena", "mp.arena", "pak0.arena"}));
    EXPECT_TRUE(StrayScanFolders().isEmpty());
}

// An unzip first on PATH that waits before it works: its run k makes "started.k" in its folder and waits
// (at most 10 s) for "go.k" to appear, then runs the real unzip.
bool WriteWaitingUnzip(const QString& folder, const QString& realUnzip) {
    // Writes the script where PATH will find it first.
    QFile f(folder + "/unzip");
    if (!f.open(QIODevice::WriteOnly)) return false;
    // k is the number of "started" files already made, so runs are numbered in the order they
    // start. The wait is 200 turns of 0.05 s, 10 s at most, after which the run goes on without a
    // "go" file. Running cd / before exec leaves the real unzip to use the absolute paths of its
    // arguments.
    f.write(QString("#!/bin/sh\n"
                    "cd '%1' || exit 99\n"
                    "k=$(ls | grep -c '^started')\n"
                    "touch started.$k\n"
                    "i=0\n"
                    "while [ ! -e go.$k ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
                    "cd / && exec '%2' \"$@\"\n")
                .arg(folder, realUnzip)
                .toUtf8());
    f.close();
    // Owner-only read, write and execute are enough for PATH to run it.
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Notes the value the progress bar shows at each of its paints.
struct PaintedValues : QObject {
    // The watched bar; it has to outlive this object, which removes nothing on destruction.
    QProgressBar* bar;
    QList<int> values;
    explicit PaintedValues(QProgressBar* b) : bar(b) { bar->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        // The value is read at the time of the paint, so the list shows what was drawn, not merely
        // what was set.
        if (e->type() == QEvent::Paint) values << bar->value();
        // Returning false lets the paint go on as usual.
        return false;
    }
};

TEST_F(MapScanner, TheWindowPaintsAndAnswersWhileUnzipRunsAndKeepsTheOperatorOutOfTheScan) {
    MakeGameArchives();
    QTemporaryDir bin;
    // FindUnzip gives the real unzip, found before PATH is changed to put the waiting script
    // first.
    ASSERT_TRUE(WriteWaitingUnzip(bin.path(), FindUnzip()));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (bin.path() + ':').toUtf8() + path);
    PaintedValues painted(scanner->ProgressBar1);
    // Every few milliseconds of the event loop: when a run waits, and the bar has been painted with the
    // value it holds, the operator tries to start, cancel and close the scan; then the run is let go.
    int released = 0;
    QStringList seen;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const QString k = QString::number(released);
        // Nothing happens until run k has started and is waiting.
        if (!QFileInfo::exists(bin.filePath("started." + k))) return;
        // The operator acts only once the bar has been painted with its current value, which
        // proves the window repaints while unzip runs.
        if (painted.values.isEmpty() || painted.values.last() != scanner->ProgressBar1->value()) return;
        QTest::mouseClick(scanner->CmdStart, Qt::LeftButton);
        QTest::mouseClick(scanner->CmdCancel, Qt::LeftButton);
        QTest::keyClick(scanner, Qt::Key_Escape);
        QTest::keyClick(scanner, Qt::Key_Return);
        // Closes the window as the window manager would, bypassing the buttons.
        scanner->windowHandle()->close();  // the window manager's close
        // Records whether the window stayed open with both buttons disabled after all these
        // attempts to interrupt the scan.
        seen << QString("run %1: %2, bar %3, %4")
                    .arg(k, scanner->LblInfo->text())
                    .arg(scanner->ProgressBar1->value())
                    .arg(scanner->isVisible() && !scanner->CmdStart->isEnabled() &&
                                 !scanner->CmdCancel->isEnabled()
                             ? "open, buttons disabled"
                             : "closed or enabled");
        // Creating go.k lets the waiting run go on to the real unzip.
        QFile(bin.filePath("go." + k)).open(QIODevice::WriteOnly);
        ++released;
    });
    tick.start();
    // The timer is started first, so it runs inside the modal window's scan.
    ScanThroughTheMenu("These archives could not be read and were skipped:\r\nbaseq3/zz-damaged.pk3");
    qputenv("PATH", path);
    // Extras 0, Missionpack (one archive) 1, PB 2, baseq3 (three archives) 3: the bar painted as it moved.
    EXPECT_EQ(seen.join('\n').toStdString(),
              "run 0: Unpacking map images, bar 0, open, buttons disabled\n"
              "run 1: Unpacking map images, bar 2, open, buttons disabled\n"
              "run 2: Unpacking map images, bar 2, open, buttons disabled\n"
              "run 3: Unpacking map images, bar 2, open, buttons disabled");
    // One scan, one run at a time, whole.
    EXPECT_EQ(QDir(bin.path()).entryList({"started.*"}, QDir::Files).size(), 4);
    EXPECT_TRUE(t.folder.Read("Maplist.dat").contains("\"q3dm1\""));
    EXPECT_EQ(t.folder.Read("levelshots/q3dm1.jpg"), QByteArray("second"));
    EXPECT_TRUE(scanner->isHidden());
}

TEST_F(MapScanner, AFailedRenameWhilePlacingPutsTheEarlierFilesBack) {
    MakeGameArchives();
    struct Case {
        const char* what;
        // Says which rename to fail, given the rename's source and destination paths.
        std::function<bool(const QString& from, const QString& to)> fails;
    } cases[] = {
        {"setting the earlier scripts aside",
         [](const QString&, const QString& to) { return to.contains("/old/scripts/"); }},
        {"the first file placed",
         [](const QString& from, const QString&) { return from.contains("/placing/"); }},
        {"the map list", [](const QString&, const QString& to) { return to.endsWith("/Maplist.dat"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(t.folder.File("levelshots")).removeRecursively();
        QDir(t.folder.File("scripts")).removeRecursively();
        t.folder.Write("levelshots/old.jpg", "old shot");
        t.folder.Write("scripts/old.arena", "old script");
        t.folder.Write("Maplist.dat", "old catalogue\r\n");
        WriteOperatorsFiles();
        bool failed = false;
        // swapRenameHook is consulted for each rename of the swap. Only the first matching rename
        // fails, with errno set to EIO, so that the renames putting the earlier files back still
        // succeed.
        swapRenameHook = [&](const QString& from, const QString& to) {
            if (failed || !c.fails(from, to)) return true;
            failed = true;
            errno = EIO;
            return false;
        };
        t.dialogs.ExpectModal("FrmMapScanner", [&](QWidget*) {
            // The failure text carries the text of errno, "Input/output error" for EIO.
            t.dialogs.ExpectMessage("The map scan failed: Input/output error", MsgAnswer::Ok,
                                    MsgIcon::Critical);
            QTest::mouseClick(scanner->CmdStart, Qt::LeftButton);
        });
        TriggerMenu("MnuOption_Scanformaps");
        // Cleared right after the scan, so that later cases and tests rename as usual.
        swapRenameHook = nullptr;
        t.dialogs.VerifyDone();
        EXPECT_TRUE(failed);
        // The operator's custom folder survives, as does the earlier levelshot: the rollback
        // brings back exactly what was there.
        EXPECT_EQ(FilesBelow("levelshots"), (QStringList{"custom", "custom/mine.jpg", "old.jpg"}));
        EXPECT_EQ(t.folder.Read("levelshots/old.jpg"), QByteArray("old shot"));
        EXPECT_EQ(FilesBelow("scripts"), QStringList{"old.arena"});
        EXPECT_EQ(t.folder.Read("Maplist.dat"), QByteArray("old catalogue\r\n"));
        ExpectOperatorsFilesKept();
        EXPECT_TRUE(StrayScanFolders().isEmpty());
    }
}

TEST_F(MapScanner, TheFolderOfAScanStillRunningIsLeftToIt) {
    t.folder.Write("levelshots/a.jpg", "old a");
    // This staging object stands for a scan still running in another copy of the program.
    ScanStaging running(t.folder.Path(), MapScanTargets());
    const QString stage = QDir(t.folder.Path()).relativeFilePath(running.NewFolder());
    t.folder.Write(stage + "/levelshots/a.jpg", "new a");
    // Load cleans up leftover staging folders at start, but must leave this one, which is still in
    // use.
    scanner->Load();  // another copy's start
    EXPECT_EQ(StrayScanFolders().size(), 1);
    EXPECT_EQ(t.folder.Read(stage + "/levelshots/a.jpg"), QByteArray("new a"));
    EXPECT_EQ(t.folder.Read("levelshots/a.jpg"), QByteArray("old a"));
}

// The program killed while its unzip runs: the unzip ends with it, and the next start leaves nothing of the
// scan behind.
TEST_F(MapScanner, AScanKilledWhileUnzipRunsTakesItsUnzipAlongAndLeavesNothingBehind) {
    MakeGameArchives();
    QTemporaryDir bin;
    const QString pidFile = bin.filePath("unzip.pid"), stop = bin.filePath("stop");
    QFile script(bin.filePath("unzip"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // An unzip that keeps writing into its folder until it is ended (or the test stops it).
    script.write(
        QString("#!/bin/sh\n"
                "for a; do d=\"$a\"; done\n"
                "mkdir -p \"$d/levelshots\"\n"
                "echo $$ > '%1.new' && mv '%1.new' '%1'\n"
                "i=0\n"
                "while [ ! -e '%2' ]; do echo x > \"$d/levelshots/f$i.jpg\"; i=$((i+1)); sleep 0.01; done\n")
            .arg(pidFile, stop)
            .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (bin.path() + ':').toUtf8() + path);
    // Flushes stdio buffers, so that the child cannot write the parent's buffered output a second
    // time.
    std::fflush(nullptr);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    // The child runs a whole scan with parallel runs and leaves with _exit, skipping the test
    // framework's exit handlers.
    if (program == 0) {
        RealProcesses processes;
        RunMapScan(processes, game, t.folder.Path());
        _exit(0);
    }
    // The child has already taken its own copy of PATH, so the parent can restore it at once.
    qputenv("PATH", path);
    const bool started = QTest::qWaitFor([&] { return QFileInfo::exists(pidFile); }, 30000);
    // SIGKILL gives the scan no chance to clean up. waitpid reaps the child before any checks.
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    ASSERT_TRUE(started);
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t unzip = f.readAll().trimmed().toInt();
    ASSERT_GT(unzip, 0);
    // The unzip must end on its own once the program is gone.
    const bool ended = QTest::qWaitFor([&] { return ProcessEnded(unzip); }, 30000);
    // Made in any case, so that an unzip that outlived the program stops writing.
    QFile(stop).open(QIODevice::WriteOnly);
    EXPECT_TRUE(ended) << "the unzip outlived the program";
    // Must remove the killed scan's staging folder, which the unzip may have filled until it
    // ended.
    scanner->Load();  // the next start
    EXPECT_TRUE(StrayScanFolders().isEmpty()) << StrayScanFolders().join(' ').toStdString();
    // A stray unzip of a failed run ends at the stop file before the next test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessEnded(unzip); }, 30000));
}

TEST_F(MapScanner, AScanKilledBetweenItsRenamesIsPutRightAtTheNextStart) {
    const QString program = t.folder.Path();
    // Kills the swap before its k-th rename for k = 0, 1, 2 and so on, until a run finishes all
    // its renames (exit code 0).
    for (int k = 0;; ++k) {
        SCOPED_TRACE(k);
        QDir(t.folder.File("levelshots")).removeRecursively();
        QDir(t.folder.File("scripts")).removeRecursively();
        t.folder.Write("levelshots/a.jpg", "old a");
        t.folder.Write("levelshots/b.jpg", "old b");
        t.folder.Write("scripts/old.arena", "old");
        t.folder.Write("Maplist.dat", "old list");
        WriteOperatorsFiles();
        // The scan's last step in a process of its own, killed before its k-th rename.
        const pid_t child = fork();
        if (child == 0) {
            // Runs in the forked child, so the kill happens in a process of its own while the
            // parent's fixture stays intact.
            ScanStaging staging(program, MapScanTargets());
            const QString stage = QDir(program).relativeFilePath(staging.NewFolder());
            for (const char* file :
                 {"levelshots/a.jpg", "levelshots/c.jpg", "scripts/new.arena", "Maplist.dat"})
                t.folder.Write(stage + '/' + file, QByteArray("new ") + file);
            int renames = 0;
            swapRenameHook = [&](const QString&, const QString&) {
                // _exit stops the child at once, with no cleanup, as a kill would.
                if (renames++ == k) _exit(9);
                return true;
            };
            QString error;
            // Exit code 0 means Swap finished before reaching rename k, 1 means it failed by
            // itself.
            _exit(staging.Swap(&error) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        // 9 is a kill by the hook, 0 a finished swap; a 1 fails the test.
        ASSERT_TRUE(code == 9 || code == 0) << code;
        // Load must complete the swap or put the earlier files back, whichever the renames so far
        // allow.
        scanner->Load();  // the next start
        // Maplist.dat is renamed last, so a new catalogue means the new files are all in place.
        // Otherwise every earlier file must be back.
        if (t.folder.Read("Maplist.dat") == "new Maplist.dat") {
            EXPECT_EQ(FilesBelow("levelshots"), (QStringList{"a.jpg", "c.jpg", "custom", "custom/mine.jpg"}));
            EXPECT_EQ(t.folder.Read("levelshots/a.jpg"), QByteArray("new levelshots/a.jpg"));
            EXPECT_EQ(FilesBelow("scripts"), QStringList{"new.arena"});
        } else {
            EXPECT_EQ(t.folder.Read("Maplist.dat"), QByteArray("old list"));
            EXPECT_EQ(FilesBelow("levelshots"), (QStringList{"a.jpg", "b.jpg", "custom", "custom/mine.jpg"}));
            EXPECT_EQ(t.folder.Read("levelshots/a.jpg"), QByteArray("old a"));
            EXPECT_EQ(FilesBelow("scripts"), QStringList{"old.arena"});
        }
        ExpectOperatorsFilesKept();
        EXPECT_TRUE(StrayScanFolders().isEmpty());
        // Ends once a swap got through all its renames, or at the first failure so that one break
        // does not repeat for every later k.
        if (code == 0 || HasFailure()) break;
    }
}

}  // namespace
