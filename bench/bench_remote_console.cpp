// A status round trip through the remote console's socket and reply cleaning, against a bare socket
// doing the same exchange; the reply cleaning alone on a 64 KB reply; and the remote console window's
// reply box, whose cost per reply must not grow with the text collected before it; and the window's paints
// while a flood of datagrams comes from the server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QUdpSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "BenchMain.h"
#include "BenchProgram.h"
#include "remote_console/Frm_Remote.h"
#include "remote_console/RconDatagram.h"
#include "remote_console/RconSocket.h"

namespace {

// A status reply of a full server as the engine sends it: three datagrams of about 1,000 bytes.
QList<QByteArray> StatusReply() {
    QList<QByteArray> parts;
    for (int p = 0; p < 3; ++p) {
        QByteArray d("\xFF\xFF\xFF\xFFprint\n");
        if (p == 0)
            d += "map: oa_dm1\nnum score ping name            lastmsg address               qport rate\n";
        while (d.size() < 950) d += "  3    12   48 ^1Player^7Name     0 127.0.0.1:27961       1234 25000\n";
        parts.append(d);
    }
    return parts;
}

// A UDP peer on 127.0.0.1 in its own thread: every datagram it gets is answered with the status reply.
class EchoServer {
  public:
    EchoServer() : reply_(StatusReply()) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~EchoServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    quint16 Port() const { return port_; }
    int Parts() const { return int(reply_.size()); }

  private:
    void Run() {
        char buf[2048];
        while (!stop_) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            if (::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len) <= 0) continue;
            for (const QByteArray& d : reply_)
                ::sendto(fd_, d.constData(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
        }
    }
    QList<QByteArray> reply_;
    int fd_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

const QByteArray& StatusDatagram() {
    static const QByteArray d = RconDatagram(MakeRconHeader(), "password", RconForm::QuotedWord, "status");
    return d;
}

// The program's way: the remote console socket, its event, and the cleaning of each piece.
struct ProgramClient {
    // clean: false leaves out the cleaning, to measure the socket alone.
    ProgramClient(quint16 port, int parts, bool clean = true) : parts_(parts) {
        socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
        socket.SetRemotePort(port);
        QObject::connect(&socket, &RconSocket::DataArrival, [this, clean](const QByteArray& d) {
            // What the window does with each piece.
            shown += clean ? CleanServerReply(RconReplyText(d)).size() : d.size();
            ++arrived;
        });
    }
    void RoundTrip() {
        arrived = 0;
        QString error;
        socket.SendData(StatusDatagram(), &error);
        while (arrived < parts_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    RconSocket socket;
    int parts_;
    int arrived = 0;
    qsizetype shown = 0;
};

// A bare socket sending the same bytes and waiting for the same datagrams.
struct BareClient {
    explicit BareClient(quint16 port, int parts) : port_(port), parts_(parts) {
        socket.bind(QHostAddress::Any, 0);
    }
    void RoundTrip() {
        socket.writeDatagram(StatusDatagram(), QHostAddress::LocalHost, port_);
        for (int got = 0; got < parts_;) {
            if (!socket.hasPendingDatagrams()) socket.waitForReadyRead(1000);
            while (socket.hasPendingDatagrams()) {
                bytes += socket.receiveDatagram().data().size();
                ++got;
            }
        }
    }
    QUdpSocket socket;
    quint16 port_;
    int parts_;
    qsizetype bytes = 0;
};

void BM_StatusRoundTrip_ProgramSocketAndCleaner(benchmark::State& state) {
    EchoServer server;
    ProgramClient client(server.Port(), server.Parts());
    for (auto _ : state) client.RoundTrip();
    benchmark::DoNotOptimize(client.shown);
}
BENCHMARK(BM_StatusRoundTrip_ProgramSocketAndCleaner)->Unit(benchmark::kMicrosecond);

void BM_StatusRoundTrip_BareSocket(benchmark::State& state) {
    EchoServer server;
    BareClient client(server.Port(), server.Parts());
    for (auto _ : state) client.RoundTrip();
    benchmark::DoNotOptimize(client.bytes);
}
BENCHMARK(BM_StatusRoundTrip_BareSocket)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + v.size() / 2;
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// The two ways above measured one after the other give no fair ratio on a shared machine, whose load
// changes from second to second. Here both run in turn within one loop, the one that goes first
// alternating, and each round trip is timed by itself; the medians and their ratio are the verdict.
// The program's socket without the cleaning runs in the same turns, to tell the socket's share.
void BM_StatusRoundTrip_ProgramOverBare(benchmark::State& state) {
    EchoServer server;
    ProgramClient program(server.Port(), server.Parts());
    ProgramClient socketOnly(server.Port(), server.Parts(), false);
    BareClient bare(server.Port(), server.Parts());
    using Clock = std::chrono::steady_clock;
    std::vector<double> programTimes, bareTimes, socketTimes;
    auto timed = [](std::vector<double>& times, auto& client) {
        const auto t0 = Clock::now();
        client.RoundTrip();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    };
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < 3; ++k) {
            switch ((turn + k) % 3) {
                case 0:
                    timed(programTimes, program);
                    break;
                case 1:
                    timed(bareTimes, bare);
                    break;
                default:
                    timed(socketTimes, socketOnly);
                    break;
            }
        }
        ++turn;
    }
    benchmark::DoNotOptimize(program.shown);
    benchmark::DoNotOptimize(bare.bytes);
    const double programUs = Median(programTimes), bareUs = Median(bareTimes);
    state.counters["program_us"] = programUs;
    state.counters["bare_us"] = bareUs;
    state.counters["socket_only_us"] = Median(socketTimes);
    state.counters["ratio"] = bareUs > 0 ? programUs / bareUs : 0;
}
BENCHMARK(BM_StatusRoundTrip_ProgramOverBare)->Unit(benchmark::kMicrosecond)->MinTime(BenchMinSeconds(2.0));

void BM_CleanServerReply_64KB(benchmark::State& state) {
    QString reply = QString(4, QChar(0xFF)) + QStringLiteral("print\n");
    while (reply.size() < 64 * 1024) reply += QStringLiteral("^3seta ^7sv_hostname \"^1Red ^^0Server^7\"\n");
    reply.truncate(64 * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(CleanServerReply(reply));
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_CleanServerReply_64KB);

// What the program adds to a round trip beyond the socket: reading and cleaning the three pieces.
void BM_StatusReply_ReadAndClean(benchmark::State& state) {
    const QList<QByteArray> parts = StatusReply();
    for (auto _ : state)
        for (const QByteArray& d : parts) benchmark::DoNotOptimize(CleanServerReply(RconReplyText(d)));
}
BENCHMARK(BM_StatusReply_ReadAndClean)->Unit(benchmark::kMicrosecond);

// A server print of about `bytes` bytes: cvar lines as "cvarlist" sends them, numbered from `first`.
QByteArray PrintDatagram(int bytes, int first) {
    QByteArray d("\xFF\xFF\xFF\xFFprint\n");
    for (int i = first; d.size() < bytes; ++i)
        d += "S     A sv_setting" + QByteArray::number(i) + " \"^3value ^7number " + QByteArray::number(i) +
             " of the server's settings\"\n";
    return d;
}

// The remote console window, shown, as the program has it.
struct ConsoleProgram : BenchProgram {
    Frm_Remote* w = nullptr;
    QUdpSocket sink;            // the Send of an emptying goes here
    QList<QByteArray> replies;  // 1 KB each
    QList<QByteArray> large;    // 62.5 KB each, to fill the box quickly

    ConsoleProgram() {
        Start();
        w = &app->FrmRemote();
        sink.bind(QHostAddress::LocalHost, 0);
        w->Txt_IP->setText(QStringLiteral("127.0.0.1"));
        w->Txt_Port->setText(QString::number(sink.localPort()));
        w->show();
        for (int i = 0; i < 100; ++i) replies.append(PrintDatagram(1024, i * 20));
        for (int i = 0; i < 16; ++i) large.append(PrintDatagram(64000, i * 1000));
        QCoreApplication::processEvents();
    }
    // What a Send with "Scroll Data" cleared does first: the box is emptied. Then "Scroll Data" is ticked,
    // so every reply after it collects with its separator.
    void Empty() {
        w->Chk_Scroll->setChecked(false);
        w->Cmd_Send_Click();
        w->Chk_Scroll->setChecked(true);
        while (sink.hasPendingDatagrams()) sink.receiveDatagram();
        QCoreApplication::processEvents();
    }
    // A datagram as it arrives by itself: it is handled and the window repaints before the next.
    void Arrive(const QByteArray& d) {
        w->DataControl_DataArrival(d);
        QCoreApplication::processEvents();
    }
    // An emptied box that has then received about `kb` KB.
    void Fill(int kb) {
        Empty();
        int received = 0;
        for (int i = 0; received + 64 <= kb; ++i, received += 64) Arrive(large[i % large.size()]);
        for (int i = 0; received < kb; ++i, ++received) Arrive(replies[i % replies.size()]);
        Check(kb < Frm_Remote::kReplyTailChars / 1024 || w->OntvText().size() == Frm_Remote::kReplyTailChars,
              "the reply box holds its 128 K characters");
    }
    // Milliseconds for `count` 1 KB replies, each arriving by itself.
    double Replies(int count) {
        return TimeMs([&] {
            for (int i = 0; i < count; ++i) Arrive(replies[i % replies.size()]);
        });
    }
    // Milliseconds for the 100 replies of a 100 KB answer until the box is painted with them: read in one
    // go, as the window's socket reads the datagrams that are there, or each painted by itself.
    double Answer(bool paintEach) {
        return TimeMs([&] {
            for (const QByteArray& d : replies) {
                w->DataControl_DataArrival(d);
                if (paintEach) QCoreApplication::processEvents();
            }
            QCoreApplication::processEvents();
        });
    }
};

void CompareReplyBox() {
    ConsoleProgram p;
    std::printf("\nRemote console reply box (1 KB replies; the box keeps the newest 128 K characters):\n");
    constexpr int kTimed = 20;
    std::vector<SizedWork> sizes;
    for (int kb : {10, 100, 1000})
        sizes.push_back({Thousands(kb) + " KB before", kTimed, [&p, kb] {
                             p.Fill(kb);
                             return p.Replies(kTimed);
                         }});
    PrintGrowth("reply into the box, after 10 / 100 / 1,000 KB", RunSizesInTurns(sizes), 1.5, "reply");

    // The 100 KB answer into a full box and into an empty one, in turns.
    const PairedOptions answerPairs{.minPairs = 9, .maxPairs = 40, .minSeconds = 1.0, .minTurnMs = 0};
    for (bool paintEach : {false, true}) {
        const PairedResult answer = RunPairedTimed(
            [&p, paintEach] {
                p.Fill(1000);
                return p.Answer(paintEach);
            },
            [&p, paintEach] {
                p.Empty();
                return p.Answer(paintEach);
            },
            answerPairs);
        PrintTime(paintEach ? "  the same, each datagram painted by itself"
                            : "100 KB answer in 100 datagrams into a full box",
                  answer.aMs, paintEach ? 0 : 300);
        PrintPaired("  into a full box / into an empty box", answer, 0);
    }
    Check(p.w->OntvData->toPlainText() == QString(p.w->OntvText()).remove(u'\r'),
          "the box shows the replies");
    Check(!p.w->OntvData->document()->isUndoAvailable(), "the box keeps no undo record of its replies");
}

// A server that answers a command with a flood, from a thread of its own: `count` datagrams, every 20th of
// 64,000 bytes and the rest of 1 KB, sent in bursts of ten with a short rest between them (so that the
// receiving socket's buffer is not simply overrun), then the datagram "flood end".
class FloodServer {
  public:
    explicit FloodServer(int count) : count_(count) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        small_ = PrintDatagram(1024, 0);
        large_ = PrintDatagram(64000, 0);
        thread_ = std::thread([this] { Run(); });
    }
    ~FloodServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    quint16 Port() const { return port_; }

  private:
    void Run() {
        char buf[2048];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        if (::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len) <= 0) return;
        const auto to = reinterpret_cast<sockaddr*>(&from);
        for (int i = 0; i < count_; ++i) {
            const QByteArray& d = i % 20 == 19 ? large_ : small_;
            ::sendto(fd_, d.constData(), d.size(), 0, to, len);
            if (i % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const QByteArray end = QByteArray("\xFF\xFF\xFF\xFFprint\n") + kEnd;
        ::sendto(fd_, end.constData(), end.size(), 0, to, len);
    }
    int count_;
    int fd_ = -1;
    quint16 port_ = 0;
    QByteArray small_, large_;
    std::thread thread_;

  public:
    static constexpr const char* kEnd = "flood end";
};

// Notes the time of every paint of the widget it watches.
struct PaintTimes : QObject {
    std::vector<std::chrono::steady_clock::time_point> times;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) times.push_back(std::chrono::steady_clock::now());
        return false;
    }
};

// The remote console window shown, "Scroll Data" ticked, and a flood of 10,000 datagrams answering its
// Send: the longest time between two paints of the reply box from the first datagram to the last, the
// window being held up for as long as the event loop does not come round.
void FloodPaintGaps() {
    ConsoleProgram p;
    std::printf("\nRemote console window during a flood of 10,000 datagrams (every 20th of 64 KB):\n");
    const int kDatagrams = BenchSize(10000, 500);
    std::vector<double> gaps;
    for (int round = 0; round < BenchSize(3, 1); ++round) {
        FloodServer server(kDatagrams);
        p.w->Txt_Port->setText(QString::number(server.Port()));
        p.w->Chk_Scroll->setChecked(false);
        p.w->Cmd_Send_Click();  // empties the box and asks for the flood
        p.w->Chk_Scroll->setChecked(true);
        int arrived = 0;
        std::chrono::steady_clock::time_point first, last;
        const QMetaObject::Connection counting =
            QObject::connect(p.w->DataControl, &RconSocket::DataArrival, [&](const QByteArray&) {
                last = std::chrono::steady_clock::now();
                if (arrived++ == 0) first = last;
            });
        PaintTimes paints;
        p.w->OntvData->viewport()->installEventFilter(&paints);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!p.w->OntvText().endsWith(QLatin1String(FloodServer::kEnd)) &&
               std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        QCoreApplication::processEvents();  // the last paint
        p.w->OntvData->viewport()->removeEventFilter(&paints);
        QObject::disconnect(counting);
        Check(p.w->OntvText().endsWith(QLatin1String(FloodServer::kEnd)), "the whole flood arrived");
        // The gaps from the first datagram on, and from the last paint before the last datagram to the
        // first paint after it.
        double longest = 0;
        auto previous = first;
        for (const auto& t : paints.times) {
            if (t < first) continue;
            longest = std::max(longest, std::chrono::duration<double, std::milli>(t - previous).count());
            previous = t;
            if (t > last) break;
        }
        gaps.push_back(longest);
        std::printf("  flood %d: %d of %d datagrams shown in %.0f ms, %zu paints, longest gap %.1f ms\n",
                    round + 1, arrived - 1, kDatagrams,
                    std::chrono::duration<double, std::milli>(last - first).count(), paints.times.size(),
                    longest);
    }
    PrintTime("longest gap between paints during the flood (median)", Median(gaps), 100);
}

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv, [] {
        CompareReplyBox();
        FloodPaintGaps();
        return true;
    });
}
