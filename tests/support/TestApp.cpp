#include "support/TestApp.h"

#include <QDir>

#include "app/Frm_Tarvane.h"

TestApp::TestApp(bool withGameFolder) {
    settings = std::make_unique<SettingsStore>(folder.File(QStringLiteral("settings/Tarvane.ini")));
    if (withGameFolder) {
        QDir().mkpath(folder.File(QStringLiteral("game/baseq3")));
        folder.Write(QStringLiteral("game/quake3.exe"), QByteArray());
        settings->WriteSetting(QStringLiteral("Quake3Path"), GameFolder());
    }
    QDir::setCurrent(folder.Path());
    app = std::make_unique<App>(folder.Path(),
                                PlatformServices{&dialogs, &processes, &programEnd, settings.get()});
}

TestApp::~TestApp() { app.reset(); }

void TestApp::StartUp() {
    app->PreloadForms();
    if (!app->Ended()) app->FinishStartup();
}

void TestApp::Restart() {
    app.reset();
    settings = std::make_unique<SettingsStore>(folder.File(QStringLiteral("settings/Tarvane.ini")));
    app = std::make_unique<App>(folder.Path(),
                                PlatformServices{&dialogs, &processes, &programEnd, settings.get()});
}
