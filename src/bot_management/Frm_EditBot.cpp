#include "bot_management/Frm_EditBot.h"

#include "app/App.h"

Frm_EditBot::Frm_EditBot(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_EditBot"));
    setWindowTitle(QStringLiteral("Frm_EditBot"));
}

void Frm_EditBot::Load() {}
