// The map scanner window.
#include "map_rotation/FrmMapScanner.h"

#include "archive_scan/ArchiveScan.h"
#include "map_rotation/MapScanRun.h"
#include "platform/Paths.h"
#include "services/Services.h"

FrmMapScanner::FrmMapScanner(Services& services) : ScannerWindow(services, QStringLiteral("FrmMapScanner")) {}

void FrmMapScanner::Load() {
    // Runs before any scan, putting back what an interrupted scan left in the start folder for the
    // map scan's targets.
    RecoverInterruptedScans(services_.paths().StartDirectory(), MapScanTargets(), nullptr);
}

ScanResult FrmMapScanner::RunScan(const QString& gameFolder, const ScanProgress& progress) {
    // The scan gets the services' process runner, the chosen game folder and the program's start
    // folder.
    return RunMapScan(services_.processes(), gameFolder, services_.paths().StartDirectory(), progress);
}

// The caller's failure text goes between a fixed prefix and a CRLF line saying the earlier results
// stay.
QString FrmMapScanner::FailureText(const QString& failure) const {
    return QStringLiteral("The map scan failed: ") + failure +
           QStringLiteral("\r\nThe earlier map list and levelshots were kept.");
}
