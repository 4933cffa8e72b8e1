#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUdpSocket>
#include <csignal>
#include <functional>
#include <memory>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "app/OptionsHelpCommands.h"
#include "app/ToolbarCommands.h"
#include "bot_management/BotsCommands.h"
#include "map_rotation/MapsCommands.h"
#include "server_config/GameLaunch.h"
#include "server_config/ServerConfigCommands.h"
#include "server_config/ServerConfigWriter.h"
#include "services/WebAddresses.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/CatalogueNodes.h"
#include "support/FakeOpener.h"
#include "support/OtherUser.h"
#include "support/ProcessEnded.h"
#include "support/ServerConfigLists.h"
#include "support/ServerConsoleRun.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"

namespace {

// Whether the options file holds the key, as the program reads it.
bool Stored(const OptionsStore& optionsStore, const QString& key) {
    const QString missing = QStringLiteral("\x01missing");
    return optionsStore.ReadOption(key, missing) != missing;
}

void AddRows(RowListView* list, const std::vector<SettingRow>& rows) {
    for (const SettingRow& r : rows) AppendRow(list, r);
}

// Opens an empty document of the mod folder in the tree as a click does: its node selected and loaded.
void SelectDocument(Frm_Tarvane& w, const QString& modFolder) {
    QFile file(w.documents->Document().DocumentFilePath(QStringLiteral("Data9.tvx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Tarvane_6]\r\n");
    file.close();
    CatalogueNodeId mod =
        w.documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, QStringLiteral("Mod"), modFolder);
    w.documents->Catalogue().SelectNode(w.documents->Catalogue().AddCatalogueNode(
        mod, QStringLiteral("Server"), QStringLiteral("Data9.tvx")));
    w.documents->Catalogue().ApplyTreeSelection();
    ASSERT_EQ(w.StatusPanels[3]->text(), QStringLiteral("Data9.tvx"));
}

void AddMaps(Frm_Tarvane& w, const std::vector<RotationEntry>& maps) {
    for (const RotationEntry& m : maps) AppendRow(w.mapsCommands->Maps, m);
}

// The document's port, one for each test program: copies of these tests run side by side, and each Start
// looks at its port by binding it for a moment, so two looking at one port at once would see it taken. Below
// the range the system hands out to sockets bound without a port.
const QString kPort = QString::number(20000 + ::getpid() % 10000);

// A started program with the game folder, a document of the base game with two maps.
struct Launch {
    TestApp t;
    Frm_Tarvane* w = nullptr;

    // processes: in place of the double.
    explicit Launch(Processes* processes = nullptr) {
        if (processes) {
            t.app.reset();
            t.app = std::make_unique<App>(
                t.folder.Path(),
                PlatformServices{&t.dialogs, processes, &t.programEnd, t.optionsStore.get()});
        }
        t.StartUp();
        w = &t.app->FrmTarvane();
        SelectDocument(*w, QStringLiteral("baseq3"));
        AddRows(w->settingsCommands->CommandLine, {Row("+set", "Net_Port", kPort), Row("//", "", "separator"),
                                                   Row("+set", "sv_hostname", "My Server")});
        AddMaps(*w, {{"q3dm1", "10", "20", "0", "FFA"}, {"q3dm7", "15", "30", "0", "FFA"}});
        Loaded();
    }
    // The lists hold what the document held when it was opened: no change to save.
    void Loaded() { t.app->Documents().Document().MarkUnmodified(); }
    bool Minimised() const { return w->windowState() & Qt::WindowMinimized; }
    QString GameFile(const QString& relative) const { return t.GameFolder() + relative; }
};

const QStringList kBaseArguments = {"+set", "fs_game",     "+set",      "net_port", '"' + kPort + '"',
                                    "+set", "sv_hostname", "My Server", "+exec",    "Tarvane.cfg"};

}  // namespace

// The engine rebuilds one command line from its arguments, quoting only those with a blank: a value
// without a blank keeps its quotes so that '+' (a new command), "//" (a comment) or a tab stay inside it.
TEST(Launcher, ServerArgumentsGiveTheEngineTheCommandLineAsWritten) {
    const struct {
        const char* commandLine;
        QStringList arguments;
    } cases[] = {
        {"+set fs_game ", {"+set", "fs_game"}},
        {"+set fs_game osp +set sv_hostname \"My Server\" ",
         {"+set", "fs_game", "osp", "+set", "sv_hostname", "My Server"}},
        {"+set fs_game +set g_motd \"C++\" ", {"+set", "fs_game", "+set", "g_motd", "\"C++\""}},
        {"+set fs_game +set g_motd \"//x\" ", {"+set", "fs_game", "+set", "g_motd", "\"//x\""}},
        {"+set fs_game +set g_motd \"a\tb\" ", {"+set", "fs_game", "+set", "g_motd", "\"a\tb\""}},
        {"+set fs_game +set g_motd \"\" ", {"+set", "fs_game", "+set", "g_motd", "\"\""}},
        {"+set fs_game +set g_motd \"a +b\" ", {"+set", "fs_game", "+set", "g_motd", "a +b"}},
        {" +set  fs_game\t ", {"+set", "fs_game"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerArguments(c.commandLine), (c.arguments + QStringList{"+exec", "Tarvane.cfg"}))
            << c.commandLine;
}

TEST(Launcher, StartCopiesTheConfigurationStartsTheServerAndMinimises) {
    Launch l;
    ASSERT_TRUE(QDir().mkpath(l.GameFile("pb")));
    ASSERT_TRUE(l.t.folder.Write("game/baseq3/Tarvane.cfg", "from an earlier start\r\n"));
    ASSERT_TRUE(l.t.folder.Write("pbsv.cfg", "pb of an earlier write\r\n"));  // copied although PB is off now
    QDir::setCurrent(QDir::tempPath());

    l.w->serverConfig->MnuRun_StartQuakeIIIArena_Click();

    ASSERT_EQ(l.t.processes.calls.size(), 1u);
    const ProcessesDouble::Call& call = l.t.processes.calls[0];
    EXPECT_EQ(call.kind, "start");
    EXPECT_EQ(call.program, QFileInfo(l.GameFile("quake3.exe")).absoluteFilePath());
    EXPECT_EQ(call.arguments, kBaseArguments);
    EXPECT_EQ(call.workingFolder, QDir(l.t.GameFolder()).absolutePath());
    EXPECT_EQ(l.w->serverConfig->GameCommandLine,
              "+set fs_game +set net_port \"" + kPort + "\" +set sv_hostname \"My Server\" ");

    const QByteArray written = l.t.folder.Read("Tarvane.cfg");
    EXPECT_TRUE(written.contains("set d1 \"set g_gametype 0 ; "));
    EXPECT_FALSE(written.contains("COMMANDLINE"));
    EXPECT_EQ(l.t.folder.Read("game/baseq3/Tarvane.cfg"), written);
    EXPECT_EQ(l.t.folder.Read("game/pb/pbsv.cfg"), QByteArray("pb of an earlier write\r\n"));

    EXPECT_EQ(QDir::currentPath(), QDir(l.t.folder.Path()).canonicalPath());
    EXPECT_TRUE(l.Minimised());
    EXPECT_EQ(l.t.programEnd.ends, 0);
    EXPECT_TRUE(l.t.dialogs.shownTexts.isEmpty());
}

TEST(Launcher, ToolbarButtonStartsLikeTheMenu) {
    Launch l;
    QAction* startButton = nullptr;
    for (QAction* b : l.w->toolbar->ToolbarButtons)
        if (b->text() == QLatin1String("Start Q3")) startButton = b;
    ASSERT_NE(startButton, nullptr);
    startButton->setEnabled(true);
    l.w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(l.w));
    QTest::mouseClick(l.w->Toolbar1->widgetForAction(startButton), Qt::LeftButton);
    ASSERT_EQ(l.t.processes.calls.size(), 1u);
    EXPECT_EQ(l.t.processes.calls[0].arguments, kBaseArguments);
}

// The server runs for real, a script in its place: what it writes reaches its console (in a terminal that
// shows it) and the log in the data folder, where the operator finds why it did not come up, with the
// arguments as they were given.
TEST(Launcher, StartKeepsTheServersOutputInTheDataFolder) {
    TerminalOnPath terminal(TerminalOnPath::Showing());
    RealProcesses processes;
    Launch l(&processes);
    ASSERT_TRUE(l.t.folder.Write("Server.log", "the run before\n"));
    ASSERT_TRUE(
        WriteScript(l.GameFile("quake3.exe"), ServerScript("Can't find map maps/q3dm17.bsp", "done")));
    l.w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(l.w));
    l.w->toolbar->ToolbarButtons[13]->setEnabled(true);
    ConsoleOutput console;
    QTest::mouseClick(l.w->Toolbar1->widgetForAction(l.w->toolbar->ToolbarButtons[13]), Qt::LeftButton);
    const QByteArray output = console.UntilEnded();

    ASSERT_TRUE(console.Ended());
    l.t.dialogs.VerifyDone();
    QByteArray arguments;
    for (const QString& a : kBaseArguments) arguments += '[' + a.toUtf8() + "]\n";
    EXPECT_TRUE(output.startsWith("Can't find map maps/q3dm17.bsp\n" + arguments + "folder " +
                                  QFile::encodeName(QDir(l.t.GameFolder()).absolutePath()) + '\n'))
        << output.toStdString();
    EXPECT_EQ(l.t.folder.Read("Server.log"), output);
    EXPECT_EQ(l.t.folder.Read("Server.log.old"), QByteArray("the run before\n"));
    EXPECT_TRUE(l.Minimised());
}

// Without a terminal program the server runs with no window: each start says so once, where its output goes
// and how it is stopped, and the kill it names stops it (the server says its last words into the log). Its
// output goes into the log alone, not into this program's output.
TEST(Launcher, StartWithoutAWindowSaysWhereTheOutputGoesAndHowTheServerIsStopped) {
    TerminalOnPath noTerminal;
    RealProcesses processes;
    Launch l(&processes);
    ASSERT_TRUE(WriteScript(l.GameFile("quake3.exe"),
                            "trap 'echo stopping; exit 5' TERM\n"
                            "echo up\n"
                            // Busy until the signal, bounded should it never come.
                            "i=0; while [ $i -lt 100000000 ]; do i=$((i+1)); done\n"));
    l.w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(l.w));
    l.w->toolbar->ToolbarButtons[13]->setEnabled(true);
    l.t.dialogs.ExpectMessage("The server runs without a window", MsgAnswer::Ok, MsgIcon::Information);
    ConsoleOutput console;
    QTest::mouseClick(l.w->Toolbar1->widgetForAction(l.w->toolbar->ToolbarButtons[13]), Qt::LeftButton);
    l.t.dialogs.VerifyDone();
    ASSERT_EQ(l.t.dialogs.shownTexts.size(), 1);
    const QString said = l.t.dialogs.shownTexts[0];
    EXPECT_TRUE(said.contains(QStringLiteral("\r\n") + l.t.folder.Path() + QStringLiteral("/Server.log\r\n")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("\"quit\"")));
    const QRegularExpressionMatch kill = QRegularExpression(QStringLiteral("kill (\\d+)$")).match(said);
    ASSERT_TRUE(kill.hasMatch()) << said.toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return l.t.folder.Read("Server.log") == "up\n"; }, 60000));
    const pid_t relay = kill.captured(1).toInt();
    ASSERT_EQ(::kill(relay, SIGTERM), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessEnded(relay); }, 60000));
    EXPECT_EQ(l.t.folder.Read("Server.log"), QByteArray("up\nstopping\n"));
    EXPECT_EQ(console.UntilEnded(), QByteArray());
    EXPECT_TRUE(l.Minimised());
}

// A server started before still holds the document's port (here a socket of the test's own, bound on
// this machine): Start says so and asks, and only Yes starts another server. No, or a box closed without an
// answer, starts nothing and leaves the game folder as it was.
TEST(Launcher, StartAsksBeforeASecondServerOnATakenPort) {
    const struct {
        const char* name;
        QHostAddress::SpecialAddress heldOn;
        MsgAnswer answer;
        bool started;
        QAbstractSocket::BindMode mode = QAbstractSocket::DefaultForPlatform;
    } cases[] = {
        {"held on 127.0.0.1, No", QHostAddress::LocalHost, MsgAnswer::No, false},
        {"held on every address, box closed", QHostAddress::AnyIPv4, MsgAnswer::Cancel, false},
        {"held on every IPv6 address, No", QHostAddress::AnyIPv6, MsgAnswer::No, false},
        {"held by a socket that lets others share it, No", QHostAddress::LocalHost, MsgAnswer::No, false,
         QAbstractSocket::ShareAddress},
        {"held on every address, Yes", QHostAddress::Any, MsgAnswer::Yes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QUdpSocket holder;
        if (!holder.bind(QHostAddress(c.heldOn), 0, c.mode)) {
            ASSERT_EQ(c.heldOn, QHostAddress::AnyIPv6) << holder.errorString().toStdString();
            continue;  // a machine without IPv6
        }
        const QString port = QString::number(holder.localPort());
        Launch l;
        RowsOf<SettingRow>(l.w->settingsCommands->CommandLine).Clear();
        AddRows(l.w->settingsCommands->CommandLine, {Row("+set", "net_port", port)});
        l.Loaded();
        ASSERT_TRUE(l.t.folder.Write("game/baseq3/Tarvane.cfg", "kept\r\n"));
        l.t.dialogs.ExpectMessage(
            "Port " + port +
                " is already taken on this machine: a server started before may still be running.\r\n"
                "Another server would get another port, and the remote console and Send would still talk to "
                "the "
                "one on port " +
                port + ".\r\n\r\nStart another server?",
            c.answer, MsgIcon::Question);
        l.w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(l.w));
        l.w->toolbar->ToolbarButtons[13]->setEnabled(true);
        QTest::mouseClick(l.w->Toolbar1->widgetForAction(l.w->toolbar->ToolbarButtons[13]), Qt::LeftButton);
        l.t.dialogs.VerifyDone();
        ASSERT_EQ(l.t.dialogs.shownButtons.size(), 1u);
        EXPECT_EQ(l.t.dialogs.shownButtons[0], MsgButtons::YesNo);
        EXPECT_EQ(l.t.processes.calls.size(), c.started ? 1u : 0u);
        EXPECT_EQ(l.t.folder.Read("game/baseq3/Tarvane.cfg"),
                  c.started ? l.t.folder.Read("Tarvane.cfg") : QByteArray("kept\r\n"));
        EXPECT_EQ(l.Minimised(), c.started);

        // The port given free again, Start asks nothing.
        holder.close();
        l.w->showNormal();
        QTest::mouseClick(l.w->Toolbar1->widgetForAction(l.w->toolbar->ToolbarButtons[13]), Qt::LeftButton);
        EXPECT_EQ(l.t.processes.calls.size(), c.started ? 2u : 1u);
        EXPECT_EQ(l.t.dialogs.shownTexts.size(), 1);
    }
}

TEST(Launcher, GameFolderNamesAreMatchedWithoutRegardToCase) {
    Launch l;
    // A game folder given without its closing '/', its base folder and program in other letter case.
    const QString game = l.t.folder.File("Game2");
    ASSERT_TRUE(QDir().mkpath(game + "/BaseQ3"));
    ASSERT_TRUE(l.t.folder.Write("Game2/Quake3.EXE", ""));
    ASSERT_TRUE(l.t.folder.Write("Game2/BaseQ3/tarvane.cfg", "other name, left alone\r\n"));
    l.t.app->options().Change().gameFolder = game;

    l.w->serverConfig->MnuRun_StartQuakeIIIArena_Click();

    ASSERT_EQ(l.t.processes.calls.size(), 1u);
    EXPECT_EQ(l.t.processes.calls[0].program, QFileInfo(game + "/Quake3.EXE").absoluteFilePath());
    EXPECT_EQ(l.t.processes.calls[0].workingFolder, QDir(game).absolutePath());
    // The server opens "Tarvane.cfg" by that exact name; without a pb folder the pb copy is skipped.
    EXPECT_EQ(l.t.folder.Read("Game2/BaseQ3/Tarvane.cfg"), l.t.folder.Read("Tarvane.cfg"));
    EXPECT_EQ(l.t.folder.Read("Game2/BaseQ3/tarvane.cfg"), QByteArray("other name, left alone\r\n"));
    EXPECT_FALSE(l.t.folder.Exists("Game2/pb"));
    EXPECT_TRUE(l.Minimised());
}

TEST(Launcher, ExitOptionClosesTheProgramAfterTheStart) {
    Launch l;
    l.t.app->options().Change().exitAfterStart = true;  // the two start options exclude each other
    l.t.app->options().Change().minimizeAfterStart = false;
    l.w->serverConfig->MnuRun_StartQuakeIIIArena_Click();
    EXPECT_EQ(l.t.processes.calls.size(), 1u);
    EXPECT_EQ(l.t.programEnd.ends, 1);
}

// Only "Minimized Tarvane" keeps the program: with neither option selected (the store says "False" for
// both) the start closes the main window, which ends the program through its exit, as "Exit Tarvane" does.
TEST(Launcher, WithNeitherOptionTheProgramEndsAfterTheStart) {
    Launch l;
    l.t.optionsStore->WriteOptions({{"OpnMin", "False"}, {"OpnExit", "False"}});
    l.t.app->FrmSettings().LoadOptions();
    ASSERT_FALSE(l.t.app->options().Value().minimizeAfterStart);
    ASSERT_FALSE(l.t.app->options().Value().exitAfterStart);
    ASSERT_FALSE(Stored(*l.t.optionsStore, "Window Status"));
    l.w->serverConfig->MnuRun_StartQuakeIIIArena->setEnabled(true);
    l.w->serverConfig->MnuRun_StartQuakeIIIArena->trigger();
    EXPECT_EQ(l.t.processes.calls.size(), 1u);
    EXPECT_EQ(l.t.programEnd.ends, 1);
    EXPECT_FALSE(l.Minimised());
    // The exit ran: it stores the window placement.
    EXPECT_TRUE(Stored(*l.t.optionsStore, "Window Status"));
}

TEST(Launcher, UnsavedChangesAnsweredNoStartTheListsAsTheyStand) {
    Launch l;
    AddRows(l.w->settingsCommands->Server, {Row("set", "g_motd", "unsaved edit")});
    ASSERT_TRUE(l.t.app->Documents().Document().DocumentModified());
    l.t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No);
    l.w->serverConfig->MnuRun_StartQuakeIIIArena_Click();
    EXPECT_FALSE(l.t.app->Documents().Document().DocumentModified());
    EXPECT_EQ(l.t.processes.calls.size(), 1u);
    EXPECT_TRUE(l.t.folder.Read("game/baseq3/Tarvane.cfg").contains("set g_motd \"unsaved edit\" \r\n"));
}

// Every refusal shows one information box and leaves the game folder, the processes and the window
// as they were.
TEST(Launcher, RefusedStartsShowWhyAndChangeNothing) {
    const struct {
        const char* name;
        std::function<void(Launch&)> arrange;
        const char* message;
        bool mapsTab = false;
        bool startTried = false;   // the start itself failed, after the copies
        bool asOtherUser = false;  // the start runs as a user other than root, whom permissions stop
    } cases[] = {
        {"empty Maps list", [](Launch& l) { RowsOf<RotationEntry>(l.w->mapsCommands->Maps).Clear(); },
         "Please add maps first", true},
        {"value that leaves its quotes",
         [](Launch& l) { AddRows(l.w->settingsCommands->Game, {Row("set", "g_motd", "a\" ; quit ; \"")}); },
         "Configfile Error\nGame list, row 1: the value holds a double quote"},
        {"missing game folder",
         [](Launch& l) { l.t.app->options().Change().gameFolder = l.t.folder.File("nowhere/"); },
         "The Quake3 directory is not found:"},
        {"missing server program", [](Launch& l) { l.t.app->options().Change().serverProgram = "ioq3ded"; },
         "The file to run \"ioq3ded\" is not found in the Quake3 directory:"},
        {"server program outside the game folder",
         [](Launch& l) { l.t.app->options().Change().serverProgram = "../game/quake3.exe"; },
         "is not found in the Quake3 directory:"},
        {"game folder without baseq3",
         [](Launch& l) { ASSERT_TRUE(QDir(l.GameFile("baseq3")).removeRecursively()); },
         "baseq3/Tarvane.cfg\r\nThe Quake3 directory holds no folder \"baseq3\".\r\n\r\nThe server is not "
         "started."},
        {"baseq3 that is a file",
         [](Launch& l) {
             ASSERT_TRUE(QDir(l.GameFile("baseq3")).removeRecursively());
             ASSERT_TRUE(l.t.folder.Write("game/BaseQ3", "a file\r\n"));
         },
         "BaseQ3/Tarvane.cfg\r\n\"BaseQ3\" in the Quake3 directory is no folder.\r\n\r\nThe server is not "
         "started."},
        {"baseq3 the operator may not write",
         [](Launch& l) {
             // Root's own folder, which the other user may only read (a user other than root is stopped by
             // the missing write bits alone).
             const QByteArray baseq3 = QFile::encodeName(l.GameFile("baseq3"));
             GiveToOtherUser(l.t.folder.Path());
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(baseq3.constData(), 0, 0), 0);
             }
             ASSERT_EQ(::chmod(baseq3.constData(), 0555), 0);
         },
         "baseq3/Tarvane.cfg\r\nPermission denied\r\n\r\nThe server is not started.", false, false, true},
        {"server that does not start", [](Launch& l) { l.t.processes.startSucceeds = false; },
         "The server could not be started:\r\n", false, true},
        {"server program that is not executable", [](Launch& l) { l.t.processes.startForReal = true; },
         "quake3.exe\r\nPermission denied: the file is not marked as executable", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch l;
        ASSERT_TRUE(l.t.folder.Write("game/baseq3/Tarvane.cfg", "kept\r\n"));
        c.arrange(l);
        l.Loaded();
        l.t.dialogs.ExpectMessage(c.message, MsgAnswer::Ok, MsgIcon::Information);
        {
            std::unique_ptr<OtherUser> nobody(c.asOtherUser ? new OtherUser : nullptr);
            l.w->serverConfig->MnuRun_StartQuakeIIIArena_Click();
        }
        l.t.dialogs.VerifyDone();
        EXPECT_EQ(l.t.processes.calls.size(), c.startTried ? 1u : 0u);
        if (l.t.folder.Exists("game/baseq3/Tarvane.cfg")) {
            EXPECT_EQ(l.t.folder.Read("game/baseq3/Tarvane.cfg"),
                      c.startTried ? l.t.folder.Read("Tarvane.cfg") : QByteArray("kept\r\n"));
        }
        EXPECT_EQ(l.w->TabMain->CurrentTab(), c.mapsTab ? 6 : 0);
        EXPECT_FALSE(l.Minimised());
        EXPECT_EQ(l.t.programEnd.ends, 0);
    }
}

// The tree's selection moved off the open document with the arrow keys opens nothing: the start writes the
// open document's lists with its own mod folder, not that of the node the tree now selects.
TEST(Launcher, StartWritesTheOpenDocumentWhicheverNodeTheTreeSelects) {
    const struct {
        const char* name;
        std::function<CatalogueNodeId(Launch&)> node;
    } cases[] = {
        {"a mod entry", [](Launch& l) { return CatalogueNodes(l.w->documents->Catalogue())[0]; }},
        {"a document of another mod",
         [](Launch& l) {
             CatalogueNodeId mod = l.w->documents->Catalogue().AddCatalogueNode(
                 kNoCatalogueNode, QStringLiteral("OSP"), QStringLiteral("osp"));
             return l.w->documents->Catalogue().AddCatalogueNode(mod, QStringLiteral("Other"),
                                                                 QStringLiteral("Data8.tvx"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch l;
        ASSERT_TRUE(QDir().mkpath(l.GameFile("osp")));
        l.w->documents->Catalogue().SelectNode(c.node(l));
        ASSERT_EQ(l.w->StatusPanels[3]->text(), QStringLiteral("Data9.tvx"));
        l.w->serverConfig->MnuRun_StartQuakeIIIArena_Click();
        l.t.dialogs.VerifyDone();
        ASSERT_EQ(l.t.processes.calls.size(), 1u);
        EXPECT_EQ(l.t.processes.calls[0].arguments, kBaseArguments);
        EXPECT_EQ(l.t.folder.Read("game/baseq3/Tarvane.cfg"), l.t.folder.Read("Tarvane.cfg"));
        EXPECT_FALSE(l.t.folder.Exists("game/osp/Tarvane.cfg"));
    }
}

TEST(Launcher, RefusedValueWritesNoFileInTheProgramFolder) {
    Launch l;
    ASSERT_TRUE(l.t.folder.Write("Tarvane.cfg", "old\r\n"));
    AddRows(l.w->settingsCommands->CommandLine, {Row("+set", "sv_punkbuster", "1")});
    AddRows(l.w->settingsCommands->pb, {Row("", "pb_sv_enable", "x\ry")});
    l.Loaded();
    l.t.dialogs.ExpectMessage("Punkbuster list, row 1: the value holds a line break");
    l.w->serverConfig->MnuRun_StartQuakeIIIArena_Click();
    EXPECT_EQ(l.t.folder.Read("Tarvane.cfg"), QByteArray("old\r\n"));
    EXPECT_FALSE(l.t.folder.Exists("pbsv.cfg"));
    EXPECT_TRUE(l.w->serverConfig->GameCommandLine.isEmpty());
}

TEST(Launcher, ShowConfigWritesEveryListAndOpensTheFileInTheEditor) {
    Launch l;
    Frm_Tarvane& w = *l.w;
    RowsOf<RotationEntry>(w.mapsCommands->Maps).Clear();
    l.t.app->options().Change().rotationPrefix = "q";
    // One distinct row per list, so a list read into the wrong place shows.
    TestConfigInput expected;
    expected.modFolder = QStringLiteral("baseq3");
    expected.CommandLine = {Row("+set", "dedicated", "2")};
    expected.Server = {Row("set", "sv_maxclients", "12")};
    expected.Network = {Row("seta", "sv_maxrate", "25000")};
    expected.Game = {Row("set", "g_gravity", "700")};
    expected.Q3Mod = {Row("set", "server_promode", "1")};
    expected.Bots_Settings = {Row("set", "bot_minplayers", "3")};
    expected.pb = {Row("set", "pb_sv_kick", "1")};
    expected.Info = {Row("sets", "admin", "me")};
    expected.Manual_Bots = {{"^1Sarge", "sarge", "Hardcore", "red", "0"}};
    expected.Maps = {{"q3dm17", "20", "30", "0", "Tournament"}, {"q3ctf1", "15", "0", "8", "CTF"}};
    expected.tickedCfgFiles = {"ffa.cfg", "server.cfg"};
    expected.rotationPrefix = QStringLiteral("q");
    expected.commandLineComment = true;
    expected.webAddress = HomePageAddress();
    RowsOf<SettingRow>(w.settingsCommands->CommandLine).Clear();
    AddRows(w.settingsCommands->CommandLine, expected.CommandLine);
    AddRows(w.settingsCommands->Server, expected.Server);
    AddRows(w.settingsCommands->Network, expected.Network);
    AddRows(w.settingsCommands->Game, expected.Game);
    AddRows(w.settingsCommands->Q3Mod, expected.Q3Mod);
    AddRows(w.settingsCommands->Bots_Settings, expected.Bots_Settings);
    AddRows(w.settingsCommands->pb, expected.pb);
    AddRows(w.settingsCommands->Info, expected.Info);
    AppendRow(w.botsCommands->Manual_Bots, expected.Manual_Bots[0]);
    AddMaps(w, expected.Maps);
    for (const char* name : {"ffa.cfg", "ctf.cfg", "server.cfg"}) {
        auto* entry = new QListWidgetItem(QString::fromLatin1(name), w.documents->CfgFiles().Cfg);
        entry->setCheckState(QString(name) == "ctf.cfg" ? Qt::Unchecked : Qt::Checked);
    }
    // Changed and unsaved: no save prompt, the file shows the lists as they stand.
    ASSERT_TRUE(l.t.app->Documents().Document().DocumentModified());

    w.serverConfig->MnuOption_Showconfigfile_Click();

    EXPECT_EQ(l.t.folder.Read("Tarvane.cfg"), BuildServerConfig(expected).serverConfig);
    ASSERT_EQ(l.t.processes.calls.size(), 1u);
    EXPECT_EQ(l.t.processes.calls[0].kind, "editor");
    EXPECT_EQ(l.t.processes.calls[0].program, l.t.folder.File("Tarvane.cfg"));
    EXPECT_TRUE(l.t.app->Documents().Document().DocumentModified());
    EXPECT_FALSE(l.t.folder.Exists("game/baseq3/Tarvane.cfg"));
    EXPECT_FALSE(l.Minimised());

    // The next start writes the file again without the COMMANDLINE section.
    l.t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No);
    w.serverConfig->MnuRun_StartQuakeIIIArena_Click();
    expected.commandLineComment = false;
    EXPECT_EQ(l.t.folder.Read("game/baseq3/Tarvane.cfg"), BuildServerConfig(expected).serverConfig);
}

TEST(Launcher, ShowConfigWithEmptyMapsShowsTheMessageAndOpensNothing) {
    Launch l;
    RowsOf<RotationEntry>(l.w->mapsCommands->Maps).Clear();
    l.t.dialogs.ExpectMessage("Please add maps first", MsgAnswer::Ok, MsgIcon::Information);
    l.w->serverConfig->MnuOption_Showconfigfile_Click();
    EXPECT_TRUE(l.t.processes.calls.empty());
    EXPECT_EQ(l.w->TabMain->CurrentTab(), 6);
    EXPECT_TRUE(l.t.folder.Read("Tarvane.cfg")
                    .endsWith("//---[MAPS]------------------------------------------>>\r\n"));
}

// The desktop's opener runs for real, a script in its place: its exit code decides, a failure shows the
// short error box naming what to install or set, and the file goes to it as one argument.
TEST(Launcher, ShowConfigReportsAnOpenerThatFails) {
    const struct {
        const char* name;
        int exitCode;  // -1: no xdg-open on PATH
        QByteArray errorLine;
        QStringList boxHolds;  // empty: no box, the file is open
    } cases[] = {
        {"opened", 0, {}, {}},
        {"no editor found",
         3,
         "xdg-open: no method available for opening 'Tarvane.cfg'",
         {"xdg-open found no program to open the file with.\r\n"
          "xdg-open: no method available for opening 'Tarvane.cfg'\r\n"
          "Install a text editor, or make an installed one the default for text files:\r\n"
          "xdg-mime default EDITOR.desktop text/plain"}},
        {"editor failed",
         4,
         "x-terminal-emulator: Permission denied",
         {"xdg-open ended with exit code 4.\r\nx-terminal-emulator: Permission denied\r\nInstall a text "
          "editor"}},
        {"no opener", -1, {}, {"The program xdg-open is not installed: install the package xdg-utils."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch l;
        l.t.processes.openForReal = true;
        std::unique_ptr<FakeOpener> opener;
        std::unique_ptr<NoOpenerOnPath> noOpener;
        if (c.exitCode < 0)
            noOpener = std::make_unique<NoOpenerOnPath>();
        else
            opener = std::make_unique<FakeOpener>(c.exitCode, c.errorLine);
        const QString path = l.t.folder.File("Tarvane.cfg");
        for (const QString& part : c.boxHolds)
            l.t.dialogs.ExpectMessage(
                "Error \r\nTarvane\r\nThe text editor could not be opened for " + path + "\r\n" + part,
                MsgAnswer::Ok, MsgIcon::Critical);
        l.w->optionsHelp->MnuOption_Showconfigfile->setEnabled(true);
        l.w->optionsHelp->MnuOption_Showconfigfile->trigger();
        l.t.dialogs.VerifyDone();
        EXPECT_TRUE(l.t.folder.Read("Tarvane.cfg").contains("//---[COMMANDLINE]"));
        if (opener) {
            EXPECT_EQ(opener->Arguments(), QFile::encodeName(path) + "\n");
        }
        EXPECT_FALSE(l.Minimised());
        EXPECT_EQ(l.t.programEnd.ends, 0);
    }
}

// An opener still running after the wait that then fails all the same is reported when it ends.
TEST(Launcher, ShowConfigReportsAnOpenerThatFailsAfterTheWait) {
    Launch l;
    l.t.processes.openForReal = true;
    l.t.processes.openerWaitMs = 0;
    FakeOpener opener(3, "xdg-open: no method available for opening 'Tarvane.cfg'", 0,
                      FakeOpener::Held::UntilReleased);
    const QString path = l.t.folder.File("Tarvane.cfg");
    l.w->optionsHelp->MnuOption_Showconfigfile->setEnabled(true);
    l.w->optionsHelp->MnuOption_Showconfigfile->trigger();
    EXPECT_TRUE(l.t.dialogs.shownTexts.isEmpty());
    l.t.dialogs.ExpectMessage("Error \r\nTarvane\r\nThe text editor could not be opened for " + path +
                                  "\r\nxdg-open found no program to open the file with.",
                              MsgAnswer::Ok, MsgIcon::Critical);
    opener.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l.t.dialogs.shownTexts.isEmpty(); }, 30000));
    l.t.dialogs.VerifyDone();
}

// xdg-open waits for an editor that runs in the foreground: still running after the wait, the file counts
// as open and no box is shown.
TEST(Launcher, ShowConfigTakesAnOpenerStillRunningAfterTheWaitAsOpened) {
    Launch l;
    l.t.processes.openForReal = true;
    FakeOpener opener(3, "never reached", 60);
    l.w->serverConfig->MnuOption_Showconfigfile_Click();
    l.t.dialogs.VerifyDone();
    EXPECT_EQ(opener.Arguments(), QFile::encodeName(l.t.folder.File("Tarvane.cfg")) + "\n");
}
