// The bot scanner window.
#include "bot_management/FrmBotScanner.h"

#include "app/App.h"
#include "bot_management/BotScanRun.h"
#include "map_rotation/ArchiveScan.h"
#include "platform/Paths.h"

FrmBotScanner::FrmBotScanner(App& app) : ScannerWindow(app, QStringLiteral("FrmBotScanner")) {}

void FrmBotScanner::Load() { RecoverInterruptedScans(app_.paths().StartDirectory(), BotScanTargets(), nullptr); }

MapScanResult FrmBotScanner::RunScan(const QString& gameFolder, const MapScanProgress& progress) {
    return RunBotScan(app_.processes(), gameFolder, app_.paths().StartDirectory(), progress);
}

QString FrmBotScanner::FailureText(const QString& failure) const {
    return QStringLiteral("The bot scan failed: ") + failure + QStringLiteral("\r\nThe earlier bot list was kept.");
}
