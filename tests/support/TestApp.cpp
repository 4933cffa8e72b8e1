/*
 * Builds an App on a TempProgramFolder with a file-backed OptionsStore and the test doubles, and
 * drives its start-up. The store and the doubles are handed to the App by pointer, so the
 * destructor and Restart reset the App before anything else. StartUp must follow construction, and
 * after a Restart it runs again on the same folder and settings file.
 */
#include "support/TestApp.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>

#include "app/Frm_Tarvane.h"
#include "services/MainTabs.h"
#include "widgets/TabControl.h"

bool MainWindowMade() {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<const Frm_Tarvane*>(w)) return true;
    return false;
}

TestApp::TestApp(bool withGameFolder) {
    optionsStore = std::make_unique<OptionsStore>(folder.File(QStringLiteral("settings/Tarvane.ini")));
    if (withGameFolder) {
        QDir().mkpath(folder.File(QStringLiteral("game/baseq3")));
        folder.Write(QStringLiteral("game/quake3.exe"), QByteArray());
        optionsStore->WriteOption(QStringLiteral("Quake3Path"), GameFolder());
    }
    // With the program folder as the working folder, relative paths resolve inside it.
    QDir::setCurrent(folder.Path());
    app = std::make_unique<App>(folder.Path(),
                                PlatformServices{&dialogs, &processes, &programEnd, optionsStore.get()});
}

TestApp::~TestApp() { app.reset(); }

void ShowEveryTab(Frm_Tarvane& w) {
    TabControl* tabs = w.TabMain;
    const bool hidden = tabs->isHidden();
    const bool helpHidden = w.TxtHelp->isHidden();
    const int current = tabs->CurrentTab();
    tabs->show();
    for (int tab = 0; tab < MainTab::Count; ++tab) tabs->SetCurrentTab(tab);
    tabs->SetCurrentTab(current);
    tabs->setHidden(hidden);
    w.TxtHelp->setHidden(helpHidden);
}

void TestApp::StartUp() {
    app->PreloadForms();
    // PreloadForms can end the program; when it does, FinishStartup and the tab tour do not run.
    if (app->Ended()) return;
    app->FinishStartup();
    if (showEveryTab && !app->Ended()) ShowEveryTab(app->FrmTarvane());
}

void TestApp::Restart() {
    app.reset();
    optionsStore = std::make_unique<OptionsStore>(folder.File(QStringLiteral("settings/Tarvane.ini")));
    app = std::make_unique<App>(folder.Path(),
                                PlatformServices{&dialogs, &processes, &programEnd, optionsStore.get()});
}
