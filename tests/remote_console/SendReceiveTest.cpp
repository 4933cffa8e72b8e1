// Send and Receive of the editor's setting from the main window, to the server the document names.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "UdpPeer.h"
#include "app/Frm_Tarvane.h"
#include "remote_console/Frm_Remote.h"
#include "remote_console/RconSocket.h"
#include "remote_console/RemoteConsoleCommands.h"
#include "services/MainTabs.h"
#include "services/Services.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"

namespace {

const QByteArray kHeader("\xFF\xFF\xFF\xFF");

struct SendReceive : MainWindowFixture {
    UdpPeer peer;

    void SetUp() override {
        MainWindowFixture::SetUp();
        MouseClickNode(
            AddDocument(tournament, "Server", "Data1.tvx", "[Tarvane_6]\r\n"));  // an empty document
        w->TabMain->SetCurrentTab(MainTab::CommandLine);
    }
    // Appends the row; returns its place in the list.
    int Add(RowListView* list, const QString& type, const QString& cvar, const QString& value) {
        SettingRow row;
        row.setType = type;
        row.cvar = cvar;
        row.value = value;
        AppendRow(list, row);
        return RowCount(list) - 1;
    }
    void TypeEditor(const QString& cvar, const QString& value) {
        w->settingsCommands->CmbCvar->lineEdit()->selectAll();
        QTest::keyClick(w->settingsCommands->CmbCvar->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(w->settingsCommands->CmbCvar->lineEdit(), cvar);
        w->settingsCommands->TxtValue->selectAll();
        QTest::keyClick(w->settingsCommands->TxtValue, Qt::Key_Delete);
        QTest::keyClicks(w->settingsCommands->TxtValue, value);
    }
    void ClickSend() {
        QTest::mouseClick(w->remoteConsole->CmdSend, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Real boxes, answered by a key once each is up. A box that opens while another is open is a fault;
    // then every open box is answered, so that the outer ones do not wait for an activation.
    bool nested = false;
    void AnswerBox(QWidget* box) {
        QList<QMessageBox*> open;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(top); b && b->isVisible()) open.append(b);
        if (open.size() > 1 && !nested) ADD_FAILURE() << open.size() << " boxes open at once";
        nested |= open.size() > 1;
        for (QMessageBox* b : open)
            if (b != box) QTest::keyClick(b, Qt::Key_Enter);
        QTest::keyClick(box, Qt::Key_Enter);
    }
    void ServerRows(const QString& password = "pw") {
        Add(w->settingsCommands->CommandLine, "+set", "net_ip", "127.0.0.1");
        Add(w->settingsCommands->CommandLine, "+set", "net_port", "1");
        Add(w->settingsCommands->CommandLine, "//", "NET_PORT",
            peer.PortText());  // capitals match; a comment row counts
        Add(w->settingsCommands->CommandLine, "+set", " net_ip",
            "no-such-host.invalid");  // a blank before the name: no match
        Add(w->settingsCommands->Network, "set", "net_ip",
            "no-such-host.invalid");  // another list plays no part
        if (!password.isNull()) {
            Add(w->settingsCommands->Server, "set", "rconpassword", "first");
            Add(w->settingsCommands->Server, "set", "RconPassword", password);
        }
    }
};

}  // namespace

TEST_F(SendReceive, SendGoesToTheLastRowsTargetWithTheTypedTextsAndEachReplyGetsItsBox) {
    ServerRows();
    TypeEditor("SV_Hostname", "X Y ");
    w->documents->Document().MarkUnmodified();
    ClickSend();
    ASSERT_TRUE(peer.WaitFor(1));
    EXPECT_EQ(peer.received[0].data(), kHeader + "rcon pw SV_Hostname X Y ");
    // The editor holds no row: the commit before the send changes no row, and marks the document as the
    // editor's Ok does.
    EXPECT_TRUE(w->documents->Document().DocumentModified());
    EXPECT_EQ(w->remoteConsole->RconHeader, kHeader);

    t.dialogs.ExpectMessage("\"sv_hostname\" is:", MsgAnswer::Ok, MsgIcon::Information);
    t.dialogs.ExpectMessage("second part", MsgAnswer::Ok, MsgIcon::Information);
    t.dialogs.ExpectMessage("The cvar SV_Hostname is set to X Y ", MsgAnswer::Ok, MsgIcon::Information);
    peer.Answer(
        {ServerPrint("\"sv_hostname\" is:\"X Y ^7\"\n"), ServerPrint("second part\n"), ServerPrint("")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 3; }, 2000));
    EXPECT_EQ(t.dialogs.shownTexts[0], "\"sv_hostname\" is:\"X Y \"\r\n");
}

TEST_F(SendReceive, MenuItemsSendAndReceive) {
    ServerRows(QString());  // no password row: an empty password
    TypeEditor("sv_hostname", "Z");
    TriggerMenu("MnuEdit_ReceiveFromServer");
    TriggerMenu("MnuEdit_SendToServer");
    ASSERT_TRUE(peer.WaitFor(2));
    EXPECT_EQ(peer.received[0].data(), kHeader + "rcon  sv_hostname");
    EXPECT_EQ(peer.received[1].data(), kHeader + "rcon  sv_hostname Z");
}

// The popup's Send sends the row the right button chose, not the row clicked before it.
TEST_F(SendReceive, ThePopupsSendSendsTheRowTheRightButtonChose) {
    ServerRows();
    RowListView* list = w->settingsCommands->CommandLine;
    const int a = Add(list, "set", "g_motd", "hello");
    const int b = Add(list, "set", "sv_hostname", "Mine");
    ClickRow(list, a);
    t.dialogs.ExpectPopup("Send setting to server");
    ClickRow(list, b, Qt::RightButton);
    t.dialogs.VerifyDone();
    ASSERT_TRUE(peer.WaitFor(1));
    EXPECT_EQ(peer.received[0].data(), kHeader + "rcon pw sv_hostname Mine");
    EXPECT_EQ(SettingAt(list, a).value, "hello");
}

TEST_F(SendReceive, TheCommitComesFirstSoTheEditedPortCountsAtOnce) {
    Add(w->settingsCommands->CommandLine, "+set", "net_ip", "127.0.0.1");
    const int port = Add(w->settingsCommands->CommandLine, "+set", "net_port", "27960");
    w->documents->Document().MarkUnmodified();
    ClickRow(w->settingsCommands->CommandLine, port);
    ASSERT_EQ(w->settingsCommands->CmbCvar->currentText(), "net_port");
    TypeEditor("net_port", peer.PortText());
    ClickSend();
    ASSERT_TRUE(peer.WaitFor(1));
    EXPECT_EQ(peer.received[0].data(), kHeader + "rcon  net_port " + peer.PortText().toLatin1());
    EXPECT_EQ(SettingAt(w->settingsCommands->CommandLine, port).value, peer.PortText());
    EXPECT_TRUE(w->documents->Document().DocumentModified());
}

TEST_F(SendReceive, BadPortOrNoHostIsReportedAndNothingSent) {
    TypeEditor("sv_hostname", "X");
    t.dialogs.ExpectMessage("No server address is set", MsgAnswer::Ok, MsgIcon::Information);
    ClickSend();
    Add(w->settingsCommands->CommandLine, "+set", "net_ip", "127.0.0.1");
    Add(w->settingsCommands->CommandLine, "+set", "net_port", "abc");
    t.dialogs.ExpectMessage("Invalid port number", MsgAnswer::Ok, MsgIcon::Information);
    ClickSend();
    t.dialogs.VerifyDone();
    QTest::qWait(150);
    EXPECT_TRUE(peer.received.isEmpty());
    EXPECT_EQ(w->remoteConsole->DataControl->RemoteHost(), "127.0.0.1");  // set before the failing row
}

TEST_F(SendReceive, TheTwoWindowsHaveSocketsOfTheirOwn) {
    ServerRows();
    TypeEditor("sv_hostname", "X");
    ClickSend();
    ASSERT_TRUE(peer.WaitFor(1));
    TriggerMenu("MnuRun_StartRemoteControl");
    Frm_Remote& r = t.app->FrmRemote();
    EXPECT_TRUE(r.isVisible());
    EXPECT_EQ(r.DataControl->State(), 0);
    EXPECT_NE(r.DataControl, w->remoteConsole->DataControl);
}

// Nobody answers on the port: after the wait the operator is told so, for Send and for Receive.
TEST_F(SendReceive, NoAnswerIsReportedAfterTheWait) {
    ServerRows();  // the peer takes the datagrams and never answers
    TypeEditor("sv_hostname", "X");
    const QString noAnswer =
        QStringLiteral("No answer came from 127.0.0.1, port %1, within 3 seconds.").arg(peer.PortText());
    const std::function<void()> actions[] = {[&] { ClickSend(); },
                                             [&] { TriggerMenu("MnuEdit_ReceiveFromServer"); }};
    int sent = 0;
    for (const auto& action : actions) {
        SCOPED_TRACE(sent);
        t.dialogs.ExpectMessage(noAnswer, MsgAnswer::Ok, MsgIcon::Information);
        action();
        ASSERT_TRUE(peer.WaitFor(++sent));
        ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == sent; }, 20000));
        EXPECT_EQ(t.dialogs.shownTexts.last(), noAnswer);
    }
}

// An answer ends the wait: no word of a missing answer follows it. The remote console's Status to a port
// where nobody answers, sent after the answer came, is told about only once its own wait is over, which
// is after the main window's would have been.
TEST_F(SendReceive, AnAnswerEndsTheWait) {
    ServerRows();
    TypeEditor("sv_hostname", "X");
    t.dialogs.ExpectMessage("answered", MsgAnswer::Ok, MsgIcon::Information);
    ClickSend();
    ASSERT_TRUE(peer.WaitFor(1));
    peer.Answer({ServerPrint("answered\n")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 1; }, 5000));

    UdpPeer silent;
    TriggerMenu("MnuRun_StartRemoteControl");
    Frm_Remote& r = t.app->FrmRemote();
    r.Txt_IP->setText("127.0.0.1");
    r.Txt_Port->setText(silent.PortText());
    const QString noAnswer =
        QStringLiteral("No answer came from 127.0.0.1, port %1, within 3 seconds.").arg(silent.PortText());
    t.dialogs.ExpectMessage(noAnswer, MsgAnswer::Ok, MsgIcon::Information);
    QTest::mouseClick(r.Cmd_Status, Qt::LeftButton);
    ASSERT_TRUE(silent.WaitFor(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() >= 2; }, 20000));
    EXPECT_EQ(t.dialogs.shownTexts, (QStringList{"answered\r\n", noAnswer}));
}

// Each reply datagram gets its own box, one box at a time: what arrives while a box is open waits its turn,
// up to the bound; past it the rest are dropped and the next box says how many.
TEST_F(SendReceive, RepliesWaitForTheOpenBoxUpToTheBoundAndTheNextBoxCountsTheDropped) {
    ServerRows();
    TypeEditor("sv_hostname", "X");
    ClickSend();
    ASSERT_TRUE(peer.WaitFor(1));
    const int kept = RemoteConsoleCommands::kWaitingRepliesMax;
    const int dropped = 20;
    QList<QByteArray> flood;
    for (int i = 1; i <= kept + dropped; ++i)
        flood.append(ServerPrint("reply " + QByteArray::number(i) + "\n"));
    const quint16 programPort = w->remoteConsole->DataControl->LocalPort();
    const auto answer = [this](QWidget* box) { AnswerBox(box); };
    // The flood comes while the first box is open; the box stays until all of it has been read.
    t.dialogs.ExpectRealMessage("reply 0", [&](QWidget* box) {
        peer.Answer(flood);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !UnreadDatagramsAt(programPort); }, 5000))
            << "nothing is read while a box is open";
        AnswerBox(box);
    });
    for (int i = 1; i <= kept; ++i) t.dialogs.ExpectRealMessage(QStringLiteral("reply %1").arg(i), answer);
    peer.Answer({ServerPrint("reply 0\n")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 1 + kept; }, 30000))
        << t.dialogs.shownTexts.size();
    t.dialogs.VerifyDone();
    EXPECT_FALSE(nested);
    EXPECT_EQ(t.dialogs.shownTexts[0], "reply 0\r\n");
    EXPECT_EQ(t.dialogs.shownTexts[1],
              QStringLiteral("reply 1\r\n\r\nAt least %1 more replies came meanwhile and were dropped.")
                  .arg(dropped));
    EXPECT_EQ(t.dialogs.shownTexts[2], "reply 2\r\n");
    EXPECT_EQ(t.dialogs.shownTexts.last(), QStringLiteral("reply %1\r\n").arg(kept));
    // The dropped ones stay dropped; the next reply gets its box as before, without the count.
    t.dialogs.ExpectMessage("after", MsgAnswer::Ok, MsgIcon::Information);
    peer.Answer({ServerPrint("after\n")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 2 + kept; }, 5000));
    EXPECT_EQ(t.dialogs.shownTexts.last(), "after\r\n");
}

// A reply that comes while the box about a missing answer is open waits for that box to close.
TEST_F(SendReceive, ALateReplyWaitsForTheNoAnswerBox) {
    ServerRows();
    TypeEditor("sv_hostname", "X");
    const QString noAnswer =
        QStringLiteral("No answer came from 127.0.0.1, port %1, within 3 seconds.").arg(peer.PortText());
    t.dialogs.ExpectRealMessage(noAnswer, [&](QWidget* box) {
        peer.Answer({ServerPrint("late\n")});
        const quint16 programPort = w->remoteConsole->DataControl->LocalPort();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !UnreadDatagramsAt(programPort); }, 5000));
        QApplication::processEvents();  // a box the read set going would open here
        AnswerBox(box);
    });
    t.dialogs.ExpectRealMessage("late", [this](QWidget* box) { AnswerBox(box); });
    ClickSend();
    ASSERT_TRUE(peer.WaitFor(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 2; }, 20000));
    EXPECT_FALSE(nested);
    EXPECT_EQ(t.dialogs.shownTexts, (QStringList{noAnswer, "late\r\n"}));
}
