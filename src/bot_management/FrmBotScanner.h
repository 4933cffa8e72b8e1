#pragma once
// The bot scanner: lists the bot files (scripts/*.bot) of the game's archives in BotList.dat.
#include "archive_scan/ScannerWindow.h"

class FrmBotScanner : public ScannerWindow {
    Q_OBJECT
  public:
    explicit FrmBotScanner(Services& services);
    // Load step, run once when start-up creates the window: puts back what an interrupted scan left.
    void Load();

  protected:
    ScanResult RunScan(const QString& gameFolder, const ScanProgress& progress) override;
    QString FailureText(const QString& failure) const override;
};
