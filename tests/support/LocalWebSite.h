#pragma once
// A scripted web server on 127.0.0.1 that the program takes for the product's home page and its bot
// database while it lives, and the options that make the program reach it directly.
#include <QByteArray>
#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include "app/Frm_Settings.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestApp.h"

// Sets an environment variable while it lives; the value before (or its absence) comes back after.
class SavedVariable {
  public:
    SavedVariable(const char* name, const QString& value) : name_(name), saved_(qgetenv(name)) {
        qputenv(name, value.toUtf8());
    }
    ~SavedVariable() {
        if (saved_.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, saved_);
    }

  private:
    const char* name_;
    QByteArray saved_;
};

struct LocalWebSite {
    ScriptedHttpServer server;
    SavedVariable homePage{"TARVANE_HOME_URL", server.Base()};
    SavedVariable botDatabase{"TARVANE_BOTDB_URL", server.Base()};
};

// Options: direct access, no proxy, and a timeout of 5 seconds.
inline void UseDirectAccess(TestApp& t) {
    Frm_Settings& settings = t.app->FrmSettings();
    settings.Access->setCurrentText(QStringLiteral("Direct"));
    settings.Timeout->setText(QStringLiteral("5"));
}
