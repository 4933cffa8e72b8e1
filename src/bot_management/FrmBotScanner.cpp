#include "bot_management/FrmBotScanner.h"

#include "app/App.h"

FrmBotScanner::FrmBotScanner(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("FrmBotScanner"));
    setWindowTitle(QStringLiteral("FrmBotScanner"));
}

void FrmBotScanner::Load() {}
