// Bots made in the bot dialog, written into a document's server configuration and run on a real
// Quake III engine dedicated server (Debian's openarena-server): every bot joins with the name, skill
// and team it was given, a bot without team and delay included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUdpSocket>
#include <iostream>
#include <optional>

#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "bot_management/Frm_EditBot.h"
#include "map_rotation/MapsCommands.h"
#include "server_config/ServerConfigCommands.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/PeerServer.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"
#include "widgets/DropDownList.h"

namespace {

const QString kData = QStringLiteral("/usr/share/games/openarena/baseoa/");
// Nine archives; MakeGameFolder links them as pak0.pk3 to pak8.pk3 in this array's order, so the
// order here fixes which archive gets which number.
const char* const kPaks[] = {"pak0",    "pak1-maps", "pak2-players",  "pak2-players-mature", "pak4-textures",
                             "pak5-TA", "pak6-misc", "pak6-patch085", "pak6-patch088"};

// The engine over OpenArena's data in a game folder of the test's own, with a fresh home folder.
bool MakeGameFolder(const QString& game, const QString& home, const QString& script) {
    if (!QDir().mkpath(game + "/baseq3")) return false;
    // The bound 9 is the number of entries in kPaks; any failed link makes the whole setup fail.
    for (int i = 0; i < 9; ++i)
        if (!QFile::link(kData + kPaks[i] + ".pk3", game + QStringLiteral("/baseq3/pak%1.pk3").arg(i)))
            return false;
    if (!QFile::link(kPeerGameModule, game + "/baseq3/" + QFileInfo(kPeerGameModule).fileName()))
        return false;
    QFile f(game + u'/' + script);
    // The script replaces the shell with the engine through exec. It fixes the base and home
    // folders, runs it as a dedicated server and empties the three master server entries. "$@"
    // passes on whatever arguments the launcher adds.
    const QByteArray text =
        "#!/bin/sh\nexec " + kPeerEngine.toUtf8() + " +set fs_basepath '" + game.toUtf8() +
        "' +set fs_homepath '" + home.toUtf8() +
        "' +set dedicated 1 +set sv_master1 '' +set sv_master2 '' +set sv_master3 '' \"$@\"\n";
    // Returns false if the script cannot be opened, is written short, or cannot be given owner
    // read, write and execute rights.
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() &&
           f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// One rcon command on 127.0.0.1, paced below the server's limit; the text of its replies.
std::optional<QString> Rcon(QUdpSocket& socket, quint16 port, const QString& command) {
    // The sleep keeps successive commands at least 1.1 s apart. The drain that follows discards
    // late replies to an earlier command, so they are not read as this one's.
    QThread::msleep(1100);
    while (socket.hasPendingDatagrams()) socket.receiveDatagram();
    // The four 0xff bytes mark an out-of-band packet. "botpeer" must match the rconpassword the
    // test writes into the server configuration.
    socket.writeDatagram("\xff\xff\xff\xffrcon botpeer " + command.toLatin1(), QHostAddress::LocalHost, port);
    QString text;
    bool replied = false;
    // Waits up to 1500 ms for a first reply, then 300 ms for each further datagram, because one
    // answer can come in several packets. The loop ends on the first wait that times out.
    while (socket.waitForReadyRead(replied ? 300 : 1500)) {
        while (socket.hasPendingDatagrams()) {
            const QByteArray d = socket.receiveDatagram().data();
            if (!d.startsWith("\xff\xff\xff\xffprint\n")) continue;
            // Dropping 10 bytes removes the 4-byte prefix plus the 6 bytes of "print\n".
            text += QString::fromLatin1(d.mid(10));
            replied = true;
        }
    }
    std::cout << "[rcon] " << command.toStdString() << " -> " << text.trimmed().toStdString() << std::endl;
    // Only the absence of any print packet gives nullopt; a print packet with empty text still
    // counts as a reply.
    if (!replied) return std::nullopt;
    return text;
}

SettingRow Setting(const char* type, const char* cvar, const QString& value) {
    SettingRow r;
    r.setType = QString::fromLatin1(type);
    r.cvar = QString::fromLatin1(cvar);
    r.value = value;
    return r;
}

// Adds one bot in the dialog: the name typed, the model, skill and team chosen with the keys.
void AddInDialog(Frm_EditBot& d, const QString& name, int modelDowns, int skillUps, int teamUps,
                 const QString& delay) {
    d.TxtNameCode->clear();
    QTest::keyClicks(d.TxtNameCode, name);
    // Home then n Downs picks the item n places from the top, and End then n Ups the item n places
    // from the bottom. For example, skillUps 0 gives the last skill, which the server reports as
    // 5.00, and 4 Ups give 1.00.
    QTest::keyClick(d.CmbBotModel, Qt::Key_Home);
    for (int i = 0; i < modelDowns; ++i) QTest::keyClick(d.CmbBotModel, Qt::Key_Down);
    QTest::keyClick(d.CmbBotSkill, Qt::Key_End);
    for (int i = 0; i < skillUps; ++i) QTest::keyClick(d.CmbBotSkill, Qt::Key_Up);
    QTest::keyClick(d.CmbBotTeam, Qt::Key_End);
    for (int i = 0; i < teamUps; ++i) QTest::keyClick(d.CmbBotTeam, Qt::Key_Up);
    d.TxtDelay->clear();
    QTest::keyClicks(d.TxtDelay, delay);
    // Ok adds the bot while the same dialog stays open for the next call; the handler closes it
    // with Cancel.
    QTest::mouseClick(d.CmdOk, Qt::LeftButton);
}

}  // namespace

TEST(BotsOnServer, DialogBotsJoinWithTheirNamesSkillsAndTeams) {
    SKIP_WITHOUT_DEDICATED_SERVER();

    QTemporaryDir home;
    TestApp t;
    const QString script = QStringLiteral("tarvane-bots.sh");
    // The folder is made absolute because the script writes it into the engine's command line.
    ASSERT_TRUE(MakeGameFolder(QDir(t.GameFolder()).absolutePath(), home.path(), script));
    t.optionsStore->WriteOption(QStringLiteral("Quake3RunFile"), script);
    // The restart lets the application pick up the run-file option written just before.
    t.Restart();
    t.StartUp();
    Frm_Tarvane& w = t.app->FrmTarvane();
    QUdpSocket socket;
    ASSERT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    // Binding the probe to port 0 yields a free port; closing it leaves the port for the server to
    // bind through net_port.
    const quint16 port = probe.localPort();
    probe.close();

    // An empty document of the base game, opened.
    t.folder.Write("Data/Data1.tvx", "[Tarvane_6]\r\n");
    CatalogueNodeId mod = w.documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, QStringLiteral("Base"),
                                                                    QStringLiteral("baseq3"));
    w.documents->Catalogue().SelectNode(
        w.documents->Catalogue().AddCatalogueNode(mod, QStringLiteral("Bots"), QStringLiteral("Data1.tvx")));
    t.app->Documents().Catalogue().RightButtonInUse = false;
    w.documents->Catalogue().fs_game_NodeClick();
    for (const SettingRow& r :
         {Setting("+set", "net_ip", "127.0.0.1"), Setting("+set", "net_port", QString::number(port))})
        AppendRow(w.settingsCommands->CommandLine, r);
    // bot_minplayers 0 keeps the server from adding bots of its own, so the bots the status shows
    // are the four from the document.
    for (const SettingRow& r : {Setting("set", "rconpassword", "botpeer"),
                                Setting("set", "sv_maxclients", "8"), Setting("set", "bot_minplayers", "0")})
        AppendRow(w.settingsCommands->Server, r);
    // A team game, so that the teams count.
    AppendRow(w.mapsCommands->Maps, RotationEntry{"oa_dm1", "0", "0", "0", "Team"});

    // Models from the top of the list: 23 Sarge, 16 Major, 10 Grunt; skills from the bottom: 0 Nightmare!.
    t.dialogs.ExpectModal("Frm_EditBot", [](QWidget* window) {
        auto& d = *static_cast<Frm_EditBot*>(window);
        // A team Up count of 1 gives red and 0 gives blue, as the expected list below checks.
        AddInDialog(d, "^1Red^7Sarge", 23, 0, 1, "0");
        AddInDialog(d, "BlueMajor", 16, 4, 0, "1");
        AddInDialog(d, "^5Grunt^^0X", 10, 2, 1, "0");
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    w.botsCommands->MnuBots_AddBot_Click();
    // A bot with no team and no delay, as a document may hold it.
    AppendRow(w.botsCommands->Manual_Bots, BotEntry{"Loner", "Major", "Bring It On", "", ""});
    ASSERT_EQ(RowCount(w.botsCommands->Manual_Bots), 4);
    // The bots go through the document file and back.
    const DocumentFileResult saved = w.documents->Document().SaveOpenDocument();
    ASSERT_TRUE(saved) << saved.lastErrorText.toStdString();
    t.app->Documents().Document().MarkUnmodified();  // saved
    w.documents->Catalogue().fs_game_NodeClick();
    ASSERT_EQ(RowCount(w.botsCommands->Manual_Bots), 4);

    w.serverConfig->MnuRun_StartQuakeIIIArena_Click();
    ASSERT_TRUE(t.dialogs.shownTexts.isEmpty()) << t.dialogs.shownTexts.join(" | ").toStdString();
    ASSERT_FALSE(t.processes.calls.empty());
    // The process double only records the start; the test then runs that exact program, with its
    // arguments and folder, itself.
    const ProcessesDouble::Call start = t.processes.calls.back();
    ASSERT_EQ(start.kind, "start");
    std::cout << "[config]\n" << t.folder.Read("Tarvane.cfg").toStdString() << std::endl;

    // The server runs exactly what the launcher asked for.
    QProcess server;
    server.setProgram(start.program);
    server.setArguments(start.arguments);
    server.setWorkingDirectory(start.workingFolder);
    server.setStandardInputFile(QProcess::nullDevice());
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.setStandardOutputFile(home.filePath("server.log"));
    server.start();
    ASSERT_TRUE(server.waitForStarted(10000));
    // The destructor stops the server on every way out of the test, including a failed ASSERT. It
    // asks first and kills the process only if it has not ended within 5 s.
    struct StopAtEnd {
        QProcess& p;
        ~StopAtEnd() {
            p.terminate();  // by its process id
            if (!p.waitForFinished(5000)) p.kill();
            p.waitForFinished(5000);
        }
    } stop{server};
    auto log = [&] {
        QFile f(home.filePath("server.log"));
        // Only the last 4000 bytes of the log are attached to failure messages.
        return f.open(QIODevice::ReadOnly) ? f.readAll().right(4000).toStdString() : std::string();
    };

    std::optional<QString> status;
    QElapsedTimer waited;
    waited.start();
    // Polls the status for up to 30 s while the server runs. Each poll takes at least 1.1 s
    // because of Rcon's pacing, and the loop stops once Loner is listed.
    while (waited.elapsed() < 30000 && server.state() == QProcess::Running) {
        status = Rcon(socket, port, QStringLiteral("status"));
        if (status && status->contains(QStringLiteral("Loner"))) break;
    }
    ASSERT_TRUE(status && status->contains(QStringLiteral("Loner"))) << log();

    // Skills follow from the Up counts: 0 gives 5.00, 2 give 3.00 and 4 give 1.00. Loner's "Bring
    // It On" is reported as 2.00.
    struct Expected {
        QString name;
        QString skill;
        QString team;  // empty: the server picks one
    } expected[] = {{"^1Red^7Sarge", "5.00", "red"},
                    {"BlueMajor", "1.00", "blue"},
                    {"^5Grunt^^0X", "3.00", "red"},
                    {"Loner", "2.00", ""}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        // status lists each client as "num score ping name address rate".
        const QRegularExpression line(QStringLiteral("^\\s*(\\d+)\\s+\\S+\\s+\\S+\\s+") +
                                          QRegularExpression::escape(e.name) + QStringLiteral("\\s"),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(*status);
        ASSERT_TRUE(m.hasMatch()) << status->toStdString();
        const std::optional<QString> user = Rcon(socket, port, QStringLiteral("dumpuser ") + m.captured(1));
        ASSERT_TRUE(user);
        const QRegularExpression skill(QStringLiteral("skill\\s+(\\S+)"));
        EXPECT_EQ(skill.match(*user).captured(1), e.skill) << user->toStdString();
        // The \b keeps "team" from matching inside a longer key that ends in those letters.
        const QString team = QRegularExpression(QStringLiteral("\\bteam\\s+(\\S+)")).match(*user).captured(1);
        if (e.team.isEmpty())
            EXPECT_TRUE(team == "red" || team == "blue") << user->toStdString();
        else
            EXPECT_EQ(team, e.team) << user->toStdString();
    }
}
