// The remote console socket on its own, against a UDP peer on 127.0.0.1.
#include <gtest/gtest.h>

#include "UdpPeer.h"
#include "remote_console/RconSocket.h"

TEST(RconSocket, EveryDatagramAHandlerKeepsStaysWhole) {
    UdpPeer peer;
    RconSocket socket;
    socket.SetRemoteHost("127.0.0.1");
    socket.SetRemotePort(peer.Port());
    QList<QByteArray> kept;
    QObject::connect(&socket, &RconSocket::DataArrival,
                     [&](const QByteArray& datagram) { kept.append(datagram); });
    QString error;
    ASSERT_TRUE(socket.SendData("x", &error)) << error.toStdString();
    ASSERT_TRUE(peer.WaitFor(1));
    const QList<QByteArray> replies = {QByteArray(1500, 'a'), "b", QByteArray(60000, 'c'), "", "d"};
    peer.Answer(replies);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.size() == replies.size(); }, 3000)) << kept.size();
    EXPECT_EQ(kept, replies);
}

TEST(RconSocket, ANewHostTextCountsAtTheNextSend) {
    UdpPeer peer;
    RconSocket socket;
    socket.SetRemotePort(peer.Port());
    QString error;
    socket.SetRemoteHost("127.0.0.1");
    EXPECT_TRUE(socket.SendData("one", &error)) << error.toStdString();
    socket.SetRemoteHost("no-such-host.invalid");
    EXPECT_FALSE(socket.SendData("two", &error));
    EXPECT_EQ(error, "Host not found: no-such-host.invalid");
    socket.SetRemoteHost("127.0.0.1");
    EXPECT_TRUE(socket.SendData("three", &error)) << error.toStdString();
    ASSERT_TRUE(peer.WaitFor(2));
    QTest::qWait(100);
    ASSERT_EQ(peer.received.size(), 2);
    EXPECT_EQ(peer.received[0].data(), "one");
    EXPECT_EQ(peer.received[1].data(), "three");
}

TEST(RconSocket, AnAddressOfEveryNetworkMeansThisMachine) {
    const struct {
        const char* host;
        QHostAddress::SpecialAddress server;
    } cases[] = {
        {"0.0.0.0", QHostAddress::LocalHost},
        {"::ffff:0.0.0.0", QHostAddress::LocalHost},
        {"::", QHostAddress::LocalHostIPv6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        UdpPeer peer{QHostAddress(c.server)};
        RconSocket socket;
        socket.SetRemoteHost(c.host);
        socket.SetRemotePort(peer.Port());
        QList<QByteArray> kept;
        QObject::connect(&socket, &RconSocket::DataArrival, [&](const QByteArray& d) { kept.append(d); });
        QString error;
        ASSERT_TRUE(socket.SendData("x", &error)) << error.toStdString();
        ASSERT_TRUE(peer.WaitFor(1));
        // The answer comes from the loopback address, and counts.
        peer.Answer({"answer"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return kept == QList<QByteArray>{"answer"}; }, 2000));
    }
}

// The server's longest answers come as more than a hundred datagrams of its largest piece (a listing of
// every file, "fdir *", is 128), all at once: while the program is busy elsewhere they wait at the socket,
// none lost. The system's usual buffer holds some 90 of them.
TEST(RconSocket, ALongAnswerWaitsWholeWhileTheProgramIsBusy) {
    UdpPeer peer;
    RconSocket socket;
    socket.SetRemoteHost("127.0.0.1");
    socket.SetRemotePort(peer.Port());
    QList<QByteArray> kept;
    QObject::connect(&socket, &RconSocket::DataArrival, [&](const QByteArray& d) { kept.append(d); });
    QString error;
    ASSERT_TRUE(socket.SendData("x", &error)) << error.toStdString();
    ASSERT_TRUE(peer.WaitFor(1));
    QList<QByteArray> answer;
    for (int i = 0; i < 150; ++i) answer.append(ServerPrint(QByteArray::number(i).leftJustified(1007, '.')));
    peer.Answer(answer);  // all of it waits at the socket before the event loop runs again
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept.size() == answer.size(); }, 5000));
    EXPECT_EQ(kept.size(), answer.size());
    EXPECT_TRUE(kept == answer);
}

// Every datagram that waits at the socket is read at one wake-up and handed on together, in order, each
// also by itself before; a datagram from another port among them is dropped unseen.
TEST(RconSocket, EveryDatagramThatWaitsIsReadAtOneWakeUp) {
    const struct {
        const char* what;
        int count;
        int bytes;
    } bursts[] = {
        {"many small datagrams", 150, 20},
        {"many of the server's largest piece", 150, 1007},
        {"a few large ones", 3, 40000},
    };
    for (const auto& b : bursts) {
        SCOPED_TRACE(b.what);
        UdpPeer peer;
        UdpPeer stranger;
        RconSocket socket;
        socket.SetRemoteHost("127.0.0.1");
        socket.SetRemotePort(peer.Port());
        QList<QByteArray> kept;
        QList<QList<QByteArray>> wakeUps;
        QObject::connect(&socket, &RconSocket::DataArrival, [&](const QByteArray& d) { kept.append(d); });
        QObject::connect(&socket, &RconSocket::DataArrivals, [&](const QList<QByteArray>& all) {
            EXPECT_EQ(kept.mid(kept.size() - all.size()), all) << "each was reported by itself before";
            wakeUps.append(all);
        });
        QString error;
        ASSERT_TRUE(socket.SendData("x", &error)) << error.toStdString();
        ASSERT_TRUE(peer.WaitFor(1));
        QList<QByteArray> burst;
        for (int i = 0; i < b.count; ++i)
            burst.append(ServerPrint(QByteArray::number(i).leftJustified(b.bytes, '.')));
        // All of it waits at the socket before the event loop runs again.
        const QNetworkDatagram& asked = peer.received.last();
        for (const QByteArray& d : burst) {
            peer.socket.writeDatagram(d, asked.senderAddress(), asked.senderPort());
            stranger.socket.writeDatagram(ServerPrint("stranger"), asked.senderAddress(), asked.senderPort());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return kept.size() >= burst.size(); }, 5000)) << kept.size();
        EXPECT_EQ(kept, burst);
        ASSERT_EQ(wakeUps.size(), 1);
        EXPECT_EQ(wakeUps[0], burst);
    }
}
