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
#include "settings_lists/ListRows.h"
#include "support/TestApp.h"

namespace {

const QString kEngine = QStringLiteral("/usr/lib/ioquake3/ioq3ded");
const QString kArchiveFolder = QStringLiteral("/usr/share/games/openarena/baseoa");
const QString kGameModule = QStringLiteral("/usr/lib/openarena-server/baseoa/qagamex86_64.so");
// OpenArena's archives in the order the engine must read them, as pak0.pk3 ... pak8.pk3.
const char* const kArchives[] = {"pak0",          "pak1-maps", "pak2-players", "pak2-players-mature",
                                 "pak4-textures", "pak5-TA",   "pak6-misc",    "pak6-patch085",
                                 "pak6-patch088"};
const QString kLauncherScript = QStringLiteral("tarvane-ded.sh");

QString MissingServerPart() {
    if (!QFileInfo(kEngine).isExecutable()) return kEngine;
    if (!QFileInfo::exists(kGameModule)) return kGameModule;
    for (const char* archive : kArchives) {
        const QString path = kArchiveFolder + u'/' + QLatin1String(archive) + QStringLiteral(".pk3");
        if (!QFileInfo::exists(path)) return path;
    }
    return {};
}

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
        const QString target = kArchiveFolder + u'/' + QLatin1String(archive) + QStringLiteral(".pk3");
        if (!QFile::link(target, game.filePath(QStringLiteral("baseq3/pak%1.pk3").arg(index++))))
            return false;
    }
    if (!QFile::link(kGameModule,
                     game.filePath(QStringLiteral("baseq3/") + QFileInfo(kGameModule).fileName())))
        return false;
    QString script = QStringLiteral("#!/bin/sh\nexec ") + ShellQuoted(kEngine) +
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
    explicit ServerProcesses(const QString& logFile) : logFile_(logFile) {}
    ~ServerProcesses() override { Stop(); }

    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       qint64* pid) override {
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

SettingRow Row(const QString& type, const QString& cvar, const QString& value) {
    SettingRow r;
    r.setType = type;
    r.cvar = cvar;
    r.value = value;
    return r;
}

}  // namespace

TEST(OpenArenaServer, StartedServerRunsTheRotationWithItsBots) {
    const QString missing = MissingServerPart();
    if (!missing.isEmpty())
        GTEST_SKIP() << "no dedicated server here (" << missing.toStdString()
                     << " is missing); `make test-peer` installs openarena-server";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ServerProcesses server(home.filePath(QStringLiteral("server.log")));
    TestApp t;
    const quint16 port = FreeUdpPort();
    ASSERT_NE(port, 0);
    const QByteArray password = "peer" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
    ASSERT_TRUE(LayOutGameFolder(t.GameFolder(), home.filePath(QStringLiteral("home"))));

    // The program as the operator starts it, with the launcher script as the file to run.
    t.settings->WriteSetting(QStringLiteral("Quake3RunFile"), kLauncherScript);
    t.app.reset();
    t.app = std::make_unique<App>(t.folder.Path(),
                                  PlatformServices{&t.dialogs, &server, &t.programEnd, t.settings.get()});
    t.StartUp();
    ASSERT_FALSE(t.app->Ended());
    Frm_Tarvane& w = t.app->FrmTarvane();

    // A document of the base game, as the lists hold it.
    QTreeWidgetItem* mod =
        w.AddCatalogueNode(nullptr, QStringLiteral("Free For All"), QStringLiteral("baseq3"));
    w.fs_game->setCurrentItem(
        w.AddCatalogueNode(mod, QStringLiteral("Peer test"), QStringLiteral("Data1.tvx")));
    for (const SettingRow& r :
         {Row("+set", "net_ip", "127.0.0.1"), Row("+set", "Net_Port", QString::number(port)),
          Row("//", "", "comment row"), Row("+set", "sv_hostname", "Tarvane Peer Test"),
          Row("+set", "tarvane_peer", "Peer+Test//A")})
        w.CommandLine->addTopLevelItem(MakeSettingItem(r, QIcon()));
    for (const SettingRow& r : {Row("set", "rconpassword", QString::fromLatin1(password)),
                                Row("set", "sv_maxclients", "8"), Row("//", "", "not written")})
        w.Server->addTopLevelItem(MakeSettingItem(r, QIcon()));
    w.Bots_Settings->addTopLevelItem(MakeSettingItem(Row("set", "bot_nochat", "1"), QIcon()));
    for (const RotationEntry& m :
         {RotationEntry{"oa_dm1", "10", "15", "0", "Tournament"},
          RotationEntry{"oa_dm2", "12", "25", "0", "FFA"}, RotationEntry{"oa_dm3", "15", "30", "0", "FFA"}})
        w.Maps->addTopLevelItem(MakeMapItem(m, QIcon()));
    for (const BotEntry& b : {BotEntry{"^1Sarge", "sarge", "I Can Win", "red", "0"},
                              BotEntry{"Grunt", "  grunt ", "Bring It On", "blue", "0"}})
        w.Manual_Bots->addTopLevelItem(MakeBotItem(b, QIcon()));

    w.MnuRun_StartQuakeIIIArena_Click();

    ASSERT_TRUE(t.dialogs.shownTexts.isEmpty()) << t.dialogs.shownTexts.join(" | ").toStdString();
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
            return r.contains(QStringLiteral("^1Sarge")) && r.contains(QStringLiteral("Grunt"));
        },
        server);
    ASSERT_TRUE(status) << "the server did not answer with both bots:\n" << server.LogTail().toStdString();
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
