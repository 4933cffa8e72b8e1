// The map scanner window.
#include "map_rotation/FrmMapScanner.h"

#include "app/App.h"
#include "map_rotation/ArchiveScan.h"
#include "platform/Paths.h"

FrmMapScanner::FrmMapScanner(App& app) : ScannerWindow(app, QStringLiteral("FrmMapScanner")) {}

void FrmMapScanner::Load() { RecoverInterruptedScans(app_.paths().StartDirectory(), MapScanTargets(), nullptr); }

MapScanResult FrmMapScanner::RunScan(const QString& gameFolder, const MapScanProgress& progress) {
    return RunMapScan(app_.processes(), gameFolder, app_.paths().StartDirectory(), progress);
}

QString FrmMapScanner::FailureText(const QString& failure) const {
    return QStringLiteral("The map scan failed: ") + failure +
           QStringLiteral("\r\nThe earlier map list and levelshots were kept.");
}
