// The main window's stored placement, and the fixed dialogs, on a real desktop: Xvfb with the openbox
// window manager, which reports the window frame only after the window is shown (the offscreen platform
// knows it at once), and which offers a close and a minimise of its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "documents/Frm_AddCfgFile.h"
#include "documents/Frm_AddMod.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/Frm_EditVariable.h"
#include "platform/SettingsStore.h"
#include "support/Doubles.h"
#include "support/TempProgramFolder.h"

namespace {

const char kSettingsVariable[] = "TARVANE_DESKTOP_SETTINGS";

bool DesktopToolsInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
}

// xdotool plays the operator at the window manager, xprop reads what a window asked it for.
bool WindowToolsInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty();
}

// Runs this test program under Xvfb with openbox, once per filter in `cycles`, one after the other on
// the same display. Returns the combined output; `ok` tells whether every run passed.
QString RunOnDesktop(const QString& settingsFile, const QStringList& cycles, bool& ok) {
    QTemporaryDir scratch;
    const QString ready = scratch.filePath(QStringLiteral("wm-ready"));
    QString script = QStringLiteral("openbox --startup 'touch \"%1\"' >/dev/null 2>&1 &\n"
                                    "for i in $(seq 100); do [ -e \"%1\" ] && break; sleep 0.1; done\n"
                                    "[ -e \"%1\" ] || { echo 'openbox did not start'; exit 1; }\n")
                         .arg(ready);
    for (const QString& filter : cycles)
        script += QStringLiteral("\"%1\" --gtest_also_run_disabled_tests --gtest_filter=%2 || exit 1\n")
                      .arg(QCoreApplication::applicationFilePath(), filter);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(kSettingsVariable), settingsFile);
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(scratch.path());  // the current folder may be a removed temporary one
    p.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QStringLiteral("-s"),
                                         QStringLiteral("-screen 0 1280x1024x24"), QStringLiteral("sh"),
                                         QStringLiteral("-c"), script});
    ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromLocal8Bit(p.readAll());
}

// A settings file in dir with a game folder that passes the test, and the given options.
QString DesktopSettings(const QTemporaryDir& dir, const QList<std::pair<const char*, const char*>>& options) {
    QDir().mkpath(dir.filePath(QStringLiteral("game/baseq3")));
    QFile(dir.filePath(QStringLiteral("game/quake3.exe"))).open(QIODevice::WriteOnly);
    const QString settingsFile = dir.filePath(QStringLiteral("Tarvane.ini"));
    SettingsStore s(settingsFile);
    s.WriteSetting(QStringLiteral("Quake3Path"), dir.filePath(QStringLiteral("game/")));
    for (const auto& [key, value] : options) s.WriteSetting(QString::fromLatin1(key), QString::fromLatin1(value));
    return settingsFile;
}

QString StoredPlacement(const QString& settingsFile) {
    SettingsStore s(settingsFile);
    QStringList v;
    for (const char* key : {"Window Top", "Window Left", "Window Height", "Window Width", "Window Status"})
        v << s.ReadSetting(QString::fromLatin1(key), QStringLiteral("-"));
    return v.join(' ');
}


// The program started on the display with the settings file the parent gave. Used only by the child
// runs below, in a process of their own on the real desktop.
struct ProgramOnDesktop {
    ProgramOnDesktop() : settings(qEnvironmentVariable(kSettingsVariable)) {
        app.PreloadForms();
        app.FinishStartup();
    }
    TempProgramFolder folder;
    bool inFolder = QDir::setCurrent(folder.Path());
    DialogsDouble dialogs;
    ProcessesDouble processes;
    ProgramEndDouble programEnd;
    SettingsStore settings;
    App app{folder.Path(), PlatformServices{&dialogs, &processes, &programEnd, &settings}};
};

// The outer bounds the stored placement gives, in pixels (the defaults where nothing is stored).
QRect StoredOuterBounds(SettingsStore& s) {
    auto px = [&](const char* key, int def) {
        return s.ReadSetting(QString::fromLatin1(key), QString::number(def)).toInt() / 15;
    };
    return QRect(px("Window Left", 300), px("Window Top", 300), px("Window Width", 10935), px("Window Height", 8175));
}

bool FrameKnown(QWidget* w) { return w->windowHandle() && !w->windowHandle()->frameMargins().isNull(); }

// The window is shown, framed, and stands still (a window manager may move it more than once).
bool Settled(QWidget* w) {
    if (!QTest::qWaitForWindowExposed(w) || !QTest::qWaitFor([&] { return FrameKnown(w); }, 10000)) return false;
    QRect before = w->frameGeometry();
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(200);
        if (w->frameGeometry() == before) return true;
        before = w->frameGeometry();
    }
    return false;
}

// One start and orderly exit of the program on the display. With restore set, the operator brings a
// maximised window back to its normal state before the exit. Each waits until the window manager has
// framed the window in its normal state and the window stands at its stored bounds.
void StartAndExit(bool restore) {
    ASSERT_FALSE(qEnvironmentVariable(kSettingsVariable).isEmpty());
    ProgramOnDesktop p;
    ASSERT_FALSE(p.app.Ended());
    Frm_Tarvane& w = p.app.FrmTarvane();
    const QRect expected = StoredOuterBounds(p.settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    if (restore) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.WindowStatus() == 2 && FrameKnown(&w); }, 20000));
        w.setWindowState(Qt::WindowNoState);
    }
    // Waited for; a window that never gets there is stored as it stands and the parent says so.
    QTest::qWaitFor([&] { return w.WindowStatus() == 0 && FrameKnown(&w) && w.frameGeometry() == expected; },
                    20000);
    w.close();
    EXPECT_EQ(p.programEnd.ends, 1);
}

// The operator at the window manager: an xdotool command, then options, on the dialog's window, then
// what follows.
void AtWindowManager(QWidget* w, const QStringList& command, const QStringList& then = {}) {
    QProcess::execute(QStringLiteral("xdotool"), command + QStringList{QString::number(w->winId())} + then);
}

QString WindowProperty(QWidget* w, const char* name) {
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QString::fromLatin1(name)});
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Shows a dialog as an opening does and waits until the window manager has framed it.
bool OpenOnDesktop(QWidget* d) {
    d->show();
    return Settled(d);
}

struct FixedDialogCase {
    const char* name;
    std::function<QWidget*(App&)> dialog;
    std::function<QAbstractButton*(App&)> ownButton;  // its Cancel, or its Ok where it has no Cancel
};

const std::vector<FixedDialogCase>& FixedDialogCases() {
    static const std::vector<FixedDialogCase> cases = {
        {"options", [](App& a) { return (QWidget*)&a.FrmSettings(); }, [](App& a) { return (QAbstractButton*)a.FrmSettings().Command2; }},
        {"search", [](App& a) { return (QWidget*)&a.FrmZoekenWindow(); }, [](App& a) { return (QAbstractButton*)a.FrmZoekenWindow().CmdCancel; }},
        {"cvar", [](App& a) { return (QWidget*)&a.FrmEditVariable(); }, [](App& a) { return (QAbstractButton*)a.FrmEditVariable().Cmd_Cancel; }},
        {"add cfg", [](App& a) { return (QWidget*)&a.FrmAddCfgFile(); }, [](App& a) { return (QAbstractButton*)a.FrmAddCfgFile().Command2; }},
        {"add mod", [](App& a) { return (QWidget*)&a.FrmAddMod(); }, [](App& a) { return (QAbstractButton*)a.FrmAddMod().CmdCancel; }},
    };
    return cases;
}

}  // namespace

// Each fixed dialog asks for no minimise or maximise and lets the window manager close it; the close
// presses the dialog's own way out; closed with its own button and opened again it stands where it stood.
TEST(FixedDialogOnDesktop, DISABLED_CloseAndReopen) {
    ProgramOnDesktop p;
    ASSERT_TRUE(Settled(&p.app.FrmTarvane()));
    for (const FixedDialogCase& c : FixedDialogCases()) {
        SCOPED_TRACE(c.name);
        QWidget* d = c.dialog(p.app);
        bool pressed = false;
        QMetaObject::Connection watch =
            QObject::connect(c.ownButton(p.app), &QAbstractButton::clicked, [&] { pressed = true; });
        ASSERT_TRUE(OpenOnDesktop(d));
        // Motif hints: flags, functions (8 minimise, 16 maximise, 32 close), decorations.
        const QStringList motif = WindowProperty(d, "_MOTIF_WM_HINTS").section('=', 1).split(',');
        ASSERT_GE(motif.size(), 2) << WindowProperty(d, "_MOTIF_WM_HINTS").toStdString();
        const uint functions = motif[1].trimmed().toUInt(nullptr, 16);
        EXPECT_EQ(functions & (8 | 16 | 32), 32u);
        EXPECT_FALSE(WindowProperty(d, "_NET_WM_ALLOWED_ACTIONS").contains(QStringLiteral("MAXIMIZE")));
        const QRect first = d->frameGeometry();
        AtWindowManager(d, {QStringLiteral("windowactivate"), QStringLiteral("--sync")},
                        {QStringLiteral("key"), QStringLiteral("alt+F4")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d->isVisible(); }, 5000));
        EXPECT_TRUE(pressed);
        if (d->isVisible()) d->hide();
        QObject::disconnect(watch);
        // Closed with its own button this time, then opened again.
        ASSERT_TRUE(OpenOnDesktop(d));
        const QRect reopened = d->frameGeometry();
        QTest::mouseClick(c.ownButton(p.app), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        ASSERT_TRUE(OpenOnDesktop(d));
        EXPECT_EQ(d->frameGeometry(), first);
        EXPECT_EQ(reopened, first);
        d->hide();
    }
}

// A restore after the window manager minimised a dialog is no new opening: the options stay on the
// page the operator left, and the dialog stays where it was.
TEST(FixedDialogOnDesktop, DISABLED_MinimiseAndRestore) {
    ProgramOnDesktop p;
    ASSERT_TRUE(Settled(&p.app.FrmTarvane()));
    Frm_Settings& settings = p.app.FrmSettings();
    ASSERT_TRUE(OpenOnDesktop(&settings));
    QTest::mouseClick(settings.SSTab1->tabBar(), Qt::LeftButton, {},
                      settings.SSTab1->tabBar()->tabRect(2).center());
    ASSERT_EQ(settings.SSTab1->currentIndex(), 2);
    const QRect before = settings.frameGeometry();
    AtWindowManager(&settings, {QStringLiteral("windowminimize"), QStringLiteral("--sync")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings.isMinimized(); }, 5000));
    AtWindowManager(&settings, {QStringLiteral("windowactivate"), QStringLiteral("--sync")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings.isMinimized() && settings.isActiveWindow(); }, 5000));
    QTest::qWait(200);  // the events of the restore are all through
    EXPECT_EQ(settings.SSTab1->currentIndex(), 2);
    EXPECT_EQ(settings.frameGeometry(), before);
    settings.hide();
}

TEST(DesktopPlacement, DISABLED_StartAndExit) { StartAndExit(false); }
TEST(DesktopPlacement, DISABLED_StartRestoreAndExit) { StartAndExit(true); }

TEST(DesktopPlacement, UnchangedWindowKeepsItsPlacementAcrossRuns) {
    if (!DesktopToolsInstalled()) GTEST_SKIP() << "xvfb-run and openbox are needed";
    QTemporaryDir dir;
    const QString settingsFile = DesktopSettings(dir, {{"Window Top", "1500"}, {"Window Left", "3000"},
                                                       {"Window Height", "9000"}, {"Window Width", "12000"},
                                                       {"Window Status", "0"}});
    bool ok = false;
    const QString cycle = QStringLiteral("DesktopPlacement.DISABLED_StartAndExit");
    const QString output = RunOnDesktop(settingsFile, {cycle, cycle}, ok);
    ASSERT_TRUE(ok) << output.toStdString();
    EXPECT_EQ(StoredPlacement(settingsFile).toStdString(), "1500 3000 9000 12000 0");
}

TEST(FixedDialogOnDesktop, WindowManagerCloseMinimiseAndReopen) {
    if (!DesktopToolsInstalled() || !WindowToolsInstalled())
        GTEST_SKIP() << "xvfb-run, openbox, xdotool and xprop are needed";
    QTemporaryDir dir;
    bool ok = false;
    QString output = RunOnDesktop(DesktopSettings(dir, {{"Window Status", "0"}}),
                                  {QStringLiteral("FixedDialogOnDesktop.DISABLED_*")}, ok);
    // On a heavily loaded machine openbox now and then maps a reopened dialog one title bar lower; one
    // fresh desktop more tells that apart from a dialog that drifts every time.
    if (!ok)
        output += RunOnDesktop(DesktopSettings(dir, {{"Window Status", "0"}}),
                               {QStringLiteral("FixedDialogOnDesktop.DISABLED_*")}, ok);
    EXPECT_TRUE(ok) << output.toStdString();
}

TEST(DesktopPlacement, FirstStartRestoredGivesTheDefaultBounds) {
    if (!DesktopToolsInstalled()) GTEST_SKIP() << "xvfb-run and openbox are needed";
    QTemporaryDir dir;
    const QString settingsFile = DesktopSettings(dir, {});
    bool ok = false;
    const QString output =
        RunOnDesktop(settingsFile, {QStringLiteral("DesktopPlacement.DISABLED_StartRestoreAndExit")}, ok);
    ASSERT_TRUE(ok) << output.toStdString();
    EXPECT_EQ(StoredPlacement(settingsFile).toStdString(), "300 300 8175 10935 0");
}
