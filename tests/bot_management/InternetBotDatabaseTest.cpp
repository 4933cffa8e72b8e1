// The internet bot database window against an HTTP server on 127.0.0.1: the index and the databases it
// fetches, the names it refuses, the fetches that fail, the adds, and the reading rules of its files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/Frm_Update.h"
#include "bot_management/BotsCommands.h"
#include "bot_management/Frm_InetBotDatabase.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "bot_management/InternetBotDatabase.h"
#include "services/Downloader.h"
#include "services/MainTabs.h"
#include "services/WebAddresses.h"
#include "support/FullDisk.h"
#include "support/LocalWebSite.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedHttpServer.h"
#include "support/SettingRows.h"
#include "widgets/RowListView.h"

// Readable texts in failure messages.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The path the index is served at; each showing of the window asks for it first and asks for no
// database until one is chosen, as the server.targets checks show.
const QString kIndexPath = QStringLiteral("/botdatabase/dblist.bin");

// The index as served: two identity lines, names the reading rules drop, a name twice, an empty line,
// a name with a percent sign and a blank, a name with "..", and names whose fetch fails.
const QByteArray kIndex =
    "ID=dblist.bin\r\nClan.dat\r\nEvil.dat\r\nID=dblist.bin\r\nbad\\name.dat\r\n../up.dat\r\nc:evil.dat\r\n"
    "Clan.dat\r\n\r\n100%41 bots.dat\r\n..hidden.dat\r\nStalled.dat\r\nMissing.dat\r\nNoId.dat\r\n";
// The names DBList must show after reading kIndex. Both identity lines are gone, and so are the
// names holding a backslash, a slash or a colon. The second Clan.dat, the empty line, the percent
// name and "..hidden.dat" stay, in their served order.
const QStringList kListed = {"Clan.dat",     "Evil.dat",    "Clan.dat",    "",        "100%41 bots.dat",
                             "..hidden.dat", "Stalled.dat", "Missing.dat", "NoId.dat"};
// Each value is the position of its name in kListed, so ClickEntry picks that row. Row 2, the
// second Clan.dat, is never clicked and has no value.
enum Entry {
    kClan = 0,
    kEvil = 1,
    kEmpty = 3,
    kPercent = 4,
    kDots = 5,
    kStalled = 6,
    kMissing = 7,
    kNoId = 8
};

// The two bots Clan.dat yields: kBaron from its five-field row, and kSeven from its seven-field
// row with the last two fields dropped.
const BotEntry kBaron{"^1Red^7Baron", "sarge", "Hardcore", "red", "0"};
const BotEntry kSeven{"Seven", "doom", "I Can Win", "blue", "5"};

// Wraps literal text as a 200 answer for a route of the scripted server.
QByteArray Served(const char* text) { return ScriptedHttpServer::Answer(200, Bytes(text)); }

// Every row of a bot list in display order, so a whole list compares in one EXPECT_EQ.
QList<BotEntry> Rows(const RowListView* list) {
    QList<BotEntry> rows;
    for (int i = 0; i < RowCount(list); ++i) rows << BotAt(list, i);
    return rows;
}

// Every item's text, empty ones included, so the empty index line counts as an entry.
QStringList Entries(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

// Processing events after the click lets posted work from the click finish before the next
// assertion reads the window.
void Press(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

// Chooses a database as the operator does, with the mouse.
void ClickEntry(QListWidget* list, int row) {
    // A null item means the row number is beyond the list; the ASSERT stops here instead of
    // clicking nowhere.
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr) << "no entry " << row;
    // Scrolling first matters: an item below the viewport has a visual rect outside it, and a
    // click there would hit no entry.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QApplication::processEvents();
}

// An item of the window's own menu, reachable only when enabled.
void TriggerWindowMenu(QAction* item) {
    // Fails the test instead of triggering an item the operator could not reach because it is
    // disabled.
    ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    item->trigger();
    QApplication::processEvents();
}

// Every file below a folder, as relative paths.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    // Hidden files are included, so a stray dot-file left by a fetch would change the list.
    // Sorting makes lists from two calls comparable whatever order the iterator yields.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Fixture with the main window and the local web site. doc is the bots document made current in
// SetUp, and inet is the window under test.
struct InternetDatabase : MainWindowFixture, LocalWebSite {
    CatalogueNodeId doc = kNoCatalogueNode;
    Frm_InetBotDatabase* inet = nullptr;

    // Routes cover the index and each database. Stalled.dat never answers, and NoId.dat answers
    // 200 with a page lacking the identity line. Missing.dat has no route; the failure test treats
    // it as its 404 case. ..hidden.dat does have a route, so only the window's refusal keeps it
    // from being fetched.
    void SetUp() override {
        MainWindowFixture::SetUp();
        UseDirectAccess(t);
        server.routes[kIndexPath] = ScriptedHttpServer::Answer(200, kIndex);
        server.routes["/botdatabase/Clan.dat"] = Served(
            "ID=Clan.dat\r\n^1Red^7Baron|sarge|Hardcore|red|0\r\nFour|fields|only|x\r\n\r\n"
            "Seven|doom|I Can Win|blue|5|extra|more\r\nID=Clan.dat\r\n");
        server.routes["/botdatabase/Evil.dat"] = Served(
            "ID=Evil.dat\r\nEvil\" ; quit ; \"|sarge|Hardcore|red|0\r\nSneak|sarge;quit|Hardcore|red|0\r\n");
        server.routes["/botdatabase/100%41 bots.dat"] =
            Served("ID=100%41 bots.dat\r\nPercent|sarge|Hardcore|red|1\r\n");
        server.routes["/botdatabase/..hidden.dat"] =
            Served("ID=..hidden.dat\r\nHidden|sarge|Hardcore|red|1\r\n");
        server.routes["/botdatabase/Stalled.dat"] = ScriptedHttpServer::Stall();
        server.routes["/botdatabase/NoId.dat"] = Served("<html><body>Moved</body></html>\r\n");
        // A document with a header, one map row and one bot row, "Doc". Clicking its node makes it
        // the target of adds: the first test finds Doc first in Manual_Bots, followed by the added
        // bots.
        doc =
            AddDocument(tournament, "Bots", "Data1.tvx",
                        Bytes("[Tarvane_6]\r\n0008|q3dm1|10|20|0|FFA\r\n0006|Doc|doom|Hardcore|blue|3\r\n"));
        MouseClickNode(doc);
        inet = &t.app->FrmInetBotDatabase();
    }
    // Every test must end with no override cursor set. The busy cursor a fetch shows must be
    // restored on success, failure and cancel alike.
    void TearDown() override { EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); }

    // Opens the window with `open` (a command of the main window, through the popup item `popup` when
    // given); `steps` run once the index fetch has run. Every failed fetch must show the one failure box,
    // `failures` of them in all.
    void OpenWith(const std::function<void()>& open, const std::function<void(Frm_InetBotDatabase&)>& steps,
                  int failures = 0, const char* popup = nullptr) {
        // Cleared so the count checked below covers this opening alone.
        t.dialogs.shownTexts.clear();
        if (popup) t.dialogs.ExpectPopup(QString::fromLatin1(popup));
        // steps run inside the modal callback, while the window is shown. Processing events first
        // lets the index fetch settle before steps look at the list.
        t.dialogs.ExpectModal("Frm_InetBotDatabase", [&](QWidget*) {
            QApplication::processEvents();
            if (steps) steps(*inet);
        });
        // Expected before open() because the failure boxes appear during the modal run; one is
        // registered per failed fetch.
        for (int i = 0; i < failures; ++i)
            t.dialogs.ExpectMessage(kFileTransferError, MsgAnswer::Ok, MsgIcon::Information);
        open();
        t.dialogs.VerifyDone();
        // VerifyDone checks that every expected dialog came. This count also catches a failure
        // told twice for one fetch.
        EXPECT_EQ(t.dialogs.shownTexts.count(kFileTransferError), failures);
    }
    // From the Database menu.
    void Open(const std::function<void(Frm_InetBotDatabase&)>& steps, int failures = 0) {
        OpenWith([this] { TriggerMenu("MnuDatabase_InternetBotDatabase"); }, steps, failures);
    }
    // Relative path, in the test folder, where the window keeps a downloaded file under its served
    // name.
    QString Copy(const QString& name) const { return "botdatabase/" + name; }
};

}  // namespace

TEST_F(InternetDatabase, ListsTheIndexAndTheChosenDatabaseAndAddsItsBots) {
    // Starts on another tab, so that tab 5, checked after the window closes, shows the adds moved
    // the main window there.
    w->TabMain->SetCurrentTab(MainTab::CommandLine);
    Open([&](Frm_InetBotDatabase& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.windowTitle(), "Internet Bot Database (0) Bots found");
        EXPECT_EQ(Entries(d.DBList), kListed);
        EXPECT_TRUE(d.DBList->selectedItems().isEmpty());
        EXPECT_EQ(RowCount(d.InternetBots), 0);
        // Opening fetched the index alone; no database is asked for before a click.
        EXPECT_EQ(server.targets, QStringList{kIndexPath});
        // The saved index is the served bytes, line endings included.
        EXPECT_EQ(t.folder.Read(Copy("dblist.bin")), kIndex);

        ClickEntry(d.DBList, kClan);
        // Rows of fewer than five fields give no bot; further fields are ignored.
        ASSERT_EQ(Rows(d.InternetBots), (QList<BotEntry>{kBaron, kSeven}));
        EXPECT_EQ(d.windowTitle(), "Internet Bot Database (2) Bots found");
        EXPECT_EQ(server.targets.last(), "/botdatabase/Clan.dat");
        EXPECT_EQ(CellIcon(d.InternetBots, 0, 0).pixmap(16).toImage(),
                  w->Img_Tarvane(3).pixmap(16).toImage());

        // The name box follows the mouse and the keys.
        EXPECT_TRUE(d.ColorName->pixmap().isNull());
        // Selecting Baron draws its colored name in ColorName. Down then moves to Seven and
        // changes the image, and Up brings back exactly Baron's image.
        ClickRow(d.InternetBots, 0);
        const QImage baron = d.ColorName->pixmap().toImage();
        EXPECT_FALSE(baron.isNull());
        QTest::keyClick(d.InternetBots, Qt::Key_Down);
        EXPECT_NE(d.ColorName->pixmap().toImage(), baron);
        QTest::keyClick(d.InternetBots, Qt::Key_Up);
        EXPECT_EQ(d.ColorName->pixmap().toImage(), baron);
        // A click on the empty part clears the selection, and the box with it.
        QWidget* area = d.InternetBots->viewport();
        // Three pixels above the viewport's bottom lies below the two rows. The ASSERT makes sure
        // the point hits no row, else the click would select one.
        const QPoint empty(area->width() / 2, area->height() - 3);
        ASSERT_FALSE(d.InternetBots->indexAt(empty).isValid());
        QTest::mouseClick(area, Qt::LeftButton, {}, empty);
        EXPECT_TRUE(d.ColorName->pixmap().isNull());
        // With no bot selected, Add only shows this message and adds nothing; Baron is selected
        // again right after.
        t.dialogs.ExpectMessage("Select a bot first", MsgAnswer::Ok, MsgIcon::Information);
        Press(d.CmdAdd);
        ClickRow(d.InternetBots, 0);

        // The Add button and the menu item each add Baron to the document, which gives the two
        // kBaron rows checked after the window closes.
        Press(d.CmdAdd);
        TriggerWindowMenu(d.MnuDatabase_Addbottoconfigfile);
        EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
        // Reset so the next check proves that adds to the local database leave the document
        // untouched.
        t.app->Documents().Document().MarkUnmodified();
        ClickRow(d.InternetBots, 1);
        // The button and the menu item each add Seven to the local database, hence two kSeven rows
        // there.
        Press(d.CmdAddToLocal);
        TriggerWindowMenu(d.MnuDatabase_Addbottolocaldatabase);
        EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
        EXPECT_TRUE(d.isVisible());
        Press(d.CmdCancel);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(w->TabMain->CurrentTab(), 5);
    // Doc from the document comes first, then the two Barons with the fields served in Clan.dat.
    ASSERT_EQ(Rows(w->botsCommands->Manual_Bots),
              (QList<BotEntry>{{"Doc", "doom", "Hardcore", "blue", "3"}, kBaron, kBaron}));
    // The added rows get the same icon object as the main window's image, compared by cache key.
    EXPECT_EQ(CellIcon(w->botsCommands->Manual_Bots, 2, 0).cacheKey(), w->Img_Tarvane(3).cacheKey());
    EXPECT_EQ(Rows(t.app->FrmLocalBotDatabase().LocalBots), (QList<BotEntry>{kSeven, kSeven}));

    // The next showing starts afresh: empty lists, the index fetched again; the menu's Ok hides.
    Open([&](Frm_InetBotDatabase& d) {
        EXPECT_EQ(d.windowTitle(), "Internet Bot Database (0) Bots found");
        EXPECT_EQ(RowCount(d.InternetBots), 0);
        EXPECT_TRUE(d.ColorName->pixmap().isNull());
        EXPECT_EQ(Entries(d.DBList), kListed);
        TriggerWindowMenu(d.MnuDatabase_Cancel);
        EXPECT_FALSE(d.isVisible());
    });
    // Three requests in all: index, Clan.dat, then the index again; the second showing fetched no
    // database.
    EXPECT_EQ(server.targets, (QStringList{kIndexPath, "/botdatabase/Clan.dat", kIndexPath}));
    // Only the two successful downloads were written: no temporary or partial file is left.
    EXPECT_EQ(FilesBelow(t.folder.File("botdatabase")), (QStringList{"Clan.dat", "dblist.bin"}));
    // The downloads' folder is the user's alone, whatever the umask.
    EXPECT_EQ(QFileInfo(t.folder.File("botdatabase")).permissions() & 0x0077, QFile::Permissions{})
        << "the download folder is open to others";
}

TEST_F(InternetDatabase, TheKeyboardChoosesADatabaseAndTheFocusAloneDoesNot) {
    Open([&](Frm_InetBotDatabase& d) {
        d.activateWindow();
        // Giving DBList focus selects nothing, so no request beyond the index is made until a key
        // moves the selection.
        d.DBList->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(server.targets, QStringList{kIndexPath});
        // Down selects an entry, and the fetch follows the selection change just as it does for a
        // click.
        QTest::keyClick(d.DBList, Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(d.DBList->selectedItems().size(), 1);
        const QString chosen = d.DBList->selectedItems().first()->text();
        EXPECT_EQ(server.targets.size(), 2);
        EXPECT_EQ(server.targets.last(), "/botdatabase/" + chosen);
        EXPECT_EQ(RowCount(d.InternetBots), 2);
        Press(d.CmdCancel);
    });
}

TEST_F(InternetDatabase, ANameWithPercentSignsAndBlanksIsEncodedInTheAddress) {
    Open([&](Frm_InetBotDatabase& d) {
        ClickEntry(d.DBList, kPercent);
        // Worked example: "100%41 bots.dat" becomes "100%2541%20bots.dat". The percent sign is
        // sent as %25 so the server does not read "%41" as an escape, and the blank is sent as
        // %20.
        EXPECT_EQ(server.targets.last(), "/botdatabase/100%2541%20bots.dat");
        EXPECT_EQ(Rows(d.InternetBots), (QList<BotEntry>{{"Percent", "sarge", "Hardcore", "red", "1"}}));
        Press(d.CmdCancel);
    });
    // The saved copy keeps the unencoded name and the served bytes.
    EXPECT_EQ(t.folder.Read(Copy("100%41 bots.dat")),
              Bytes("ID=100%41 bots.dat\r\nPercent|sarge|Hardcore|red|1\r\n"));
}

// Each failed fetch of a database says so once and hides the window; an earlier copy stays byte for byte,
// the caption keeps its text, and a refused name asks nothing of the server and writes nothing.
TEST_F(InternetDatabase, AFailedDatabaseFetchSaysSoHidesAndKeepsTheEarlierCopy) {
    // A lowered time-out lets the stalled case end within the test.
    t.app->options().Change().internetTimeout = QStringLiteral("1");
    const struct {
        const char* what;
        int entry;
        bool requested;
    } cases[] = {
        {"404", kMissing, true},
        {"a page without the identity line", kNoId, true},
        {"a server that stalls until the time-out", kStalled, true},
        {"an empty name", kEmpty, false},
        {"a name with \"..\"", kDots, false},
    };
    const QByteArray earlier = "ID=earlier\r\nkept|as|it|was|0\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = kListed[c.entry];
        // A prior copy is planted for each nameable case; an empty name has no file to plant.
        if (!name.isEmpty()) t.folder.Write(Copy(name), earlier);
        QStringList before;
        Open(
            [&](Frm_InetBotDatabase& d) {
                // Clan.dat is loaded first, giving two rows and the caption "(2)". The failing
                // fetch must then empty the rows yet leave that caption.
                ClickEntry(d.DBList, kClan);
                // Snapshot after Clan.dat's download, so only the failing fetch could change the
                // folder's files.
                before = FilesBelow(t.folder.Path());
                const qsizetype requests = server.targets.size();
                ClickEntry(d.DBList, c.entry);
                EXPECT_FALSE(d.isVisible());
                EXPECT_EQ(RowCount(d.InternetBots), 0);
                EXPECT_EQ(d.windowTitle(), "Internet Bot Database (2) Bots found");
                // A refused name sends no request, while the three fetched cases send exactly one.
                EXPECT_EQ(server.targets.size(), requests + (c.requested ? 1 : 0));
            },
            1);
        EXPECT_EQ(FilesBelow(t.folder.Path()), before);
        if (!name.isEmpty()) {
            EXPECT_EQ(t.folder.Read(Copy(name)), earlier);
        }
    }
    // ..hidden.dat is never asked for, in any case.
    EXPECT_FALSE(server.targets.join(u' ').contains("hidden"));
}

TEST_F(InternetDatabase, AFailedIndexFetchSaysSoHidesAndKeepsTheEarlierIndex) {
    t.app->options().Change().internetTimeout = QStringLiteral("1");
    const QByteArray earlier = "ID=dblist.bin\r\nOld.dat\r\n";
    t.folder.Write(Copy("dblist.bin"), earlier);
    const struct {
        const char* what;
        QByteArray answer;
    } cases[] = {
        {"404", ScriptedHttpServer::Answer(404, "ID=dblist.bin\r\n")},
        {"a page without the identity line", ScriptedHttpServer::Answer(200, "<html>maintenance</html>")},
        {"the identity of another file", ScriptedHttpServer::Answer(200, "ID=Clan.dat\r\nClan.dat\r\n")},
        {"a server that stalls until the time-out", ScriptedHttpServer::Stall()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.routes[kIndexPath] = c.answer;
        Open(
            [&](Frm_InetBotDatabase& d) {
                // A failed index fetch hides the window before steps run and leaves DBList empty.
                EXPECT_FALSE(d.isVisible());
                EXPECT_EQ(d.DBList->count(), 0);
            },
            1);
        // The earlier index survives each failure byte for byte.
        EXPECT_EQ(t.folder.Read(Copy("dblist.bin")), earlier);
    }
    // A folder in the way of the download folder fails the same way, and stays as it is.
    server.routes[kIndexPath] = ScriptedHttpServer::Answer(200, kIndex);
    QDir(t.folder.File("botdatabase")).removeRecursively();
    // A plain file now takes the download folder's name. The open must fail and leave this file as
    // it was.
    t.folder.Write("botdatabase", "not a folder");
    Open([&](Frm_InetBotDatabase& d) { EXPECT_FALSE(d.isVisible()); }, 1);
    EXPECT_EQ(t.folder.Read("botdatabase"), QByteArray("not a folder"));
}

TEST_F(InternetDatabase, AFullDiskKeepsTheEarlierCopy) {
    const QByteArray earlier = "ID=Clan.dat\r\nOld|sarge|Hardcore|red|0\r\n";
    t.folder.Write(Copy("Clan.dat"), earlier);
    Open(
        [&](Frm_InetBotDatabase& d) {
            // The Clan.dat fetch happens while full is in scope; the checks that follow show the
            // earlier copy is kept.
            FullDisk full;
            ClickEntry(d.DBList, kClan);
            EXPECT_FALSE(d.isVisible());
        },
        1);
    EXPECT_EQ(t.folder.Read(Copy("Clan.dat")), earlier);
    // Exactly the two files remain, so the failed write left nothing beside them.
    EXPECT_EQ(QDir(t.folder.File("botdatabase")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Clan.dat", "dblist.bin"}));
}

TEST_F(InternetDatabase, OkDuringAFetchEndsItAndTheFailureIsToldOnce) {
    // The time-out is long, so the elapsed-time bound below proves Cancel ended the fetch, not the
    // time-out.
    t.app->options().Change().internetTimeout = QStringLiteral("30");
    QElapsedTimer clock;
    Open(
        [&](Frm_InetBotDatabase& d) {
            // The timer fires from within the event loop that the stalled fetch runs. The busy
            // cursor must be set then and gone once Cancel returns.
            QTimer::singleShot(200, [&] {
                EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
                Press(d.CmdCancel);
                EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            });
            clock.start();
            ClickEntry(d.DBList, kStalled);
            // Ended by the Ok, long before the server's time-out.
            EXPECT_LT(clock.elapsed(), 15000);
            EXPECT_FALSE(d.isVisible());
        },
        1);
}

// The update window and this window share the one download component: a download started while
// another runs ends both.
TEST_F(InternetDatabase, OneDownloadAtATimeWithTheUpdateWindow) {
    // The update file has a working route, yet it must never be requested.
    server.routes["/updates/updates.dat"] = Served("ID=updates.dat\r\nVersion 6.02\r\n");
    server.routes[kIndexPath] = ScriptedHttpServer::Stall();
    t.app->options().Change().internetTimeout = QStringLiteral("30");
    bool updateVisible = true;
    t.dialogs.ExpectModal("Frm_InetBotDatabase", [&](QWidget* d) {
        // The operator asks for the update notice while the index is on its way.
        QTimer::singleShot(200, [&] { t.dialogs.ShowModal(&t.app->FrmUpdate()); });
        QApplication::processEvents();
        EXPECT_FALSE(d->isVisible());
    });
    t.dialogs.ExpectModal("Frm_Update", [&](QWidget* u) {
        QApplication::processEvents();
        updateVisible = u->isVisible();
    });
    // The update's failure box is expected before the index's.
    t.dialogs.ExpectMessage(kFileTransferError, MsgAnswer::Ok, MsgIcon::Information);  // the update
    t.dialogs.ExpectMessage(kFileTransferError, MsgAnswer::Ok, MsgIcon::Information);  // the index
    TriggerMenu("MnuDatabase_InternetBotDatabase");
    t.dialogs.VerifyDone();
    EXPECT_FALSE(updateVisible);
    // Only the index reached the server: the update's download was ended before any request, and
    // no updates.dat was written.
    EXPECT_EQ(server.targets, QStringList{kIndexPath});
    EXPECT_FALSE(t.folder.Exists("updates.dat"));
}

TEST_F(InternetDatabase, TheOpeningCommandSetsWhetherBotsGoIntoTheDocument) {
    auto expectAdd = [&](bool enabled) {
        // enabled is captured by value because the returned lambda runs after expectAdd has
        // returned, when a reference to the parameter would dangle.
        return [&, enabled](Frm_InetBotDatabase& d) {
            EXPECT_EQ(d.CmdAdd->isEnabled(), enabled);
            EXPECT_EQ(d.MnuDatabase_Addbottoconfigfile->isEnabled(), enabled);
            // Every other item of the window's menu stays enabled whichever way the window was
            // opened.
            for (QAction* a : d.MnuDatabase->actions())
                if (a != d.MnuDatabase_Addbottoconfigfile) {
                    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
                }
            EXPECT_TRUE(d.CmdAddToLocal->isEnabled());
            Press(d.CmdCancel);
        };
    };
    // With the tournament node current, opening from the Database menu disables adding to the
    // document. The tab is expected to be 2 afterwards, with no switch to 5.
    MouseClickNode(tournament);
    w->TabMain->SetCurrentTab(MainTab::Network);
    Open(expectAdd(false));
    EXPECT_EQ(w->TabMain->CurrentTab(), 2);
    MouseClickNode(doc);
    w->TabMain->SetCurrentTab(MainTab::Bots);
    OpenWith(
        [&] {
            ::ClickRow(w->botsCommands->Manual_Bots, 0, Qt::RightButton);
            QApplication::processEvents();
        },
        expectAdd(true), 0, "Add bot from internet database");
    EXPECT_EQ(w->TabMain->CurrentTab(), 5);
}

TEST_F(InternetDatabase, AddsWithoutASelectedBotSaySoAndPutMeOpensTheHomePage) {
    Open([&](Frm_InetBotDatabase& d) {
        // Round one has no rows. Clicking Clan.dat at its end gives round two rows, none of them
        // selected; both rounds must refuse both adds.
        for (int round = 0; round < 2; ++round) {
            t.dialogs.ExpectMessage("Select a bot first", MsgAnswer::Ok, MsgIcon::Information);
            Press(d.CmdAdd);
            t.dialogs.ExpectMessage("Select a bot first", MsgAnswer::Ok, MsgIcon::Information);
            TriggerWindowMenu(d.MnuDatabase_Addbottolocaldatabase);
            ClickEntry(d.DBList, kClan);  // rows, none selected
        }
        // This item asks for the home page through one shell call, checked after the window
        // closes, and the window stays open.
        TriggerWindowMenu(d.MnuDatabase_Putmeinthisdatabase);
        EXPECT_TRUE(d.isVisible());
        Press(d.CmdCancel);
    });
    EXPECT_EQ(RowCount(w->botsCommands->Manual_Bots), 1);
    EXPECT_EQ(RowCount(t.app->FrmLocalBotDatabase().LocalBots), 0);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    ASSERT_EQ(t.processes.calls.size(), 1u);
    EXPECT_EQ(t.processes.calls[0].kind, "shell");
    EXPECT_EQ(t.processes.calls[0].program, HomePageAddress());
}

// Downloaded fields are data: a bot row that would leave its place in the server's script reaches the list
// as it is, and Run refuses it, naming the row, before anything is written or started.
TEST_F(InternetDatabase, ADownloadedBotThatWouldBreakTheScriptIsRefusedByRun) {
    t.folder.Write("Tarvane.cfg", "old\r\n");
    // Bot 0 carries quotes and semicolons in its name, and bot 1 a semicolon in its model. The
    // refusal must name the field concerned.
    for (int bot = 0; bot < 2; ++bot) {
        SCOPED_TRACE(bot);
        Open([&](Frm_InetBotDatabase& d) {
            ClickEntry(d.DBList, kEvil);
            ClickRow(d.InternetBots, bot);
            Press(d.CmdAdd);
            Press(d.CmdCancel);
        });
        ASSERT_EQ(RowCount(w->botsCommands->Manual_Bots), 2);
        t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No);
        // Row 2 is the added bot, after Doc. Save is declined, and the message must arrive before
        // any file or process is touched.
        t.dialogs.ExpectMessage("Bot list, row 2", MsgAnswer::Ok, MsgIcon::Information);
        TriggerMenu("MnuRun_StartQuakeIIIArena");
        t.dialogs.VerifyDone();
        EXPECT_NE(t.dialogs.shownTexts.last().indexOf(bot == 0 ? "name" : "model"), -1)
            << t.dialogs.shownTexts.last().toStdString();
        EXPECT_TRUE(t.processes.calls.empty());
        EXPECT_EQ(t.folder.Read("Tarvane.cfg"), QByteArray("old\r\n"));
        // The refused row goes again.
        w->botsCommands->Manual_Bots->SelectRow(1);
        TriggerMenu("MnuBots_RemoveBot");
    }
    // Without it the document runs.
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No);
    // With only Doc left, the run starts exactly one process.
    TriggerMenu("MnuRun_StartQuakeIIIArena");
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.processes.calls.size(), 1u);
}

TEST(InternetBotDatabaseFiles, TheIndexKeepsEveryNameButIdentitiesAndPaths) {
    // Only identity lines that match exactly are dropped. A differing case or a trailing blank
    // keeps the line as a name, blanks around names are kept, and names with a backslash, a slash
    // or a colon go.
    EXPECT_EQ(ParseBotDatabaseIndex({"ID=dblist.bin"}), QStringList());
    EXPECT_EQ(ParseBotDatabaseIndex({"ID=dblist.bin", "a.dat", "ID=dblist.bin", "a.dat", "", " b.dat ",
                                     "x\\y", "x/y", "c:", "ID=Dblist.bin", "ID=dblist.bin "}),
              (QStringList{"a.dat", "a.dat", "", " b.dat ", "ID=Dblist.bin", "ID=dblist.bin "}));
}

TEST(InternetBotDatabaseFiles, ADatabaseGivesARowPerLineOfFiveOrMoreFields) {
    // s is the field separator the parser splits on, as the expected rows show.
    const QString s = QString(QChar(0xA4));
    const QStringList lines = {"ID=Clan.dat",
                               "a" + s + "b" + s + "c" + s + "d" + s + "e",
                               "four" + s + "f" + s + "g" + s + "h",
                               "",
                               " n " + s + s + s + s,
                               "1" + s + "2" + s + "3" + s + "4" + s + "5" + s + "6" + s + "7",
                               "ID=Clan.dat",
                               "ID=Other.dat" + s + "m" + s + "s" + s + "t" + s + "d",
                               "a" + s + "b" + s + "c" + s + "d" + s + "e"};
    // The four-field and empty lines yield no row, and identity lines matching Clan.dat are
    // dropped. " n " with four empty fields gives five fields, and seven fields are cut to five. A
    // line naming another file's identity but having five fields stays a bot.
    const std::vector<BotEntry> expected = {{"a", "b", "c", "d", "e"},
                                            {" n ", "", "", "", ""},
                                            {"1", "2", "3", "4", "5"},
                                            {"ID=Other.dat", "m", "s", "t", "d"},
                                            {"a", "b", "c", "d", "e"}};
    EXPECT_EQ(ParseInternetBotDatabase(lines, "Clan.dat"), expected);
}

TEST(InternetBotDatabaseFiles, OnlyPlainNamesBecomeFilesAndAddresses) {
    // Percent, blank, question mark, hash and tilde are all allowed in a name.
    for (const char* good : {"Clan.dat", "100% bots.dat", "a.b.c", "name?#.dat", "bots~1"})
        EXPECT_TRUE(IsBotDatabaseFileName(QString::fromLatin1(good))) << good;
    // Refused: empty names, names starting with a dot or containing "..", slashes, a colon, and
    // control characters including zero.
    for (const QString& bad :
         {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("..x"), QStringLiteral("a..b"),
          QStringLiteral("x.."), QStringLiteral(".hidden"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
          QStringLiteral(":res"), QStringLiteral("tab\there"), QStringLiteral("line\nbreak"),
          QStringLiteral("nul") + QChar(0), QStringLiteral("del") + QChar(0x7F),
          QStringLiteral("c1") + QChar(0x81)})
        EXPECT_FALSE(IsBotDatabaseFileName(bad)) << bad.toStdString();
    EXPECT_EQ(BotDatabaseRequestPart("Clan.dat"), "/botdatabase/Clan.dat");
    // Worked example: "%" becomes %25, the blank %20, "?" %3F and "#" %23, so none of them can end
    // or split the path.
    EXPECT_EQ(BotDatabaseRequestPart("100%41 b?#.dat"), "/botdatabase/100%2541%20b%3F%23.dat");
    EXPECT_EQ(InternetBotDatabaseCaption(0), "Internet Bot Database (0) Bots found");
    EXPECT_EQ(InternetBotDatabaseCaption(12), "Internet Bot Database (12) Bots found");
}
