#pragma once
// A scripted web server on 127.0.0.1 that the program takes for the product's home page and its bot
// database while it lives, and the options that make the program reach it directly.
#include <QByteArray>
#include <QString>

#include "app/App.h"
#include "support/EnvironmentVariable.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestApp.h"

struct LocalWebSite {
    ScriptedHttpServer server;
    EnvironmentVariable homePage{"TARVANE_HOME_URL", server.Base().toUtf8()};
    EnvironmentVariable botDatabase{"TARVANE_BOTDB_URL", server.Base().toUtf8()};
};

// Options: direct access, no proxy, and a timeout of 5 seconds.
inline void UseDirectAccess(TestApp& t) {
    ProgramOptions& options = t.app->options().Change();
    options.internetAccess = QStringLiteral("Direct");
    options.internetTimeout = QStringLiteral("5");
}
