// The configuration writer and the game launcher against a real Quake III engine dedicated server
// (Debian's openarena-server): the program starts the server, and rcon shows what it runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <functional>
#include <iostream>
#include <optional>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "map_rotation/MapsCommands.h"
#include "server_config/ServerConfigCommands.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/PeerServer.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"

namespace {

// OpenArena's archives in the order the engine must read them, as pak0.pk3 ... pak8.pk3.
const char* const kArchives[] = {"pak0",          "pak1-maps", "pak2-players", "pak2-players-mature",
                                 "pak4-textures", "pak5-TA",   "pak6-misc",    "pak6-patch085",
                                 "pak6-patch088"};
const QString kLauncherScript = QStringLiteral("tarvane-ded.sh");

quint16 FreeUdpPort() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0)) return 0;
    return probe.localPort();
}

QString ShellQuoted(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// A Quake III style game folder on OpenArena's data, and a launcher script in it that runs the engine
// there with a home folder of its own (the engine takes its base path from its own binary's folder).
bool LayOutGameFolder(const QString& gameFolder, const QString& homeFolder) {
    const QDir game(gameFolder);
    if (!game.mkpath(QStringLiteral("baseq3"))) return false;
    int index = 0;
    for (const char* archive : kArchives) {
        const QString target = kPeerArchiveFolder + u'/' + QLatin1String(archive) + QStringLiteral(".pk3");
        if (!QFile::link(target, game.filePath(QStringLiteral("baseq3/pak%1.pk3").arg(index++))))
            return false;
    }
    if (!QFile::link(kPeerGameModule,
                     game.filePath(QStringLiteral("baseq3/") + QFileInfo(kPeerGameModule).fileName())))
        return false;
    QString script = QStringLiteral("#!/bin/sh\nexec ") + ShellQuoted(kPeerEngine) +
                     QStringLiteral(" +set fs_basepath ") + ShellQuoted(game.absolutePath()) +
                     QStringLiteral(" +set fs_homepath ") + ShellQuoted(homeFolder) +
                     QStringLiteral(" +set dedicated 1");
    for (int i = 1; i <= 5; ++i) script += QStringLiteral(" +set sv_master%1 ''").arg(i);
    script += QStringLiteral(" \"$@\"\n");
    QFile file(game.filePath(kLauncherScript));
    if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) != script.toUtf8().size())
        return false;
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Starts the server for the launcher as the real service would, but keeps hold of the process so that
// the test can stop it by its process id.
class ServerProcesses : public RealProcesses {
  public:
    // The server is started here, never inside a terminal of the machine's: no display is named.
    explicit ServerProcesses(const QString& logFile) : logFile_(logFile) {
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
    }
    ~ServerProcesses() override { Stop(); }

  protected:
    bool StartConsoleDetached(const QString& program, const QStringList& arguments,
                              const QString& workingFolder, qint64* pid, QString*) override {
        program_ = program;
        arguments_ = arguments;
        server_.setProgram(program);
        server_.setArguments(arguments);
        server_.setWorkingDirectory(workingFolder);
        server_.setStandardInputFile(QProcess::nullDevice());
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.setStandardOutputFile(logFile_);
        server_.start();
        if (!server_.waitForStarted(10000)) return false;
        if (pid) *pid = server_.processId();
        return true;
    }

  public:
    bool Running() { return server_.state() == QProcess::Running && !server_.waitForFinished(0); }
    qint64 Pid() const { return server_.processId(); }
    const QString& Program() const { return program_; }
    const QStringList& Arguments() const { return arguments_; }

    void Stop() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();  // SIGTERM to the server's process id
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }

    // The end of the server's output, for a failure message.
    QString LogTail() const {
        QFile f(logFile_);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(no server output)");
        const QByteArray all = f.readAll();
        return QString::fromLatin1(all.right(4000));
    }

  private:
    QString logFile_;
    QProcess server_;
    QString program_;
    QStringList arguments_;
};

// rcon over UDP on 127.0.0.1, paced to the server's limit (a burst of 10 per source address, then one
// a second) and with bounded waits.
class RconClient {
  public:
    RconClient(quint16 port, const QByteArray& password) : port_(port), password_(password) {
        socket_.bind(QHostAddress::LocalHost, 0);
        sinceLast_.start();
    }

    // One command; the text of its reply datagrams, or nothing when none came within waitMs.
    std::optional<QString> Ask(const QString& command, int waitMs = 1500) {
        while (socket_.hasPendingDatagrams()) socket_.receiveDatagram();  // a late reply to a poll
        Pace();
        socket_.writeDatagram(QByteArray("\xff\xff\xff\xffrcon ") + password_ + ' ' + command.toLatin1(),
                              QHostAddress::LocalHost, port_);
        static const QByteArray kReplyHeader("\xff\xff\xff\xffprint\n");
        QString text;
        bool replied = false;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            // Long replies come as several datagrams with no end marker: a short quiet spell ends them.
            const qint64 left = replied ? 300 : waitMs - waited.elapsed();
            if (left <= 0 || !socket_.waitForReadyRead(int(left))) break;
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket_.receiveDatagram();
                if (d.senderPort() != port_ || !d.data().startsWith(kReplyHeader)) continue;
                text += QString::fromLatin1(d.data().mid(kReplyHeader.size()));
                replied = true;
            }
        }
        std::cout << "[rcon] " << command.toStdString() << " -> "
                  << (replied ? text.trimmed().toStdString() : std::string("(no reply)")) << std::endl;
        if (!replied) return std::nullopt;
        return text;
    }

    // Asks until the reply satisfies the test, within a bounded time; stops early when the server ended.
    std::optional<QString> AskUntil(const QString& command, const std::function<bool(const QString&)>& good,
                                    ServerProcesses& server, int totalMs = 30000) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < totalMs && server.Running()) {
            const std::optional<QString> reply = Ask(command, 700);
            if (reply && good(*reply)) return reply;
        }
        return std::nullopt;
    }

  private:
    void Pace() {
        if (++sent_ > 8) {
            const qint64 wait = 1100 - sinceLast_.elapsed();
            if (wait > 0) QThread::msleep(wait);
        }
        sinceLast_.restart();
    }

    QUdpSocket socket_;
    quint16 port_;
    QByteArray password_;
    int sent_ = 0;
    QElapsedTimer sinceLast_;
};

// The value of a cvar query's reply: "name" is:"value^7" ...
QString CvarValue(const std::optional<QString>& reply, const QString& name) {
    if (!reply) return QStringLiteral("(no reply)");
    const QRegularExpression re(u'"' + QRegularExpression::escape(name) +
                                QStringLiteral("\" is:\"(.*?)\\^7\""));
    const QRegularExpressionMatch m = re.match(*reply);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("(unexpected reply: %1)").arg(*reply);
}

}  // namespace

// The program as the operator starts it on a game folder of OpenArena's data, with the launcher script as
// the file to run and a home folder of its own for the server, and a document of the base game filed in its
// tree and open in the lists: net_ip and net_port point at 127.0.0.1, the rcon password is fresh.
struct PeerRun {
    QTemporaryDir home;
    ServerProcesses server{home.filePath(QStringLiteral("server.log"))};
    TestApp t;
    quint16 port = FreeUdpPort();
    QByteArray password = "peer" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
    Frm_Tarvane* w = nullptr;

    // False (with a test failure) when the game folder or the program could not be set up.
    bool Prepare() {
        if (!home.isValid() || port == 0 ||
            !LayOutGameFolder(t.GameFolder(), home.filePath(QStringLiteral("home")))) {
            ADD_FAILURE() << "the game folder could not be laid out";
            return false;
        }
        t.optionsStore->WriteOption(QStringLiteral("Quake3RunFile"), kLauncherScript);
        t.app.reset();
        t.app = std::make_unique<App>(
            t.folder.Path(), PlatformServices{&t.dialogs, &server, &t.programEnd, t.optionsStore.get()});
        t.StartUp();
        if (t.app->Ended()) {
            ADD_FAILURE() << "the program ended at start-up";
            return false;
        }
        w = &t.app->FrmTarvane();
        CatalogueNodeId mod = w->documents->Catalogue().AddCatalogueNode(
            kNoCatalogueNode, QStringLiteral("Free For All"), QStringLiteral("baseq3"));
        // An empty document, opened as a click on its node opens it.
        if (!t.folder.Write("Data/Data1.tvx", "[Tarvane_6]\r\n")) {
            ADD_FAILURE() << "the document could not be written";
            return false;
        }
        w->documents->Catalogue().SelectNode(w->documents->Catalogue().AddCatalogueNode(
            mod, QStringLiteral("Peer test"), QStringLiteral("Data1.tvx")));
        w->documents->Catalogue().ApplyTreeSelection();
        if (w->documents->Document().Opened().fileName != QLatin1String("Data1.tvx")) {
            ADD_FAILURE() << "the document did not open";
            return false;
        }
        for (const SettingRow& r :
             {Row("+set", "net_ip", "127.0.0.1"), Row("+set", "Net_Port", QString::number(port))})
            AppendRow(w->settingsCommands->CommandLine, r);
        AppendRow(w->settingsCommands->Server, Row("set", "rconpassword", QString::fromLatin1(password)));
        return true;
    }
    // Run from the window's menu, as the operator starts it. The rows the test put in stand for the
    // document as it was opened: no save question comes first.
    void Run() {
        w->documents->Document().MarkUnmodified();
        w->serverConfig->MnuRun_StartQuakeIIIArena->trigger();
    }
};

// Skips where the server is not installed; otherwise the program is ready to run a document on it.
class OpenArenaServer : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_DEDICATED_SERVER();
        run_ = std::make_unique<PeerRun>();
        ASSERT_TRUE(run_->Prepare());
    }
    std::unique_ptr<PeerRun> run_;
};

TEST_F(OpenArenaServer, StartedServerRunsTheRotationWithItsBots) {
    PeerRun& run = *run_;
    ServerProcesses& server = run.server;
    TestApp& t = run.t;
    Frm_Tarvane& w = *run.w;
    const quint16 port = run.port;
    const QByteArray& password = run.password;

    for (const SettingRow& r : {Row("//", "", "comment row"), Row("+set", "sv_hostname", "Tarvane Peer Test"),
                                Row("+set", "tarvane_peer", "Peer+Test//A")})
        AppendRow(w.settingsCommands->CommandLine, r);
    for (const SettingRow& r : {Row("set", "sv_maxclients", "8"), Row("//", "", "not written")})
        AppendRow(w.settingsCommands->Server, r);
    AppendRow(w.settingsCommands->Bots_Settings, Row("set", "bot_nochat", "1"));
    for (const RotationEntry& m :
         {RotationEntry{"oa_dm1", "10", "15", "0", "Tournament"},
          RotationEntry{"oa_dm2", "12", "25", "0", "FFA"}, RotationEntry{"oa_dm3", "15", "30", "0", "FFA"}})
        AppendRow(w.mapsCommands->Maps, m);
    for (const BotEntry& b : {BotEntry{"^1Sarge", "sarge", "I Can Win", "red", "0"},
                              BotEntry{"Grunt", "  grunt ", "Bring It On", "blue", "0"},
                              // No team and no delay: the name must still reach the server as the name.
                              BotEntry{"Major Tom", "major", "Hurt Me Plenty", "", ""}})
        AppendRow(w.botsCommands->Manual_Bots, b);

    // No terminal here: the start says where the output goes and how the server is stopped.
    t.dialogs.ExpectMessage(QStringLiteral("The server runs without a window"), MsgAnswer::Ok,
                            MsgIcon::Information);
    run.Run();

    t.dialogs.VerifyDone();
    ASSERT_EQ(t.dialogs.shownTexts.size(), 1) << t.dialogs.shownTexts.join(" | ").toStdString();
    ASSERT_GT(server.Pid(), 0) << "the launcher started no server";
    std::cout << "[server] pid " << server.Pid() << ": " << server.Program().toStdString() << " "
              << server.Arguments().join(u' ').toStdString() << std::endl;
    EXPECT_EQ(t.folder.Read("game/baseq3/Tarvane.cfg"), t.folder.Read("Tarvane.cfg"));
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);

    RconClient rcon(port, password);
    // The first map answers once it is loaded; the addbot lines after it have then run.
    const std::optional<QString> status = rcon.AskUntil(
        QStringLiteral("status"),
        [](const QString& r) {
            return r.contains(QStringLiteral("^1Sarge")) && r.contains(QStringLiteral("Grunt")) &&
                   r.contains(QStringLiteral("Major Tom"));
        },
        server);
    ASSERT_TRUE(status) << "the server did not answer with the three bots:\n"
                        << server.LogTail().toStdString();
    EXPECT_TRUE(status->contains(QStringLiteral("map: oa_dm1"))) << status->toStdString();

    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("mapname")), "mapname"), "oa_dm1");
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("nextmap")), "nextmap"), "vstr d2");
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("g_gametype")), "g_gametype"), "1");  // tournament
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("fraglimit")), "fraglimit"), "15");
    // A value with a blank came through the argument list whole.
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("sv_hostname")), "sv_hostname"), "Tarvane Peer Test");
    // One without a blank keeps its '+' (else a new command) and its "//" (else a comment).
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("tarvane_peer")), "tarvane_peer"), "Peer+Test//A");

    // The end of a match runs the next step of the chain; its step points on to the third map.
    rcon.Ask(QStringLiteral("vstr nextmap"));
    const std::optional<QString> second = rcon.AskUntil(
        QStringLiteral("mapname"), [](const QString& r) { return r.contains(QStringLiteral("oa_dm2")); },
        server);
    ASSERT_TRUE(second) << "the rotation did not move to oa_dm2:\n" << server.LogTail().toStdString();
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("nextmap")), "nextmap"), "vstr d3");
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("fraglimit")), "fraglimit"), "25");
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("g_gametype")), "g_gametype"), "0");  // free for all

    ASSERT_TRUE(server.Running()) << server.LogTail().toStdString();
    server.Stop();
    EXPECT_FALSE(server.Running());
}

// Each class of text that would leave its place is refused before anything reaches the server; the same
// characters inside quotes stay data on the real server, which runs the rotation and answers, and none of
// the commands they carry ran.
TEST_F(OpenArenaServer, UnsafeWordsAreRefusedAndQuotedDataStaysData) {
    PeerRun& run = *run_;
    Frm_Tarvane& w = *run.w;
    for (const RotationEntry& m :
         {RotationEntry{"oa_dm1", "10", "15", "0", "FFA"}, RotationEntry{"oa_dm2", "12", "25", "0", "FFA"}})
        AppendRow(w.mapsCommands->Maps, m);
    AppendRow(w.botsCommands->Manual_Bots, BotEntry{"^1Sa$rge//x", "sarge", "I Can Win", "red", "0"});

    // Every attempt carries "set tv_hacked 1" (or a changed sv_hostname) to where the server would run it.
    const QString longTail = QStringLiteral(";set tv_hacked 1");
    const auto setting = [](SettingRow row) { return [row](RowListView* list) { AppendRow(list, row); }; };
    const auto map = [](RotationEntry entry) {
        return [entry](RowListView* list) { AppendRow(list, entry); };
    };
    const struct {
        const char* name;
        RowListView* list;
        std::function<void(RowListView*)> add;  // appends the row to the list
        const char* message;
    } attempts[] = {
        {"\"//\" in a cvar name", w.settingsCommands->Server, setting(Row("set", "tv_a//x", "1")),
         "Server list, row 2: the cvar name holds \"//\""},
        {"\"//\" in a map name", w.mapsCommands->Maps, map({"oa_dm3//x", "1", "1", "0", "FFA"}),
         "Maps list, row 3: the map name holds \"//\""},
        {"an empty map name", w.mapsCommands->Maps, map({"", "1", "1", "0", "FFA"}),
         "Maps list, row 3: the map name is empty"},
        {"\"/*\" in an unquoted word", w.settingsCommands->Server, setting(Row("set", "tv_b/*", "1")),
         "Server list, row 2: the cvar name holds \"/*\""},
        {"a NUL in a quoted value", w.settingsCommands->Server,
         setting(Row("set", "tv_c", QStringLiteral("a") + QChar(0) + "b")),
         "Server list, row 2: the value holds a NUL character"},
        {"a line past 1,023 bytes", w.settingsCommands->Server,
         setting(Row("set", "tv_d", QString(1010, u'x') + longTail)),
         "Server list, row 2: its line would be 1038 bytes long"},
        {"'+' in a word of the command line", w.settingsCommands->CommandLine,
         setting(Row("+set", "a+sv_hostname", "X")), "Command Line list, row 3: the cvar name holds a '+'"},
        {"a byte above 0x7F in an unquoted word", w.settingsCommands->Server,
         setting(Row("set", QString::fromUtf16(u"tv_e\u00e9tv_hacked"), "1")),
         "Server list, row 2: the cvar name holds a character outside plain ASCII"},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.name);
        a.add(a.list);
        run.t.dialogs.ExpectMessage(QStringLiteral("Configfile Error\n") + QLatin1String(a.message),
                                    MsgAnswer::Ok, MsgIcon::Information);
        run.Run();
        run.t.dialogs.VerifyDone();
        EXPECT_EQ(run.server.Pid(), 0) << "a server was started";
        EXPECT_FALSE(run.t.folder.Exists("Tarvane.cfg"));
        EXPECT_FALSE(run.t.folder.Exists("game/baseq3/Tarvane.cfg"));
        static_cast<RowListModel*>(a.list->model())->Remove(RowCount(a.list) - 1);
    }
    ASSERT_EQ(run.server.Pid(), 0);

    // The same characters inside quotes, and a line of exactly 1,023 bytes.
    const QString longValue =
        QString(1023 - 15 - longTail.size(), u'y') + longTail;  // set tv_long "..." and a blank
    const struct {
        const char* cvar;
        QString value;
    } kept[] = {
        {"tv_slashes", QStringLiteral("a//b /* c")},
        {"tv_semicolon", QStringLiteral("x;set tv_hacked 1")},
        {"tv_dollar", QStringLiteral("$sv_hostname")},
        {"tv_high", QString::fromUtf16(u"caf\u00e9 \u00fc\u00df")},
        {"tv_long", longValue},
    };
    for (const auto& k : kept) AppendRow(w.settingsCommands->Server, Row("set", k.cvar, k.value));
    AppendRow(w.settingsCommands->Server, Row("set", "tv_after", "read"));
    for (const SettingRow& r :
         {Row("+set", "tv_plus", "a +set sv_hostname X"), Row("+set", "tv_cmdslash", "//;$")})
        AppendRow(w.settingsCommands->CommandLine, r);

    run.t.dialogs.ExpectMessage(QStringLiteral("The server runs without a window"), MsgAnswer::Ok,
                                MsgIcon::Information);
    run.Run();
    run.t.dialogs.VerifyDone();
    ASSERT_TRUE(size_t(run.t.dialogs.shownTexts.size()) == std::size(attempts) + 1)
        << run.t.dialogs.shownTexts.join(" | ").toStdString();
    ASSERT_GT(run.server.Pid(), 0) << "the launcher started no server";
    ASSERT_TRUE(run.t.folder.Read("Tarvane.cfg")
                    .contains(QByteArray("set tv_long \"") + longValue.toLatin1() + "\" \r\n"));

    RconClient rcon(run.port, run.password);
    const std::optional<QString> status = rcon.AskUntil(
        QStringLiteral("status"), [](const QString& r) { return r.contains(QStringLiteral("map: oa_dm1")); },
        run.server);
    ASSERT_TRUE(status) << "the server did not answer:\n" << run.server.LogTail().toStdString();
    EXPECT_TRUE(status->contains(QStringLiteral("^1Sa$rge//x"))) << status->toStdString();
    for (const auto& k : kept) {
        if (k.value == longValue) continue;
        EXPECT_EQ(CvarValue(rcon.Ask(QLatin1String(k.cvar)), QLatin1String(k.cvar)), k.value) << k.cvar;
    }
    // The server cuts its reply at about 1,000 bytes: the long value shows its start, and its end ran
    // as no command of its own (below), while the row after it was read as a row.
    const std::optional<QString> longReply = rcon.Ask(QStringLiteral("tv_long"));
    ASSERT_TRUE(longReply);
    EXPECT_TRUE(longReply->startsWith(QStringLiteral("\"tv_long\" is:\"") + longValue.left(900)));
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("tv_after")), "tv_after"), "read");
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("tv_plus")), "tv_plus"), "a +set sv_hostname X");
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("tv_cmdslash")), "tv_cmdslash"), "//;$");
    // None of the carried commands ran.
    const std::optional<QString> hacked = rcon.Ask(QStringLiteral("tv_hacked"));
    ASSERT_TRUE(hacked);
    EXPECT_TRUE(hacked->contains(QStringLiteral("unknown command: tv_hacked"))) << hacked->toStdString();
    EXPECT_NE(CvarValue(rcon.Ask(QStringLiteral("sv_hostname")), "sv_hostname"), "X");
    EXPECT_EQ(CvarValue(rcon.Ask(QStringLiteral("nextmap")), "nextmap"), "vstr d2");

    ASSERT_TRUE(run.server.Running()) << run.server.LogTail().toStdString();
    run.server.Stop();
}
