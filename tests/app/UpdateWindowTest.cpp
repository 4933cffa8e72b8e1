/*
 * Drives the update-notice and About windows against a local HTTP server. Each test scripts
 * NoticeServer's status, body or stall, and the TARVANE_HOME_URL environment variable points the
 * program's home address at that server. The test then shows a window modally through
 * DialogsDouble and inspects it from the callback that runs while it is shown. The checks cover
 * the text shown, the updates.dat file kept in the program folder, the single failure message, the
 * cleared override cursor, and the request paths the server recorded. A last test starts the whole
 * program to check that both windows centre on the main window and ignore Escape.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "app/App.h"
#include "app/Frm_About.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "app/Frm_Update.h"
#include "platform/OptionsStore.h"
#include "services/WebAddresses.h"
#include "support/Doubles.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/TempProgramFolder.h"
#include "support/TestApp.h"
#include "widgets/HoverButtonDrawing.h"

namespace {

// The product's web location on 127.0.0.1: one notice answer, or none at all (stall).
class NoticeServer : public QObject {
  public:
    // Listens on loopback with port 0, so the system picks a free port. Each connection's bytes
    // are collected until the blank line that ends the request headers. Unless stall is set, one
    // reply with the scripted status and body is then written and the connection closed.
    NoticeServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // Parenting each socket to the server object ties its lifetime to the
                // NoticeServer, so sockets left open by a stalled request go away with the
                // fixture.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    buffer_ += socket->readAll();
                    // Partial reads stay in buffer_ until the header terminator has arrived.
                    if (!buffer_.contains("\r\n\r\n")) return;
                    // For a request line "GET /updates/updates.dat HTTP/1.1", the token at index 1
                    // is "/updates/updates.dat". value(1) gives an empty token if the data holds
                    // no space.
                    paths.append(QString::fromLatin1(buffer_.split(' ').value(1)));
                    buffer_.clear();
                    // A stalled request is still recorded in paths but never answered, so the
                    // client waits until its own timeout or until it is cancelled.
                    if (stall) return;
                    // Content-Length and Connection: close tell the client where the body ends.
                    // Only the numeric status matters, the reason phrase is arbitrary.
                    socket->write("HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // These knobs are public and read on each request, so a test may change them between openings.
    int status = 200;
    QByteArray body;
    bool stall = false;
    // Request paths in arrival order. Tests either clear the list first or compare its whole
    // contents.
    QStringList paths;

  private:
    QTcpServer server_;
    QByteArray buffer_;
};

class UpdateWindow : public ::testing::Test {
  protected:
    // Saves the previous home variable so TearDown can restore it, then points the home address at
    // the local server. Direct access with a 5-second timeout lets the default case download
    // without a proxy.
    void SetUp() override {
        savedHome_ = qgetenv("TARVANE_HOME_URL");
        qputenv("TARVANE_HOME_URL", server.Base().toLatin1());
        ProgramOptions& options = app.options().Change();
        options.internetAccess = QStringLiteral("Direct");
        options.internetTimeout = QStringLiteral("5");
    }
    // Puts the variable back as it was, and unsets it again if it had no value before the test.
    void TearDown() override {
        if (savedHome_.isNull())
            qunsetenv("TARVANE_HOME_URL");
        else
            qputenv("TARVANE_HOME_URL", savedHome_);
    }

    // Shows the window modally as the Help menu does; `during` runs once the check has run. A failed
    // check must show the one failure box.
    void Open(bool expectFailure, const std::function<void(Frm_Update&)>& during = {}) {
        // Cleared so the comparison at the end sees only the messages of this opening.
        dialogs.shownTexts.clear();
        dialogs.ExpectModal(QStringLiteral("Frm_Update"), [&](QWidget*) {
            // Runs pending events so that the check started by the opening has finished before
            // `during` looks at the window.
            QCoreApplication::processEvents();
            if (during) during(app.FrmUpdate());
        });
        // The single failure message is registered as expected and answered with Ok.
        if (expectFailure) dialogs.ExpectMessage(kFileTransferError, MsgAnswer::Ok, MsgIcon::Information);
        dialogs.ShowModal(&app.FrmUpdate());
        // Fails the test if an expected modal window or message never appeared.
        dialogs.VerifyDone();
        EXPECT_EQ(dialogs.shownTexts, expectFailure ? QStringList{kFileTransferError} : QStringList{});
    }

    // Declaration order is construction order. The server exists before SetUp reads its Base(),
    // the folder exists before the store takes its settings file, and both exist before app, which
    // receives the folder path and the doubles.
    NoticeServer server;
    TempProgramFolder folder;
    OptionsStore store{folder.File("settings.ini")};
    DialogsDouble dialogs;
    ProcessesDouble processes;
    ProgramEndDouble programEnd;
    App app{folder.Path(), {&dialogs, &processes, &programEnd, &store, nullptr}};

  private:
    QByteArray savedHome_;
};

}  // namespace

TEST_F(UpdateWindow, ShowsTheNoticeWithTheRunningVersion) {
    struct Case {
        const char* what;
        QByteArray body;
        QString text;
    } cases[] = {
        {"identity line only", "ID=updates.dat\r\n", "You have Tarvane version 6.01\n\n"},
        {"notice with a second identity line",
         "ID=updates.dat\r\nVersion 6.02\r\n\r\nID=updates.dat\r\nbye\r\n",
         "You have Tarvane version 6.01\n\nVersion 6.02\n\nYou have Tarvane version 6.01\n\nbye\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.body = c.body;
        bool visible = false;
        QString text;
        Open(false, [&](Frm_Update& w) {
            visible = w.isVisible();
            text = w.Txtupdate->toPlainText();
        });
        EXPECT_TRUE(visible);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(folder.Read("updates.dat"), c.body);
        // The busy cursor set for the download must be gone once the opening is over.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // Two cases made one request each, both for the same notice path.
    EXPECT_EQ(server.paths, QStringList({"/updates/updates.dat", "/updates/updates.dat"}));
}

// A 20000-character word switches the text box to WrapAnywhere. A 1000-character word after
// ordinary words keeps wrapping at word boundaries, with breaking anywhere only as a fallback.
TEST_F(UpdateWindow, ANoticeWithAVeryLongWordIsBrokenAnywhere) {
    const QByteArray longWord(20000, 'w');
    struct Case {
        const char* what;
        QByteArray line;
        QTextOption::WrapMode mode;
    } cases[] = {
        {"one long word", longWord, QTextOption::WrapAnywhere},
        {"ordinary words", "Version 6.02 is out " + QByteArray(1000, 'w'),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.body = "ID=updates.dat\r\n" + c.line + "\r\n";
        Open(false);
        EXPECT_EQ(app.FrmUpdate().Txtupdate->toPlainText(),
                  "You have Tarvane version 6.01\n\n" + QString::fromLatin1(c.line) + "\n");
        EXPECT_EQ(app.FrmUpdate().Txtupdate->wordWrapMode(), c.mode);
    }
}

// The first two cases reach the server and are rejected, one because the body is no notice and one
// because of status 404. The last two fail before any request: proxy access with an empty port,
// and a timeout that is not a number. visible starts true and text starts non-empty, so the checks
// prove the window hid itself and emptied its text.
TEST_F(UpdateWindow, FailedDownloadReportsOnceAndHides) {
    struct Case {
        const char* what;
        int status;
        QByteArray body;
        QString access, timeout, port;
        int requests;
    } cases[] = {
        {"error page", 200, "<html>maintenance</html>", "Direct", "5", "", 1},
        {"404", 404, "ID=updates.dat\r\n", "Direct", "5", "", 1},
        {"proxy with an empty port", 200, "ID=updates.dat\r\n", "Proxy", "5", "", 0},
        {"timeout that is no number", 200, "ID=updates.dat\r\n", "Direct", "soon", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.status = c.status;
        server.body = c.body;
        server.paths.clear();
        // Options live on the shared App and carry over into later cases, so each case sets all
        // four fields again.
        ProgramOptions& options = app.options().Change();
        options.internetAccess = c.access;
        options.internetProxy = QStringLiteral("127.0.0.1");
        options.internetPort = c.port;
        options.internetTimeout = c.timeout;
        bool visible = true;
        QString text = QStringLiteral("not emptied");
        Open(true, [&](Frm_Update& w) {
            visible = w.isVisible();
            text = w.Txtupdate->toPlainText();
        });
        EXPECT_FALSE(visible);
        EXPECT_EQ(text, "");
        EXPECT_EQ(server.paths.size(), c.requests);
        // A failed download creates no notice file when none existed before.
        EXPECT_FALSE(folder.Exists("updates.dat"));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// FullDisk is scoped to the opening alone, so only that write fails. The earlier notice must
// survive, and the pattern "updates.dat*" catches any leftover temporary file next to it.
TEST_F(UpdateWindow, AFullDiskKeepsTheEarlierNoticeAndReportsTheFailure) {
    const QByteArray earlier = "ID=updates.dat\r\nVersion 6.01\r\n";
    folder.Write("updates.dat", earlier);
    server.body = "ID=updates.dat\r\nVersion 6.02\r\n";
    bool visible = true;
    {
        FullDisk full;
        Open(true, [&](Frm_Update& w) { visible = w.isVisible(); });
    }
    EXPECT_FALSE(visible);
    EXPECT_EQ(folder.Read("updates.dat"), earlier);
    EXPECT_EQ(QDir(folder.Path()).entryList({"updates.dat*"}, QDir::Files), QStringList{"updates.dat"});
}

// The body is an identity line plus kUpdateNoticeMaxBytes bytes, which exceeds the bound, so the
// download fails and the earlier file stays as it was.
TEST_F(UpdateWindow, ANoticePastItsSizeBoundFailsAndKeepsTheEarlierOne) {
    const QByteArray earlier = "ID=updates.dat\r\nVersion 6.01\r\n";
    folder.Write("updates.dat", earlier);
    server.body = "ID=updates.dat\r\n" + QByteArray(kUpdateNoticeMaxBytes, 'n');
    Open(true);
    EXPECT_EQ(folder.Read("updates.dat"), earlier);
}

// The server never answers and the timeout is raised to 30 seconds, so only a click on Command1
// can end the download. The busy cursor must be set while waiting and gone right after the click.
TEST_F(UpdateWindow, OkDuringTheDownloadCancelsItAndHides) {
    server.stall = true;
    app.options().Change().internetTimeout = QStringLiteral("30");
    dialogs.ExpectModal(QStringLiteral("Frm_Update"), [&](QWidget* w) {
        QTimer::singleShot(200, [this] {
            EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
            app.FrmUpdate().Command1->click();
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        });
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
    });
    // The interrupted download ends as a failure, as every failed download does.
    dialogs.ExpectMessage(kFileTransferError, MsgAnswer::Ok, MsgIcon::Information);
    dialogs.ShowModal(&app.FrmUpdate());
    dialogs.VerifyDone();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(folder.Exists("updates.dat"));
}

// The second opening clears the text before fetching, so the failed fetch shows an empty box and
// not the first notice.
TEST_F(UpdateWindow, EveryOpeningFetchesAgainFromAnEmptyText) {
    server.body = "ID=updates.dat\r\nfirst\r\n";
    Open(false);
    EXPECT_EQ(app.FrmUpdate().Txtupdate->toPlainText(), "You have Tarvane version 6.01\n\nfirst\n");
    server.status = 404;
    Open(true);
    EXPECT_EQ(app.FrmUpdate().Txtupdate->toPlainText(), "");
    // The notice of last time is kept; it is only ever read after a good download.
    EXPECT_EQ(folder.Read("updates.dat"), "ID=updates.dat\r\nfirst\r\n");
    // Both openings reached the server, one request each.
    EXPECT_EQ(server.paths.size(), 2);
}

namespace {

// A synthetic move to local point (2,2) with no buttons held, sent straight to the widget so hover
// handling runs without a real cursor.
void MoveOver(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Sends a press and then a release at the same point. The release carries no held buttons, as with
// a real click.
void ClickOn(QWidget* w) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
}

}  // namespace

// The address label is underlined while the pointer hovers over it. The underline goes away when
// the pointer moves to the version label, Label1, Image1 or the form itself. A click on the label
// opens the home page through the shell once, and the window stays open until Command1 is clicked.
TEST_F(UpdateWindow, AboutShowsTheVersionAndOpensTheHomePage) {
    Frm_About& about = app.FrmAbout();
    EXPECT_EQ(about.LBLversion->text(), "Version 6.01");
    EXPECT_EQ(about.Label4->text(), HomePageAddress());

    dialogs.ExpectModal(QStringLiteral("Frm_About"), [&](QWidget*) {
        MoveOver(about.Label4);
        EXPECT_TRUE(about.Label4->font().underline());
        for (QWidget* w : {static_cast<QWidget*>(about.LBLversion), static_cast<QWidget*>(about.Label1),
                           static_cast<QWidget*>(about.Image1), static_cast<QWidget*>(&about)}) {
            MoveOver(about.Label4);
            MoveOver(w);
            EXPECT_FALSE(about.Label4->font().underline()) << w->objectName().toStdString();
        }
        // The pictures leave the underline as it is.
        MoveOver(about.Label4);
        MoveOver(about.Image2);
        EXPECT_TRUE(about.Label4->font().underline());

        ClickOn(about.Label4);
        EXPECT_TRUE(about.isVisible());
        about.Command1->click();
        EXPECT_FALSE(about.isVisible());
    });
    dialogs.ShowModal(&about);
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].kind, "shell");
    // The page opened is the local server's address, because the home variable points there.
    EXPECT_EQ(processes.calls[0].program, server.Base());
    // The credits line stands where it belongs, whole inside the window; the two lines are etched.
    EXPECT_EQ(about.Label1->pos(), QPoint(244, 152));
    // The credits label must end within the window's width.
    EXPECT_LE(about.Label1->geometry().right(), about.width());
    EXPECT_EQ(about.Line1->palette().color(QPalette::Window).rgb(), SystemColor(3, about.palette()));
    EXPECT_EQ(about.Line2->palette().color(QPalette::Window).rgb(),
              SystemColor(COLOR_WINDOW, about.palette()));
    // A second showing keeps the same version text.
    dialogs.ExpectModal(QStringLiteral("Frm_About"));
    dialogs.ShowModal(&about);
    EXPECT_EQ(about.LBLversion->text(), "Version 6.01");
}

// The program before its start, for a test that points it at a local web location first.
using FixedWindowsBeforeStart = ProgramBeforeStart;

// Uses the full program start-up, with the home variable set before StartUp. The main window is
// placed away from the screen's centre. Each fixed window must centre within 4 pixels of the main
// window and stay shown after Escape. Only the update window fetches, so the server sees one
// request.
TEST_F(FixedWindowsBeforeStart, UpdateAndAboutCentreOnTheMainWindowAndIgnoreEscape) {
    NoticeServer server;
    server.body = "ID=updates.dat\r\n";
    const QByteArray savedHome = qgetenv("TARVANE_HOME_URL");
    qputenv("TARVANE_HOME_URL", server.Base().toLatin1());
    StartUp();
    t.app->options().Change().internetAccess = QStringLiteral("Direct");
    Frm_Tarvane& main = *w;
    main.showNormal();
    // A 300×200 window at (300,200). The assertion below requires its centre to lie more than 50
    // pixels (Manhattan distance) from the screen centre.
    main.setGeometry(300, 200, 300, 200);
    QCoreApplication::processEvents();
    // Away from the middle of the screen, where a window centres when it has no owner.
    const QPoint centre = main.frameGeometry().center();
    ASSERT_GT((centre - main.screen()->geometry().center()).manhattanLength(), 50);
    for (QDialog* window :
         {static_cast<QDialog*>(&t.app->FrmUpdate()), static_cast<QDialog*>(&t.app->FrmAbout())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        t.dialogs.ExpectModal(window->objectName(), [&](QWidget* w) {
            QCoreApplication::processEvents();
            EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 4);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &escape);
            EXPECT_TRUE(w->isVisible());
        });
        t.dialogs.ShowModal(window);
        t.dialogs.VerifyDone();
    }
    EXPECT_EQ(server.paths, QStringList{"/updates/updates.dat"});
    // Restores the home variable as it was before the test, unsetting it if it had no value.
    if (savedHome.isNull())
        qunsetenv("TARVANE_HOME_URL");
    else
        qputenv("TARVANE_HOME_URL", savedHome);
}
