// The network and the secret store are reached through a library opened on first use: a start does not load
// it, the first datagram does, and without it each caller fails as when the network fails.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include "platform/NetworkLibrary.h"
#include "remote_console/Frm_Remote.h"
#include "remote_console/RconSocket.h"
#include "remote_console/SecretStore.h"
#include "services/Downloader.h"
#include "support/MainWindowFixture.h"

namespace {

bool LibraryLoaded() {
    // RTLD_NOLOAD makes dlopen hand back a handle only when the library is already mapped into the
    // process, without loading it. The dlclose drops the reference that this probe added, so the
    // check can run before and after a step without changing the state it measures.
    void* handle = dlopen(NetworkLibraryPath().toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// The fixture's server socket plays the remote side: each test binds it to port 0 on localhost so
// the system picks a free port. The console is then pointed at that port. r stays null until
// OpenConsoleAt has run.
struct NetworkLibraryUse : MainWindowFixture {
    Frm_Remote* r = nullptr;
    QUdpSocket server;

    // Opens the console from the menu and fills in the address, the port and the command text. It
    // does not press Send, so the tests can check the library's state before the first datagram.
    void OpenConsoleAt(quint16 port) {
        TriggerMenu("MnuRun_StartRemoteControl");
        r = &t.app->FrmRemote();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(r));
        TypeInto(r->Txt_IP, "127.0.0.1");
        TypeInto(r->Txt_Port, QString::number(port));
        TypeInto(r->ZendData, "status");
    }
};

TEST_F(NetworkLibraryUse, TheStartLeavesItUnloadedAndTheFirstDatagramLoadsIt) {
    ASSERT_TRUE(server.bind(QHostAddress::LocalHost, 0));
    EXPECT_FALSE(LibraryLoaded());
    OpenConsoleAt(server.localPort());
    EXPECT_FALSE(LibraryLoaded());
    QTest::mouseClick(r->Cmd_Send, Qt::LeftButton);
    EXPECT_TRUE(LibraryLoaded());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingDatagrams(); }));
    EXPECT_TRUE(server.receiveDatagram().data().endsWith("status"));
    // A state other than 0 after the send is what marks a console whose socket was set up; the
    // test without the library expects exactly 0.
    EXPECT_NE(r->DataControl->State(), 0);
}

struct WithoutLibrary : NetworkLibraryUse {
    QTemporaryDir empty;
    void SetUp() override {
        NetworkLibraryUse::SetUp();
        // The loader is pointed at a fresh, empty temporary folder, so the library file cannot be
        // found there. TearDown hands back an empty QString before the fixture's own state goes.
        SetNetworkLibraryFolder(empty.path());
    }
    void TearDown() override { SetNetworkLibraryFolder(QString()); }
    // Names the file that is missing, not the last of the other names the loader tried.
    QString Missing() const {
        return "The network library could not be loaded: " + empty.path() +
               "/libtarvane_network.so is missing.";
    }
};

TEST_F(WithoutLibrary, TheConsoleSaysSoAndSendsNothing) {
    ASSERT_TRUE(server.bind(QHostAddress::LocalHost, 0));
    OpenConsoleAt(server.localPort());
    // The message is expected once, with an Ok button and an information icon. It must appear on
    // the click on Send, because VerifyDone right after the click checks that it was shown.
    t.dialogs.ExpectMessage(Missing(), MsgAnswer::Ok, MsgIcon::Information);
    QTest::mouseClick(r->Cmd_Send, Qt::LeftButton);
    t.dialogs.VerifyDone();
    EXPECT_EQ(r->DataControl->State(), 0);
    // Processing events once gives any datagram that might have been sent a chance to arrive
    // before the server is checked for none.
    QApplication::processEvents();
    EXPECT_FALSE(server.hasPendingDatagrams());
}

TEST_F(WithoutLibrary, ADownloadFailsAsOnANetworkFailureAndWritesNothing) {
    QTemporaryDir target;
    Downloader getFile;
    EXPECT_FALSE(
        getFile.DownloadFile("http://127.0.0.1:9/", "updates.dat", "updates.dat", target.path(), {}, 1024));
    EXPECT_TRUE(getFile.LastErrorText().contains(Missing())) << getFile.LastErrorText().toStdString();
    EXPECT_FALSE(getFile.Busy());
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

TEST_F(WithoutLibrary, TheSecretStoreAnswersThatNoStoreIsThere) {
    KeychainSecretStore store;
    int answers = 0;
    bool anyOk = false;
    // The comma operator runs both the count and the OR in each callback. Three answers right
    // after the three calls mean each call answers before it returns, and none of them reports
    // success.
    store.ReadSecret("Rcon_Pass", [&](bool ok, const QString&) { ++answers, anyOk |= ok; });
    store.WriteSecret("Rcon_Pass", "secret", [&](bool ok) { ++answers, anyOk |= ok; });
    store.DeleteSecret("Rcon_Pass", [&](bool ok) { ++answers, anyOk |= ok; });
    EXPECT_EQ(answers, 3);
    EXPECT_FALSE(anyOk);
}

}  // namespace
