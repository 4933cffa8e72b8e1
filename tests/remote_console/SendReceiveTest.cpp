// Send and Receive of the editor's setting from the main window, to the server the document names.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "app/Frm_Tarvane.h"
#include "remote_console/Frm_Remote.h"
#include "remote_console/RconSocket.h"
#include "remote_console/RemoteConsoleCommands.h"
#include "settings_lists/ListRows.h"
#include "support/MainWindowFixture.h"
#include "UdpPeer.h"

namespace {

const QByteArray kHeader("\xFF\xFF\xFF\xFF");

struct SendReceive : MainWindowFixture {
    UdpPeer peer;

    void SetUp() override {
        MainWindowFixture::SetUp();
        MouseClickNode(AddDocument(tournament, "Server", "Data1.tvx", "[Tarvane_6]\r\n"));  // an empty document
        w->TabMain->SetCurrentTab(0);
    }
    QTreeWidgetItem* Add(ListView* list, const QString& type, const QString& cvar, const QString& value) {
        SettingRow row;
        row.setType = type;
        row.cvar = cvar;
        row.value = value;
        QTreeWidgetItem* item = MakeSettingItem(row, w->Img_Tarvane(2));
        list->addTopLevelItem(item);
        return item;
    }
    void TypeEditor(const QString& cvar, const QString& value) {
        w->CmbCvar->lineEdit()->selectAll();
        QTest::keyClick(w->CmbCvar->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(w->CmbCvar->lineEdit(), cvar);
        w->TxtValue->selectAll();
        QTest::keyClick(w->TxtValue, Qt::Key_Delete);
        QTest::keyClicks(w->TxtValue, value);
    }
    void ClickSend() {
        QTest::mouseClick(w->CmdSend, Qt::LeftButton);
        QApplication::processEvents();
    }
    void ServerRows(const QString& password = "pw") {
        Add(w->CommandLine, "+set", "net_ip", "127.0.0.1");
        Add(w->CommandLine, "+set", "net_port", "1");
        Add(w->CommandLine, "//", "NET_PORT", peer.PortText());  // capitals match; a comment row counts
        Add(w->CommandLine, "+set", " net_ip", "no-such-host.invalid");  // a blank before the name: no match
        Add(w->Network, "set", "net_ip", "no-such-host.invalid");      // another list plays no part
        if (!password.isNull()) {
            Add(w->Server, "set", "rconpassword", "first");
            Add(w->Server, "set", "RconPassword", password);
        }
    }
};

}  // namespace

TEST_F(SendReceive, SendGoesToTheLastRowsTargetWithTheTypedTextsAndEachReplyGetsItsBox) {
    ServerRows();
    TypeEditor("SV_Hostname", "X Y ");
    w->app().state.DocumentModified = false;
    ClickSend();
    ASSERT_TRUE(peer.WaitFor(1));
    EXPECT_EQ(peer.received[0].data(), kHeader + "rcon pw SV_Hostname X Y ");
    EXPECT_TRUE(w->app().state.DocumentModified);
    EXPECT_EQ(w->app().state.RconHeader, kHeader);

    t.dialogs.ExpectMessage("\"sv_hostname\" is:", MsgAnswer::Ok, MsgIcon::Information);
    t.dialogs.ExpectMessage("second part", MsgAnswer::Ok, MsgIcon::Information);
    t.dialogs.ExpectMessage("The cvar SV_Hostname is set to X Y ", MsgAnswer::Ok, MsgIcon::Information);
    peer.Answer({ServerPrint("\"sv_hostname\" is:\"X Y ^7\"\n"), ServerPrint("second part\n"), ServerPrint("")});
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

TEST_F(SendReceive, TheCommitComesFirstSoTheEditedPortCountsAtOnce) {
    Add(w->CommandLine, "+set", "net_ip", "127.0.0.1");
    QTreeWidgetItem* port = Add(w->CommandLine, "+set", "net_port", "27960");
    QTest::mouseClick(w->CommandLine->viewport(), Qt::LeftButton, {},
                      w->CommandLine->visualItemRect(port).center());
    ASSERT_EQ(w->CmbCvar->currentText(), "net_port");
    TypeEditor("net_port", peer.PortText());
    ClickSend();
    ASSERT_TRUE(peer.WaitFor(1));
    EXPECT_EQ(peer.received[0].data(), kHeader + "rcon  net_port " + peer.PortText().toLatin1());
    EXPECT_EQ(port->text(2), peer.PortText());
}

TEST_F(SendReceive, BadPortOrNoHostIsReportedAndNothingSent) {
    TypeEditor("sv_hostname", "X");
    t.dialogs.ExpectMessage("No server address is set", MsgAnswer::Ok, MsgIcon::Information);
    ClickSend();
    QTreeWidgetItem* ip = Add(w->CommandLine, "+set", "net_ip", "127.0.0.1");
    Add(w->CommandLine, "+set", "net_port", "abc");
    t.dialogs.ExpectMessage("Invalid port number", MsgAnswer::Ok, MsgIcon::Information);
    ClickSend();
    t.dialogs.VerifyDone();
    QTest::qWait(150);
    EXPECT_TRUE(peer.received.isEmpty());
    EXPECT_EQ(w->remoteConsole->DataControl->RemoteHost(), "127.0.0.1");  // set before the failing row
    (void)ip;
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
