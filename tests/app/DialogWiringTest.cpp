// The options, About and update windows worked with real clicks and focus changes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <functional>

#include "app/Frm_About.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Update.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/GridLines.h"
#include "support/MainWindowFixture.h"

namespace {

struct OptionsWindow : MainWindowFixture {
    Frm_Settings* s = nullptr;

    void SetUp() override {
        MainWindowFixture::SetUp();
        s = &t.app->FrmSettings();
    }
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Shows the window as the Options menu does and works in it while it is the active window.
    void Open(const std::function<void()>& act) {
        t.dialogs.ExpectModal("Frm_Settings", [&](QWidget*) {
            QApplication::setActiveWindow(s);
            ASSERT_TRUE(QTest::qWaitForWindowActive(s));
            act();
        });
        TriggerMenu("MnuOption_Settings");
        t.dialogs.VerifyDone();
    }
    // Clicks the tab of the page that holds the control.
    void ShowPageOf(QWidget* control) {
        for (int i = 0; i < s->SSTab1->count(); ++i) {
            if (!s->SSTab1->widget(i)->isAncestorOf(control)) continue;
            QTabBar* tabs = s->SSTab1->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            return;
        }
        FAIL() << "no page holds " << control->objectName().toStdString();
    }
};

TEST_F(OptionsWindow, GridBoxProgramButtonAndOk) {
    Open([&] {
        ShowPageOf(s->Check2);
        const bool before = DrawsGridLines(w->settingsCommands->Server);
        QTest::mouseClick(s->Check2, Qt::LeftButton, {}, QPoint(6, s->Check2->height() / 2));  // on the box
        EXPECT_NE(DrawsGridLines(w->settingsCommands->Server), before);

        t.dialogs.ExpectOpenFile("");
        ShowPageOf(s->Command1);
        Click(s->Command1);
        t.dialogs.VerifyDone();

        Click(s->Command2);
        EXPECT_EQ(t.optionsStore->ReadOption("Grid", ""), before ? "0" : "1");
        EXPECT_EQ(t.programEnd.ends, 0);
    });
}

TEST_F(OptionsWindow, PagesChangeWithoutTouchingTheInternetSettings) {
    Open([&] {
        // The focus starts in a control of the first page; a page change must not carry it into the new page.
        ShowPageOf(s->Check1);
        QTest::mouseClick(s->Check1, Qt::LeftButton, {}, QPoint(6, s->Check1->height() / 2));
        ASSERT_TRUE(s->Check1->hasFocus());
        QTabBar* tabs = s->SSTab1->tabBar();
        for (int page = 0; page < s->SSTab1->count(); ++page) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            EXPECT_EQ(s->SSTab1->currentIndex(), page);
        }
        EXPECT_FALSE(s->InternetSettingsTouched);
        Click(s->Command2);
        EXPECT_EQ(t.programEnd.ends, 0);
    });
}

TEST_F(OptionsWindow, FocusOnAnInternetSettingMeansARestart) {
    Open([&] {
        ShowPageOf(s->Timeout);
        Click(s->Timeout);
        ASSERT_TRUE(s->Timeout->hasFocus());
        EXPECT_TRUE(s->InternetSettingsTouched);
        t.dialogs.ExpectMessage("Your internet settings are change, You must restart tarvane");
        Click(s->Command2);
    });
    EXPECT_EQ(t.programEnd.ends, 1);
}

// The dialog has no default button: Enter, wherever the focus is, opens no program picker (the dialogs'
// double fails on a picker nobody expects) and changes nothing.
TEST_F(OptionsWindow, EnterOpensNoProgramPicker) {
    Open([&] {
        const QString folder = s->TxtQuake3Path->text();
        QWidget* tabs = s->SSTab1->tabBar();
        ASSERT_TRUE(tabs->hasFocus());  // where an opening puts the focus
        for (QWidget* where :
             {tabs, static_cast<QWidget*>(s->Check1), static_cast<QWidget*>(s->Txt_Cvar_String),
              static_cast<QWidget*>(s->TxtSep1)}) {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                SCOPED_TRACE(where->objectName().toStdString() +
                             (key == Qt::Key_Enter ? " Enter" : " Return"));
                if (where != tabs) {
                    ShowPageOf(where);
                    Click(where);
                }
                ASSERT_TRUE(where->hasFocus());
                QTest::keyClick(where, key);
                EXPECT_TRUE(s->isVisible());
            }
        }
        EXPECT_TRUE(t.dialogs.fileRequests.empty());
        EXPECT_EQ(s->TxtQuake3Path->text(), folder);
        Click(s->Command2);
        EXPECT_FALSE(s->isVisible());
    });
    EXPECT_EQ(t.programEnd.ends, 0);
}

// A focus on an internet field and then the window manager's close: the close changed nothing, so the next
// Ok with nothing touched shows no restart notice (the dialogs' double fails on one) and the program goes on.
// Escape before it leaves the operator in the dialog.
TEST_F(OptionsWindow, TheCloseForgetsAFocusOnAnInternetSetting) {
    Open([&] {
        ShowPageOf(s->Proxy);
        Click(s->Proxy);
        ASSERT_TRUE(s->InternetSettingsTouched);
        QTest::keyClick(s->Proxy, Qt::Key_Escape);
        ASSERT_TRUE(s->isVisible());
        s->windowHandle()->close();  // what alt+F4 or the title bar's close sends
        EXPECT_FALSE(s->isVisible());
    });
    Open([&] {
        Click(s->Command2);
        EXPECT_FALSE(s->isVisible());
    });
    EXPECT_EQ(t.programEnd.ends, 0);
}

TEST_F(OptionsWindow, CvarStringLeftEmptyGetsItsDefaultWhenTheFocusMoves) {
    Open([&] {
        ShowPageOf(s->Txt_Cvar_String);
        TypeInto(s->Txt_Cvar_String, "");
        ASSERT_TRUE(s->Txt_Cvar_String->text().isEmpty());
        Click(s->TxtSep1);
        EXPECT_EQ(s->Txt_Cvar_String->text(), "d");
        EXPECT_FALSE(s->InternetSettingsTouched);
    });
}

TEST_F(OptionsWindow, AboutAndUpdateCloseWithTheirOkButton) {
    // No notice is fetched: the address answers nothing, and the window is closed before it asks.
    const QByteArray savedHome = qgetenv("TARVANE_HOME_URL");
    qputenv("TARVANE_HOME_URL", "http://127.0.0.1:9");
    for (const char* name : {"Frm_About", "Frm_Update"}) {
        SCOPED_TRACE(name);
        bool closed = false;
        t.dialogs.ExpectModal(name, [&](QWidget* window) {
            auto* ok = window->findChild<QPushButton*>("Command1");
            ASSERT_NE(ok, nullptr);
            Click(ok);
            closed = !window->isVisible();
        });
        TriggerMenu(name == QLatin1String("Frm_About") ? "MnuHelp_About" : "MnuHelp_SearchForNewVersion");
        t.dialogs.VerifyDone();
        EXPECT_TRUE(closed);
    }
    if (savedHome.isNull())
        qunsetenv("TARVANE_HOME_URL");
    else
        qputenv("TARVANE_HOME_URL", savedHome);
}

// The name on the About window's plate is painted whole inside the plate, whatever the desktop's font: no
// column at the plate's sides holds a pixel of the name's colour (its green far above the plate's own).
TEST_F(OptionsWindow, TheAboutPlateHoldsTheWholeName) {
    QImage plate;
    t.dialogs.ExpectModal("Frm_About", [&](QWidget* window) {
        const QLabel* label = static_cast<Frm_About*>(window)->Image2;
        plate = label->pixmap().toImage();
        EXPECT_EQ(plate.size(), label->size());
    });
    TriggerMenu("MnuHelp_About");
    t.dialogs.VerifyDone();
    ASSERT_FALSE(plate.isNull());
    auto nameIn = [&](int x) {
        for (int y = 0; y < plate.height(); ++y)
            if (qGreen(plate.pixel(x, y)) > 80) return true;
        return false;
    };
    int first = -1, last = -1;
    for (int x = 0; x < plate.width(); ++x) {
        if (!nameIn(x)) continue;
        if (first < 0) first = x;
        last = x;
    }
    ASSERT_GE(first, 0) << "no name painted";
    EXPECT_GE(first, 2);
    EXPECT_LE(last, plate.width() - 3);
}

TEST_F(OptionsWindow, EscapeLeavesTheFixedWindowsOpen) {
    for (const char* name : {"Frm_About", "FrmZoeken"}) {
        SCOPED_TRACE(name);
        bool open = false;
        t.dialogs.ExpectModal(name, [&](QWidget* window) {
            QTest::keyClick(window, Qt::Key_Escape);
            open = window->isVisible();
        });
        if (name == QLatin1String("Frm_About")) {
            TriggerMenu("MnuHelp_About");
        } else {
            AddAndOpenDocument("Clan war", "Data17.tvx", Bytes("[Tarvane_6]\r\n"));
            TriggerMenu("MnuEdit_Search");
        }
        t.dialogs.VerifyDone();
        EXPECT_TRUE(open);
    }
}

}  // namespace
