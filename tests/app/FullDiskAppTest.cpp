// The catalogue and the options on a full disk or behind a file that cannot be read: what was there
// stays as it was, and the operator is told once, with the system's text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <iostream>
#include <optional>

#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "app/OptionsHelpCommands.h"
#include "support/CatalogueNodes.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/TestApp.h"

namespace {

const QByteArray kOperatorMenu =
    "Tournament\xA4"
    "baseq3\xA4\r\nFree For All Deathmatch\xA4"
    "baseq3\xA4\r\n"
    "Team Deathmatch\xA4"
    "baseq3\xA4\r\nCapture the Flag\xA4"
    "baseq3\xA4\r\n"
    "My server\xA4"
    "Data12.tvx\xA4"
    "2\r\nOSP\xA4osp\xA4\r\n";
// Reading stops at the second line (a parent that names no node); the rest is only in the file.
const QByteArray kStoppedMenu =
    "A\xA4"
    "baseq3\xA4\r\nB\xA4"
    "Data1.tvx\xA4"
    "5\r\nC\xA4"
    "baseq3\xA4\r\n";
const QString kNoRoom = QStringLiteral("File too large");
const QString kNotKept =
    QStringLiteral("Menu.dat could not be kept as Menu.dat.bak, so it was not rewritten");

// A file even root cannot read: reading the process's own memory at offset 0 fails.
const QString kUnreadable = QStringLiteral("/proc/self/mem");

// The system's text for reading kUnreadable; empty where the system lets it be read.
QString UnreadableError() {
    QFile f(kUnreadable);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    f.readAll();
    return f.error() == QFileDevice::NoError ? QString() : f.errorString();
}

}  // namespace

// The program before its start, for tests that write its catalogue first.
using FullDiskBeforeStart = ProgramBeforeStart;

TEST_F(FullDiskBeforeStart, MenuDatAtExitStaysAndTheNextStartHasTheOperatorsNodes) {
    t.folder.Write("Menu.dat", kOperatorMenu);
    StartUp();
    ASSERT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), 6);
    w->documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "CPMA", "cpma");
    t.dialogs.ExpectMessage("Menu.dat could not be written: " + kNoRoom, MsgAnswer::Ok, MsgIcon::Critical);
    {
        FullDisk full;
        w->close();
    }
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.folder.Read("Menu.dat"), kOperatorMenu);
    EXPECT_EQ(QDir(t.folder.Path()).entryList({"Menu.dat*"}, QDir::AllEntries), QStringList{"Menu.dat"});

    Restart();
    Frm_Tarvane& again = *w;
    ASSERT_EQ(CatalogueNodes(again.documents->Catalogue()).size(), 6);
    EXPECT_EQ(again.documents->Catalogue().NodeText(CatalogueNodes(again.documents->Catalogue())[4]),
              "My server");
    EXPECT_EQ(again.documents->Catalogue().NodeText(CatalogueNodes(again.documents->Catalogue())[5]), "OSP");
}

// After a partial read the original must be kept as Menu.dat.bak before Menu.dat is rewritten; when
// that cannot be done, Menu.dat stays as it is and one box says so.
TEST(FullDiskCatalogue, WhenTheOriginalCannotBeKeptMenuDatIsNotRewritten) {
    struct Case {
        const char* what;
        std::function<void(TestApp&)> arrange;
        QString startMessage;
        rlim_t roomAtExit;  // file size limit at exit; 0 = none
    } cases[] = {
        {"no room for the copy", [](TestApp& t) { t.folder.Write("Menu.dat", kStoppedMenu); },
         "Index out of bounds",
         // room for the shorter rewrite of the nodes read, not for the copy of the whole file
         static_cast<rlim_t>(kStoppedMenu.size() - 1)},
        {"a folder named Menu.dat.bak in the way",
         [](TestApp& t) {
             t.folder.Write("Menu.dat", kStoppedMenu);
             t.folder.Write("Menu.dat.bak/kept.txt", "kept");
         },
         "Index out of bounds", 0},
        {"a Menu.dat that cannot be read",
         [](TestApp& t) { QFile::link(kUnreadable, t.folder.File("Menu.dat")); },
         // %1: the path of Menu.dat, which the box names
         "Number: 75\r\nSource: Tarvane\r\nDescription: Path/File access error: %1: " + UnreadableError(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.startMessage.contains("%1") && UnreadableError().isEmpty()) {
            std::cout << "skipped: " << c.what << ": " << kUnreadable.toStdString() << " can be read here\n";
            continue;
        }
        TestApp t;
        c.arrange(t);
        const QByteArray before =
            QFileInfo(t.folder.File("Menu.dat")).isSymLink() ? QByteArray() : t.folder.Read("Menu.dat");
        t.dialogs.ExpectMessage(QString(c.startMessage).replace("%1", t.folder.File("Menu.dat")),
                                MsgAnswer::Ok, MsgIcon::Critical);
        t.StartUp();
        Frm_Tarvane& w = t.app->FrmTarvane();
        w.documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "Added", "baseq3");
        t.dialogs.ExpectMessage(kNotKept, MsgAnswer::Ok, MsgIcon::Critical);
        {
            std::optional<FullDisk> full;
            if (c.roomAtExit > 0) full.emplace(c.roomAtExit);
            w.close();
        }
        t.dialogs.VerifyDone();
        EXPECT_EQ(t.dialogs.shownTexts.size(), 2);
        EXPECT_EQ(t.programEnd.ends, 1);
        if (before.isEmpty())
            EXPECT_EQ(QFileInfo(t.folder.File("Menu.dat")).symLinkTarget(), kUnreadable);
        else
            EXPECT_EQ(t.folder.Read("Menu.dat"), before);
        EXPECT_FALSE(QFileInfo(t.folder.File("Menu.dat.bak")).isFile());
    }
}

TEST(FullDiskCatalogue, FixingABadMenuDatReportsARenameThatFails) {
    TestApp t;
    const QByteArray bad = kOperatorMenu + "\r\n";
    t.folder.Write("Menu.dat", bad);
    t.folder.Write("Menu.dat.bak/kept.txt", "kept");  // a folder in the way of the rename
    t.dialogs.ExpectMessage("Would u fix the file ?", MsgAnswer::Yes, MsgIcon::Question)
        .ExpectMessage("Menu.dat could not be renamed to Menu.dat.bak: ", MsgAnswer::Ok, MsgIcon::Critical);
    t.app->FrmTarvane();
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.programEnd.ends, 1);
    EXPECT_EQ(t.folder.Read("Menu.dat"), bad);
    EXPECT_EQ(t.folder.Read("Menu.dat.bak/kept.txt"), "kept");
}

// The started program with its main window shown.
using FullDiskOptionsOnTheWindow = MainWindowFixture;

TEST_F(FullDiskOptionsOnTheWindow, OkOnAFullDiskKeepsTheFileAndSaysSo) {
    Frm_Settings& s = t.app->FrmSettings();
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    const QString file = t.optionsStore->FilePath();
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    s.TxtSep1->setText("=====");
    t.dialogs.ExpectMessage("The options could not be saved to " + file + ": " + kNoRoom, MsgAnswer::Ok,
                            MsgIcon::Critical);
    {
        FullDisk full;
        QTest::mouseClick(s.Command2, Qt::LeftButton);
    }
    t.dialogs.VerifyDone();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{"Tarvane.ini"});
    EXPECT_FALSE(s.isVisible());  // the options still hold for this run

    // With room again Ok stores them, privately.
    s.show();
    QTest::mouseClick(s.Command2, Qt::LeftButton);
    EXPECT_EQ(OptionsStore(file).ReadOption("Sep1", ""), "=====");
    EXPECT_EQ(QFile::permissions(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(FullDiskOptionsOnTheWindow, ResetOnAFullDiskKeepsTheFileSaysSoAndStillEnds) {
    ASSERT_TRUE(
        t.optionsStore->WriteOptions({{"Grid", "1"}, {"Server_IP", "127.0.0.1"}}));  // a key the reset keeps
    QFile f(t.optionsStore->FilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // The reset writes the catalogue and the local bot database as the normal end does: each failure is
    // told, and the program still ends.
    t.dialogs.ExpectMessage("Reset Tarvane removes the stored options", MsgAnswer::Yes)
        .ExpectMessage("Menu.dat could not be written: " + kNoRoom, MsgAnswer::Ok, MsgIcon::Critical)
        .ExpectMessage("The options could not be reset in " + t.optionsStore->FilePath() + ": " + kNoRoom,
                       MsgAnswer::Ok, MsgIcon::Critical);
    {
        FullDisk full;
        w->optionsHelp->MnuOption_ClearRegister->trigger();
    }
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.programEnd.ends, 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

struct FolderInThePlaceCase {
    const char* what;
    std::function<QString(TestApp&)> target;  // the file the folder replaces
    std::function<void(TestApp&)> act;
    QString message;
};
void PrintTo(const FolderInThePlaceCase& c, std::ostream* os) { *os << c.what; }
const FolderInThePlaceCase kFolderInThePlaceCases[] = {
    {"Menu.dat at exit", [](TestApp& t) { return t.folder.File("Menu.dat"); },
     [](TestApp& t) {
         t.app->FrmTarvane().documents->Catalogue().AddCatalogueNode(kNoCatalogueNode, "CPMA", "cpma");
         t.app->FrmTarvane().close();
     },
     "Menu.dat could not be written: "},
    {"the options on Ok", [](TestApp& t) { return t.optionsStore->FilePath(); },
     [](TestApp& t) {
         Frm_Settings& s = t.app->FrmSettings();
         s.show();
         s.TxtSep1->setText("=====");
         QTest::mouseClick(s.Command2, Qt::LeftButton);
     },
     "The options could not be saved to "},
};

// A folder in the place of Menu.dat or of the options file (root ignores folder permissions): the write
// fails, the folder stays as it was, and the operator is told with the system's text. A fresh
// program for each file.
struct FullDiskFolderInThePlace : MainWindowFixture, ::testing::WithParamInterface<FolderInThePlaceCase> {};

TEST_P(FullDiskFolderInThePlace, StaysAndIsReported) {
    const FolderInThePlaceCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const QString target = c.target(t);
    QFile::remove(target);
    ASSERT_TRUE(QDir().mkpath(target));
    QFile kept(target + "/kept.txt");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4);
    kept.close();
    t.dialogs.ExpectMessage(c.message, MsgAnswer::Ok, MsgIcon::Critical);
    c.act(t);
    t.dialogs.VerifyDone();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"kept.txt"});
}

INSTANTIATE_TEST_SUITE_P(MenuDatOrTheOptions, FullDiskFolderInThePlace,
                         ::testing::ValuesIn(kFolderInThePlaceCases));
