#pragma once
// The map scanner: extracts levelshots and arena scripts from the game's archives and builds Maplist.dat.
#include "archive_scan/ScannerWindow.h"

class FrmMapScanner : public ScannerWindow {
    Q_OBJECT
  public:
    explicit FrmMapScanner(Services& services);
    // Load step, run once when start-up creates the window: puts back what an interrupted scan left.
    void Load();

  protected:
    ScanResult RunScan(const QString& gameFolder, const ScanProgress& progress) override;
    QString FailureText(const QString& failure) const override;
};
