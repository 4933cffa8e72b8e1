// Where the program's files live and how they are written: the shipped data beside the program, everything
// written in the user's data folder (moved there from the program's folder once), stale temporary files
// removed at start, the server configuration readable by the user alone, saves through links and refusals
// of files the user may not write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <functional>

#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "map_rotation/MapCatalogue.h"
#include "map_rotation/MapsCommands.h"
#include "platform/OptionsStore.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/OtherUser.h"
#include "support/SettingRows.h"
#include "support/TempProgramFolder.h"
#include "support/TestApp.h"

namespace {

const QByteArray kOldMenu =
    "My servers\xA4"
    "baseq3\xA4\r\nClan war\xA4"
    "Data7.tvx\xA4"
    "1\r\n";
const QByteArray kDoc = Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n");

// Every entry below a folder with its bytes (folders as "<dir>", links as "-> target").
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo e(it.next());
        const QString name = QDir(folder).relativeFilePath(e.filePath());
        if (e.isSymLink()) {
            all[name] = "-> " + QFile::encodeName(e.symLinkTarget());
        } else if (e.isDir()) {
            all[name] = "<dir>";
        } else {
            QFile f(e.filePath());
            all[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        }
    }
    return all;
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

mode_t Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The program as it is installed: a program folder with only the shipped data, and a data folder of its
// own (not made yet) on the given base folder.
struct Installed {
    QTemporaryDir base;
    QTemporaryDir programDir;
    QString program;
    QString data;
    DialogsDouble dialogs;
    ProcessesDouble processes;
    ProgramEndDouble programEnd;
    std::unique_ptr<OptionsStore> optionsStore;
    std::unique_ptr<App> app;

    explicit Installed(const QString& dataBase = {}) {
        program = programDir.path();
        CopyTree(QStringLiteral(TARVANE_SOURCE_DATA), program);
        data = (dataBase.isEmpty() ? base.path() : dataBase) + QStringLiteral("/share/Tarvane");
        Write(base.filePath("game/quake3.exe"), {});
        QDir().mkpath(base.filePath("game/baseq3"));
        optionsStore = std::make_unique<OptionsStore>(base.filePath("config/Tarvane.ini"));
        optionsStore->WriteOption("Quake3Path", base.filePath("game/"));
        optionsStore->WriteOption("Message", "0");  // the test game folder has no mod folders to warn about
    }
    // Starts the program as main() does, through the start window; true once the main window shows.
    bool Start() {
        app.reset();
        optionsStore = std::make_unique<OptionsStore>(optionsStore->FilePath());
        app = std::make_unique<App>(Paths(program, data),
                                    PlatformServices{&dialogs, &processes, &programEnd, optionsStore.get()});
        if (!app->Start()) return false;
        return QTest::qWaitFor([&] { return MainWindowMade() && app->FrmTarvane().isVisible(); }, 5000);
    }
};

QString MovedText(const Installed& i, const QStringList& names) {
    return "Tarvane now keeps the files it writes in\r\n" + i.data + "\r\n\r\nMoved there from " + i.program +
           ":\r\n" + names.join("\r\n");
}

bool OnAnotherFileSystem(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev != sb.st_dev;
}

}  // namespace

TEST(ProgramFiles, ShippedDataIsReadBesideTheProgramAndWhatIsWrittenGoesToTheDataFolder) {
    Installed i;
    const QMap<QString, QByteArray> shipped = Snapshot(i.program);
    ASSERT_TRUE(i.Start());
    Frm_Tarvane& w = i.app->FrmTarvane();
    EXPECT_EQ(QDir::currentPath(), i.data);
    EXPECT_TRUE(QFileInfo(i.data + "/Data").isDir());
    EXPECT_GT(w.settingsCommands->CmbCvar->count(), 100);  // the cvar names of the shipped Cvars.dat

    // A new document is the shipped template, made in the data folder.
    w.documents->Catalogue().SelectNode(CatalogueNodes(w.documents->Catalogue())[0]);
    w.documents->Menu().MnuFile_AddConfigFile->trigger();
    const QStringList made = QDir(i.data + "/Data").entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Read(i.data + "/Data/" + made[0]), Read(i.program + "/configs/Default.tvx"));
    w.documents->Menu().MnuFile_Exit->trigger();
    EXPECT_EQ(i.programEnd.ends, 1);
    EXPECT_TRUE(Read(i.data + "/Menu.dat").contains(made[0].toLatin1()));
    EXPECT_EQ(Snapshot(i.program), shipped);
    i.dialogs.VerifyDone();
}

TEST(ProgramFiles, WhatAnEarlierVersionWroteBesideTheProgramIsMovedOverOnce) {
    QTemporaryDir shm(QStringLiteral("/dev/shm/tarvane-test-XXXXXX"));
    const struct {
        const char* what;
        QString dataBase;  // where the data folder is made; empty: beside the program folder
    } cases[] = {
        {"same file system", {}},
        {"another file system", shm.isValid() ? shm.path() : QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Installed i(c.dataBase);
        if (!c.dataBase.isEmpty() && !OnAnotherFileSystem(i.program, c.dataBase)) continue;
        const QMap<QString, QByteArray> shipped = Snapshot(i.program);
        ASSERT_TRUE(Write(i.program + "/Menu.dat", kOldMenu));
        ASSERT_TRUE(Write(i.program + "/Data/Data7.tvx", kDoc));
        ASSERT_TRUE(Write(i.program + "/updates.dat", "notice\r\n"));
        ASSERT_TRUE(Write(i.program + "/Tarvane.cfg", "set rconpassword \"x\"\r\n"));
        ASSERT_TRUE(Write(i.program + "/levelshots/q3dm1.jpg", "jpg"));
        QMap<QString, QByteArray> old = Snapshot(i.program);
        for (const QString& name : shipped.keys()) old.remove(name);

        i.dialogs.ExpectMessage(
            MovedText(i, {"Menu.dat", "Data", "levelshots", "Tarvane.cfg", "updates.dat"}), MsgAnswer::Ok,
            MsgIcon::Information);
        ASSERT_TRUE(i.Start());
        i.dialogs.VerifyDone();
        EXPECT_EQ(Snapshot(i.program), shipped);
        QMap<QString, QByteArray> moved = Snapshot(i.data);
        for (auto e = old.cbegin(); e != old.cend(); ++e)
            EXPECT_EQ(moved.value(e.key()), e.value()) << e.key().toStdString();
        Frm_Tarvane& w = i.app->FrmTarvane();
        ASSERT_EQ(CatalogueNodes(w.documents->Catalogue()).size(), 2);
        EXPECT_EQ(w.documents->Catalogue().NodeText(CatalogueNodes(w.documents->Catalogue())[1]), "Clan war");

        // The next start finds nothing to move and says nothing.
        w.documents->Menu().MnuFile_Exit->trigger();
        ASSERT_TRUE(i.Start());
        i.dialogs.VerifyDone();
        EXPECT_EQ(CatalogueNodes(i.app->FrmTarvane().documents->Catalogue()).size(), 2);
    }
}

TEST(ProgramFiles, AMoveThatFailsIsReportedAndLeavesEveryFileWhereItWas) {
    QTemporaryDir shm(QStringLiteral("/dev/shm/tarvane-test-XXXXXX"));
    Installed i(shm.path());
    if (!shm.isValid() || !OnAnotherFileSystem(i.program, shm.path()))
        GTEST_SKIP() << "needs a second file system at /dev/shm";
    ASSERT_TRUE(Write(i.program + "/Menu.dat", kOldMenu));
    ASSERT_TRUE(Write(i.program + "/Data/Data7.tvx", QByteArray(4096, 'x')));
    const QMap<QString, QByteArray> before = Snapshot(i.program);
    i.dialogs.ExpectMessage("Data could not be moved from", MsgAnswer::Ok, MsgIcon::Critical);
    {
        FullDisk full(1024);  // Menu.dat fits, the document does not
        EXPECT_FALSE(i.Start());
    }
    i.dialogs.VerifyDone();
    ASSERT_FALSE(i.dialogs.shownTexts.isEmpty());
    EXPECT_TRUE(i.dialogs.shownTexts.last().contains("File too large"));
    EXPECT_EQ(i.programEnd.ends, 1);
    EXPECT_FALSE(MainWindowMade());
    // Menu.dat went over before; the rest stays where it was, and nothing half-made is left.
    QMap<QString, QByteArray> left = before;
    left.remove("Menu.dat");
    EXPECT_EQ(Snapshot(i.program), left);
    EXPECT_EQ(Snapshot(i.data), (QMap<QString, QByteArray>{{"Menu.dat", kOldMenu}}));

    // With room again the next start moves the rest.
    i.dialogs.ExpectMessage(MovedText(i, {"Data"}), MsgAnswer::Ok, MsgIcon::Information);
    ASSERT_TRUE(i.Start());
    i.dialogs.VerifyDone();
    EXPECT_EQ(Read(i.data + "/Data/Data7.tvx"), QByteArray(4096, 'x'));
}

TEST(ProgramFiles, TheStartRemovesWhatKilledWritesAndMovesLeftAndNothingElse) {
    Installed i;
    const QString options = QFileInfo(i.optionsStore->FilePath()).absolutePath();
    // Named as the program names them: in a write's own folder, and a move's copy in the moving folder.
    const QStringList stale = {
        i.data + "/.tarvane-writing/Menu.dat.4piI1G", i.data + "/Data/.tarvane-writing/Data1.tvx.Ab12Cd",
        i.data + "/botdatabase/.tarvane-writing/bots.dat.000000",
        options + "/.tarvane-writing/Tarvane.ini.zz99zz", i.data + "/.tarvane-moving/Data/Data1.tvx"};
    // The operator's own, named like the program's temporary files (or as they were once named).
    const QStringList kept = {i.data + "/Menu.dat.tarvane-backup",
                              i.data + "/notes.tarvane-2024v1",
                              i.data + "/save.tarvane-moving",
                              i.data + "/Data/Data1.tvx.tarvane-Ab12Cd",
                              i.data + "/Menu.dat.4piI1G",
                              i.data + "/Data/Data1.tvx.bak",
                              options + "/Tarvane.ini.tarvane-zz99zz",
                              i.data + "/levelshots/q3dm1.jpg",
                              i.data + "/levelshots/.tarvane-writing/q3dm1.jpg.abcdef"};
    for (const QString& f : stale + kept) ASSERT_TRUE(Write(f, "x"));
    ASSERT_TRUE(i.Start());
    for (const QString& f : stale) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : kept) EXPECT_EQ(Read(f), "x") << f.toStdString();
    for (const QString& folder : {i.data + "/.tarvane-writing", i.data + "/Data/.tarvane-writing",
                                  i.data + "/botdatabase/.tarvane-writing", options + "/.tarvane-writing",
                                  i.data + "/.tarvane-moving"})
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
}

namespace {

// Runs the first start's set-up of the data folder in a child process that takes the way of another file
// system and is killed (SIGKILL) once the entry `killedAfter` has been copied into place; `beforeKill` runs
// just before. True when the child was killed there.
bool SetUpKilledAfterCopying(const Installed& i, const QString& killedAfter,
                             const std::function<void()>& beforeKill = {}) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        DataFolderMoveSeam seam;
        seam.copyAcrossFileSystems = true;
        seam.copied = [&](const QString& name) {
            if (name != killedAfter) return;
            if (beforeKill) beforeKill();
            ::raise(SIGKILL);
        };
        SetUpDataFolder(Paths(i.program, i.data), seam);
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

TEST(ProgramFiles, AMoveFromAnotherFileSystemEndedBeforeItsOriginalWentIsFinishedByTheNextStart) {
    const struct {
        const char* what;
        bool removedPart;  // the start was ended while it removed the original
    } cases[] = {
        {"ended once the copy was in place", false},
        {"ended while the original was being removed", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Installed i;
        const QMap<QString, QByteArray> shipped = Snapshot(i.program);
        ASSERT_TRUE(Write(i.program + "/Menu.dat", kOldMenu));
        ASSERT_TRUE(Write(i.program + "/Data/Data7.tvx", kDoc));
        ASSERT_TRUE(Write(i.program + "/Data/Data8.tvx", kDoc + "0002|seta|g_motd|Hi|Motd||\r\n"));
        ASSERT_TRUE(Write(i.program + "/Tarvane.cfg", "set rconpassword \"x\"\r\n"));
        QMap<QString, QByteArray> old = Snapshot(i.program);
        for (const QString& name : shipped.keys()) old.remove(name);

        ASSERT_TRUE(SetUpKilledAfterCopying(i, "Data", [&] {
            if (c.removedPart) QFile::remove(i.program + "/Data/Data7.tvx");
        }));
        ASSERT_TRUE(QFileInfo::exists(i.program + "/Data/Data8.tvx"));  // both places hold the documents
        ASSERT_TRUE(QFileInfo::exists(i.data + "/Data/Data8.tvx"));

        i.dialogs.ExpectMessage(MovedText(i, {"Data", "Tarvane.cfg"}), MsgAnswer::Ok, MsgIcon::Information);
        ASSERT_TRUE(i.Start());
        i.dialogs.VerifyDone();
        EXPECT_EQ(Snapshot(i.program), shipped);
        const QMap<QString, QByteArray> moved = Snapshot(i.data);
        for (auto e = old.cbegin(); e != old.cend(); ++e)
            EXPECT_EQ(moved.value(e.key()), e.value()) << e.key().toStdString();
        EXPECT_FALSE(moved.contains(".tarvane-moving"));
        EXPECT_EQ(CatalogueNodes(i.app->FrmTarvane().documents->Catalogue()).size(), 2);
    }
}

TEST(ProgramFiles, WhatTheDataFolderHoldsIsNeverReplacedByTheCopyBesideTheProgram) {
    Installed i;
    const QByteArray newMenu = kOldMenu +
                               "Newer\xA4"
                               "Data9.tvx\xA4"
                               "1\r\n";
    const QByteArray newerDoc = kDoc + "0002|seta|g_motd|Newer|Motd||\r\n";
    // An earlier version wrote these beside the program; the data folder has newer ones of its own.
    ASSERT_TRUE(Write(i.program + "/Menu.dat", kOldMenu));
    ASSERT_TRUE(Write(i.program + "/Tarvane.cfg", "set rconpassword \"old\"\r\n"));
    ASSERT_TRUE(Write(i.program + "/Data/Data7.tvx", kDoc));
    ASSERT_TRUE(Write(i.program + "/updates.dat", "notice\r\n"));  // the same in both
    ASSERT_TRUE(Write(i.data + "/Menu.dat", newMenu));
    ASSERT_TRUE(Write(i.data + "/Tarvane.cfg", "set rconpassword \"new\"\r\n"));
    ASSERT_TRUE(Write(i.data + "/Data/Data7.tvx", newerDoc));
    ASSERT_TRUE(Write(i.data + "/updates.dat", "notice\r\n"));
    QMap<QString, QByteArray> left = Snapshot(i.program);
    left.remove("updates.dat");
    const QMap<QString, QByteArray> data = Snapshot(i.data);

    i.dialogs.ExpectMessage("Tarvane now keeps the files it writes in\r\n" + i.data +
                                "\r\n\r\nMoved there from " + i.program + ":\r\nupdates.dat\r\n\r\nLeft in " +
                                i.program +
                                ", where they are no longer read, since the data folder holds its own:\r\n"
                                "Menu.dat\r\nData\r\nTarvane.cfg",
                            MsgAnswer::Ok, MsgIcon::Information);
    const bool started = i.Start();
    EXPECT_EQ(Snapshot(i.data), data);
    EXPECT_EQ(Snapshot(i.program), left);
    ASSERT_TRUE(started);
    i.dialogs.VerifyDone();
    ASSERT_EQ(CatalogueNodes(i.app->FrmTarvane().documents->Catalogue()).size(), 3);
    EXPECT_EQ(i.app->FrmTarvane().documents->Catalogue().NodeText(
                  CatalogueNodes(i.app->FrmTarvane().documents->Catalogue())[2]),
              "Newer");
}

TEST(ProgramFiles, TheDataFolderAndWhatIsWrittenInItAreTheUsersAlone) {
    // The usual mask, under which the files were readable by all.
    struct UsualMask {
        mode_t saved = ::umask(022);
        ~UsualMask() { ::umask(saved); }
    } usualMask;
    Installed i;
    // An earlier version's data folder, open to every user, and an old document beside the program.
    ASSERT_TRUE(Write(i.data + "/Menu.dat", kOldMenu));
    ASSERT_TRUE(Write(i.data + "/Data/Data7.tvx", kDoc));
    ASSERT_TRUE(Write(i.data + "/Tarvane.cfg", "set rconpassword \"x\"\r\n"));
    ASSERT_TRUE(Write(i.data + "/levelshots/q3dm1.jpg", "jpg"));
    ASSERT_TRUE(Write(i.program + "/BotBase.dat",
                      "Baron\xA4sarge\xA4Hardcore\xA4red\xA4"
                      "0\r\n"));
    for (const char* f : {"", "/Data", "/levelshots"})
        ::chmod(QFile::encodeName(i.data + f).constData(), 0755);
    for (const char* f : {"/Menu.dat", "/Data/Data7.tvx", "/Tarvane.cfg", "/levelshots/q3dm1.jpg"})
        ::chmod(QFile::encodeName(i.data + f).constData(), 0644);
    ::chmod(QFile::encodeName(i.program + "/BotBase.dat").constData(), 0644);

    i.dialogs.ExpectMessage(MovedText(i, {"BotBase.dat"}), MsgAnswer::Ok, MsgIcon::Information);
    ASSERT_TRUE(i.Start());
    i.dialogs.VerifyDone();
    EXPECT_EQ(Mode(i.data), 0700u);
    for (const char* f : {"/Data", "/levelshots"}) EXPECT_EQ(Mode(i.data + f), 0700u) << f;
    for (const char* f :
         {"/Menu.dat", "/Data/Data7.tvx", "/Tarvane.cfg", "/levelshots/q3dm1.jpg", "/BotBase.dat"})
        EXPECT_EQ(Mode(i.data + f), 0600u) << f;

    // What the program writes there now: a new document, a document saved, the catalogue at exit.
    Frm_Tarvane& w = i.app->FrmTarvane();
    w.documents->Catalogue().SelectNode(CatalogueNodes(w.documents->Catalogue())[0]);
    w.documents->Menu().MnuFile_AddConfigFile->trigger();
    const QStringList made = QDir(i.data + "/Data").entryList({"*.tvx"}, QDir::Files);
    ASSERT_EQ(made.size(), 2);
    for (const QString& f : made) EXPECT_EQ(Mode(i.data + "/Data/" + f), 0600u) << f.toStdString();
    ::chmod(QFile::encodeName(i.data + "/Menu.dat").constData(), 0644);
    w.documents->Menu().MnuFile_Exit->trigger();
    EXPECT_EQ(i.programEnd.ends, 1);
    EXPECT_EQ(Mode(i.data + "/Menu.dat"), 0600u);
    EXPECT_EQ(Mode(i.data + "/BotBase.dat"), 0600u);
}

// A first start makes the data folder and its documents folder the user's alone, whatever the mask.
TEST(ProgramFiles, AFirstStartMakesTheDataFolderAndItsDocumentsFolderTheUsersAlone) {
    struct UsualMask {
        mode_t saved = ::umask(022);
        ~UsualMask() { ::umask(saved); }
    } usualMask;
    Installed i;
    ASSERT_FALSE(QFileInfo::exists(i.data));
    ASSERT_TRUE(i.Start());
    EXPECT_EQ(Mode(i.data), 0700u);
    EXPECT_EQ(Mode(i.data + "/Data"), 0700u);
}

// Any permission of the group or of others, alone, closes the data folder and what the program wrote in it.
TEST(ProgramFiles, ADataFolderOpenToOthersInAnyWayIsClosed) {
    for (const mode_t start : {0755, 0750, 0705, 0701, 0704}) {
        SCOPED_TRACE(QString::number(start, 8).toStdString());
        QTemporaryDir program, base;
        const QString data = base.filePath("Tarvane");
        ASSERT_TRUE(Write(data + "/Tarvane.cfg", "set rconpassword \"x\"\r\n"));
        ASSERT_TRUE(Write(data + "/Data/Data7.tvx", kDoc));
        ::chmod(QFile::encodeName(data + "/Tarvane.cfg").constData(), 0644);
        ::chmod(QFile::encodeName(data + "/Data/Data7.tvx").constData(), 0644);
        ::chmod(QFile::encodeName(data + "/Data").constData(), 0755);
        ::chmod(QFile::encodeName(data).constData(), start);
        const DataFolderSetUp r = SetUpDataFolder(Paths(program.path(), data));
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(Mode(data), 0700u);
        EXPECT_EQ(Mode(data + "/Data"), 0700u);
        EXPECT_EQ(Mode(data + "/Tarvane.cfg"), 0600u);
        EXPECT_EQ(Mode(data + "/Data/Data7.tvx"), 0600u);
    }
}

// The start closes the options file as it closes the data folder, with nothing written; an options file
// reached through a link keeps the mode its owner gave it.
TEST(ProgramFiles, TheStartKeepsTheOptionsFileToItsOwner) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through a link" : "the file itself");
        Installed i;
        const QString options = i.optionsStore->FilePath();
        QString file = options;
        if (linked) {
            file = i.base.filePath("dotfiles/Tarvane.ini");
            ASSERT_TRUE(Write(file, Read(options)));
            ASSERT_TRUE(QFile::remove(options));
            ASSERT_TRUE(QFile::link(file, options));
        }
        ::chmod(QFile::encodeName(file).constData(), 0644);
        const QByteArray before = Read(file);
        ASSERT_TRUE(i.Start());
        i.dialogs.VerifyDone();
        EXPECT_EQ(Mode(file), linked ? 0644u : 0600u);
        EXPECT_EQ(Read(file), before);
        EXPECT_EQ(QFileInfo(options).isSymLink(), linked);
    }
}

TEST(ProgramFiles, DefaultDataFolderFollowsXdgDataHome) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/somewhere/share");
    EXPECT_EQ(Paths::DefaultDataFolder("Tarvane"), "/somewhere/share/Tarvane");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Paths::DefaultDataFolder("Tarvane"), QDir::homePath() + "/.local/share/Tarvane");
    if (!saved.isNull()) qputenv("XDG_DATA_HOME", saved);
}

using ProgramFilesWindow = MainWindowFixture;

TEST_F(ProgramFilesWindow, TheServerConfigurationAndItsCopiesAreReadableByTheUserAlone) {
    const mode_t mask = ::umask(022);
    QDir().mkpath(t.GameFolder() + "pb");
    // Written by an earlier version with the usual mode.
    for (const char* f : {"Tarvane.cfg", "game/baseq3/Tarvane.cfg"}) {
        ASSERT_TRUE(t.folder.Write(f, "old\r\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(t.folder.File(f)).constData(), 0644), 0);
    }
    AddAndOpenDocument("A", "Data1.tvx", kDoc);
    SettingRow punkBuster;
    punkBuster.setType = "+set";
    punkBuster.cvar = "sv_punkbuster";
    punkBuster.value = "1";
    AppendRow(w->settingsCommands->CommandLine, punkBuster);
    AppendRow(w->mapsCommands->Maps, RotationEntry{"q3dm1", "10", "20", "0", "FFA"});
    t.app->Documents().Document().MarkUnmodified();
    TriggerMenu("MnuRun_StartQuakeIIIArena");
    ::umask(mask);
    ASSERT_EQ(t.processes.calls.size(), 1u);
    for (const char* f : {"Tarvane.cfg", "pbsv.cfg", "game/baseq3/Tarvane.cfg", "game/pb/pbsv.cfg"}) {
        EXPECT_TRUE(t.folder.Read(f).size() > 10) << f;
        EXPECT_EQ(Mode(t.folder.File(f)), 0600u) << f;
    }
}

TEST_F(ProgramFilesWindow, ASaveWritesThroughALinkAndIsRefusedForAFileTheUserMayNotWrite) {
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDoc);
    const QString shared = t.folder.File("shared/Data1.tvx");
    ASSERT_TRUE(Write(shared, kDoc));
    QFile::remove(t.folder.File("Data/Data1.tvx"));
    ASSERT_TRUE(QFile::link(shared, t.folder.File("Data/Data1.tvx")));
    MouseClickNode(doc);
    SetValue(w->settingsCommands->Server, 0, "Edited");
    TriggerMenu("MnuFile_Save");
    t.dialogs.VerifyDone();
    EXPECT_TRUE(QFileInfo(t.folder.File("Data/Data1.tvx")).isSymLink());
    EXPECT_TRUE(Read(shared).contains("Edited"));
    EXPECT_EQ(QDir(t.folder.File("Data")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"Data1.tvx"});

    // The same file without write permission: the save is refused as the system refuses a write.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0444), 0);
    const QByteArray before = Read(shared);
    SetValue(w->settingsCommands->Server, 0, "Edited again");
    GiveToOtherUser(t.folder.Path());
    t.dialogs.ExpectMessage("Error Can't save the configfile", MsgAnswer::Ok, MsgIcon::Information);
    {
        OtherUser nobody;
        TriggerMenu("MnuFile_Save");
    }
    t.dialogs.VerifyDone();
    ASSERT_FALSE(t.dialogs.shownTexts.isEmpty());
    EXPECT_TRUE(t.dialogs.shownTexts.last().contains("Permission denied"));
    EXPECT_TRUE(t.dialogs.shownTexts.last().endsWith("\r\n75"));
    EXPECT_EQ(Read(shared), before);
}

TEST_F(ProgramFilesWindow, MenuDatAsALinkStaysALinkAtExit) {
    const QString shared = t.folder.File("shared/Menu.dat");
    ASSERT_TRUE(Write(shared, t.folder.Read("Menu.dat")));
    QFile::remove(t.folder.File("Menu.dat"));
    ASSERT_TRUE(QFile::link("shared/Menu.dat", t.folder.File("Menu.dat")));
    w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "OSP", "osp");
    w->documents->Menu().MnuFile_Exit->trigger();
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_TRUE(QFileInfo(t.folder.File("Menu.dat")).isSymLink());
    EXPECT_TRUE(Read(shared).endsWith("OSP\xA4osp\xA4\r\n"));
}
