#include "bot_management/Frm_InetBotDatabase.h"

#include "app/App.h"

Frm_InetBotDatabase::Frm_InetBotDatabase(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_InetBotDatabase"));
    setWindowTitle(QStringLiteral("Frm_InetBotDatabase"));
}

void Frm_InetBotDatabase::Load() {}
