/*
 * Tests the downloader against servers on the loopback: a scripted server with fixed routes, an
 * endless one and a dribbling one, each built inside the test. Each test calls DownloadFile, which
 * returns a bool only when the download is over but runs the event loop meanwhile, so
 * QTimer::singleShot callbacks can fire in the middle of a call. The checks share one rule: a call
 * either writes the accepted body unchanged under the local name or leaves any earlier file byte
 * for byte, and it leaves no other file, no busy state and no override cursor. Further tests cover
 * proxy choice, input checks made before any request, cancelling, failed writes, the size bound
 * and small text helpers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <optional>

#include "platform/Processes.h"
#include "services/Downloader.h"
#include "services/WebAddresses.h"
#include "support/FullDisk.h"
#include "support/ScriptedHttpServer.h"

namespace {

// Options for the "Direct" access type with empty proxy host and port; the timeout is text because
// some tests pass text that is not a number.
DownloadOptions Direct(const QString& timeout = QStringLiteral("5")) {
    return {QStringLiteral("Direct"), timeout, QString(), QString()};
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // The marker stands in for an unreadable file, so that a check against an expected body fails
    // visibly and does not match an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A null saved value is taken to mean the variable was absent, so it is removed again rather than
// set to an empty value.
void RestoreVariable(const char* name, const QByteArray& saved) {
    if (saved.isNull())
        qunsetenv(name);
    else
        qputenv(name, saved);
}

// Clears the desktop's proxy variables for one test, so "Default" means a direct connection.
class ProxyEnvironment {
  public:
    ProxyEnvironment() {
        // Each value is saved before its variable is cleared, in kNames order, so that saved_[i]
        // belongs to kNames[i] when the destructor puts it back.
        for (const char* name : kNames) {
            saved_.append(qgetenv(name));
            qunsetenv(name);
        }
    }
    ~ProxyEnvironment() {
        for (size_t i = 0; i < kNames.size(); ++i) RestoreVariable(kNames[i], saved_[qsizetype(i)]);
    }

  private:
    // Lower and upper case spellings are both cleared.
    static constexpr std::array<const char*, 6> kNames = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                                          "HTTPS_PROXY", "no_proxy",   "NO_PROXY"};
    QList<QByteArray> saved_;
};

// A size bound none of the answers here comes near.
constexpr qint64 kBound = 1024 * 1024;

// The file content put in place before a download; after any failed download the file must still
// read exactly this.
const QByteArray kOldNotice = "ID=updates.dat\r\nthe notice of last time\r\n";

}  // namespace

TEST(Download, AnswersOfTheServerDecideTheResult) {
    ScriptedHttpServer server;
    // The address of the port that ClosedPort() gives, for the case where the connection is
    // refused.
    const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort());
    const QByteArray stall = ScriptedHttpServer::Stall();
    struct Case {
        const char* what;
        int status;  // 0: the server never answers
        QByteArray body;
        QString timeout;
        // The table expects true only for status 200 whose first line, ended by CR LF, LF or the
        // end of the body, is exactly "ID=" and the local name: case counts, and a trailing blank
        // or an empty first line fails.
        bool result;
        bool refusedPort = false;
    } cases[] = {
        {"good notice", 200, "ID=updates.dat\r\nVersion 6.02 is out\r\n\r\n\xA4 end\r\n", "5", true},
        {"identity line only, no line end", 200, "ID=updates.dat", "5", true},
        {"LF line ends", 200, "ID=updates.dat\nx\n", "5", true},
        {"404", 404, "<html>Not Found</html>", "5", false},
        {"500 with a good body", 500, "ID=updates.dat\r\n", "5", false},
        {"error page", 200, "<html><body>Oops</body></html>", "5", false},
        {"another file's identity", 200, "ID=dblist.bin\r\nx\r\n", "5", false},
        {"identity in other case", 200, "ID=Updates.dat\r\nx\r\n", "5", false},
        {"empty first line", 200, "\r\nID=updates.dat\r\n", "5", false},
        {"blank after the identity", 200, "ID=updates.dat \r\n", "5", false},
        {"empty body", 200, "", "5", false},
        {"stalled server", 0, "", "1", false},
        {"refused connection", 200, "ID=updates.dat\r\n", "5", false, true},
    };
    // Each case gets a fresh folder holding the old notice, so that a failed download can be told
    // from one that wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Status 0 routes to Stall(), and that case uses the timeout "1" so that the wait ends
        // after about a second.
        server.routes["/updates/updates.dat"] =
            c.status ? ScriptedHttpServer::Answer(c.status, c.body) : stall;
        QTemporaryDir dir;
        const QString file = dir.filePath("updates.dat");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kOldNotice);
        }
        Downloader getFile;
        const bool ok = getFile.DownloadFile(
            c.refusedPort ? refused : server.Base(), QStringLiteral("/updates/updates.dat"),
            QStringLiteral("updates.dat"), dir.path(), Direct(c.timeout), kBound);
        EXPECT_EQ(ok, c.result);
        // Whatever the outcome, the call must end with the downloader idle and no override cursor
        // left behind.
        EXPECT_FALSE(getFile.Busy());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // Accepted bytes are written unchanged; on any failure the earlier copy is still whole.
        EXPECT_EQ(ReadFile(file), c.result ? c.body : kOldNotice);
        // QDir::Hidden also lists dot files, so a temporary or partial file left next to the
        // target would show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"updates.dat"});
    }
}

TEST(Download, WritesTheAnswerUnchangedUnderTheLocalName) {
    ScriptedHttpServer server;
    // The local name holds a blank, which the address must carry encoded and the file name must
    // keep as it is.
    const QByteArray body = "ID=Bots 1.dat\r\n^1Red\xA4sarge\xA4I Can Win\xA4red\xA4\x30\r\n\r\nlast";
    server.routes["/botdatabase/Bots 1.dat"] = ScriptedHttpServer::Answer(200, body);
    QTemporaryDir dir;
    Downloader getFile;
    ASSERT_TRUE(getFile.DownloadFile(server.Base(), QStringLiteral("/botdatabase/Bots 1.dat"),
                                     QStringLiteral("Bots 1.dat"), dir.path(), Direct(), kBound));
    EXPECT_EQ(ReadFile(dir.filePath("Bots 1.dat")), body);
    // The server sees the blank as %20, while the file on disk, checked above, keeps the plain
    // name.
    EXPECT_EQ(server.targets, QStringList{"/botdatabase/Bots%201.dat"});
}

TEST(Download, BadInputFailsBeforeAnyRequest) {
    ScriptedHttpServer server;
    server.routes["/updates/updates.dat"] = ScriptedHttpServer::Answer(200, "ID=updates.dat\r\n");
    // A valid proxy setup that points at the scripted server; the two lambdas below each change
    // one field of it, so each case has exactly one bad input.
    const DownloadOptions proxyAt{QStringLiteral("Proxy"), QStringLiteral("5"), QStringLiteral("127.0.0.1"),
                                  QString::number(server.Port())};
    auto withPort = [&](const QString& port) {
        DownloadOptions o = proxyAt;
        o.port = port;
        return o;
    };
    auto withProxy = [&](const char* proxy) {
        DownloadOptions o = proxyAt;
        o.proxy = QString::fromLatin1(proxy);
        return o;
    };
    struct Case {
        const char* what;
        QString base;
        const char* localName;
        DownloadOptions options;
    } cases[] = {
        {"empty local name", server.Base(), "", Direct()},
        {"local name with a folder", server.Base(), "sub/updates.dat", Direct()},
        {"local name going up", server.Base(), "../updates.dat", Direct()},
        {"local name with a backslash", server.Base(), "..\\updates.dat", Direct()},
        {"local name ..", server.Base(), "..", Direct()},
        {"local name read as a resource path", server.Base(), ":updates.dat", Direct()},
        {"proxy without a port", server.Base(), "updates.dat", withPort("")},
        {"proxy port 0", server.Base(), "updates.dat", withPort("0")},
        {"proxy port 65536", server.Base(), "updates.dat", withPort("65536")},
        {"proxy port negative", server.Base(), "updates.dat", withPort("-8080")},
        {"proxy port not a number", server.Base(), "updates.dat", withPort("80a")},
        {"proxy without a host", server.Base(), "updates.dat", withProxy("  ")},
        {"timeout not a number", server.Base(), "updates.dat", Direct("twenty")},
        {"timeout empty", server.Base(), "updates.dat", Direct("")},
        {"timeout zero", server.Base(), "updates.dat", Direct("0")},
        {"timeout negative", server.Base(), "updates.dat", Direct("-1")},
        {"not a web address", "ftp://127.0.0.1", "updates.dat", Direct()},
        {"a local file address", "file:///etc", "updates.dat", Direct()},
        {"no base address", "", "updates.dat", Direct()},
    };
    // One folder serves all cases, so the check after the loop shows that no case created anything
    // in it.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Downloader getFile;
        EXPECT_FALSE(getFile.DownloadFile(c.base, QStringLiteral("/updates/updates.dat"),
                                          QString::fromLatin1(c.localName), dir.path(), c.options, kBound));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // No case reached the server: every input is refused before a request is made.
    EXPECT_TRUE(server.targets.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // A port with blanks around it is still a port.
    Downloader getFile;
    // The base address cannot be reached directly, so success shows that the request went through
    // the proxy on the port taken from " port ".
    EXPECT_TRUE(getFile.DownloadFile(QStringLiteral("http://tarvane-test.invalid"),
                                     QStringLiteral("/updates/updates.dat"), QStringLiteral("updates.dat"),
                                     dir.path(), withPort(u' ' + QString::number(server.Port()) + u' '),
                                     kBound));
}

TEST(Download, AccessTypeSelectsTheProxyAndUnknownTextKeepsIt) {
    // With the desktop proxy variables cleared, "Default" can only mean a direct connection.
    ProxyEnvironment cleanEnvironment;
    ScriptedHttpServer proxy;
    proxy.routes["/updates/updates.dat"] = ScriptedHttpServer::Answer(200, "ID=updates.dat\r\n");
    const QString elsewhere = QStringLiteral("http://tarvane-test.invalid");
    QTemporaryDir dir;
    Downloader getFile;
    // The proxy host and port always point at the scripted server; only the access text changes
    // between calls. All calls share one Downloader, which is what lets unknown text keep the
    // previous choice.
    auto download = [&](const QString& base, const char* access) {
        const DownloadOptions options{QString::fromLatin1(access), QStringLiteral("5"),
                                      QStringLiteral("127.0.0.1"), QString::number(proxy.Port())};
        return getFile.DownloadFile(base, QStringLiteral("/updates/updates.dat"),
                                    QStringLiteral("updates.dat"), dir.path(), options, kBound);
    };

    ASSERT_TRUE(download(elsewhere, "Proxy"));
    // A request through the proxy carries the full address as its target, while a direct one
    // carries only the path; this is how the targets tell the two apart.
    EXPECT_EQ(proxy.targets.value(0), elsewhere + "/updates/updates.dat");
    // Not one of the three: the proxy stays.
    ASSERT_TRUE(download(elsewhere, "Automatic"));
    EXPECT_EQ(proxy.targets.value(1), elsewhere + "/updates/updates.dat");
    ASSERT_TRUE(download(elsewhere, ""));
    EXPECT_EQ(proxy.targets.value(2), elsewhere + "/updates/updates.dat");
    // Direct: the request goes to the server itself.
    ASSERT_TRUE(download(proxy.Base(), "Direct"));
    EXPECT_EQ(proxy.targets.value(3), "/updates/updates.dat");
    // Unknown text keeps the choice of the call before: after "Direct" that is direct, so the
    // target is the bare path.
    ASSERT_TRUE(download(proxy.Base(), "Automatic"));
    EXPECT_EQ(proxy.targets.value(4), "/updates/updates.dat");
    // Default with no proxy configured on the desktop: direct as well.
    ASSERT_TRUE(download(proxy.Base(), "Default"));
    EXPECT_EQ(proxy.targets.value(5), "/updates/updates.dat");
}

TEST(Download, DefaultAccessUsesTheDesktopProxy) {
    ProxyEnvironment cleanEnvironment;
    ScriptedHttpServer proxy;
    proxy.routes["/updates/updates.dat"] = ScriptedHttpServer::Answer(200, "ID=updates.dat\r\n");
    // Points the desktop proxy variable at the scripted server; ProxyEnvironment puts the old
    // value back when the test ends.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.Port()).toLatin1());
    QTemporaryDir dir;
    Downloader getFile;
    ASSERT_TRUE(getFile.DownloadFile(QStringLiteral("http://tarvane-test.invalid"),
                                     QStringLiteral("/updates/updates.dat"), QStringLiteral("updates.dat"),
                                     dir.path(), {QStringLiteral("Default"), QStringLiteral("5"), {}, {}},
                                     kBound));
    // The full address as the target shows that "Default" sent the request through the desktop
    // proxy.
    EXPECT_EQ(proxy.targets, QStringList{"http://tarvane-test.invalid/updates/updates.dat"});
}

TEST(Download, SecondCallWhileBusyCancelsBothThenTheNextWorks) {
    ScriptedHttpServer server;
    server.routes["/updates/slow"] = ScriptedHttpServer::Stall();
    server.routes["/updates/updates.dat"] = ScriptedHttpServer::Answer(200, "ID=updates.dat\r\nnew\r\n");
    QTemporaryDir dir;
    const QString file = dir.filePath("updates.dat");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOldNotice);
    }
    Downloader getFile;
    bool busySeen = false;
    bool hourglassSeen = false;
    bool second = true;
    // This fires 200 ms into the first call, from inside its event loop, while the stalled route
    // keeps it running.
    QTimer::singleShot(200, [&] {
        busySeen = getFile.Busy();
        hourglassSeen = QGuiApplication::overrideCursor() != nullptr;
        // Calling DownloadFile again while busy returns false and also ends the running call.
        second = getFile.DownloadFile(server.Base(), QStringLiteral("/updates/updates.dat"),
                                      QStringLiteral("updates.dat"), dir.path(), Direct(), kBound);
        // The busy test does not touch the pointer: the first download still shows it.
        hourglassSeen = hourglassSeen && QGuiApplication::overrideCursor() != nullptr;
    });
    // A 30 s timeout on a stalled route: the call can only end early because the second call
    // cancels it.
    const bool first = getFile.DownloadFile(server.Base(), QStringLiteral("/updates/slow"),
                                            QStringLiteral("updates.dat"), dir.path(), Direct("30"), kBound);
    EXPECT_TRUE(busySeen);
    EXPECT_TRUE(hourglassSeen);
    EXPECT_FALSE(second);
    EXPECT_FALSE(first);
    EXPECT_FALSE(getFile.Busy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Only the slow route was asked for, so the second call made no request.
    EXPECT_EQ(server.targets, QStringList{"/updates/slow"});
    EXPECT_EQ(ReadFile(file), kOldNotice);

    // After the cancelled pair the same Downloader downloads normally and replaces the old notice.
    ASSERT_TRUE(getFile.DownloadFile(server.Base(), QStringLiteral("/updates/updates.dat"),
                                     QStringLiteral("updates.dat"), dir.path(), Direct(), kBound));
    EXPECT_EQ(ReadFile(file), "ID=updates.dat\r\nnew\r\n");
}

TEST(Download, CancelAndPointerRestoreEndARunningDownload) {
    ScriptedHttpServer server;
    server.routes["/updates/slow"] = ScriptedHttpServer::Stall();
    QTemporaryDir dir;
    Downloader getFile;
    // What the update window's Ok does while the fetch runs.
    QTimer::singleShot(200, [&] {
        getFile.RestorePointer();
        getFile.Cancel();
    });
    EXPECT_FALSE(getFile.DownloadFile(server.Base(), QStringLiteral("/updates/slow"),
                                      QStringLiteral("updates.dat"), dir.path(), Direct("30"), kBound));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // No earlier file existed and no body came, so no file must be created at all.
    EXPECT_FALSE(QFile::exists(dir.filePath("updates.dat")));
    // Nothing to cancel now: no effect.
    getFile.Cancel();
    // Both calls are made with no download running and must leave the cursor unset.
    getFile.RestorePointer();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A write that fails (no folder, a full disk, a folder in the place of the file: root ignores folder
// permissions) gives false, and what was there stays byte for byte.
TEST(Download, FailedWriteGivesFalse) {
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    ScriptedHttpServer server;
    server.routes["/updates/updates.dat"] =
        ScriptedHttpServer::Answer(200, "ID=updates.dat\r\n" + QByteArray(4096, 'n'));
    const struct {
        const char* what;
        const char* folder;
        const char* kept;  // a file that must stay as it was
        rlim_t room;       // a full disk with this much room; 0: none
    } cases[] = {
        {"no such folder", "no-such-folder", nullptr, 0},
        {"a full disk", "", "updates.dat", 100},
        {"a folder in the place of the file", "", "updates.dat/kept.txt", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        // For cases with a kept file, its parent folders are made first; in the last case this
        // makes updates.dat a folder with kept.txt inside it.
        if (c.kept) {
            QDir().mkpath(QFileInfo(dir.filePath(c.kept)).path());
            QFile f(dir.filePath(c.kept));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("ID=updates.dat\r\nold\r\n") > 0);
        }
        Downloader getFile;
        bool ok;
        {
            // The full disk lasts only for the download; leaving the block ends it before the file
            // is read back.
            std::optional<FullDisk> full;
            if (c.room) full.emplace(c.room);
            ok =
                getFile.DownloadFile(server.Base(), QStringLiteral("/updates/updates.dat"),
                                     QStringLiteral("updates.dat"), dir.filePath(c.folder), Direct(), kBound);
        }
        EXPECT_FALSE(ok);
        // Every failed write must also leave a message for the user.
        EXPECT_FALSE(getFile.LastErrorText().isEmpty());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        if (c.kept) {
            QFile f(dir.filePath(c.kept));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "ID=updates.dat\r\nold\r\n");
            // The folder still holds only updates.dat, so no temporary copy was left behind.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList{"updates.dat"});
        }
    }
}

TEST(Download, FirstLineStopsAtAnyLineEnd) {
    EXPECT_EQ(FirstLineOf(""), "");
    EXPECT_EQ(FirstLineOf("ID=a"), "ID=a");
    EXPECT_EQ(FirstLineOf("ID=a\r\nb"), "ID=a");
    EXPECT_EQ(FirstLineOf("ID=a\rb"), "ID=a");
    EXPECT_EQ(FirstLineOf("ID=a\nb"), "ID=a");
    // Each byte above 0x7F maps to the code point of the same value, as Latin-1 does.
    EXPECT_EQ(FirstLineOf("ID=\xE9t\xE9.dat\r\n"), QString::fromUtf8("ID=\u00e9t\u00e9.dat"));
}

TEST(Download, WebAddressesAreHttpsAndFollowTheEnvironment) {
    const QByteArray savedHome = qgetenv("TARVANE_HOME_URL");
    const QByteArray savedBots = qgetenv("TARVANE_BOTDB_URL");
    qunsetenv("TARVANE_HOME_URL");
    qunsetenv("TARVANE_BOTDB_URL");
    // With both variables unset the built-in addresses are used: each one uses https and none ends
    // in a slash.
    for (const QString& address :
         {HomePageAddress(), BotDatabaseAddress(), GameWebsiteAddress(), FragmoorWebsiteAddress()}) {
        EXPECT_TRUE(address.startsWith("https://")) << address.toStdString();
        EXPECT_FALSE(address.endsWith(u'/')) << address.toStdString();
    }
    qputenv("TARVANE_HOME_URL", "http://127.0.0.1:8080/");
    qputenv("TARVANE_BOTDB_URL", "http://127.0.0.1:8081");
    // The overrides are used as given, except that a trailing slash is dropped.
    EXPECT_EQ(HomePageAddress(), "http://127.0.0.1:8080");
    EXPECT_EQ(BotDatabaseAddress(), "http://127.0.0.1:8081");
    // Puts back or removes both variables, so later tests see the environment as it was.
    RestoreVariable("TARVANE_HOME_URL", savedHome);
    RestoreVariable("TARVANE_BOTDB_URL", savedBots);
}

TEST(Download, VersionTextAndUpdateNotice) {
    EXPECT_EQ(FormatVersionText(), "6.01");
    // The same formatting with explicit arguments: 10, 2, 0 gives "10.20".
    EXPECT_EQ(FormatVersionText(10, 2, 0), "10.20");
    // Each line equal to "ID=updates.dat" becomes the version sentence and a blank line, and each
    // other line is copied with a line end. The second case traces as "New: 6.02\n", then "\n" for
    // the empty line, then the version sentence again, then "ID=Updates.dat\n", because the match
    // is case-sensitive.
    EXPECT_EQ(BuildUpdateNoticeText({"ID=updates.dat"}, "6.01"), "You have Tarvane version 6.01\n\n");
    EXPECT_EQ(
        BuildUpdateNoticeText({"ID=updates.dat", "New: 6.02", "", "ID=updates.dat", "ID=Updates.dat"},
                              "6.01"),
        "You have Tarvane version 6.01\n\nNew: 6.02\n\nYou have Tarvane version 6.01\n\nID=Updates.dat\n");
}

namespace {

// A server whose answer has no announced length and does not end: it sends until `limit` bytes, then
// keeps the connection open and silent.
class EndlessServer : public QObject {
  public:
    explicit EndlessServer(qint64 limit) : limit_(limit) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            // The server object owns each socket, so sockets are deleted along with it.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // Waits for the blank line that ends the request headers; a positive sent count
                // means the answer has already started, so a request is answered only once.
                if (!socket->readAll().contains("\r\n\r\n") || sent > 0) return;
                // No Content-Length and no close ever come, so the client cannot know where the
                // body ends and has to stop it by size.
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nID=updates.dat\r\n");
                More(socket);
            });
            // Each flushed write asks for the next chunk, which keeps the stream going without a
            // timer.
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { More(socket); });
        });
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    qint64 sent = 0;

  private:
    void More(QTcpSocket* socket) {
        // A new 64 KiB chunk is queued only once the last one has been flushed, and only until
        // limit_ is reached; with a limit of 8 * 64 KiB that is eight chunks.
        if (sent >= limit_ || socket->bytesToWrite() > 0) return;
        const QByteArray chunk(64 * 1024, 'x');
        sent += socket->write(chunk);
    }
    QTcpServer server_;
    qint64 limit_;
};

}  // namespace

TEST(Download, AnAnswerPastTheSizeBoundStopsAndKeepsTheEarlierCopy) {
    constexpr qint64 bound = 64 * 1024;
    ScriptedHttpServer server;
    const QByteArray head = "ID=updates.dat\r\n";
    // 16 bytes of identity line plus 65520 fill bytes make exactly 65536, the bound itself.
    const QByteArray fits = head + QByteArray(bound - head.size(), 'f');
    server.routes["/updates/fits"] = ScriptedHttpServer::Answer(200, fits);
    // One byte past the bound, with the length announced by the scripted server.
    server.routes["/updates/over"] = ScriptedHttpServer::Answer(200, fits + 'o');
    // The endless server can send eight times the bound, so the bound is crossed long before it
    // stops.
    EndlessServer endless(8 * bound);
    struct Case {
        const char* what;
        QString base, path;
        bool result;
    } cases[] = {
        {"exactly the bound", server.Base(), "/updates/fits", true},
        {"one byte over, length announced", server.Base(), "/updates/over", false},
        {"no length and no end", endless.Base(), "/updates/updates.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath("updates.dat");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kOldNotice);
        }
        Downloader getFile;
        // The 3 s timeout limits how long a case that never stops can run.
        EXPECT_EQ(getFile.DownloadFile(c.base, c.path, QStringLiteral("updates.dat"), dir.path(), Direct("3"),
                                       bound),
                  c.result);
        EXPECT_FALSE(getFile.Busy());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(ReadFile(file), c.result ? fits : kOldNotice);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"updates.dat"});
    }
}

namespace {

// A server that announces a length far over any bound and then sends `chunk` bytes every `everyMs`
// milliseconds without end, counting what it could hand on until the client goes.
class DribblingServer : public QObject {
  public:
    DribblingServer(qint64 chunk, int everyMs) : chunk_(chunk) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // Only the first socket to send complete headers is answered and remembered for
                // the timer.
                if (!socket->readAll().contains("\r\n\r\n") || socket_) return;
                socket_ = socket;
                // The announced length is far above the bound, so a client that checks the
                // announcement can stop before any chunk arrives.
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\nConnection: close\r\n\r\n"
                    "ID=updates.dat\r\n");
                timer_.start();
            });
            // Counts the bytes the socket has handed on, which the test compares against the
            // bound.
            connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 n) { sent += n; });
            // Stops sending once the client has gone, so the timer does not write to a closed
            // socket.
            connect(socket, &QTcpSocket::disconnected, this, [this] { timer_.stop(); });
        });
        timer_.setInterval(everyMs);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
                socket_->write(QByteArray(chunk_, 'x'));
        });
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    qint64 sent = 0;

  private:
    QTcpServer server_;
    QTimer timer_;
    QTcpSocket* socket_ = nullptr;
    qint64 chunk_;
};

}  // namespace

// An answer announced over the bound is stopped at its announcement: at once, however slowly it comes, and
// after taking hardly any of it, not at the time limit nor once the bound has come in.
TEST(Download, AnAnswerAnnouncedOverTheBoundIsStoppedBeforeItsBytesComeIn) {
    constexpr qint64 bound = 64 * 1024;
    const struct {
        const char* what;
        qint64 chunk;
        int everyMs;
    } cases[] = {
        {"sent slowly", 512, 100},       // the bound would take 12.8 s to come in, past the 5 s limit
        {"sent without end", 4096, 10},  // the bound would come in within 0.2 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DribblingServer server(c.chunk, c.everyMs);
        QTemporaryDir dir;
        Downloader getFile;
        EXPECT_FALSE(getFile.DownloadFile(server.Base(), "/updates/updates.dat",
                                          QStringLiteral("updates.dat"), dir.path(), Direct("5"), bound));
        // What the server had handed on when the client stopped: far below the bound.
        EXPECT_LT(server.sent, bound / 4);
        // No earlier file existed, and a refused answer must not leave a new one.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}
