// The remote console window against a UDP peer on 127.0.0.1, driven through its controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>
#include <QWindow>
#include <functional>

#include "UdpPeer.h"
#include "app/Frm_Tarvane.h"
#include "remote_console/Frm_Remote.h"
#include "remote_console/RconSocket.h"
#include "remote_console/SecretStore.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"

namespace {

// The four 0xFF bytes that come before every command datagram the window sends; the tests compare
// the window's RconHeader and each received datagram against it.
const QByteArray kHeader("\xFF\xFF\xFF\xFF");

// A secret store that answers at once from memory, as a desktop's store does.
class MemorySecretStore : public SecretStore {
  public:
    // Secrets keyed by option name; the tests use "Rcon_Pass".
    QHash<QString, QString> secrets;
    // While false, reads report failure, and writes and deletes leave the map untouched and report
    // failure.
    bool answers = true;
    // Calls back before returning. The flag is false for a missing key even while answering, and
    // QHash::value then gives an empty string.
    void ReadSecret(const QString& key, ReadDone done) override {
        done(answers && secrets.contains(key), secrets.value(key));
    }
    // Stores only while answering, but always reports the answering state to the callback.
    void WriteSecret(const QString& key, const QString& secret, WriteDone done) override {
        if (answers) secrets.insert(key, secret);
        done(answers);
    }
    // Removing a missing key is not an error here; the callback still reports true while
    // answering.
    void DeleteSecret(const QString& key, WriteDone done) override {
        if (answers) secrets.remove(key);
        done(answers);
    }
};

// Opens the remote console through its menu item and points it at a local UDP peer, so every test
// starts with a shown window aimed at that peer.
struct RemoteWindow : MainWindowFixture {
    // The window the menu item showed; it is owned by the app, not by the fixture.
    Frm_Remote* r = nullptr;
    // Bound on loopback; PortText is its port as text for the port box.
    UdpPeer peer;

    // The window must be exposed before text is typed into its boxes, because SetText drives real
    // key events.
    void SetUp() override {
        MainWindowFixture::SetUp();
        TriggerMenu("MnuRun_StartRemoteControl");
        r = &t.app->FrmRemote();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(r));
        // Typed like an operator would, so the boxes change through key events rather than
        // setText.
        SetText(r->Txt_IP, "127.0.0.1");
        SetText(r->Txt_Port, peer.PortText());
    }
    // Select-all then Delete empties the box first; on an empty box both do nothing, and the new
    // text is then typed in.
    static void SetText(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // processEvents lets work queued by the click, such as a socket write, run before the test
    // checks anything.
    void Click(QPushButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // visualItemRect gives a rectangle in viewport coordinates, so the node is first scrolled into
    // view; a node under a collapsed parent gets an empty rectangle, so callers expand parents
    // first.
    void ClickNode(QTreeWidgetItem* node) {
        r->Cmd_Server->scrollToItem(node);
        QTest::mouseClick(r->Cmd_Server->viewport(), Qt::LeftButton, {},
                          r->Cmd_Server->visualItemRect(node).center());
    }
    // Linear scan of direct children only, matched on column 0 text. The first match wins, and
    // nullptr means no such child.
    QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text) return parent->child(i);
        return nullptr;
    }
};

// QTreeWidgetItemIterator walks every item depth first, including children of collapsed nodes. The
// const_cast is there only because the iterator's constructor takes a non-const tree.
int CountNodes(const QTreeWidget* tree) {
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) ++n;
    return n;
}

}  // namespace

// Uses a separate TestApp so the values are first-run defaults, untouched by the fixture's typing
// into the IP and port boxes.
TEST_F(RemoteWindow, FirstRunDefaultsAndMaskedPassword) {
    TestApp fresh;
    fresh.StartUp();
    Frm_Remote& f = fresh.app->FrmRemote();
    EXPECT_EQ(f.Txt_IP->text(), "localhost");
    EXPECT_EQ(f.Txt_Port->text(), "27960");
    EXPECT_EQ(f.Txt_Passw->text(), "");
    EXPECT_EQ(f.Txt_Passw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.windowTitle(), "Remote Control");
    EXPECT_FALSE(f.Chk_Scroll->isChecked());
    EXPECT_EQ(f.RconHeader, kHeader);
}

TEST_F(RemoteWindow, TreeHoldsItsNodesOnceAndAClickCopiesTheNode) {
    // 2 roots, 44 commands, 4 variable groups, then 7 + 24 + 9 + 22 variables: 112 in all.
    EXPECT_EQ(CountNodes(r->Cmd_Server), 112);
    ASSERT_EQ(r->Cmd_Server->topLevelItemCount(), 2);
    QTreeWidgetItem* variables = r->Cmd_Server->topLevelItem(1);
    EXPECT_FALSE(variables->isExpanded());
    // Ok hides the window and the menu item shows it again; the unchanged count shows that
    // reopening adds no second copy of the nodes.
    r->Cmd_Ok->click();
    TriggerMenu("MnuRun_StartRemoteControl");
    EXPECT_EQ(CountNodes(r->Cmd_Server), 112);

    variables->setExpanded(true);
    QTreeWidgetItem* game = Child(variables, "GAME");
    ASSERT_NE(game, nullptr);
    ClickNode(game);
    EXPECT_EQ(r->ZendData->text(), "GAME");
    game->setExpanded(true);
    // GAME's children are capturelimit, fraglimit, timelimit, fs_game, so index 3 is fs_game.
    ClickNode(game->child(3));
    EXPECT_EQ(r->ZendData->text(), "fs_game");
    // A click on empty space copies the selected node again; nothing is sent.
    r->ZendData->clear();
    // Collapsing GAME shortens the tree, so a point 5 pixels above the bottom of the viewport
    // falls below the last row.
    game->setExpanded(false);
    QTest::mouseClick(r->Cmd_Server->viewport(), Qt::LeftButton, {},
                      QPoint(5, r->Cmd_Server->viewport()->height() - 5));
    EXPECT_EQ(r->ZendData->text(), "fs_game");
    // Gives a stray datagram time to reach the peer before the check that none came.
    QTest::qWait(100);
    EXPECT_TRUE(peer.received.isEmpty());
}

TEST_F(RemoteWindow, TheTreeShowsEveryNodeInItsPlace) {
    // Each group with its children in order of insertion.
    const QList<QPair<QString, QStringList>> groups = {
        {"COMMANDS",
         {"addip",      "bind",       "bindlist",  "changeVectors", "cmdlist",    "cvarlist",  "cvar_restart",
          "dir",        "devmap",     "dumpuser",  "echo",          "exec",       "heartbeat", "in_restart",
          "kick",       "killserver", "map",       "map_restart",   "meminfo",    "midiinfo",  "net_restart",
          "path",       "quit",       "removeip",  "reset",         "serverinfo", "say",       "sectorlist",
          "set",        "seta",       "sets",      "setu",          "spdevmap",   "spmap",     "status",
          "systeminfo", "toggle",     "touchFile", "unbind",        "unbindall",  "vminfo",    "vstr",
          "wait",       "writeconfig"}},
        {"VARIABLES", {"BOTS", "GAME", "NETWORK", "SERVER"}},
        {"BOTS",
         {"bot_enable", "bot_fastchat", "bot_grapple", "bot_groundOnly", "bot_minplayers", "bot_nochat",
          "bot_rocketjump"}},
        {"GAME", {"capturelimit",        "fraglimit",       "timelimit",          "fs_game",
                  "g_allowVote",         "g_banIPs",        "g_dowarmup",         "g_gametype",
                  "g_gravity",           "g_forcerespawn",  "g_friendlyFire",     "g_inactivity",
                  "g_knockback",         "g_log",           "g_logSync",          "g_needpass",
                  "g_password",          "g_weaponrespawn", "g_quadfactor",       "g_spskill",
                  "g_syncronousClients", "g_teamAutoJoin",  "g_teamForceBalance", "g_warmup"}},
        {"NETWORK",
         {"net_ip", "net_noipx", "net_noudp", "net_port", "net_socksEnabled", "net_socksPassword",
          "net_socksPort", "net_socksServer", "net_socksUsername"}},
        {"SERVER", {"com_hunkMegs", "dedicated",       "logfile",    "rconpassword", "sv_allowDownload",
                    "sv_cheats",    "sv_floodprotect", "sv_fps",     "sv_hostname",  "sv_master1",
                    "sv_master2",   "sv_master3",      "sv_master4", "sv_master5",   "sv_maxclients",
                    "sv_maxPing",   "sv_maxRate",      "sv_minPing", "sv_pure",      "sv_reconnectlimit",
                    "sv_timeout",   "sv_zombieTime"}},
    };
    // The tree as shown, one "parent > child" line per node, depth first.
    QStringList shown, expected;
    // A std::function rather than a plain lambda so the walk can call itself for each child. Each
    // edge adds one line before its subtree.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            shown << node->text(0) + " > " + node->child(i)->text(0);
            walk(node->child(i));
        }
    };
    // Top-level names are collected apart from the walk, because the walk records only
    // parent-to-child edges.
    QStringList roots;
    for (int i = 0; i < r->Cmd_Server->topLevelItemCount(); ++i) {
        roots << r->Cmd_Server->topLevelItem(i)->text(0);
        walk(r->Cmd_Server->topLevelItem(i));
    }
    // Builds the expected lines in the same depth-first order by recursing into any child that is
    // itself a group (BOTS under VARIABLES); a name with no group adds nothing.
    std::function<void(const QString&)> expect = [&](const QString& parent) {
        for (const auto& g : groups)
            if (g.first == parent)
                for (const QString& child : g.second) {
                    expected << parent + " > " + child;
                    expect(child);
                }
    };
    expect("COMMANDS");
    expect("VARIABLES");
    // Root order and the full edge list must both match, so a missing, extra or reordered node
    // fails here.
    EXPECT_EQ(roots, QStringList({"COMMANDS", "VARIABLES"}));
    EXPECT_EQ(shown, expected);
}

// The program before its start, for a test that stores the address first.
using RemoteWindowBeforeStart = ProgramBeforeStart;

// The options are written before StartUp, so the window reads them when the program starts.
TEST_F(RemoteWindowBeforeStart, TheBoxesShowTheStoredAddressAndPort) {
    t.optionsStore->WriteOption("Server_IP", "192.0.2.7");
    t.optionsStore->WriteOption("Server_Port", "27961");
    StartUp();
    EXPECT_EQ(t.app->FrmRemote().Txt_IP->text(), "192.0.2.7");
    EXPECT_EQ(t.app->FrmRemote().Txt_Port->text(), "27961");
}

// Send puts the password and the typed text after "rcon" unquoted. Status and Info send fixed
// quoted commands. An empty Send still sends "rcon pw " with its trailing space.
TEST_F(RemoteWindow, SendStatusAndInfoSendTheirDatagrams) {
    SetText(r->Txt_Passw, "pw");
    SetText(r->ZendData, "sv_hostname X");
    Click(r->Cmd_Send);
    Click(r->Cmd_Status);
    Click(r->Cmd_Info);
    SetText(r->ZendData, "");
    Click(r->Cmd_Send);
    // Waits for all four datagrams, since the clicks only queue the writes.
    ASSERT_TRUE(peer.WaitFor(4));
    EXPECT_EQ(peer.received[0].data(), kHeader + "rcon pw sv_hostname X");
    EXPECT_EQ(peer.received[1].data(), kHeader + "rcon pw\" status\"");
    EXPECT_EQ(peer.received[2].data(), kHeader + "rcon pw\" serverinfo\"");
    EXPECT_EQ(peer.received[3].data(), kHeader + "rcon pw ");
    EXPECT_EQ(peer.received[0].senderAddress(), QHostAddress(QHostAddress::LocalHost));
    // One socket for all of them.
    EXPECT_EQ(peer.received[0].senderPort(), peer.received[3].senderPort());
}

// Two datagrams of one reply are joined in order. The stray datagram, sent from another port of
// the same host, never reaches the box.
TEST_F(RemoteWindow, EveryDatagramOfAReplyIsKeptAndAStrayOneIgnored) {
    Click(r->Cmd_Status);
    ASSERT_TRUE(peer.WaitFor(1));
    peer.Answer(
        {ServerPrint("map: oa_dm1\nnum score ping name\n"), ServerPrint("  0     0    0 ^1Sarge^7\n")});
    // Another port of the same host: not the server the datagram went to.
    QUdpSocket stray;
    // Port 0 lets the system pick a free port, which differs from the peer's.
    stray.bind(QHostAddress::LocalHost, 0);
    // Aimed at the window's socket: the request's sender port is the port the window listens on.
    stray.writeDatagram(ServerPrint("stray\n"), QHostAddress::LocalHost, peer.received.last().senderPort());
    // Expected box text: each line feed becomes CR LF, and the ^1 and ^7 sequences in the name are
    // gone.
    const QString whole = "map: oa_dm1\r\nnum score ping name\r\n  0     0    0 Sarge\r\n";
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->OntvText() == whole; }, 2000)) << r->OntvText().toStdString();
    // The extra 150 ms would let a late stray datagram show up before the text is checked again.
    QTest::qWait(150);
    EXPECT_EQ(r->OntvText(), whole);
    // The widget shows the text without CR, while OntvText keeps CR LF.
    EXPECT_EQ(r->OntvData->toPlainText(), QString(whole).remove(u'\r'));
    // The cursor sits at the end, so the newest text is in view.
    EXPECT_EQ(r->OntvData->textCursor().position(), r->OntvData->toPlainText().size());

    // Unchecked: the next send empties the box first.
    Click(r->Cmd_Info);
    // The box is emptied when the send is made, before any answer arrives.
    EXPECT_EQ(r->OntvText(), "");
    ASSERT_TRUE(peer.WaitFor(2));
    peer.Answer({ServerPrint("\\sv_hostname\\X")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->OntvText() == "\\sv_hostname\\X"; }, 2000));
}

TEST_F(RemoteWindow, ScrollDataPutsTheSeparatorBeforeEachDatagram) {
    // The separator is 40 '=' plus CR LF, 42 characters.
    const QString sep = QString(40, u'=') + "\r\n";
    // Clicks near the left edge, where the check box's indicator is.
    QTest::mouseClick(r->Chk_Scroll, Qt::LeftButton, {}, QPoint(5, r->Chk_Scroll->height() / 2));
    ASSERT_TRUE(r->Chk_Scroll->isChecked());
    Click(r->Cmd_Status);
    ASSERT_TRUE(peer.WaitFor(1));
    // The empty datagram still gets a separator, so the box reads separator, "one", separator.
    peer.Answer({ServerPrint("one"), ServerPrint("")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->OntvText() == sep + "one" + sep; }, 2000))
        << r->OntvText().toStdString();
    // Sends with an empty command box; with Scroll Data checked, the earlier text is kept.
    Click(r->Cmd_Send);
    ASSERT_TRUE(peer.WaitFor(2));
    peer.Answer({ServerPrint("two\n")});
    // The earlier text stays; the separator continues its unfinished last line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->OntvText() == sep + "one" + sep + sep + "two\r\n"; }, 2000))
        << r->OntvText().toStdString();
}

// A burst that waits at the socket shows whole and in order, with one update of the box; datagrams from
// another port among it are not shown.
TEST_F(RemoteWindow, ABurstShowsWholeWithOneUpdateOfTheBox) {
    // Scroll Data is checked so each datagram adds a separator and the box is never emptied
    // between sends.
    QTest::mouseClick(r->Chk_Scroll, Qt::LeftButton, {}, QPoint(5, r->Chk_Scroll->height() / 2));
    ASSERT_TRUE(r->Chk_Scroll->isChecked());
    Click(r->Cmd_Status);
    ASSERT_TRUE(peer.WaitFor(1));
    int arrived = 0;
    // Counts DataArrival signals from the window's socket.
    QObject::connect(r->DataControl, &RconSocket::DataArrival, r, [&] { ++arrived; });
    int updates = 0;
    // Counts content changes that add characters; the whole burst must come in one insertion.
    QObject::connect(r->OntvData->document(), &QTextDocument::contentsChange, r,
                     [&](int, int, int added) { updates += added > 0; });
    const QString sep = QString(40, u'=') + "\r\n";
    // A second peer on its own port, so its datagrams come from a source that was never asked.
    UdpPeer stranger;
    QString whole;
    // The request's sender gives the address and port of the window's socket.
    const QNetworkDatagram& asked = peer.received.last();
    // 150 datagrams from the peer, each followed by one from the stranger; only the peer's lines
    // go into the expected text.
    for (int i = 0; i < 150; ++i) {
        peer.socket.writeDatagram(ServerPrint("line " + QByteArray::number(i) + "\n"), asked.senderAddress(),
                                  asked.senderPort());
        stranger.socket.writeDatagram(ServerPrint("stranger\n"), asked.senderAddress(), asked.senderPort());
        whole += sep + "line " + QString::number(i) + "\r\n";
    }
    // Waits up to 5 s for at least 150 signals; the message shows how many came.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived >= 150; }, 5000)) << arrived;
    EXPECT_EQ(r->OntvText(), whole);
    EXPECT_EQ(r->OntvData->toPlainText(), QString(whole).remove(u'\r'));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(r->OntvData->textCursor().position(), r->OntvData->toPlainText().size());
}

TEST_F(RemoteWindow, TheReplyBoxKeepsTheNewestTextOnly) {
    // Checks Scroll Data so every reply adds a separator and none empties the box.
    QTest::mouseClick(r->Chk_Scroll, Qt::LeftButton, {}, QPoint(5, r->Chk_Scroll->height() / 2));
    Click(r->Cmd_Status);
    ASSERT_TRUE(peer.WaitFor(1));
    // Long replies without a line feed, one at a time so none is lost on the way.
    const QString sep = QString(40, u'=') + "\r\n";
    QString all;
    // Ten replies, 'a' through 'j', each 60,000 characters with its separator: 600,420 characters
    // in all.
    for (char c = 'a'; c < 'k'; ++c) {
        const QByteArray text(60000, c);
        peer.Answer({ServerPrint(text)});
        all += sep + QString::fromLatin1(text);
        // Each reply must arrive before the next is sent; otherwise a datagram could be lost at
        // the socket.
        ASSERT_TRUE(QTest::qWaitFor([&] { return r->OntvText().endsWith(QString::fromLatin1(text)); }, 2000))
            << c;
    }
    // The text sent is longer than the box keeps, so the trim is actually exercised.
    ASSERT_GT(all.size(), Frm_Remote::kReplyTailChars);
    // Only the newest kReplyTailChars characters of all the text remain.
    EXPECT_EQ(r->OntvText(), all.right(Frm_Remote::kReplyTailChars));
    EXPECT_EQ(r->OntvData->toPlainText(), QString(r->OntvText()).remove(u'\r'));
}

TEST_F(RemoteWindow, TheReplyBoxDropsItsOldestTextWhereverTheCutFalls) {
    // Two replies of 600 lines of 99 characters (101 kept, with CR LF), then a tail of `tail` characters:
    // the oldest tail - 9,872 characters go, a cut inside the first line, between its CR and its LF, or
    // just after them.
    QByteArray lines[2];
    for (int i = 0; i < 600; ++i) {
        lines[0] += QByteArray(99, 'a') + '\n';
        lines[1] += QByteArray(99, 'b') + '\n';
    }
    const struct {
        int tail;
        QString firstLine;
    } cases[] = {{9922, QString(49, u'a')}, {9972, QString()}, {9973, QString(99, u'a')}};
    // Running count of datagrams the peer has received across the cases, for WaitFor.
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        Click(r->Cmd_Send);  // "Scroll Data" cleared: the box starts empty
        ASSERT_TRUE(peer.WaitFor(++sent));
        ASSERT_EQ(r->OntvText(), "");
        QString all;
        for (const QByteArray& text : {lines[0], lines[1], QByteArray(c.tail, 'c')}) {
            peer.Answer({ServerPrint(text)});
            // What the box keeps of this reply: the same text with every LF turned into CR LF.
            const QString kept =
                QString::fromLatin1(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            all += kept;
            // Waits for the last 202 characters, two kept lines of a line reply, to be at the end
            // of the box.
            ASSERT_TRUE(QTest::qWaitFor([&] { return r->OntvText().endsWith(kept.right(202)); }, 2000));
        }
        ASSERT_EQ(all.size() - Frm_Remote::kReplyTailChars, c.tail - 9872);
        EXPECT_EQ(r->OntvText(), all.right(Frm_Remote::kReplyTailChars));
        const QString shown = r->OntvData->toPlainText();
        EXPECT_EQ(shown, QString(r->OntvText()).remove(u'\r'));
        EXPECT_EQ(shown.section(u'\n', 0, 0), c.firstLine);
        // One block per shown line: a cut between CR and LF must not leave an extra empty block.
        EXPECT_EQ(r->OntvData->blockCount(), shown.count(u'\n') + 1);
        EXPECT_EQ(r->OntvData->textCursor().position(), shown.size());
    }
}

TEST_F(RemoteWindow, ACloseFromTheWindowManagerIsOkAndAMinimiseIsNot) {
    SetText(r->Txt_Passw, "");
    Click(r->Cmd_Status);
    ASSERT_TRUE(peer.WaitFor(1));
    // A minimise and restore must not act as a close. The window stays visible, its socket stays
    // open (nonzero state), and nothing is stored yet.
    r->showMinimized();
    QApplication::processEvents();
    r->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(r->isVisible());
    EXPECT_NE(r->DataControl->State(), 0);
    EXPECT_EQ(t.optionsStore->ReadOption("Server_Port", "none"), "none");

    // Closing through the window handle acts as Ok: the socket goes back to state 0 and the
    // address and port are stored.
    r->windowHandle()->close();  // what the window manager's close (alt+F4) sends
    QApplication::processEvents();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(r->DataControl->State(), 0);
    EXPECT_EQ(t.optionsStore->ReadOption("Server_IP", ""), "127.0.0.1");
    EXPECT_EQ(t.optionsStore->ReadOption("Server_Port", ""), peer.PortText());
    // Nothing is collected while hidden.
    peer.Answer({ServerPrint("late")});
    QTest::qWait(150);
    EXPECT_EQ(r->OntvText(), "");
}

TEST_F(RemoteWindow, BadPortOrUnknownHostIsReportedAndNothingSent) {
    // Non-numeric, empty, zero, above 65535 and negative ports each bring the message, and nothing
    // is sent.
    for (const QString& port : {QString("abc"), QString(""), QString("0"), QString("65536"), QString("-1")}) {
        SetText(r->Txt_Port, port);
        t.dialogs.ExpectMessage("Invalid port number", MsgAnswer::Ok, MsgIcon::Information);
        Click(r->Cmd_Status);
    }
    SetText(r->Txt_Port, peer.PortText());
    // Names under .invalid never resolve, so the host lookup fails.
    SetText(r->Txt_IP, "no-such-host.invalid");
    t.dialogs.ExpectMessage("Host not found: no-such-host.invalid", MsgAnswer::Ok, MsgIcon::Information);
    Click(r->Cmd_Status);
    // Every expected message must have been shown by now.
    t.dialogs.VerifyDone();
    QTest::qWait(150);
    EXPECT_TRUE(peer.received.isEmpty());
    // The new port counts at the next send, without Ok.
    SetText(r->Txt_IP, "127.0.0.1");
    Click(r->Cmd_Status);
    EXPECT_TRUE(peer.WaitFor(1));
}

TEST_F(RemoteWindow, OkStoresTheKeysClosesTheSocketAndHides) {
    SetText(r->Txt_Passw, "s3cret-Pass");
    Click(r->Cmd_Status);
    ASSERT_TRUE(peer.WaitFor(1));
    // Nonzero state shows the Status click opened the socket.
    EXPECT_NE(r->DataControl->State(), 0);
    // No secret store on this machine (as in CI): the operator is told once.
    t.dialogs.ExpectMessage("kept for this session only", MsgAnswer::Ok, MsgIcon::Information);
    Click(r->Cmd_Ok);
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(r->DataControl->State(), 0);
    EXPECT_EQ(t.optionsStore->ReadOption("Server_IP", ""), "127.0.0.1");
    EXPECT_EQ(t.optionsStore->ReadOption("Server_Port", ""), peer.PortText());
    // The message may come after Ok returns, so the test waits up to 5 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 1; }, 5000));
    TriggerMenu("MnuRun_StartRemoteControl");
    Click(r->Cmd_Ok);
    QTest::qWait(100);
    // The second Ok is given time to finish its store attempt; the count must still be 1.
    QTest::qWait(3500);  // the second store attempt ends without a second message
    EXPECT_EQ(t.dialogs.shownTexts.size(), 1);
    // The password stays in the box for the session, and nowhere on disk.
    EXPECT_EQ(r->Txt_Passw->text(), "s3cret-Pass");
    QFile ini(t.optionsStore->FilePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("s3cret-Pass"));
    // The option exists but is empty; "missing" would mean it was never written.
    EXPECT_EQ(t.optionsStore->ReadOption("Rcon_Pass", "missing"), "");
}

TEST(RemotePassword, KeptInTheSecretStoreAndAPlainValueMovedThere) {
    TestApp t;
    MemorySecretStore store;
    // An earlier version stored the password in the clear.
    t.optionsStore->WriteOption("Rcon_Pass", "old-plain");
    // The App gets the memory store in its services, so the password goes through that store.
    t.app = std::make_unique<App>(t.folder.Path(), PlatformServices{&t.dialogs, &t.processes, &t.programEnd,
                                                                    t.optionsStore.get(), nullptr, &store});
    t.StartUp();
    Frm_Remote* r = &t.app->FrmRemote();
    // The plain value from the options is shown in the password box at start-up.
    EXPECT_EQ(r->Txt_Passw->text(), "old-plain");
    r->show();
    // Ok moves the password into the store and replaces the option with the marker.
    QTest::mouseClick(r->Cmd_Ok, Qt::LeftButton);
    EXPECT_EQ(store.secrets.value("Rcon_Pass"), "old-plain");
    EXPECT_EQ(t.optionsStore->ReadOption("Rcon_Pass", ""), Frm_Remote::StoredPasswordMarker());

    // The next start reads it back from the store.
    t.app = std::make_unique<App>(t.folder.Path(), PlatformServices{&t.dialogs, &t.processes, &t.programEnd,
                                                                    t.optionsStore.get(), nullptr, &store});
    // A fresh App on the same folder and store reads the password back through the marker.
    t.StartUp();
    r = &t.app->FrmRemote();
    EXPECT_EQ(r->Txt_Passw->text(), "old-plain");
    QFile ini(t.optionsStore->FilePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("old-plain"));
    // No message, since the store answered every request.
    EXPECT_TRUE(t.dialogs.shownTexts.isEmpty());
}

namespace {
// A store that answers only when the test says so, as a slow desktop store does.
class DeferredSecretStore : public SecretStore {
  public:
    // Callbacks of outstanding reads, called later by the test to answer.
    std::vector<ReadDone> reads;
    // Holds the callback instead of calling it, so start-up finishes with the read still open.
    void ReadSecret(const QString&, ReadDone done) override { reads.push_back(std::move(done)); }
    // Writes and deletes succeed at once without keeping anything.
    void WriteSecret(const QString&, const QString&, WriteDone done) override { done(true); }
    void DeleteSecret(const QString&, WriteDone done) override { done(true); }
};
}  // namespace

TEST(RemotePassword, StartUpDoesNotWaitForTheStoreAndTypedTextWins) {
    // Runs once with the store answering first and once with the operator typing first.
    for (const bool typeFirst : {false, true}) {
        TestApp t;
        DeferredSecretStore store;
        t.optionsStore->WriteOption("Rcon_Pass", Frm_Remote::StoredPasswordMarker());
        t.app = std::make_unique<App>(
            t.folder.Path(),
            PlatformServices{&t.dialogs, &t.processes, &t.programEnd, t.optionsStore.get(), nullptr, &store});
        t.StartUp();  // returns with the store's answer still outstanding
        Frm_Remote& r = t.app->FrmRemote();
        // Start-up asked for exactly one read.
        ASSERT_EQ(store.reads.size(), 1u);
        // The box stays empty while the answer is outstanding.
        EXPECT_EQ(r.Txt_Passw->text(), "");
        if (typeFirst) {
            r.show();
            QTest::keyClicks(r.Txt_Passw, "typed");
        }
        // The late answer arrives; text the operator typed in the meantime is not overwritten.
        store.reads[0](true, "from-store");
        EXPECT_EQ(r.Txt_Passw->text(), typeFirst ? "typed" : "from-store");
    }
}

TEST(RemotePassword, OkKeepsTheStoredPasswordTheStoreDidNotGiveBack) {
    // The store does not answer at start-up (locked, slow); later it does again.
    for (const bool typeOne : {false, true}) {
        TestApp t;
        MemorySecretStore store;
        store.secrets.insert("Rcon_Pass", "kept-pass");
        // The start-up read fails, as with a locked store; the store answers again before Ok.
        store.answers = false;
        t.optionsStore->WriteOption("Rcon_Pass", Frm_Remote::StoredPasswordMarker());
        t.app = std::make_unique<App>(
            t.folder.Path(),
            PlatformServices{&t.dialogs, &t.processes, &t.programEnd, t.optionsStore.get(), nullptr, &store});
        t.StartUp();
        Frm_Remote& r = t.app->FrmRemote();
        EXPECT_EQ(r.Txt_Passw->text(), "");
        store.answers = true;
        r.show();
        if (typeOne) QTest::keyClicks(r.Txt_Passw, "new-pass");
        // Ok after a failed read keeps the marker. An untouched box keeps the stored secret, and a
        // typed one replaces it.
        QTest::mouseClick(r.Cmd_Ok, Qt::LeftButton);
        // An empty box the operator never touched is not an emptied password.
        EXPECT_EQ(t.optionsStore->ReadOption("Rcon_Pass", ""), Frm_Remote::StoredPasswordMarker());
        EXPECT_EQ(store.secrets.value("Rcon_Pass"), typeOne ? "new-pass" : "kept-pass");
    }
}

TEST(RemotePassword, AnEmptiedBoxRemovesTheStoredSecret) {
    TestApp t;
    MemorySecretStore store;
    t.app = std::make_unique<App>(t.folder.Path(), PlatformServices{&t.dialogs, &t.processes, &t.programEnd,
                                                                    t.optionsStore.get(), nullptr, &store});
    t.StartUp();
    Frm_Remote& r = t.app->FrmRemote();
    r.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    // The click gives the box focus, so the key clicks that follow reach it.
    QTest::mouseClick(r.Txt_Passw, Qt::LeftButton);
    QTest::keyClicks(r.Txt_Passw, "to-be-cleared");
    QTest::mouseClick(r.Cmd_Ok, Qt::LeftButton);
    ASSERT_EQ(store.secrets.value("Rcon_Pass"), "to-be-cleared");

    r.show();
    QTest::mouseClick(r.Txt_Passw, Qt::LeftButton);
    // Ctrl+A selects all and Backspace empties the box, an edit the window counts as an emptied
    // password.
    QTest::keyClick(r.Txt_Passw, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(r.Txt_Passw, Qt::Key_Backspace);
    QTest::mouseClick(r.Cmd_Ok, Qt::LeftButton);
    // The option is now present but empty, and the secret is deleted from the store.
    EXPECT_EQ(t.optionsStore->ReadOption("Rcon_Pass", "missing"), "");
    EXPECT_FALSE(store.secrets.contains("Rcon_Pass"));
    EXPECT_TRUE(t.dialogs.shownTexts.isEmpty());
}

// Status to a port where nobody answers: after the wait the operator is told so; the reply box stays empty.
TEST_F(RemoteWindow, StatusWithoutAnswerIsReportedAfterTheWait) {
    const QString noAnswer =
        QStringLiteral("No answer came from 127.0.0.1, port %1, within 3 seconds.").arg(peer.PortText());
    t.dialogs.ExpectMessage(noAnswer, MsgAnswer::Ok, MsgIcon::Information);
    Click(r->Cmd_Status);
    ASSERT_TRUE(peer.WaitFor(1));
    // Allows up to 20 s, well past the 3 seconds the message names, for the message to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs.shownTexts.size() == 1; }, 20000));
    EXPECT_EQ(t.dialogs.shownTexts[0], noAnswer);
    // No reply text was added to the box while waiting.
    EXPECT_EQ(r->OntvText(), "");
}

// An answer ends the wait. The main window's Send to a port where nobody answers, sent after the answer
// came, is told about only once its own wait is over, which is after the Status's would have been.
TEST_F(RemoteWindow, AnAnswerToStatusEndsTheWait) {
    Click(r->Cmd_Status);
    ASSERT_TRUE(peer.WaitFor(1));
    peer.Answer({ServerPrint("map: oa_dm1\n")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->OntvText() == "map: oa_dm1\r\n"; }, 5000));

    // A peer that receives datagrams and never answers.
    UdpPeer silent;
    // Rows naming the silent peer's address and port, which the main window's Receive sends to.
    for (const char* cvar : {"net_ip", "net_port"}) {
        SettingRow row;
        row.setType = "+set";
        row.cvar = cvar;
        row.value = QString(cvar) == "net_ip" ? QStringLiteral("127.0.0.1") : silent.PortText();
        AppendRow(w->settingsCommands->CommandLine, row);
    }
    // Puts the document in its open state before the Receive menu item is triggered.
    w->documents->Document().SetDocumentUiState(DocumentUiState::DocumentOpenState);
    const QString noAnswer =
        QStringLiteral("No answer came from 127.0.0.1, port %1, within 3 seconds.").arg(silent.PortText());
    t.dialogs.ExpectMessage(noAnswer, MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuEdit_ReceiveFromServer");
    ASSERT_TRUE(silent.WaitFor(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t.dialogs.shownTexts.isEmpty(); }, 20000));
    // Lets any message still queued come up before the list is compared.
    QApplication::processEvents();
    // Exactly one message, for the silent port; none came for the answered Status.
    EXPECT_EQ(t.dialogs.shownTexts, QStringList{noAnswer});
}
