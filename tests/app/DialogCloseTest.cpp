// A close from the window manager of each fixed dialog does what the dialog's own way out does.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "app/App.h"
#include "app/Frm_About.h"
#include "bot_management/Frm_EditBot.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "map_rotation/Frm_EditMap.h"
#include "settings_lists/FrmBandWith.h"
#include "support/MainWindowFixture.h"
#include "support/TestApp.h"

// The program before its start, for a test that writes the scanned maps first.
using DialogCloseBeforeStart = ProgramBeforeStart;

TEST_F(DialogCloseBeforeStart, TheWindowManagersCloseDoesWhatTheWayOutDoes) {
    // The map picker's load reads the scanned maps.
    t.folder.Write("Maplist.dat",
                   "{\r\nmap                    \"q3dm1\"\r\n"
                   "longname               \"Arena Gate\"\r\ntype                   \"ffa\"\r\n}\r\n");
    StartUp();
    struct Case {
        const char* name;
        std::function<QDialog&()> dialog;
        std::function<QPushButton*()> wayOut;  // the button whose work the close must do
        std::function<void()> prepare;         // puts the dialog in a state its way out mends
        std::function<bool()> mended;
    };
    Frm_EditMap& map = t.app->FrmEditMap();
    Frm_EditBot& bot = t.app->FrmEditBot();
    const Case cases[] = {
        {"Frm_EditMap", [&]() -> QDialog& { return map; }, [&] { return map.CmdCancel; },
         [&] { map.Pic_JPG->hide(); },  // as a TGA levelshot leaves it
         [&] { return !map.Pic_JPG->isHidden(); }},
        {"Frm_LocalBotDatabase", [&]() -> QDialog& { return t.app->FrmLocalBotDatabase(); },
         [&] { return t.app->FrmLocalBotDatabase().CmdCancel; }, [] {}, [] { return true; }},
        {"Frm_EditBot", [&]() -> QDialog& { return bot; }, [] { return nullptr; },  // its reject() is Cancel
         [&] { bot.Timer->start(); }, [&] { return !bot.Timer->isActive(); }},
        {"Frm_About", [&]() -> QDialog& { return t.app->FrmAbout(); },
         [&] { return t.app->FrmAbout().Command1; }, [] {}, [] { return true; }},
        {"FrmBandWith", [&]() -> QDialog& { return t.app->FrmBandWithWindow(); },
         [&] { return t.app->FrmBandWithWindow().CmdOk; }, [] {}, [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog& d = c.dialog();
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        c.prepare();
        std::unique_ptr<QSignalSpy> pressed;
        if (QPushButton* b = c.wayOut()) pressed = std::make_unique<QSignalSpy>(b, &QPushButton::clicked);
        d.windowHandle()->close();  // what alt+F4 or the title bar's close sends
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.isHidden());
        EXPECT_TRUE(c.mended());
        if (pressed) {
            EXPECT_EQ(pressed->count(), 1);
        }
    }
}
