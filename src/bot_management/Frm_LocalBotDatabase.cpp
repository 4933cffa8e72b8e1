#include "bot_management/Frm_LocalBotDatabase.h"

#include "app/App.h"

Frm_LocalBotDatabase::Frm_LocalBotDatabase(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_LocalBotDatabase"));
    setWindowTitle(QStringLiteral("Frm_LocalBotDatabase"));
}

void Frm_LocalBotDatabase::Load() {}

void Frm_LocalBotDatabase::SaveLocalDatabase() {}
