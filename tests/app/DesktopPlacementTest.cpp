// The main window's stored placement, the fixed dialogs, and minimised windows, on a real desktop
// (support/Desktop.h): each parent test runs child tests of this program on a display of its own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "documents/Frm_AddCfgFile.h"
#include "documents/Frm_AddMod.h"
#include "map_rotation/Frm_EditMap.h"
#include "platform/Dialogs.h"
#include "platform/OptionsStore.h"
#include "remote_console/Frm_Remote.h"
#include "remote_console/RemoteConsoleCommands.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/Frm_EditVariable.h"
#include "support/Desktop.h"
#include "support/Doubles.h"
#include "support/TempProgramFolder.h"

namespace {

const char kOptionsVariable[] = "TARVANE_DESKTOP_OPTIONS";

// Runs the child tests with the given options file.
QString RunWithOptions(const QString& optionsFile, const QStringList& cycles, bool& ok) {
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kOptionsVariable), optionsFile);
    return RunOnDesktop(cycles, env, ok);
}

// An options file in dir with a game folder that passes the test, and the given options.
QString DesktopOptions(const QTemporaryDir& dir, const QList<std::pair<const char*, const char*>>& options) {
    QDir().mkpath(dir.filePath(QStringLiteral("game/baseq3")));
    QFile(dir.filePath(QStringLiteral("game/quake3.exe"))).open(QIODevice::WriteOnly);
    const QString optionsFile = dir.filePath(QStringLiteral("Tarvane.ini"));
    OptionsStore s(optionsFile);
    s.WriteOption(QStringLiteral("Quake3Path"), dir.filePath(QStringLiteral("game/")));
    for (const auto& [key, value] : options)
        s.WriteOption(QString::fromLatin1(key), QString::fromLatin1(value));
    return optionsFile;
}

QString StoredPlacement(const QString& optionsFile) {
    OptionsStore s(optionsFile);
    QStringList v;
    for (const char* key : {"Window Top", "Window Left", "Window Height", "Window Width", "Window Status"})
        v << s.ReadOption(QString::fromLatin1(key), QStringLiteral("-"));
    return v.join(' ');
}

// Runs the children matching `filter` on a desktop with a fresh options file.
void ExpectChildrenPass(const char* filter) {
    if (!DesktopToolsInstalled() || !WindowToolsInstalled())
        GTEST_SKIP() << "Xvfb, openbox, xdotool and xprop are needed";
    QTemporaryDir dir;
    bool ok = false;
    const QString output =
        RunWithOptions(DesktopOptions(dir, {{"Window Status", "0"}}), {QString::fromLatin1(filter)}, ok);
    EXPECT_TRUE(ok) << output.toStdString();
}

// The program started on the display with the options file the parent gave. Used only by the child
// runs below, in a process of their own on the real desktop.
struct ProgramOnDesktop {
    ProgramOnDesktop() : optionsStore(qEnvironmentVariable(kOptionsVariable)) {
        app.PreloadForms();
        app.FinishStartup();
    }
    TempProgramFolder folder;
    bool inFolder = QDir::setCurrent(folder.Path());
    DialogsDouble dialogs;
    ProcessesDouble processes;
    ProgramEndDouble programEnd;
    OptionsStore optionsStore;
    App app{folder.Path(), PlatformServices{&dialogs, &processes, &programEnd, &optionsStore}};
};

// The outer bounds the stored placement gives, in pixels (the defaults where nothing is stored).
QRect StoredOuterBounds(OptionsStore& s) {
    auto px = [&](const char* key, int def) {
        return s.ReadOption(QString::fromLatin1(key), QString::number(def)).toInt() / 15;
    };
    return QRect(px("Window Left", 300), px("Window Top", 300), px("Window Width", 10935),
                 px("Window Height", 8175));
}

std::string Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The main window stands framed, in its normal state, at its stored bounds.
::testing::AssertionResult MainWindowAtItsBounds(ProgramOnDesktop& p) {
    Frm_Tarvane& w = p.app.FrmTarvane();
    const QRect bounds = StoredOuterBounds(p.optionsStore);
    if (WaitFor([&] { return w.WindowStatus() == 0 && Framed(&w) && OuterFrame(&w) == bounds; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "main window framed " << Framed(&w) << " state " << w.WindowStatus() << " frame "
           << Describe(OuterFrame(&w)) << ", stored " << Describe(bounds);
}

// An opened dialog stands framed with its client area centred on the main window's frame, and has the
// focus that the window manager gives a new window.
::testing::AssertionResult OpenedCentred(QWidget* d, QWidget* main) {
    if (WaitFor(
            [&] { return Framed(d) && HasTheFocus(d) && ClientArea(d) == CentredOn(OuterFrame(main), d); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "framed " << Framed(d) << " focus " << HasTheFocus(d) << " client area "
           << Describe(ClientArea(d)) << ", centred on the main window "
           << Describe(CentredOn(OuterFrame(main), d));
}

// A dialog stands framed, not minimised, with the outer frame `frame`, and has the focus when `active`.
::testing::AssertionResult StandsAt(QWidget* d, const QRect& frame, bool active = false) {
    auto there = [&] {
        return d->isVisible() && !d->isMinimized() && Framed(d) && OuterFrame(d) == frame &&
               (!active || HasTheFocus(d));
    };
    if (WaitFor(there)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "visible " << d->isVisible() << " minimised " << d->isMinimized() << " framed " << Framed(d)
           << " focus " << HasTheFocus(d) << " frame " << Describe(OuterFrame(d)) << ", expected "
           << Describe(frame);
}

// One start and orderly exit of the program on the display. With restore set, the operator brings a
// maximised window back to its normal state before the exit. Each waits until the window manager has
// framed the window in its normal state and the window stands at its stored bounds.
void StartAndExit(bool restore) {
    ASSERT_FALSE(qEnvironmentVariable(kOptionsVariable).isEmpty());
    ProgramOnDesktop p;
    ASSERT_FALSE(p.app.Ended());
    Frm_Tarvane& w = p.app.FrmTarvane();
    if (restore) {
        ASSERT_TRUE(WaitFor([&] { return w.WindowStatus() == 2 && Framed(&w); }));
        w.setWindowState(Qt::WindowNoState);
    }
    // A window that never gets there is stored as it stands, and the parent says so.
    EXPECT_TRUE(MainWindowAtItsBounds(p));
    w.close();
    EXPECT_EQ(p.programEnd.ends, 1);
}

struct FixedDialogCase {
    const char* name;
    std::function<QWidget*(App&)> dialog;
    std::function<QAbstractButton*(App&)> ownButton;  // its Cancel, or its Ok where it has no Cancel
    bool closePressesIt = true;  // the options' close is no Ok: it hides and changes no option
};

const std::vector<FixedDialogCase>& FixedDialogCases() {
    static const std::vector<FixedDialogCase> cases = {
        {"options", [](App& a) { return (QWidget*)&a.FrmSettings(); },
         [](App& a) { return (QAbstractButton*)a.FrmSettings().Command2; }, false},
        {"search", [](App& a) { return (QWidget*)&a.FrmZoekenWindow(); },
         [](App& a) { return (QAbstractButton*)a.FrmZoekenWindow().CmdCancel; }},
        {"cvar", [](App& a) { return (QWidget*)&a.FrmEditVariable(); },
         [](App& a) { return (QAbstractButton*)a.FrmEditVariable().Cmd_Cancel; }},
        {"add cfg", [](App& a) { return (QWidget*)&a.FrmAddCfgFile(); },
         [](App& a) { return (QAbstractButton*)a.FrmAddCfgFile().Command2; }},
        {"add mod", [](App& a) { return (QWidget*)&a.FrmAddMod(); },
         [](App& a) { return (QAbstractButton*)a.FrmAddMod().CmdCancel; }},
        {"map picker", [](App& a) { return (QWidget*)&a.FrmEditMap(); },
         [](App& a) { return (QAbstractButton*)a.FrmEditMap().CmdCancel; }},
        {"local bot database", [](App& a) { return (QWidget*)&a.FrmLocalBotDatabase(); },
         [](App& a) { return (QAbstractButton*)a.FrmLocalBotDatabase().CmdCancel; }},
    };
    return cases;
}

// The map picker reads the scanned maps when it opens.
void WriteMapList(ProgramOnDesktop& p) {
    p.folder.Write(QStringLiteral("Maplist.dat"),
                   "{\r\nmap                    \"q3dm1\"\r\n"
                   "longname               \"Arena Gate\"\r\ntype                   \"ffa\"\r\n}\r\n");
}

}  // namespace

// Each fixed dialog opens centred on the main window, asks for no minimise or maximise and lets the window
// manager close it; the close presses the dialog's own way out; opened again it stands where it stood.
TEST(FixedDialogOnDesktop, DISABLED_CloseAndReopen) {
    ProgramOnDesktop p;
    WriteMapList(p);
    QWidget& main = p.app.FrmTarvane();
    ASSERT_TRUE(MainWindowAtItsBounds(p));
    for (const FixedDialogCase& c : FixedDialogCases()) {
        SCOPED_TRACE(c.name);
        QWidget* d = c.dialog(p.app);
        d->show();  // built, so its button can be watched
        bool pressed = false;
        QMetaObject::Connection watch =
            QObject::connect(c.ownButton(p.app), &QAbstractButton::clicked, [&] { pressed = true; });
        d->show();
        ASSERT_TRUE(OpenedCentred(d, &main));
        // Motif hints: flags, functions (8 minimise, 16 maximise, 32 close), decorations.
        const QStringList motif = WindowProperty(d, "_MOTIF_WM_HINTS").section('=', 1).split(',');
        ASSERT_GE(motif.size(), 2) << WindowProperty(d, "_MOTIF_WM_HINTS").toStdString();
        const uint functions = motif[1].trimmed().toUInt(nullptr, 16);
        EXPECT_EQ(functions & (8 | 16 | 32), 32u);
        EXPECT_FALSE(WindowProperty(d, "_NET_WM_ALLOWED_ACTIONS").contains(QStringLiteral("MAXIMIZE")));
        const QRect first = OuterFrame(d);
        ASSERT_TRUE(AtWindowManager(d, {QStringLiteral("windowactivate"), QStringLiteral("--sync")},
                                    {QStringLiteral("key"), QStringLiteral("alt+F4")}));
        EXPECT_TRUE(WaitFor([&] { return !d->isVisible(); }));
        EXPECT_EQ(pressed, c.closePressesIt);
        if (d->isVisible()) d->hide();
        QObject::disconnect(watch);
        // Opened again, closed with its own button this time, and opened once more.
        d->show();
        EXPECT_TRUE(StandsAt(d, first));
        QTest::mouseClick(c.ownButton(p.app), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        d->show();
        EXPECT_TRUE(StandsAt(d, first));
        d->hide();
    }
}

// A restore after the window manager minimised a dialog is no new opening: the options stay on the
// page the operator left, and the dialog stays where it was.
TEST(FixedDialogOnDesktop, DISABLED_MinimiseAndRestore) {
    ProgramOnDesktop p;
    ASSERT_TRUE(MainWindowAtItsBounds(p));
    Frm_Settings& settings = p.app.FrmSettings();
    settings.show();
    ASSERT_TRUE(OpenedCentred(&settings, &p.app.FrmTarvane()));
    QTest::mouseClick(settings.SSTab1->tabBar(), Qt::LeftButton, {},
                      settings.SSTab1->tabBar()->tabRect(2).center());
    ASSERT_EQ(settings.SSTab1->currentIndex(), 2);
    const QRect before = OuterFrame(&settings);
    ASSERT_TRUE(AtWindowManager(&settings, {QStringLiteral("windowminimize"), QStringLiteral("--sync")}));
    ASSERT_TRUE(WaitFor([&] { return settings.isMinimized(); }));
    ASSERT_TRUE(AtWindowManager(&settings, {QStringLiteral("windowactivate"), QStringLiteral("--sync")}));
    // Restored, framed where it was and active: the window system's showing has been through.
    ASSERT_TRUE(StandsAt(&settings, before, true));
    EXPECT_EQ(settings.SSTab1->currentIndex(), 2);
    settings.hide();
}

// The window manager's close of the options is no Ok: with the game gone it asks nothing, the dialog hides,
// and what was typed into it changes no option.
TEST(FixedDialogOnDesktop, DISABLED_CloseOfTheOptionsChangesNoOption) {
    ProgramOnDesktop p;
    ASSERT_TRUE(MainWindowAtItsBounds(p));
    Frm_Settings& settings = p.app.FrmSettings();
    settings.show();
    ASSERT_TRUE(OpenedCentred(&settings, &p.app.FrmTarvane()));
    const ProgramOptions before = p.app.options().Value();
    const QString game = before.gameFolder + QStringLiteral("quake3.exe");
    ASSERT_TRUE(QFile::remove(game));
    settings.TxtSep1->setText(QStringLiteral("====="));
    ASSERT_TRUE(AtWindowManager(&settings, {QStringLiteral("windowactivate"), QStringLiteral("--sync")},
                                {QStringLiteral("key"), QStringLiteral("alt+F4")}));
    EXPECT_TRUE(WaitFor([&] { return !settings.isVisible(); }));
    EXPECT_TRUE(p.app.options().Value() == before);
    EXPECT_EQ(p.programEnd.ends, 0);
    p.dialogs.VerifyDone();
    // Opened again, it shows the options as they stand.
    QFile(game).open(QIODevice::WriteOnly);
    settings.show();
    EXPECT_EQ(settings.TxtSep1->text(), before.separatorDescription);
    QTest::mouseClick(settings.Command2, Qt::LeftButton);
    EXPECT_FALSE(settings.isVisible());
}

// An opening brings back a window the window manager minimised. The remote console stays open when
// minimised, and Run > "Start remote control" opens it again; the modal dialogs can be closed while
// minimised (a task bar's close), and open again at their next opening.
TEST(MinimisedWindowOnDesktop, DISABLED_OpeningBringsItBack) {
    ProgramOnDesktop p;
    WriteMapList(p);
    Frm_Tarvane& main = p.app.FrmTarvane();
    ASSERT_TRUE(MainWindowAtItsBounds(p));
    {
        SCOPED_TRACE("remote console");
        Frm_Remote& remote = p.app.FrmRemote();
        main.remoteConsole->MnuRun_StartRemoteControl->trigger();
        ASSERT_TRUE(OpenedCentred(&remote, &main));
        const QRect where = OuterFrame(&remote);
        ASSERT_TRUE(AtWindowManager(&remote, {QStringLiteral("windowminimize"), QStringLiteral("--sync")}));
        ASSERT_TRUE(WaitFor([&] { return remote.isMinimized(); }));
        main.remoteConsole->MnuRun_StartRemoteControl->trigger();
        EXPECT_TRUE(StandsAt(&remote, where, true));
        remote.hide();
    }
    for (const FixedDialogCase& c : FixedDialogCases()) {
        SCOPED_TRACE(c.name);
        QWidget* d = c.dialog(p.app);
        d->show();
        ASSERT_TRUE(OpenedCentred(d, &main));
        const QRect where = OuterFrame(d);
        ASSERT_TRUE(AtWindowManager(d, {QStringLiteral("windowminimize"), QStringLiteral("--sync")}));
        ASSERT_TRUE(WaitFor([&] { return d->isMinimized(); }));
        d->windowHandle()->close();  // what the window manager sends for a close
        ASSERT_TRUE(WaitFor([&] { return !d->isVisible(); }));
        d->show();
        EXPECT_TRUE(StandsAt(d, where, true));
        d->hide();
    }
}

// A click on the main window while the modal window that blocks it is minimised brings that window back;
// without it the program takes no input and looks hung.
TEST(MinimisedWindowOnDesktop, DISABLED_AClickOnTheBlockedMainWindowBringsTheModalWindowBack) {
    ProgramOnDesktop p;
    WriteMapList(p);
    Frm_Tarvane& main = p.app.FrmTarvane();
    ASSERT_TRUE(MainWindowAtItsBounds(p));
    QtDialogs real;  // the program's own modal showing
    struct Case {
        const char* name;
        std::function<void()> open;  // shows the modal window and returns once it is closed
    };
    const Case cases[] = {
        {"options", [&] { real.ShowModal(&p.app.FrmSettings()); }},
        {"map picker", [&] { real.ShowModal(&p.app.FrmEditMap()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> modal;
        ::testing::AssertionResult restored = ::testing::AssertionFailure()
                                              << "the modal window did not open";
        // Inside the modal loop, which the last step ends whatever happened before it.
        QTimer::singleShot(0, qApp, [&] {
            modal = QApplication::activeModalWidget();
            if (!modal) {
                WaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; });
                if (!modal) return;
            }
            auto steps = [&]() -> ::testing::AssertionResult {
                const ::testing::AssertionResult opened = OpenedCentred(modal, &main);
                if (!opened) return opened;
                const QRect where = OuterFrame(modal);
                if (!AtWindowManager(modal, {QStringLiteral("windowminimize"), QStringLiteral("--sync")}))
                    return ::testing::AssertionFailure() << "xdotool did not minimise it";
                if (!WaitFor([&] { return modal->isMinimized(); }))
                    return ::testing::AssertionFailure() << "not minimised; exposed " << Framed(modal);
                if (!ClickAt(OuterFrame(&main).center())) return ::testing::AssertionFailure() << "no click";
                return StandsAt(modal, where, true);
            };
            restored = steps();
            if (modal) modal->hide();
        });
        c.open();
        EXPECT_TRUE(restored);
    }
}

TEST(DesktopPlacement, DISABLED_StartAndExit) { StartAndExit(false); }
TEST(DesktopPlacement, DISABLED_StartRestoreAndExit) { StartAndExit(true); }

TEST(DesktopPlacement, UnchangedWindowKeepsItsPlacementAcrossRuns) {
    if (!DesktopToolsInstalled()) GTEST_SKIP() << "Xvfb and openbox are needed";
    QTemporaryDir dir;
    const QString optionsFile = DesktopOptions(dir, {{"Window Top", "1500"},
                                                     {"Window Left", "3000"},
                                                     {"Window Height", "9000"},
                                                     {"Window Width", "12000"},
                                                     {"Window Status", "0"}});
    bool ok = false;
    const QString cycle = QStringLiteral("DesktopPlacement.DISABLED_StartAndExit");
    const QString output = RunWithOptions(optionsFile, {cycle, cycle}, ok);
    ASSERT_TRUE(ok) << output.toStdString();
    EXPECT_EQ(StoredPlacement(optionsFile).toStdString(), "1500 3000 9000 12000 0");
}

TEST(FixedDialogOnDesktop, WindowManagerCloseMinimiseAndReopen) {
    ExpectChildrenPass("FixedDialogOnDesktop.DISABLED_*");
}

TEST(MinimisedWindowOnDesktop, OpeningOrAClickOnTheMainWindowBringsItBack) {
    ExpectChildrenPass("MinimisedWindowOnDesktop.DISABLED_*");
}

TEST(DesktopPlacement, FirstStartRestoredGivesTheDefaultBounds) {
    if (!DesktopToolsInstalled()) GTEST_SKIP() << "Xvfb and openbox are needed";
    QTemporaryDir dir;
    const QString optionsFile = DesktopOptions(dir, {});
    bool ok = false;
    const QString output =
        RunWithOptions(optionsFile, {QStringLiteral("DesktopPlacement.DISABLED_StartRestoreAndExit")}, ok);
    ASSERT_TRUE(ok) << output.toStdString();
    EXPECT_EQ(StoredPlacement(optionsFile).toStdString(), "300 300 8175 10935 0");
}
