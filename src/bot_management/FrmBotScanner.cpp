// The bot scanner window.
#include "bot_management/FrmBotScanner.h"

#include "archive_scan/ArchiveScan.h"
#include "bot_management/BotScanRun.h"
#include "platform/Paths.h"
#include "services/Services.h"

// Passes the window name used to identify it; the scanner window's behaviour comes from
// ScannerWindow, and this class supplies only the bot-specific steps.
FrmBotScanner::FrmBotScanner(Services& services) : ScannerWindow(services, QStringLiteral("FrmBotScanner")) {}

void FrmBotScanner::Load() {
    // Uses the start directory and the bot scan targets; no progress callback is given.
    RecoverInterruptedScans(services_.paths().StartDirectory(), BotScanTargets(), nullptr);
}

ScanResult FrmBotScanner::RunScan(const QString& gameFolder, const ScanProgress& progress) {
    // The scan itself is RunBotScan, fed with the process service, the chosen game folder and the
    // start directory.
    return RunBotScan(services_.processes(), gameFolder, services_.paths().StartDirectory(), progress);
}

QString FrmBotScanner::FailureText(const QString& failure) const {
    // The text is joined with CRLF.
    return QStringLiteral("The bot scan failed: ") + failure +
           QStringLiteral("\r\nThe earlier bot list was kept.");
}
