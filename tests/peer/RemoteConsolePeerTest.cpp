// The remote console window and the main window's Send / Receive against a real Quake III engine
// server (Debian's openarena-server) on 127.0.0.1, paced to the server's rcon limit.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <functional>
#include <iostream>

#include "app/Frm_Tarvane.h"
#include "remote_console/Frm_Remote.h"
#include "remote_console/RconSocket.h"
#include "remote_console/RemoteConsoleCommands.h"
#include "services/Services.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/PeerServer.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"

namespace {

const QString kBasePath = QStringLiteral("/usr/lib/openarena-server");  // baseoa: archives and game module

// The engine with a map and two bots, on a free port of 127.0.0.1, stopped by its process id at the end.
class EngineServer {
  public:
    bool Start(const QString& home, quint16 port, const QString& password,
               const QString& listenOn = QStringLiteral("127.0.0.1")) {
        QDir().mkpath(home + QStringLiteral("/baseoa"));
        QFile cfg(home + QStringLiteral("/baseoa/peer.cfg"));
        if (!cfg.open(QIODevice::WriteOnly)) return false;
        cfg.write("set sv_hostname \"Peer Start\"\nmap oa_dm1\naddbot sarge 1\naddbot grunt 1\n");
        cfg.close();
        QStringList args = {"+set", "com_basegame", "baseoa", "+set", "fs_basepath", kBasePath,
                            "+set", "fs_homepath",  home,     "+set", "dedicated",   "1",
                            "+set", "net_ip",       listenOn, "+set", "net_port",    QString::number(port),
                            "+set", "rconpassword", password, "+set", "bot_enable",  "1"};
        for (int i = 1; i <= 5; ++i) args << "+set" << QStringLiteral("sv_master%1").arg(i) << "";
        args << "+exec"
             << "peer.cfg";
        log_ = home + QStringLiteral("/server.log");
        process_.setStandardInputFile(QProcess::nullDevice());
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(log_);
        process_.start(kPeerEngine, args);
        return process_.waitForStarted(10000);
    }
    ~EngineServer() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill(), process_.waitForFinished(5000);
    }
    bool Running() { return process_.state() == QProcess::Running && !process_.waitForFinished(0); }
    QString LogTail() const {
        QFile f(log_);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().right(3000)) : QString();
    }

  private:
    QProcess process_;
    QString log_;
};

quint16 FreeUdpPort() {
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
}

// The server answers a burst of about ten rcon datagrams from one address, then one a second: every
// request here waits its turn.
class Pacer {
  public:
    void Wait() {
        if (sent_++ > 0) {
            const qint64 wait = 1100 - since_.elapsed();
            if (wait > 0) QTest::qWait(int(wait));
        }
        since_.restart();
    }

  private:
    int sent_ = 0;
    QElapsedTimer since_;
};

// Asks the server for its status from a socket of the test's own, paced, until an answer holds what
// `serving` wants (the server is silent until its map runs). Answers to earlier asks that come late reach
// only this socket, never the windows under test, however slow the machine.
bool WaitUntilServing(EngineServer& server, quint16 port, const QString& password, Pacer& pacer,
                      const std::function<bool(const QByteArray&)>& serving) {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0)) return false;
    bool answered = false;
    QObject::connect(&probe, &QUdpSocket::readyRead, [&] {
        while (probe.hasPendingDatagrams())
            if (serving(probe.receiveDatagram().data())) answered = true;
    });
    const QByteArray status = "\xFF\xFF\xFF\xFFrcon " + password.toLatin1() + " status";
    QElapsedTimer started;
    started.start();
    while (!answered && started.elapsed() < 30000 && server.Running()) {
        pacer.Wait();
        probe.writeDatagram(status, QHostAddress::LocalHost, port);
        // Not answered within the second: the next pass asks again.
        (void)QTest::qWaitFor([&] { return answered; }, 1000);
    }
    return answered;
}

}  // namespace

TEST(RemoteConsolePeer, WindowsDriveARealServer) {
    SKIP_WITHOUT_DEDICATED_SERVER();

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const quint16 port = FreeUdpPort();
    ASSERT_NE(port, 0);
    const QString password = QStringLiteral("peer-rcon-pass");
    EngineServer server;
    ASSERT_TRUE(server.Start(home.path(), port, password));

    TestApp t;
    t.StartUp();
    Frm_Tarvane& w = t.app->FrmTarvane();
    w.remoteConsole->MnuRun_StartRemoteControl->trigger();
    Frm_Remote& r = t.app->FrmRemote();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    r.Txt_IP->setText("127.0.0.1");
    r.Txt_Port->setText(QString::number(port));
    r.Txt_Passw->setFocus();
    QTest::keyClicks(r.Txt_Passw, password);

    Pacer pacer;
    // Clicks a button of the remote window and waits for the reply's text; says so when the server is silent.
    auto ask = [&](QPushButton* button, const std::function<bool(const QString&)>& done, int waitMs = 3000) {
        pacer.Wait();
        QTest::mouseClick(button, Qt::LeftButton);
        const bool answered = QTest::qWaitFor([&] { return done(r.OntvText()); }, waitMs);
        std::cout << "[rcon] " << button->text().toStdString() << " -> "
                  << (r.OntvText().isEmpty() ? std::string("(the server went silent)")
                                             : r.OntvText().trimmed().toStdString())
                  << std::endl;
        return answered;
    };

    // The map answers once it runs; the bots join right after it. The window asks once the server serves.
    auto hasMapAndBots = [](const QString& s) {
        return s.contains("map: oa_dm1") && s.contains("Sarge") && s.contains("Grunt");
    };
    ASSERT_TRUE(WaitUntilServing(
        server, port, password, pacer,
        [&](const QByteArray& answer) { return hasMapAndBots(QString::fromLatin1(answer)); }))
        << (server.Running() ? "the server went silent: no status with the map and both bots\n"
                             : "the server stopped\n")
        << server.LogTail().toStdString();
    ASSERT_TRUE(ask(r.Cmd_Status, hasMapAndBots)) << r.OntvText().toStdString();
    EXPECT_FALSE(r.OntvText().contains('\xFF')) << "the header was cleaned away";
    EXPECT_TRUE(r.OntvText().contains("\r\n"));

    EXPECT_TRUE(ask(r.Cmd_Info, [](const QString& s) {
        return s.contains("mapname") && s.contains("oa_dm1");
    })) << r.OntvText().toStdString();

    // A datagram from another port of this host, sent to the window's socket, is ignored. "Scroll Data"
    // keeps whatever arrives, so a stranger's text would stay in the box.
    r.Chk_Scroll->setChecked(true);
    QUdpSocket stray;
    ASSERT_TRUE(stray.bind(QHostAddress::LocalHost, 0));
    stray.writeDatagram("\xFF\xFF\xFF\xFFprint\nfrom a stranger\n", QHostAddress::LocalHost,
                        r.DataControl->LocalPort());
    QTest::qWait(200);
    EXPECT_TRUE(ask(r.Cmd_Status, [](const QString& s) {
        return s.count("map: oa_dm1") == 1 && s.contains("====");
    })) << r.OntvText().toStdString();
    EXPECT_FALSE(r.OntvText().contains("stranger"));
    r.Chk_Scroll->setChecked(false);

    // Send and Receive from the main window, to the server the document's rows name.
    w.documents->Document().SetDocumentUiState(DocumentUiState::DocumentOpenState);
    auto add = [&](RowListView* list, const QString& cvar, const QString& value) {
        SettingRow row;
        row.setType = "+set";
        row.cvar = cvar;
        row.value = value;
        AppendRow(list, row);
    };
    add(w.settingsCommands->CommandLine, "net_ip", "127.0.0.1");
    add(w.settingsCommands->CommandLine, "net_port", QString::number(port));
    add(w.settingsCommands->Server, "rconpassword", password);
    w.settingsCommands->CmbCvar->setEditText("sv_hostname");
    w.settingsCommands->TxtValue->setText("X");
    // The server prints nothing for a set: the box says what was sent.
    t.dialogs.ExpectMessage("The cvar sv_hostname is set to X", MsgAnswer::Ok, MsgIcon::Information);
    pacer.Wait();
    QTest::mouseClick(w.remoteConsole->CmdSend, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 1; }, 3000))
        << "the server went silent after Send";
    t.dialogs.ExpectMessage("\"sv_hostname\" is:\"X\"", MsgAnswer::Ok, MsgIcon::Information);
    pacer.Wait();
    w.remoteConsole->MnuEdit_ReceiveFromServer->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 2; }, 3000))
        << "the server went silent after Receive";
    for (const QString& s : t.dialogs.shownTexts)
        std::cout << "[box] " << s.trimmed().toStdString() << std::endl;
    t.dialogs.VerifyDone();

    // A wrong password gets the server's own answer.
    r.Txt_Passw->clear();
    QTest::keyClicks(r.Txt_Passw, "wrong");
    EXPECT_TRUE(ask(r.Cmd_Status, [](const QString& s) { return s.contains("Bad rconpassword."); }))
        << r.OntvText().toStdString();

    ASSERT_TRUE(server.Running()) << server.LogTail().toStdString();
}

// A document made from the shipped template names the server by its listening address 0.0.0.0; Receive and
// Send reach the server on this machine and show its answers.
TEST(RemoteConsolePeer, TheTemplatesAddressReachesTheServerOnThisMachine) {
    SKIP_WITHOUT_DEDICATED_SERVER();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const quint16 port = FreeUdpPort();
    ASSERT_NE(port, 0);
    const QString password = QStringLiteral("template-pass");
    EngineServer server;
    ASSERT_TRUE(server.Start(home.path(), port, password, QStringLiteral("0.0.0.0")));

    TestApp t;
    t.StartUp();
    Frm_Tarvane& w = t.app->FrmTarvane();
    const QString copy = home.filePath("FromTemplate.tvx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVANE_SOURCE_DATA "/configs/Default.tvx"), copy));
    const DocumentFileResult loaded = w.documents->Document().LoadRows(copy);
    ASSERT_TRUE(loaded) << loaded.lastErrorText.toStdString();
    w.documents->Document().SetDocumentUiState(DocumentUiState::DocumentOpenState);
    // The operator fills in the port and the password; the address stays the template's.
    auto setRow = [](RowListView* list, const char* name, const QString& value) {
        for (int i = 0; i < RowCount(list); ++i)
            if (SettingAt(list, i).cvar == QLatin1String(name)) {
                SetValue(list, i, value);
                return QString();
            }
        return QStringLiteral("no row ") + name;
    };
    QString ip;
    for (int i = 0; i < RowCount(w.settingsCommands->CommandLine); ++i)
        if (SettingAt(w.settingsCommands->CommandLine, i).cvar == QLatin1String("net_ip"))
            ip = SettingAt(w.settingsCommands->CommandLine, i).value;
    ASSERT_EQ(ip, "0.0.0.0");
    ASSERT_EQ(setRow(w.settingsCommands->CommandLine, "net_port", QString::number(port)), "");
    ASSERT_EQ(setRow(w.settingsCommands->Server, "rconpassword", password), "");

    // Once the map runs (the server is silent before), one Receive gets one answer.
    Pacer pacer;
    ASSERT_TRUE(WaitUntilServing(server, port, password, pacer, [](const QByteArray& answer) {
        return answer.contains("map: oa_dm1");
    })) << server.LogTail().toStdString();
    w.settingsCommands->CmbCvar->setEditText("sv_hostname");
    w.settingsCommands->TxtValue->setText("unused");
    t.dialogs.ExpectMessage("\"sv_hostname\" is:", MsgAnswer::Ok, MsgIcon::Information);
    pacer.Wait();
    w.remoteConsole->MnuEdit_ReceiveFromServer->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t.dialogs.shownTexts.isEmpty(); }, 3000))
        << server.LogTail().toStdString();
    EXPECT_TRUE(t.dialogs.shownTexts.first().contains("\"sv_hostname\" is:\"Peer Start\""))
        << t.dialogs.shownTexts.first().toStdString();
    t.dialogs.shownTexts.clear();

    // Send changes the setting, and the server's (empty) answer gets its box.
    w.settingsCommands->TxtValue->setText("From Template");
    t.dialogs.ExpectMessage("The cvar sv_hostname is set to From Template", MsgAnswer::Ok,
                            MsgIcon::Information);
    pacer.Wait();
    w.remoteConsole->MnuEdit_SendToServer->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 1; }, 3000));
    t.dialogs.ExpectMessage("\"sv_hostname\" is:\"From Template\"", MsgAnswer::Ok, MsgIcon::Information);
    pacer.Wait();
    w.remoteConsole->MnuEdit_ReceiveFromServer->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 2; }, 3000));
    t.dialogs.VerifyDone();

    // The remote console with the same address.
    w.remoteConsole->MnuRun_StartRemoteControl->trigger();
    Frm_Remote& r = t.app->FrmRemote();
    r.Txt_IP->setText("0.0.0.0");
    r.Txt_Port->setText(QString::number(port));
    r.Txt_Passw->setText(password);
    pacer.Wait();
    QTest::mouseClick(r.Cmd_Status, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.OntvText().contains("map: oa_dm1"); }, 3000))
        << r.OntvText().toStdString();
}
