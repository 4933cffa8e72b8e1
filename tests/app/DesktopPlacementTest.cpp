// The main window's stored placement on a real desktop: Xvfb with the openbox window manager, which
// reports the window frame only after the window is shown (the offscreen platform knows it at once).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/App.h"
#include "app/Frm_Tarvane.h"
#include "platform/SettingsStore.h"
#include "support/Doubles.h"
#include "support/TempProgramFolder.h"

namespace {

const char kSettingsVariable[] = "TARVANE_DESKTOP_SETTINGS";

bool DesktopToolsInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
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

}  // namespace

// One start and orderly exit of the program on the display, with the settings file the parent gave.
// Run only by the tests below, in a child process on the real desktop. With restore set, the operator
// brings a maximised window back to its normal state before the exit.
static void StartAndExit(bool restore) {
    const QString settingsFile = qEnvironmentVariable(kSettingsVariable);
    ASSERT_FALSE(settingsFile.isEmpty());
    TempProgramFolder folder;
    QDir::setCurrent(folder.Path());
    DialogsDouble dialogs;
    ProcessesDouble processes;
    ProgramEndDouble programEnd;
    SettingsStore settings(settingsFile);
    App app(folder.Path(), PlatformServices{&dialogs, &processes, &programEnd, &settings});
    app.PreloadForms();
    ASSERT_FALSE(app.Ended());
    app.FinishStartup();
    Frm_Tarvane& w = app.FrmTarvane();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(1000);  // the window manager frames the window and the operator works for a while
    if (restore) {
        ASSERT_EQ(w.WindowStatus(), 2);
        w.setWindowState(Qt::WindowNoState);
        QTest::qWait(1000);
    }
    w.close();
    EXPECT_EQ(programEnd.ends, 1);
}

TEST(DesktopPlacement, DISABLED_StartAndExit) { StartAndExit(false); }
TEST(DesktopPlacement, DISABLED_StartRestoreAndExit) { StartAndExit(true); }

TEST(DesktopPlacement, UnchangedWindowKeepsItsPlacementAcrossRuns) {
    if (!DesktopToolsInstalled()) GTEST_SKIP() << "xvfb-run and openbox are needed";
    QTemporaryDir dir;
    const QString settingsFile = DesktopSettings(dir, {{"Window Top", "1500"}, {"Window Left", "3000"},
                                                       {"Window Height", "6000"}, {"Window Width", "9000"},
                                                       {"Window Status", "0"}});
    bool ok = false;
    const QString cycle = QStringLiteral("DesktopPlacement.DISABLED_StartAndExit");
    const QString output = RunOnDesktop(settingsFile, {cycle, cycle}, ok);
    ASSERT_TRUE(ok) << output.toStdString();
    EXPECT_EQ(StoredPlacement(settingsFile).toStdString(), "1500 3000 6000 9000 0");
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
