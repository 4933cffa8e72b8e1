#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "app/App.h"
#include "app/Frm_Tarvane.h"
#include "app/MainLayout.h"
#include "app/ToolbarCommands.h"
#include "remote_console/RemoteConsoleCommands.h"
#include "services/CategoryLists.h"
#include "services/MainTabs.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/TestApp.h"
#include "widgets/Pictures.h"
#include "widgets/RowListView.h"
#include "widgets/TabControl.h"

TEST(MainLayout, SizesFollowTheClientArea) {
    MainGeometry g;
    LayoutMainWindow(g, 10000, 7000, 300);
    EXPECT_DOUBLE_EQ(g.fs_game.height, 5895);
    EXPECT_DOUBLE_EQ(g.Seperator.height, 5895);
    EXPECT_DOUBLE_EQ(g.Holder.width, 5680);
    EXPECT_DOUBLE_EQ(g.Holder.height, 4760);
    EXPECT_DOUBLE_EQ(g.TabMain.width, 5620);
    EXPECT_DOUBLE_EQ(g.TabMain.height, 4700);
    EXPECT_DOUBLE_EQ(g.CvarHolder.width, 5680);
    EXPECT_DOUBLE_EQ(g.CommandLine.width, 5360);
    EXPECT_DOUBLE_EQ(g.CommandLine.height, 3175);
    for (const TwipRect& l : g.lists) {
        EXPECT_DOUBLE_EQ(l.width, 5360);
        EXPECT_DOUBLE_EQ(l.height, 3175);
    }
    EXPECT_DOUBLE_EQ(g.TxtHelp.top, 3885);
    EXPECT_DOUBLE_EQ(g.ColorName.width, 5330);
    EXPECT_DOUBLE_EQ(g.Manual_Bots.height, 1375);
    EXPECT_DOUBLE_EQ(g.Bots_Settings.height, 1345);
    EXPECT_DOUBLE_EQ(g.Bots_Settings.top, 2500);
    EXPECT_DOUBLE_EQ(g.Cfg.height, 3175);
    // Left edges are never moved by a resize.
    EXPECT_DOUBLE_EQ(g.Holder.left, 4320);
    EXPECT_DOUBLE_EQ(g.fs_game.width, 2955);
}

TEST(MainLayout, MinimisingMovesNothing) {
    MainGeometry g;
    LayoutMainWindow(g, 10000, 7000, 300);
    const MainGeometry before = g;
    LayoutMainWindow(g, 0, 0, 300);
    EXPECT_EQ(g.fs_game, before.fs_game);
    EXPECT_EQ(g.Holder, before.Holder);
    EXPECT_EQ(g.TabMain, before.TabMain);
    EXPECT_EQ(g.CommandLine, before.CommandLine);
    EXPECT_EQ(g.Bots_Settings, before.Bots_Settings);
}

TEST(MainLayout, DividerAtDesignPositionGivesDesignGeometry) {
    MainGeometry g;
    const double inner = 4320 + 6435;
    const LayoutDragResult r = LayoutRightPane(g, 0, inner + 120, inner, 300);
    ASSERT_TRUE(r.moved);
    EXPECT_FALSE(r.failed);
    EXPECT_DOUBLE_EQ(g.fs_game.width, 2955);
    EXPECT_DOUBLE_EQ(g.ToolbarUpDown.left, 3780);
    EXPECT_DOUBLE_EQ(g.CvarHolder.left, 4320);
    EXPECT_DOUBLE_EQ(g.Holder.left, 4320);
    EXPECT_DOUBLE_EQ(g.Holder.width, 6435);
}

TEST(MainLayout, DragBandIsStrict) {
    struct Case {
        double L;
        bool moves;
    } cases[] = {{1000, false}, {1001, true}, {9000, false}, {8999, true}};
    for (const Case& c : cases) {
        MainGeometry g;
        const LayoutDragResult r = LayoutRightPane(g, c.L - g.Seperator.left, 10000, 9800, 300);
        EXPECT_EQ(r.moved, c.moves) << c.L;
        if (c.moves) {
            EXPECT_DOUBLE_EQ(g.Seperator.left, c.L);
        }
    }
}

TEST(MainLayout, DragThenResizeKeepsTheLeftEdges) {
    MainGeometry g;
    LayoutMainWindow(g, 10000, 7000, 300);
    LayoutRightPane(g, 5000 - g.Seperator.left, 10120, 10000, 300);
    EXPECT_DOUBLE_EQ(g.fs_game.width, 5000 - 600 - 165);
    const double holderLeft = g.Holder.left;
    LayoutMainWindow(g, 12000, 8000, 300);
    EXPECT_DOUBLE_EQ(g.Seperator.left, 5000);
    EXPECT_DOUBLE_EQ(g.Holder.left, holderLeft);
    EXPECT_DOUBLE_EQ(g.Holder.width, 12000 - holderLeft);
}

TEST(MainLayout, DragNearTheRightEdgeFailsPartWay) {
    MainGeometry g;
    LayoutMainWindow(g, 10000, 7000, 300);
    // P = L + 45 + 15 + 495 + 45; inner - P - 60 - 260 < 0 fails at the lists.
    const LayoutDragResult r = LayoutRightPane(g, 9300 - g.Seperator.left, 12000, 10000, 300);
    ASSERT_TRUE(r.moved);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.failedStep, "CommandLine");
    EXPECT_DOUBLE_EQ(g.Seperator.left, 9300);
    EXPECT_DOUBLE_EQ(g.TabMain.width, 10000 - 9900 - 60);
    EXPECT_DOUBLE_EQ(g.CommandLine.width, 5360);  // left as the last layout left it
}

// The program before its start: the tests store a window of normal size first.
using MainLayoutBeforeStart = ProgramBeforeStart;

TEST_F(MainLayoutBeforeStart, DragBandEndsAtTheOuterWidthOfTheWindow) {
    t.optionsStore->WriteOption("Window Status", "0");
    StartUp();
    QCoreApplication::processEvents();
    const int inner = w->width();
    ASSERT_GT(w->frameGeometry().width(), inner);  // the window has a frame
    // 990 twips left of the inner width: outside the band if it ended at the inner width, inside it
    // since it ends 1000 twips left of the outer width.
    const int target = inner - 66;
    QMouseEvent drag(QEvent::MouseMove, QPointF(target - w->Seperator->x(), 5), QPointF(), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->Seperator, &drag);
    EXPECT_EQ(w->Seperator->x(), target);
    EXPECT_EQ(w->Holder->x(), target + 40);
}

TEST(MainLayout, BarsGrowToTheirContentsAndThePanesMoveDownWithTheToolbar) {
    MainGeometry g;
    FitBars(g, 700, 200);  // smaller than the design: nothing changes
    EXPECT_EQ(g.Toolbar1.height, 810);
    EXPECT_EQ(g.StatusBar1.height, 255);
    EXPECT_EQ(g.fs_game.top, 840);
    FitBars(g, 960, 330);
    EXPECT_EQ(g.Toolbar1.height, 960);
    EXPECT_EQ(g.StatusBar1.height, 330);
    EXPECT_EQ(g.ImgTarvane.top, 1050);
    EXPECT_EQ(g.fs_game.top, 990);
    EXPECT_EQ(g.Seperator.top, 990);
    EXPECT_EQ(g.ToolbarUpDown.top, 2790);
    EXPECT_EQ(g.CvarHolder.top, 990);
    EXPECT_EQ(g.Holder.top, 2130);
    FitBars(g, 960, 330);  // a second layout moves nothing further
    EXPECT_EQ(g.fs_game.top, 990);
    EXPECT_EQ(g.Holder.top, 2130);
}

// The started program with its main window shown.
struct MainLayoutShown : MainWindowFixture {};

TEST_F(MainLayoutShown, ToolbarAndStatusBarShowTheirCaptionsWhole) {
    EXPECT_GE(w->Toolbar1->height(), w->Toolbar1->sizeHint().height());
    for (QAction* a : w->Toolbar1->actions()) {
        QWidget* b = w->Toolbar1->widgetForAction(a);
        if (!b || a->isSeparator()) continue;
        EXPECT_GE(b->height(), b->sizeHint().height()) << a->text().toStdString();
        EXPECT_TRUE(w->Toolbar1->rect().contains(b->geometry())) << a->text().toStdString();
    }
    EXPECT_GE(w->StatusBar1->height(), w->StatusBar1->sizeHint().height());
    for (QLabel* panel : w->StatusPanels) EXPECT_GE(panel->height(), panel->sizeHint().height());
    // Nothing below the toolbar hides under it.
    EXPECT_GE(w->documents->Catalogue().fs_game->y(), w->Toolbar1->geometry().bottom());
    EXPECT_GE(w->CvarHolder->y(), w->Toolbar1->geometry().bottom());
}

TEST(MainLayout, ToolbarPicturesAtRestShareOneDepthOfGrey) {
    // The face of each grey picture, left of its glyph: none so light that it looks disabled ("Open").
    for (int picture = 1; picture <= 11; ++picture) {
        const QImage face = ToolbarIcon(picture).pixmap(32, 32, QIcon::Normal).toImage();
        const QColor c = face.pixelColor(6, 16);
        EXPECT_EQ(c.red(), c.green()) << picture;
        EXPECT_LE(qGray(c.rgb()), 110) << picture;
        EXPECT_GE(qGray(c.rgb()), 60) << picture;
    }
}

TEST(MainLayout, ToolbarPicturesKeepOnePictureForEachState) {
    for (int picture = 1; picture <= 11; ++picture) {
        const QIcon icon = ToolbarIcon(picture);
        const auto at = [&](QIcon::Mode mode, int size = 32) {
            return icon.pixmap(size, size, mode).toImage().pixelColor(size * 6 / 32, size / 2);
        };
        const QColor rest = at(QIcon::Normal), disabled = at(QIcon::Disabled), hover = at(QIcon::Active);
        EXPECT_TRUE(hover.red() != hover.green() || hover.green() != hover.blue())
            << picture << ": in colour";
        EXPECT_EQ(disabled.red(), disabled.green()) << picture;
        EXPECT_GT(qGray(disabled.rgb()), qGray(rest.rgb())) << picture << ": washed out";
        // Smaller buttons get the same picture, scaled.
        EXPECT_EQ(icon.pixmap(16, 16, QIcon::Normal).size(), QSize(16, 16));
        EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(32, 32));
        EXPECT_EQ(icon.actualSize(QSize(40, 20)), QSize(20, 20));
    }
}

namespace {
// The darkest pixel of the picture part of a toolbar button, as the screen shows it.
int DarkestPictureGrey(QWidget* button) {
    const QImage shot = button->grab().toImage();
    const int pictureBottom = qMin(shot.height(), 36 * int(button->devicePixelRatioF()));
    int darkest = 255;
    for (int y = 0; y < pictureBottom; ++y)
        for (int x = 0; x < shot.width(); ++x) darkest = qMin(darkest, qGray(shot.pixel(x, y)));
    return darkest;
}
}  // namespace

TEST_F(MainLayoutShown, DisabledToolbarButtonsShowAGreyedPicture) {
    int checked = 0;
    for (QAction* a : w->toolbar->ToolbarButtons) {
        if (a->isSeparator()) continue;
        QWidget* b = w->Toolbar1->widgetForAction(a);
        ++checked;
        if (a->isEnabled())
            EXPECT_LE(DarkestPictureGrey(b), 110) << a->text().toStdString();
        else
            EXPECT_GE(DarkestPictureGrey(b), 150) << a->text().toStdString();
    }
    ASSERT_GT(checked, 0);
    // With nothing open Delete, Find, Up and Down are off, New and Open on.
    EXPECT_FALSE(w->toolbar->ToolbarButtons[7]->isEnabled());
    EXPECT_TRUE(w->toolbar->ToolbarButtons[0]->isEnabled());
}

TEST(MainLayout, EditorFrameWidthGoesToTheVariableBoxFirst) {
    struct Case {
        double spare, need;
        EditorWidths expected;
    } cases[] = {
        {0, 100, {137, 121}},    // the name fits: nothing changes
        {0, 170, {170, 88}},     // no spare width: the value box gives some up
        {0, 300, {177, 81}},     // ... never below its floor
        {-50, 170, {170, 88}},   // a frame narrower than the design gives nothing
        {400, 170, {170, 488}},  // the rest of the spare widens the value box
        {400, 700, {577, 81}},
    };
    for (const Case& c : cases) {
        const EditorWidths w = ShareEditorWidth(c.spare, 137, c.need, 121, 81);
        EXPECT_DOUBLE_EQ(w.cvar, c.expected.cvar) << c.spare << " " << c.need;
        EXPECT_DOUBLE_EQ(w.value, c.expected.value) << c.spare << " " << c.need;
    }
}

TEST_F(MainLayoutShown, VariableBoxShowsLongNamesWhole) {
    ASSERT_GT(w->settingsCommands->CmbCvar->findText("sv_privatepassword"), -1);
    for (const QSize size : {QSize(TwipsToPixels(10935), TwipsToPixels(8175)), QSize(1200, 700)}) {
        w->resize(size);
        QCoreApplication::processEvents();
        for (const char* name : {"com_hunkmegs", "sv_privatepassword", "g_obeliskrespawndelay"}) {
            w->settingsCommands->CmbCvar->setEditText(QString::fromLatin1(name));
            QLineEdit* edit = w->settingsCommands->CmbCvar->lineEdit();
            EXPECT_GE(edit->width() - 6, edit->fontMetrics().horizontalAdvance(edit->text()))
                << name << " at " << size.width();
        }
        // The row still fits its frame, and nothing overlaps.
        EXPECT_LE(w->settingsCommands->CmbCvar->geometry().right(), w->settingsCommands->TxtValue->x())
            << size.width();
        EXPECT_LE(w->settingsCommands->TxtValue->geometry().right(), w->settingsCommands->OkButton->x())
            << size.width();
        EXPECT_LE(w->settingsCommands->OkButton->geometry().right(), w->CvarHolder->width()) << size.width();
        EXPECT_GE(w->settingsCommands->Label3->x(),
                  w->settingsCommands->CmbCvar->x() + w->settingsCommands->CmbCvar->width() / 2)
            << size.width();
    }
}

// The widest name is measured when the names are loaded, not at every resize: the row still follows the names
// loaded since, and the same names give the same row.
TEST_F(MainLayoutShown, TheEditorRowFollowsTheCvarNamesWhenTheyAreLoadedAgain) {
    const auto row = [this] {
        return QList<QRect>{
            w->settingsCommands->CmbCvar->geometry(),  w->settingsCommands->Label3->geometry(),
            w->settingsCommands->TxtValue->geometry(), w->settingsCommands->UpDown1->geometry(),
            w->settingsCommands->OkButton->geometry(), w->remoteConsole->CmdSend->geometry()};
    };
    const auto resize = [this] {
        // Through another width, so that each step is a resize of its own.
        for (const int width : {1100, 1200}) {
            w->resize(width, 700);
            QCoreApplication::processEvents();
        }
    };
    const QByteArray shipped = t.folder.Read("Cvars.dat");
    resize();
    const QList<QRect> before = row();

    const QString longName = "sv_" + QString(60, u'w');
    ASSERT_TRUE(t.folder.Write("Cvars.dat", shipped + longName.toLatin1() + "\r\n"));
    t.app->FrmEditVariable().LoadCvarNames();
    ASSERT_GT(w->settingsCommands->CmbCvar->findText(longName), -1);
    resize();
    EXPECT_GT(w->settingsCommands->CmbCvar->width(), before[0].width());
    EXPECT_LE(w->settingsCommands->CmbCvar->geometry().right(), w->settingsCommands->TxtValue->x());
    EXPECT_LE(w->settingsCommands->OkButton->geometry().right(), w->CvarHolder->width());

    ASSERT_TRUE(t.folder.Write("Cvars.dat", shipped));
    t.app->FrmEditVariable().LoadCvarNames();
    resize();
    EXPECT_EQ(row(), before);
}

TEST_F(MainLayoutBeforeStart, TheWindowKeepsASizeAtWhichNothingOverlaps) {
    t.optionsStore->WriteOption("Window Status", "0");  // a maximised window would not take the resize below
    StartUp();
    const TwipSize least = MinimumClientSize(w->geometryTwips);
    EXPECT_EQ(w->Client->minimumSize(), QSize(TwipsToPixels(least.width), TwipsToPixels(least.height)));
    // At that size the panes stand clear of the status bar and the editor stays whole.
    MainGeometry g = w->geometryTwips;
    LayoutMainWindow(g, least.width, least.height, w->TabHeightTwips());
    const double statusTwips = least.height - g.StatusBar1.height;
    for (const TwipRect& r : {g.ImgTarvane, g.ToolbarUpDown, g.fs_game, g.Seperator, g.Holder})
        EXPECT_LE(r.top + r.height, statusTwips);
    EXPECT_LE(g.CvarHolder.left + g.CvarHolder.width, least.width);
    EXPECT_GE(g.CvarHolder.width, MainGeometry().CvarHolder.width);
    w->resize(420, 300);  // a window manager keeps to the minimum
    QCoreApplication::processEvents();
    ASSERT_EQ(w->Client->size(), w->Client->minimumSize());
    // The picture strip shows whole, at its own size, above the status bar.
    EXPECT_EQ(w->ImgTarvane->geometry(), g.ImgTarvane.ToPixels());
    EXPECT_FALSE(w->ImgTarvane->geometry().intersects(w->StatusBar1->geometry()));
    const int statusTop = w->StatusBar1->y();
    for (QWidget* pane :
         {static_cast<QWidget*>(w->ImgTarvane), static_cast<QWidget*>(w->ToolbarUpDown),
          static_cast<QWidget*>(w->documents->Catalogue().fs_game), static_cast<QWidget*>(w->Holder)})
        EXPECT_LE(pane->geometry().bottom(), statusTop) << pane->objectName().toStdString();
    EXPECT_LE(w->CvarHolder->geometry().right(), w->Client->width());
    for (QWidget* c : w->CvarHolder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_LE(c->geometry().right(), w->CvarHolder->width()) << c->objectName().toStdString();
    // The default size is no smaller than the minimum.
    EXPECT_LE(w->minimumSizeHint().width(), TwipsToPixels(10935));
    EXPECT_LE(w->minimumSizeHint().height(), TwipsToPixels(8175));
}

// The widest cvar name is measured again in the box's new font: the row is laid out for the widest name as
// the box now measures it.
TEST_F(MainLayoutBeforeStart, TheCvarBoxFitsTheWidestNameAfterTheFontChanged) {
    t.optionsStore->WriteOption("Window Status", "0");
    StartUp();
    QComboBox* box = w->settingsCommands->CmbCvar;
    ASSERT_GT(box->count(), 0);
    const auto widest = [box] {
        const QFontMetrics metrics = box->fontMetrics();
        int most = 0;
        for (int i = 0; i < box->count(); ++i) most = qMax(most, metrics.horizontalAdvance(box->itemText(i)));
        return most;
    };
    w->resize(1200, 700);
    QCoreApplication::processEvents();
    ASSERT_GE(box->lineEdit()->width(), widest());

    QFont bigger = box->font();
    bigger.setPixelSize(2 * QFontInfo(box->font()).pixelSize());
    w->setFont(bigger);
    ASSERT_EQ(QFontInfo(box->font()).pixelSize(), bigger.pixelSize());
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->lineEdit()->width() >= widest(); }))
        << box->lineEdit()->width() << " for " << widest();
    EXPECT_LE(box->geometry().right(), w->settingsCommands->TxtValue->x());
}

// The window shown and laid out before any tab but the first has been looked at, as at a real start.
struct LateLists : MainWindowFixture {
    void SetUp() override {
        t.showEveryTab = false;
        MainWindowFixture::SetUp();
    }
};

// A tab's lists are built when the tab is first shown: each then stands where the layout puts it, as the
// lists built before it do.
TEST_F(LateLists, AListBuiltWhenItsTabIsFirstShownTakesItsPlace) {
    ASSERT_EQ(w->Lists().Server, nullptr);
    AddAndOpenDocument("Clan war", "Data17.tvx",
                       Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n"));
    ASSERT_TRUE(w->TabMain->isVisible());
    const struct {
        int tab;
        RowListView* CategoryLists::*list;
        TwipRect (*place)(const MainGeometry&);
    } kLists[] = {
        {MainTab::Server, &CategoryLists::Server, [](const MainGeometry& g) { return g.lists[0]; }},
        {MainTab::Network, &CategoryLists::Network, [](const MainGeometry& g) { return g.lists[1]; }},
        {MainTab::Game, &CategoryLists::Game, [](const MainGeometry& g) { return g.lists[2]; }},
        {MainTab::Mod, &CategoryLists::Q3Mod, [](const MainGeometry& g) { return g.lists[3]; }},
        {MainTab::Bots, &CategoryLists::Manual_Bots, [](const MainGeometry& g) { return g.Manual_Bots; }},
        {MainTab::Bots, &CategoryLists::Bots_Settings, [](const MainGeometry& g) { return g.Bots_Settings; }},
        {MainTab::Maps, &CategoryLists::Maps, [](const MainGeometry& g) { return g.lists[4]; }},
        {MainTab::Punkbuster, &CategoryLists::pb, [](const MainGeometry& g) { return g.lists[5]; }},
        {MainTab::Info, &CategoryLists::Info, [](const MainGeometry& g) { return g.lists[6]; }},
    };
    for (const auto& c : kLists) {
        SCOPED_TRACE(MainTab::Captions().at(c.tab).toStdString());
        QTest::mouseClick(w->TabMain, Qt::LeftButton, {}, w->TabMain->CaptionRect(c.tab).center());
        ASSERT_EQ(w->TabMain->CurrentTab(), c.tab);
        const RowListView* list = w->Lists().*c.list;
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->geometry(), c.place(w->geometryTwips).ToPixels());
    }
}
