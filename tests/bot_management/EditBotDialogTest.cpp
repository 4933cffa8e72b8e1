// The add/edit bot dialog through its own controls: its two modes, its lists, preview and portraits.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include "bot_management/BotPortraits.h"
#include "bot_management/BotsCommands.h"
#include "bot_management/DrawColorName.h"
#include "bot_management/Frm_EditBot.h"
#include "services/MainTabs.h"
#include "support/Desktop.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/DropDownList.h"

// A bot row in failure messages: its five fields.
static void PrintTo(const BotEntry& e, std::ostream* os) {
    *os << QStringList{e.name, e.model, e.skill, e.team, e.delay}.join('|').toStdString();
}

namespace {

// The portrait the dialog's box shows (1..33), 0 for none.
int ShownPortrait(const Frm_EditBot& d) {
    const QImage shown = d.Picture1->pixmap().toImage();
    if (shown.isNull()) return 0;
    for (int n = 1; n <= kBotPortraitCount; ++n)
        if (BotPortrait(n, d.Picture1->contentsRect().size()).toImage() == shown) return n;
    return 0;
}

struct EditBotDialog : MainWindowFixture {
    void SetUp() override {
        MainWindowFixture::SetUp();
        AddAndOpenDocument("Bots", "Data1.tvx",
                           Bytes("[Tarvane_6]\r\n"
                                 "0006|^1Sarge|Sarge|Hardcore|red|0\r\n"
                                 "0006|Odd|sarge|Bring It On|Blue|7\r\n"
                                 "0006|Lost|nomodel|Easy|green|x y\r\n"));
        w->TabMain->SetCurrentTab(MainTab::Bots);
    }
    void Select(int row) { w->botsCommands->Manual_Bots->SelectRow(row); }
    BotEntry Row(int row) const { return BotAt(w->botsCommands->Manual_Bots, row); }
    // Opens the dialog from the popup's item and runs the steps on it while it is shown.
    // notFound: how many "This bot is not found" boxes the filling shows.
    void Open(const char* item, std::function<void(Frm_EditBot&)> steps, int notFound = 0) {
        t.dialogs.ExpectModal("Frm_EditBot", [steps](QWidget* d) { steps(*static_cast<Frm_EditBot*>(d)); });
        for (int i = 0; i < notFound; ++i)
            t.dialogs.ExpectMessage("This bot is not found", MsgAnswer::Ok, MsgIcon::Information);
        TriggerMenu(item);
        t.dialogs.VerifyDone();
    }
};

void Press(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

}  // namespace

TEST_F(EditBotDialog, AddModeStartsWithTheDefaultBotAndAppendsARowAtEveryOk) {
    Select(1);  // a middle row: new bots still go to the end
    Open("MnuBots_AddBot", [&](Frm_EditBot& d) {
        EXPECT_EQ(d.TxtNameCode->text(), "Anarki");
        EXPECT_EQ(d.CmbBotModel->currentText(), "Anarki");
        EXPECT_EQ(d.CmbBotSkill->currentText(), "Hurt Me Plenty");
        EXPECT_EQ(d.CmbBotTeam->currentText(), "blue");
        EXPECT_EQ(d.TxtDelay->text(), "20");
        EXPECT_EQ(ShownPortrait(d), 1);
        // The preview follows the name box within 200 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.ColorName->pixmap().isNull(); }, 1000));

        d.TxtNameCode->clear();
        QTest::keyClicks(d.TxtNameCode, "^2Bob");
        for (int i = 0; i < 3; ++i) Press(d.CmdOk);
        EXPECT_TRUE(d.isVisible());  // add mode stays open
        Press(d.CmdCancel);
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(RowCount(w->botsCommands->Manual_Bots), 6);
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(Row(i), (BotEntry{"^2Bob", "Anarki", "Hurt Me Plenty", "blue", "20"}));
    EXPECT_EQ(CellIcon(w->botsCommands->Manual_Bots, 5, 0).cacheKey(), w->Img_Tarvane(3).cacheKey());
    EXPECT_EQ(w->botsCommands->Manual_Bots->CurrentRow(), 1);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

TEST_F(EditBotDialog, EditModeRewritesTheSelectedRowAndCancelLeavesIt) {
    Select(0);
    Open("MnuBots_EditBot", [&](Frm_EditBot& d) {
        EXPECT_EQ(d.TxtNameCode->text(), "^1Sarge");
        EXPECT_EQ(d.CmbBotModel->currentText(), "Sarge");
        EXPECT_EQ(ShownPortrait(d), 24);
        d.TxtDelay->clear();
        QTest::keyClicks(d.TxtDelay, "15");
        Press(d.CmdCancel);
    });
    EXPECT_EQ(Row(0), (BotEntry{"^1Sarge", "Sarge", "Hardcore", "red", "0"}));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());

    Open("MnuBots_EditBot", [&](Frm_EditBot& d) {
        EXPECT_EQ(d.TxtDelay->text(), "0");  // refilled from the row
        d.TxtDelay->clear();
        QTest::keyClicks(d.TxtDelay, "15");
        QTest::keyClick(d.CmbBotTeam, Qt::Key_Down);  // red -> blue
        Press(d.CmdOk);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(Row(0), (BotEntry{"^1Sarge", "Sarge", "Hardcore", "blue", "15"}));
    EXPECT_EQ(RowCount(w->botsCommands->Manual_Bots), 3);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());

    // A long name passes through the dialog whole.
    const QString longName = QStringLiteral("^2") + QString(40000, u'n');
    BotEntry named = Row(0);
    named.name = longName;
    RowsOf<BotEntry>(w->botsCommands->Manual_Bots).Set(0, named);
    Open("MnuBots_EditBot", [&](Frm_EditBot& d) { Press(d.CmdOk); });
    EXPECT_EQ(Row(0).name, longName);
}

// An edit hands the row back whole: Ok writes exactly what the dialog's five boxes show into the row it was
// opened on and into no other; Cancel and the title bar's close write nothing at all, and Escape does not
// close the dialog.
// The name is stored as typed: blanks at either end stay, in both modes.
TEST_F(EditBotDialog, TheNameLandsInTheRowAsTypedBlanksIncluded) {
    const QString typed = QStringLiteral(" ^3Blank ");
    Select(0);
    for (const char* item : {"MnuBots_AddBot", "MnuBots_EditBot"}) {
        SCOPED_TRACE(item);
        const bool add = QByteArray(item) == "MnuBots_AddBot";
        Open(item, [&](Frm_EditBot& d) {
            QTest::mouseClick(d.TxtNameCode, Qt::LeftButton);
            QTest::keyClick(d.TxtNameCode, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(d.TxtNameCode, Qt::Key_Backspace);
            QTest::keyClicks(d.TxtNameCode, typed);
            ASSERT_EQ(d.TxtNameCode->text(), typed);
            Press(d.CmdOk);
            if (add) Press(d.CmdCancel);
        });
        const int row = add ? RowCount(w->botsCommands->Manual_Bots) - 1 : 0;
        EXPECT_EQ(Row(row).name, typed);
        EXPECT_EQ(CellText(w->botsCommands->Manual_Bots, row, 1), typed);
    }
}

TEST_F(EditBotDialog, EditWritesWhatItShowsIntoItsOwnRowAndADismissalWritesNothing) {
    RowListView* bots = w->botsCommands->Manual_Bots;
    // Two more rows, as a load would give them, so the edited one has neighbours on both sides.
    AppendRow(bots, BotEntry{"^3Mid", "Doom", "Bring It On", "red", "9"});
    AppendRow(bots, BotEntry{"Last", "Xaero", "I Can Win", "blue", "1"});
    t.app->Documents().Document().MarkUnmodified();
    auto rows = [&] {
        QList<BotEntry> all;
        for (int i = 0; i < RowCount(bots); ++i) all << BotAt(bots, i);
        return all;
    };
    const QList<BotEntry> before = rows();
    const BotEntry edited{"^5Edited", "Gorre", "Hurt Me Plenty", "blue", "33"};
    // A double click on row 3 opens it; every box is changed by hand and the dialog handed to `then`.
    auto editRow3 = [&](std::function<void(Frm_EditBot&)> then) {
        t.dialogs.ExpectModal("Frm_EditBot", [&](QWidget* window) {
            auto& d = *static_cast<Frm_EditBot*>(window);
            ASSERT_EQ(d.TxtNameCode->text(), "^3Mid");
            TypeInto(d.TxtNameCode, edited.name);
            d.CmbBotModel->setFocus();
            QTest::keyClick(d.CmbBotModel, Qt::Key_Down);  // Doom -> Gorre
            QTest::keyClick(d.CmbBotSkill, Qt::Key_Down);  // Bring It On -> Hurt Me Plenty
            QTest::keyClick(d.CmbBotTeam, Qt::Key_Down);   // red -> blue
            TypeInto(d.TxtDelay, edited.delay);
            then(d);
        });
        DoubleClickRow(bots, 3);
        QApplication::processEvents();
        t.dialogs.VerifyDone();
    };
    auto shown = [](const Frm_EditBot& d) {
        return BotEntry{d.TxtNameCode->text(), d.CmbBotModel->currentText(), d.CmbBotSkill->currentText(),
                        d.CmbBotTeam->currentText(), d.TxtDelay->text()};
    };

    const std::pair<const char*, std::function<void(Frm_EditBot&)>> dismissals[] = {
        {"Cancel", [](Frm_EditBot& d) { Press(d.CmdCancel); }},
        {"the title bar's close", [](Frm_EditBot& d) { d.windowHandle()->close(); }},
        {"Escape, then Cancel",
         [&](Frm_EditBot& d) {
             QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
             QApplication::processEvents();
             EXPECT_TRUE(d.isVisible());  // Escape leaves the operator where they were
             EXPECT_EQ(shown(d), edited);
             Press(d.CmdCancel);
         }},
    };
    for (const auto& [how, dismiss] : dismissals) {
        SCOPED_TRACE(how);
        QSignalSpy changed(&RowsOf<BotEntry>(bots), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&RowsOf<BotEntry>(bots), &QAbstractItemModel::rowsInserted);
        editRow3([&](Frm_EditBot& d) {
            ASSERT_EQ(shown(d), edited);
            dismiss(d);
            QApplication::processEvents();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(inserted.count(), 0);
        EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    }

    editRow3([&](Frm_EditBot& d) {
        ASSERT_EQ(shown(d), edited);
        Press(d.CmdOk);
        EXPECT_FALSE(d.isVisible());
    });
    QList<BotEntry> after = before;
    after[3] = edited;
    EXPECT_EQ(rows(), after);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

TEST_F(EditBotDialog, ATextItsListLacksSaysSoOnceForEachListAndFallsBackToTheDefaults) {
    // The model's letter case differs and the team's too: two boxes; the skill in between is copied.
    Select(1);
    Open(
        "MnuBots_EditBot",
        [&](Frm_EditBot& d) {
            EXPECT_EQ(d.TxtNameCode->text(), "Odd");
            EXPECT_EQ(d.CmbBotModel->currentText(), "Anarki");
            EXPECT_EQ(d.CmbBotSkill->currentText(), "Hurt Me Plenty");  // set back by the failing team
            EXPECT_EQ(d.CmbBotTeam->currentText(), "blue");
            EXPECT_EQ(d.TxtDelay->text(), "7");
            Press(d.CmdCancel);
        },
        2);
    // All three fail: three boxes, name and delay from the row.
    Select(2);
    Open(
        "MnuBots_EditBot",
        [&](Frm_EditBot& d) {
            EXPECT_EQ(d.TxtNameCode->text(), "Lost");
            EXPECT_EQ(d.CmbBotModel->currentText(), "Anarki");
            EXPECT_EQ(d.TxtDelay->text(), "x y");
            Press(d.CmdCancel);
        },
        3);
}

TEST_F(EditBotDialog, ModelListTakesBotListDatAtEveryOpeningAndShowsEachPortrait) {
    Open("MnuBots_AddBot", [&](Frm_EditBot& d) {
        EXPECT_EQ(d.CmbBotModel->count(), 32);  // no BotList.dat
        Press(d.CmdCancel);
    });
    t.folder.Write("BotList.dat", "sarge2.bot\r\na.b.bot\r\nnoext\r\n.bot\r\n");
    Open("MnuBots_AddBot", [&](Frm_EditBot& d) {
        ASSERT_EQ(d.CmbBotModel->count(), 35);
        EXPECT_EQ(d.CmbBotModel->itemText(32), "sarge2");
        EXPECT_EQ(d.CmbBotModel->itemText(33), "a");
        EXPECT_EQ(d.CmbBotModel->itemText(34), "");
        d.CmbBotModel->setFocus();
        QTest::keyClick(d.CmbBotModel, Qt::Key_End);
        EXPECT_EQ(ShownPortrait(d), 33);
        for (int i = 0; i < 3; ++i) QTest::keyClick(d.CmbBotModel, Qt::Key_Up);
        EXPECT_EQ(d.CmbBotModel->currentText(), "Xaero");
        EXPECT_EQ(ShownPortrait(d), 32);
        // Typed letters choose nothing: the list is no search box.
        QTest::keyClicks(d.CmbBotModel, "an");
        EXPECT_EQ(d.CmbBotModel->currentText(), "Xaero");
        EXPECT_FALSE(d.Picture1->pixmap().isNull());
        Press(d.CmdCancel);
    });
    t.folder.Write("BotList.dat", "");
    Open("MnuBots_AddBot", [&](Frm_EditBot& d) {
        EXPECT_EQ(d.CmbBotModel->count(), 32);
        Press(d.CmdCancel);
    });
}

TEST(EditBotDialogLists, ChooseNoEntryBeforeTheyAreFilledIn) {
    TestApp t;
    t.StartUp();
    Frm_EditBot& d = t.app->FrmEditBot();
    EXPECT_EQ(d.CmbBotSkill->count(), 5);
    EXPECT_EQ(d.CmbBotSkill->currentIndex(), -1);
    EXPECT_EQ(d.CmbBotTeam->currentIndex(), -1);
    EXPECT_EQ(d.CmdOk->text(), "Ok");
    EXPECT_EQ(d.windowTitle(), "Add/Edit Bot");
    EXPECT_FALSE(d.Timer->isActive());
    EXPECT_EQ(d.Timer->interval(), 200);
}

TEST_F(EditBotDialog, EditWithoutASelectedRowChangesNoRowAndKeepsThePortrait) {
    Select(0);
    Open("MnuBots_EditBot", [&](Frm_EditBot& d) { Press(d.CmdCancel); });
    Frm_EditBot& d = t.app->FrmEditBot();
    ASSERT_EQ(ShownPortrait(d), 24);
    // Reached only through the dialog's own steps: the menu refuses an unselected list.
    w->botsCommands->Manual_Bots->clearSelection();
    d.show();
    EXPECT_EQ(ShownPortrait(d), 24);  // refilling the model list chose nothing
    EXPECT_EQ(d.CmbBotModel->currentIndex(), -1);
    Press(d.CmdOk);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Row(0), (BotEntry{"^1Sarge", "Sarge", "Hardcore", "red", "0"}));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
}

namespace {

// What the name box shows for a name: the same drawing in a box of the dialog's kind and size.
QImage DrawnName(const QLabel* like, const QString& name) {
    QLabel box;
    StyleNameBox(&box);
    box.setGeometry(like->geometry());
    DrawColorName(&box, name);
    return box.pixmap().toImage();
}

}  // namespace

TEST_F(EditBotDialog, PreviewFollowsTheNameWhileTheDialogIsOpen) {
    Open("MnuBots_AddBot", [&](Frm_EditBot& d) {
        auto shows = [&](const QString& name) {
            return QTest::qWaitFor(
                [&] { return d.ColorName->pixmap().toImage() == DrawnName(d.ColorName, name); }, 2000);
        };
        ASSERT_TRUE(shows("Anarki"));
        d.TxtNameCode->setFocus();
        QTest::keyClick(d.TxtNameCode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.TxtNameCode, Qt::Key_Delete);
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.ColorName->pixmap().isNull(); }, 2000));  // empty: cleared
        QTest::keyClicks(d.TxtNameCode, "^1A");
        EXPECT_TRUE(shows("^1A"));
        // Add keeps the dialog open for the next bot: the preview goes on with what is typed.
        for (const char* more : {"BCD", "^2E"}) {
            Press(d.CmdOk);
            ASSERT_TRUE(d.isVisible());
            QTest::keyClicks(d.TxtNameCode, more);
            EXPECT_TRUE(shows(d.TxtNameCode->text())) << d.TxtNameCode->text().toStdString();
        }
        EXPECT_EQ(d.TxtNameCode->text(), "^1ABCD^2E");
        Press(d.CmdCancel);
    });
    ASSERT_EQ(RowCount(w->botsCommands->Manual_Bots), 5);
    EXPECT_EQ(Row(3).name, "^1A");
    EXPECT_EQ(Row(4).name, "^1ABCD");
    EXPECT_FALSE(t.app->FrmEditBot().Timer->isActive());  // Cancel ends the preview
}

namespace {

// Rows of the box's picture above and below the letters' ink.
std::pair<int, int> RoomAboveAndBelow(const QLabel* box) {
    const QImage image = box->pixmap().toImage();
    const QColor back = box->palette().color(QPalette::Window);
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != back) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, image.height() - 1 - last};
}

}  // namespace

TEST_F(EditBotDialog, TheNameSitsInTheMiddleOfItsBoxAsInTheMainWindow) {
    // Capitals, ascenders and descenders, in a colour with a ring and in one without.
    for (const char* name : {"^3Hedgy Bk", "^1Hedgy Bk"}) {
        SCOPED_TRACE(name);
        std::pair<int, int> inDialog;
        Open("MnuBots_AddBot", [&](Frm_EditBot& d) {
            TypeInto(d.TxtNameCode, name);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return d.ColorName->pixmap().toImage() == DrawnName(d.ColorName, name); }, 2000));
            inDialog = RoomAboveAndBelow(d.ColorName);
            Press(d.CmdOk);
            Press(d.CmdCancel);
        });
        EXPECT_GE(inDialog.first, 1);
        EXPECT_LE(std::abs(inDialog.first - inDialog.second), 1)
            << inDialog.first << " above, " << inDialog.second << " below";
        // The main window's box shows the row's name the same way.
        ClickRow(w->botsCommands->Manual_Bots, RowCount(w->botsCommands->Manual_Bots) - 1);
        ASSERT_FALSE(w->botsCommands->ColorName->pixmap().isNull());
        EXPECT_EQ(RoomAboveAndBelow(w->botsCommands->ColorName), inDialog);
    }
}

TEST_F(EditBotDialog, ARestoreKeepsWhatWasTypedAndACloseFromTheWindowActsAsCancel) {
    const std::pair<const char*, std::function<void(Frm_EditBot&)>> closes[] = {
        {"QWidget::close", [](Frm_EditBot& d) { d.close(); }},
        {"the window manager's close", [](Frm_EditBot& d) { d.windowHandle()->close(); }},
    };
    for (const auto& [how, close] : closes) {
        SCOPED_TRACE(how);
        Select(0);
        Open("MnuBots_EditBot", [&](Frm_EditBot& d) {
            TypeInto(d.TxtNameCode, "^2Typed");
            d.CmbBotModel->setFocus();
            QTest::keyClick(d.CmbBotModel, Qt::Key_Down);  // Sarge -> Slash
            QTest::keyClick(d.CmbBotSkill, Qt::Key_Down);  // Hardcore -> Nightmare!
            TypeInto(d.TxtDelay, "42");
            d.setWindowState(Qt::WindowMinimized);
            QApplication::processEvents();
            d.setWindowState(Qt::WindowNoState);
            d.show();
            QApplication::processEvents();
            EXPECT_EQ(d.TxtNameCode->text(), "^2Typed");
            EXPECT_EQ(d.CmbBotModel->currentText(), "Slash");
            EXPECT_EQ(d.CmbBotSkill->currentText(), "Nightmare!");
            EXPECT_EQ(d.TxtDelay->text(), "42");
            EXPECT_TRUE(d.Timer->isActive());
            close(d);
            QApplication::processEvents();
            EXPECT_FALSE(d.isVisible());
            EXPECT_FALSE(d.Timer->isActive());
        });
        EXPECT_EQ(Row(0), (BotEntry{"^1Sarge", "Sarge", "Hardcore", "red", "0"}));
        EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    }
}

// The same under a real window manager: run on a desktop of its own by the test after it.
TEST_F(EditBotDialog, UnderAWindowManagerARestoreKeepsTheFieldsAndAltF4ActsAsCancel) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "needs an X server with a window manager, and xdotool";
    Select(0);
    Open("MnuBots_EditBot", [&](Frm_EditBot& d) {
        ASSERT_TRUE(WaitFor([&] { return Framed(&d) && HasTheFocus(&d); }));
        TypeInto(d.TxtNameCode, "^2Typed");
        ASSERT_TRUE(AtWindowManager(&d, {"windowminimize", "--sync"}));
        if (WaitFor([&] { return d.isMinimized(); })) {  // a manager may refuse it
            ASSERT_TRUE(AtWindowManager(&d, {"windowactivate", "--sync"}));
            // Back, framed and active: the window system's showing has been through.
            EXPECT_TRUE(WaitFor([&] { return !d.isMinimized() && Framed(&d) && HasTheFocus(&d); }));
            EXPECT_EQ(d.TxtNameCode->text(), "^2Typed");
        }
        ASSERT_TRUE(Xdotool({"key", "alt+F4"}));
        EXPECT_TRUE(WaitFor([&] { return !d.isVisible(); }));
        EXPECT_FALSE(d.Timer->isActive());
    });
    EXPECT_EQ(Row(0), (BotEntry{"^1Sarge", "Sarge", "Hardcore", "red", "0"}));
}

TEST(EditBotDialogOnDesktop, ARestoreKeepsTheFieldsAndAltF4ActsAsCancel) {
    if (!DesktopToolsInstalled() || !WindowToolsInstalled())
        GTEST_SKIP() << "Xvfb, openbox, xdotool and xprop are needed";
    bool ok = false;
    const QString output = RunOnDesktop({"EditBotDialog.UnderAWindowManager*"}, {}, ok);
    EXPECT_TRUE(ok) << output.toStdString();
    EXPECT_TRUE(output.contains("[       OK ] EditBotDialog.UnderAWindowManager")) << output.toStdString();
}

// The dialog gives its bots back, one per press of the mode button, and writes into no list: the Bots tab's
// owner does that.
TEST_F(EditBotDialog, GivesOneBotPerPressAndWritesNoListItself) {
    Frm_EditBot& d = t.app->FrmEditBot();
    std::vector<BotEntry> added, edited;
    QObject::connect(&d, &Frm_EditBot::BotAdded, &d, [&](const BotEntry& bot) { added.push_back(bot); });
    QObject::connect(&d, &Frm_EditBot::BotEdited, &d, [&](const BotEntry& bot) { edited.push_back(bot); });

    d.SetAddMode();
    d.show();
    d.TxtNameCode->setText(QStringLiteral("^3Ann"));
    Press(d.CmdOk);
    Press(d.CmdOk);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(added.size(), 2u);
    for (const BotEntry& bot : added)
        EXPECT_EQ(bot, (BotEntry{"^3Ann", "Anarki", "Hurt Me Plenty", "blue", "20"}));
    EXPECT_TRUE(edited.empty());
    Press(d.CmdCancel);

    d.SetEditMode(Row(0));
    d.show();
    d.TxtDelay->setText(QStringLiteral("9"));
    Press(d.CmdOk);
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], (BotEntry{"^1Sarge", "Sarge", "Hardcore", "red", "9"}));
    EXPECT_EQ(added.size(), 2u);

    // The list is as the document loaded it.
    EXPECT_EQ(RowCount(w->botsCommands->Manual_Bots), 3);
    EXPECT_EQ(Row(0), (BotEntry{"^1Sarge", "Sarge", "Hardcore", "red", "0"}));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
}
