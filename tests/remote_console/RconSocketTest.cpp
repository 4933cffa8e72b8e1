// The remote console socket on its own, against a UDP peer on 127.0.0.1.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>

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

// A flood from the target is read a batch at a time, the event loop running between the batches (here a
// timer, as for a paint or a click); every datagram still arrives whole and in order. A batch ends after 16
// datagrams, or sooner once 64 KB were read.
TEST(RconSocket, AFloodLetsTheEventLoopRunBetweenBatches) {
    const struct {
        const char* what;
        int count;
        int bytes;
        qsizetype largestBatch;
    } floods[] = {
        {"many small datagrams", 150, 20, 16},
        {"a few large ones", 3, 40000, 2},
    };
    for (const auto& f : floods) {
        SCOPED_TRACE(f.what);
        UdpPeer peer;
        RconSocket socket;
        socket.SetRemoteHost("127.0.0.1");
        socket.SetRemotePort(peer.Port());
        QList<QByteArray> kept;
        // A batch is what arrives before an event posted at its first datagram is delivered.
        QList<qsizetype> batches;
        bool inBatch = false;
        QObject batchEnd;
        QObject::connect(&socket, &RconSocket::DataArrival, [&](const QByteArray& d) {
            kept.append(d);
            if (!inBatch) {
                inBatch = true;
                batches.append(0);
                QMetaObject::invokeMethod(
                    &batchEnd, [&] { inBatch = false; }, Qt::QueuedConnection);
            }
            ++batches.last();
        });
        QString error;
        ASSERT_TRUE(socket.SendData("x", &error)) << error.toStdString();
        ASSERT_TRUE(peer.WaitFor(1));
        QList<QByteArray> flood;
        for (int i = 0; i < f.count; ++i)
            flood.append(ServerPrint(QByteArray::number(i).leftJustified(f.bytes, '.')));
        QList<qsizetype> arrivedAtTicks;  // how many had arrived each time the event loop ran the timer
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] { arrivedAtTicks.append(kept.size()); });
        tick.start();
        peer.Answer(flood);  // all of it waits at the socket before the event loop runs again
        ASSERT_TRUE(QTest::qWaitFor([&] { return kept.size() == flood.size(); }, 5000)) << kept.size();
        tick.stop();
        EXPECT_EQ(kept, flood);
        EXPECT_EQ(*std::max_element(batches.begin(), batches.end()), f.largestBatch) << batches.size();
        EXPECT_TRUE(std::any_of(arrivedAtTicks.begin(), arrivedAtTicks.end(), [&](qsizetype n) {
            return n > 0 && n < flood.size();
        })) << "the timer ran only before or after the whole flood";
    }
}
