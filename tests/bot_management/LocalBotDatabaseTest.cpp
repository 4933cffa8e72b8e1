// The local bot database: BotBase.dat read at start-up and written at each change and the main window's
// close, the window's buttons, menu and keys, and what bad files, full disks and unstorable fields do.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "bot_management/BotDatabaseFile.h"
#include "bot_management/BotsCommands.h"
#include "bot_management/Frm_EditBot.h"
#include "bot_management/Frm_InetBotDatabase.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "bot_management/LocalBotDatabase.h"
#include "services/MainTabs.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/RowListView.h"

namespace {

QList<BotEntry> Rows(const RowListView* list) {
    QList<BotEntry> rows;
    for (int i = 0; i < RowCount(list); ++i) rows << BotAt(list, i);
    return rows;
}

void Press(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

// Triggers an item of the window's own menu, as the operator can: only when it is enabled.
void TriggerWindowMenu(Frm_LocalBotDatabase&, QAction* item) {
    ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    item->trigger();
    QApplication::processEvents();
}

struct LocalBotDatabaseWindow : MainWindowFixture {
    Frm_LocalBotDatabase* local = nullptr;
    void SetUp() override {
        t.folder.Write("BotBase.dat", Bytes("^1Sarge|Sarge|Hardcore|red|0\r\nGrunt|Grunt|I Can Win|blue|5"));
        MainWindowFixture::SetUp();
        local = &t.app->FrmLocalBotDatabase();
        AddAndOpenDocument("Bots", "Data1.tvx", Bytes("[Tarvane_6]\r\n0006|^4Doc|Doom|Hardcore|blue|3\r\n"));
        w->TabMain->SetCurrentTab(MainTab::Bots);
    }
    // Opens the window from the Database menu and runs the steps on it while it is shown.
    void Open(std::function<void(Frm_LocalBotDatabase&)> steps) {
        t.dialogs.ExpectModal("Frm_LocalBotDatabase",
                              [steps](QWidget* d) { steps(*static_cast<Frm_LocalBotDatabase*>(d)); });
        TriggerMenu("MnuDatabase_LocalBotDatabase");
        t.dialogs.VerifyDone();
    }
};

}  // namespace

TEST_F(LocalBotDatabaseWindow, RoundTripFromLoadThroughAddAndDeleteToTheNextStart) {
    Open([&](Frm_LocalBotDatabase& d) {
        EXPECT_EQ(d.windowTitle(), "Local Bot Database (2) Bots found");
        ASSERT_EQ(Rows(d.LocalBots), (QList<BotEntry>{{"^1Sarge", "Sarge", "Hardcore", "red", "0"},
                                                      {"Grunt", "Grunt", "I Can Win", "blue", "5"}}));
        ClickRow(d.LocalBots, 0);
        Press(d.CmdDelete);
        EXPECT_EQ(d.windowTitle(), "Local Bot Database (1) Bots found");
        EXPECT_TRUE(d.ColorName->pixmap().isNull());
        // Each change is on disk at once, so a crash loses nothing.
        EXPECT_EQ(t.folder.Read("BotBase.dat"), Bytes("Grunt|Grunt|I Can Win|blue|5\r\n"));
        Press(d.CmdCancel);
        EXPECT_FALSE(d.isVisible());
    });
    // The document's bot goes in from the bot list's popup; the caption counts it at the next showing.
    w->botsCommands->Manual_Bots->SelectRow(0);
    TriggerMenu("MnuBots_AddBotToLocalDatabase");
    EXPECT_EQ(t.folder.Read("BotBase.dat"),
              Bytes("Grunt|Grunt|I Can Win|blue|5\r\n^4Doc|Doom|Hardcore|blue|3\r\n"));
    Open([&](Frm_LocalBotDatabase& d) { EXPECT_EQ(d.windowTitle(), "Local Bot Database (2) Bots found"); });

    // The main window's close writes the list too, in list order.
    w->close();
    EXPECT_EQ(t.folder.Read("BotBase.dat"),
              Bytes("Grunt|Grunt|I Can Win|blue|5\r\n^4Doc|Doom|Hardcore|blue|3\r\n"));
    EXPECT_FALSE(t.folder.Exists("BotBase.dat.bak"));
    Restart();
    EXPECT_EQ(Rows(t.app->FrmLocalBotDatabase().LocalBots),
              (QList<BotEntry>{{"Grunt", "Grunt", "I Can Win", "blue", "5"},
                               {"^4Doc", "Doom", "Hardcore", "blue", "3"}}));
}

TEST_F(LocalBotDatabaseWindow, AddToConfigAppendsCopiesFromButtonAndMenu) {
    Open([&](Frm_LocalBotDatabase& d) {
        ClickRow(d.LocalBots, 1);
        Press(d.CmdAdd);
        TriggerWindowMenu(d, d.MnuDatabase_Addbottoconfigfile);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.LocalBots->CurrentRow(), 1);
        TriggerWindowMenu(d, d.MnuDatabase_Cancel);
        EXPECT_FALSE(d.isVisible());
    });
    const BotEntry grunt{"Grunt", "Grunt", "I Can Win", "blue", "5"};
    EXPECT_EQ(Rows(w->botsCommands->Manual_Bots),
              (QList<BotEntry>{{"^4Doc", "Doom", "Hardcore", "blue", "3"}, grunt, grunt}));
    EXPECT_EQ(CellIcon(w->botsCommands->Manual_Bots, 2, 0).cacheKey(), w->Img_Tarvane(3).cacheKey());
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

TEST_F(LocalBotDatabaseWindow, KeysRedrawTheNameAndEmptyOrUnselectedListsSaySo) {
    Open([&](Frm_LocalBotDatabase& d) {
        ClickRow(d.LocalBots, 0);
        const QImage sarge = d.ColorName->pixmap().toImage();
        QTest::keyClick(d.LocalBots, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_NE(d.ColorName->pixmap().toImage(), sarge);
        QTest::keyClick(d.LocalBots, Qt::Key_Up);
        EXPECT_EQ(d.ColorName->pixmap().toImage(), sarge);

        // A click on the empty part clears the selection, and the box with it.
        QWidget* area = d.LocalBots->viewport();
        const QPoint empty(area->width() / 2, area->height() - 3);
        ASSERT_FALSE(d.LocalBots->indexAt(empty).isValid());
        QTest::mouseClick(area, Qt::LeftButton, {}, empty);
        EXPECT_EQ(d.LocalBots->CurrentRow(), -1);
        EXPECT_TRUE(d.ColorName->pixmap().isNull());
        t.dialogs.ExpectMessage("Select a bot first", MsgAnswer::Ok, MsgIcon::Information);
        Press(d.CmdAdd);
        t.dialogs.ExpectMessage("Select a bot first", MsgAnswer::Ok, MsgIcon::Information);
        TriggerWindowMenu(d, d.MnuDatabase_Deletebot);
        EXPECT_EQ(RowCount(d.LocalBots), 2);

        for (int i = 0; i < 2; ++i) {
            ClickRow(d.LocalBots, 0);
            TriggerWindowMenu(d, d.MnuDatabase_Deletebot);
        }
        EXPECT_EQ(d.windowTitle(), "Local Bot Database (0) Bots found");
        t.dialogs.ExpectMessage("Select a bot first");
        Press(d.CmdDelete);
        Press(d.CmdCancel);
    });
    EXPECT_EQ(RowCount(w->botsCommands->Manual_Bots), 1);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    // An empty list ends as a file of no bytes, which the next start reads silently.
    w->close();
    EXPECT_TRUE(t.folder.Exists("BotBase.dat"));
    EXPECT_EQ(t.folder.Read("BotBase.dat"), QByteArray());
    Restart();
    EXPECT_EQ(RowCount(t.app->FrmLocalBotDatabase().LocalBots), 0);
}

TEST_F(LocalBotDatabaseWindow, AFieldTheFileCannotHoldIsRefusedByNameOnEveryWayIn) {
    Frm_InetBotDatabase& inet = t.app->FrmInetBotDatabase();
    // The three ways a bot goes into the local database.
    const std::pair<const char*, std::function<void(const BotEntry&)>> ways[] = {
        {"bot list",
         [&](const BotEntry& bot) {
             // Put there as a load would: the document's own rows, not a change of it.
             AppendRow(w->botsCommands->Manual_Bots, bot);
             t.app->Documents().Document().MarkUnmodified();
             w->botsCommands->Manual_Bots->SelectRow(RowCount(w->botsCommands->Manual_Bots) - 1);
             TriggerMenu("MnuBots_AddBotToLocalDatabase");
         }},
        {"internet database",
         [&](const BotEntry& bot) {
             RowsOf<BotEntry>(inet.InternetBots).Clear();
             AppendRow(inet.InternetBots, bot);
             inet.InternetBots->SelectRow(0);
             inet.AddBotToLocalDatabase();
         }},
        {"local window", [&](const BotEntry& bot) { EXPECT_FALSE(local->AddBotToLocalDatabase(bot)); }},
    };
    const BotEntry bots[] = {
        {QStringLiteral("^1") + QChar(0x03A9) + "-Bot", "Doom", "Hardcore", "blue",
         "3"},  // no byte in the code page
        {"Emoji", QStringLiteral("Do") + QChar(0xD83D) + QChar(0xDE00) + "m", "Hardcore", "blue", "3"},
        {QStringLiteral("a") + QChar(0xA4) + "b", "Doom", "Hardcore", "blue", "3"},
        {"Broken", "Doom", "Hardcore", "blue", "3\n4"},
    };
    for (const auto& [way, add] : ways) {
        for (const BotEntry& bot : bots) {
            SCOPED_TRACE(std::string(way) + " " + bot.name.toStdString());
            t.dialogs.ExpectMessage("The bot \"" + bot.name + "\" was not added", MsgAnswer::Ok,
                                    MsgIcon::Exclamation);
            t.dialogs.shownTexts.clear();
            add(bot);
            t.dialogs.VerifyDone();
            ASSERT_EQ(t.dialogs.shownTexts.size(), 1);
            EXPECT_TRUE(t.dialogs.shownTexts[0].contains("which the local bot database cannot hold"));
        }
    }
    EXPECT_EQ(RowCount(local->LocalBots), 2);
    w->close();
    EXPECT_EQ(t.folder.Read("BotBase.dat"),
              Bytes("^1Sarge|Sarge|Hardcore|red|0\r\nGrunt|Grunt|I Can Win|blue|5\r\n"));
}

const QString kLongName = QStringLiteral("^3") + QString(1000, u'n');

struct BadFileCase {
    const char* what;
    QByteArray bytes;
    int rows;
    bool message;  // the short error box at start-up
    bool bak;      // the original kept beside the file at the end
};
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.what; }
const BadFileCase kBadFileCases[] = {
    {"missing", QByteArray(), 0, false, false},
    {"LF-only lines", Bytes("a|b|c|d|e\nf|g|h|i|j\n"), 2, false, false},
    {"last line without CR LF", Bytes("a|b|c|d|e\r\nf|g|h|i|j"), 2, false, false},
    {"extra empty line at the end", Bytes("a|b|c|d|e\r\n\r\n"), 1, true, true},
    {"empty line in the middle", Bytes("a|b|c|d|e\r\n\r\nf|g|h|i|j\r\n"), 1, true, true},
    {"short line in the middle", Bytes("a|b|c|d|e\r\nx|y|z\r\nf|g|h|i|j\r\n"), 1, true, true},
    {"seven fields", Bytes("a|b|c|d|e|f|g\r\n"), 1, false, true},
    {"long name", Bytes("|m|s|t|d\r\n").prepend(kLongName.toLatin1()), 1, false, false},
    {"codes at the end of names", Bytes("x^|m|s|t|d\r\nx^^|m|s|t|d\r\nx^9|m|s|t|d\r\n"), 3, false, false},
};

// A fresh program for each file, written before the start; the same files at the next start.
struct LocalBotDatabaseBadFile : ProgramBeforeStart, ::testing::WithParamInterface<BadFileCase> {};

TEST_P(LocalBotDatabaseBadFile, LoadsWhatItCanAndLosesNothing) {
    const BadFileCase& c = GetParam();
    SCOPED_TRACE(c.what);
    if (!c.bytes.isNull()) t.folder.Write("BotBase.dat", c.bytes);
    if (c.message) t.dialogs.ExpectMessage("were not read", MsgAnswer::Ok, MsgIcon::Critical);
    StartUp();
    t.dialogs.VerifyDone();
    Frm_LocalBotDatabase& local = t.app->FrmLocalBotDatabase();
    ASSERT_EQ(RowCount(local.LocalBots), c.rows);
    for (int i = 0; i < c.rows; ++i) {
        local.LocalBots->SelectRow(i);
        local.LocalBots_Click();  // drawing any of these names is safe
    }
    const QList<BotEntry> loaded = Rows(local.LocalBots);
    w->close();
    t.dialogs.VerifyDone();  // told once, at start-up
    EXPECT_EQ(t.folder.Exists("BotBase.dat.bak"), c.bak);
    if (c.bak) {
        EXPECT_EQ(t.folder.Read("BotBase.dat.bak"), c.bytes);
    }
    // What was loaded comes back whole at the next start.
    Restart();
    EXPECT_EQ(Rows(t.app->FrmLocalBotDatabase().LocalBots), loaded);
}

INSTANTIATE_TEST_SUITE_P(EachFile, LocalBotDatabaseBadFile, ::testing::ValuesIn(kBadFileCases));

struct NeverOpenedCase {
    const char* what;
    QByteArray bytes;
    QByteArray written;
    bool stopped;
    bool bak;  // the original kept beside it
};
void PrintTo(const NeverOpenedCase& c, std::ostream* os) { *os << c.what; }
const NeverOpenedCase kNeverOpenedCases[] = {
    {"whole lines", Bytes("^1Sarge|sarge|Hardcore|red|0\r\n||||\r\n"),
     Bytes("^1Sarge|sarge|Hardcore|red|0\r\n||||\r\n"), false, false},
    {"LF, lone CR and no break at the end", Bytes("a|b|c|d|e\nf|g|h|i|j\rk|l|m|n|o"),
     Bytes("a|b|c|d|e\r\nf|g|h|i|j\r\nk|l|m|n|o\r\n"), false, false},
    {"the code page's upper half", Bytes("\x80\x81\xff|\x9f|s|t|d\r\n"), Bytes("\x80\x81\xff|\x9f|s|t|d\r\n"),
     false, false},
    {"seven fields", Bytes("a|b|c|d|e|f|g\r\nh|i|j|k|l\r\n"), Bytes("a|b|c|d|e\r\nh|i|j|k|l\r\n"), false,
     true},
    {"a short line", Bytes("a|b|c|d|e\r\nx|y\r\nf|g|h|i|j\r\n"), Bytes("a|b|c|d|e\r\n"), true, true},
};

// The start keeps the file unbuilt into rows; the exit of a run that never opened the window writes the
// rows it read, as the list would hold them. A fresh program for each file, written before the start.
struct LocalBotDatabaseNeverOpened : ProgramBeforeStart, ::testing::WithParamInterface<NeverOpenedCase> {};

TEST_P(LocalBotDatabaseNeverOpened, WritesBackWhatTheStartRead) {
    const NeverOpenedCase& c = GetParam();
    SCOPED_TRACE(c.what);
    t.folder.Write("BotBase.dat", c.bytes);
    if (c.stopped)
        t.dialogs.ExpectMessage("Line 2 of BotBase.dat does not hold", MsgAnswer::Ok, MsgIcon::Critical);
    StartUp();
    t.dialogs.VerifyDone();
    const Frm_LocalBotDatabase& local = t.app->FrmLocalBotDatabase();
    EXPECT_EQ(local.findChild<QWidget*>("LocalBots"), nullptr);  // the window never built
    w->close();
    t.dialogs.VerifyDone();
    EXPECT_EQ(local.findChild<QWidget*>("LocalBots"), nullptr);  // the window never built
    EXPECT_EQ(t.folder.Read("BotBase.dat"), c.written);
    EXPECT_EQ(t.folder.Exists("BotBase.dat.bak"), c.bak);
    if (c.bak) {
        EXPECT_EQ(t.folder.Read("BotBase.dat.bak"), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, LocalBotDatabaseNeverOpened, ::testing::ValuesIn(kNeverOpenedCases));

// The program before its start, for tests that write BotBase.dat first.
using LocalBotDatabaseBeforeStart = ProgramBeforeStart;

TEST_F(LocalBotDatabaseBeforeStart, AFailedWriteKeepsTheFileAndSaysSo) {
    const QByteArray original = Bytes("a|b|c|d|e\r\n");
    // A full disk.
    t.folder.Write("BotBase.dat", original);
    StartUp();
    Frm_LocalBotDatabase& local = t.app->FrmLocalBotDatabase();
    // The write at the change finds no room: the old file stays whole, the bot stays in the list, and
    // the exit writes it once there is room.
    t.dialogs.ExpectMessage("BotBase.dat could not be written", MsgAnswer::Ok, MsgIcon::Critical);
    {
        FullDisk full;
        EXPECT_TRUE(local.AddBotToLocalDatabase({"new", "Doom", "Hardcore", "red", "1"}));
    }
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.folder.Read("BotBase.dat"), original);
    EXPECT_EQ(RowCount(local.LocalBots), 2);
    t.dialogs.ExpectMessage("BotBase.dat could not be written", MsgAnswer::Ok, MsgIcon::Critical);
    {
        FullDisk full;
        t.app->LocalBots().Save();
    }
    EXPECT_EQ(t.folder.Read("BotBase.dat"), original);
    w->close();
    EXPECT_EQ(t.folder.Read("BotBase.dat"), Bytes("a|b|c|d|e\r\nnew|Doom|Hardcore|red|1\r\n"));
}

TEST_F(LocalBotDatabaseBeforeStart, AfterAStoppedLoadAnOriginalThatCannotBeKeptLeavesTheFile) {
    // A load that stopped, and a folder where the kept original must go: nothing is rewritten.
    const QByteArray stopped = Bytes("a|b|c|d|e\r\nshort\r\nf|g|h|i|j\r\n");
    t.folder.Write("BotBase.dat", stopped);
    QDir().mkpath(t.folder.File("BotBase.dat.bak"));
    t.dialogs.ExpectMessage("were not read");
    StartUp();
    // After a load that stopped, a change is written only by the exit, which keeps the original first.
    t.app->FrmLocalBotDatabase().AddBotToLocalDatabase({"new", "Doom", "Hardcore", "red", "1"});
    EXPECT_EQ(t.folder.Read("BotBase.dat"), stopped);
    t.dialogs.ExpectMessage("could not be kept as BotBase.dat.bak", MsgAnswer::Ok, MsgIcon::Critical);
    w->close();
    EXPECT_EQ(t.folder.Read("BotBase.dat"), stopped);
}

namespace {

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

struct NotKeepableCase {
    const char* what;
    std::function<void(const QString&)> plant;
    QString reason;
};
void PrintTo(const NotKeepableCase& c, std::ostream* os) { *os << c.what; }
const NotKeepableCase kNotKeepableCases[] = {
    {"a named pipe", [](const QString& path) { ASSERT_EQ(::mkfifo(Encoded(path).constData(), 0600), 0); },
     "Not a regular file"},
    {"a link to a pipe",
     [](const QString& path) {
         ASSERT_EQ(::mkfifo(Encoded(path + ".pipe").constData(), 0600), 0);
         ASSERT_EQ(::symlink(Encoded(path + ".pipe").constData(), Encoded(path).constData()), 0);
     },
     "Not a regular file"},
    {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, "Is a directory"},
    {"a file over the bound (sparse)",
     [](const QString& path) {
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         ASSERT_TRUE(f.resize(kLocalBotDatabaseMaxBytes + 1));
     },
     QStringLiteral("File too large (more than %1 bytes)").arg(kLocalBotDatabaseMaxBytes)},
};

}  // namespace

// The exit keeps an unread BotBase.dat as BotBase.dat.bak before it writes, reading it again the same way:
// what is no regular file, or is over the bound, can never be kept, so the exit writes nothing and the start
// must not promise the kept copy. A fresh program for each kind of file.
struct LocalBotDatabaseNotKeepable : ProgramBeforeStart, ::testing::WithParamInterface<NotKeepableCase> {};

TEST_P(LocalBotDatabaseNotKeepable, IsLeftAsItIsAndTheStartSaysSo) {
    const NotKeepableCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const QString path = t.folder.File("BotBase.dat");
    c.plant(path);
    struct stat before {};
    ASSERT_EQ(::lstat(Encoded(path).constData(), &before), 0);
    const QString start = "BotBase.dat could not be read (" + c.reason +
                          "). It is left as it is: the local bot database is not written at the exit, so "
                          "bots added now are not kept.";
    t.dialogs.ExpectMessage(start, MsgAnswer::Ok, MsgIcon::Critical);
    StartUp();
    t.dialogs.VerifyDone();
    ASSERT_EQ(t.dialogs.shownTexts.size(), 1);
    EXPECT_FALSE(t.dialogs.shownTexts[0].contains(".bak")) << t.dialogs.shownTexts[0].toStdString();

    t.app->FrmLocalBotDatabase().AddBotToLocalDatabase({"new", "Doom", "Hardcore", "red", "1"});
    t.dialogs.ExpectMessage("BotBase.dat was not written", MsgAnswer::Ok, MsgIcon::Critical);
    w->close();
    t.dialogs.VerifyDone();
    struct stat after {};
    ASSERT_EQ(::lstat(Encoded(path).constData(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(t.folder.Exists("BotBase.dat.bak"));
}

INSTANTIATE_TEST_SUITE_P(EachKind, LocalBotDatabaseNotKeepable, ::testing::ValuesIn(kNotKeepableCases));

TEST(BotWindowButtons, EveryCaptionFitsWithRoomToSpare) {
    TestApp t;
    t.StartUp();
    for (QWidget* window : std::initializer_list<QWidget*>{
             &t.app->FrmLocalBotDatabase(), &t.app->FrmInetBotDatabase(), &t.app->FrmEditBot()}) {
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            SCOPED_TRACE(button->objectName().toStdString() + " of " + window->objectName().toStdString());
            // At least 5 pixels either side of the caption, inside the button's frame of 2.
            EXPECT_GE(button->width() - button->fontMetrics().horizontalAdvance(button->text()), 2 * (5 + 2));
        }
    }
}

// The database writes from its rows the very bytes its list items wrote before (each case's bytes are what
// they wrote): bots added one by one, and a file read and written back whole.
TEST(LocalBotDatabaseFile, WritesFromItsRowsTheBytesTheListItemsWrote) {
    std::vector<BotEntry> many;
    QByteArray manyBytes;
    for (int i = 0; i < 300; ++i) {
        many.push_back({QStringLiteral("^%1Bot%2").arg(i % 10).arg(i), "Sarge", "Hardcore",
                        i % 2 ? "red" : "", QString::number(i)});
        manyBytes += QStringLiteral("^%1Bot%2|Sarge|Hardcore|%3|%4\r\n")
                         .arg(i % 10)
                         .arg(i)
                         .arg(i % 2 ? "red" : "")
                         .arg(i)
                         .toLatin1()
                         .replace('|', '\xA4');
    }
    const struct {
        const char* what;
        std::vector<BotEntry> bots;
        QByteArray bytes;
    } cases[] = {
        {"no bots", {}, QByteArray()},
        {"colour codes",
         {{"^1Red^7Baron", "sarge", "Hardcore", "red", "0"},
          {"^^0x^", "doom", "I Can Win", "blue", "5"},
          {"x^9^", "^7", "s", "t", "d"}},
         Bytes("^1Red^7Baron|sarge|Hardcore|red|0\r\n^^0x^|doom|I Can Win|blue|5\r\nx^9^|^7|s|t|d\r\n")},
        {"the code page's upper half",
         {{QString::fromUtf8("\u20AC\u00FF\u00E9"), QString(QChar(0x81)), QString::fromUtf8("\u00A0"),
           QString::fromUtf8("\u0178"), QString::fromUtf8("\u00C3\u00A9")}},
         Bytes("\x80\xff\xe9|\x81|\xa0|\x9f|\xc3\xa9\r\n")},
        {"empty and blank fields",
         {{"", "", "", "", ""}, {" a ", "  ", "\t", "b c", " "}},
         Bytes("||||\r\n a |  |\t|b c| \r\n")},
        {"many bots", many, manyBytes},
    };
    TestApp t;
    t.StartUp();
    LocalBotDatabase& database = t.app->LocalBots();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray& old = c.bytes;
        // Added one by one, each add written at once.
        QFile::remove(t.folder.File("BotBase.dat"));
        database.Load();
        for (const BotEntry& bot : c.bots) ASSERT_TRUE(database.Add(bot));
        database.Save();
        EXPECT_EQ(t.folder.Read("BotBase.dat"), old);
        // Read and written back, the rows made and not.
        for (const bool made : {false, true}) {
            database.Load();
            if (made) {
                EXPECT_EQ(database.Rows().Count(), int(c.bots.size()));
            }
            database.Save();
            EXPECT_EQ(t.folder.Read("BotBase.dat"), old);
        }
    }
}
