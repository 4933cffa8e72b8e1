#pragma once
// The small window both archive scanners share: a status line, a progress bar, Cancel and Start. Start runs
// the scan with both buttons disabled (the window paints while unzip runs, and the window manager's close is
// Cancel); it ends with "Scan compleet" and hides, or says what failed.
#include "archive_scan/ScanRun.h"
#include "widgets/FixedDialog.h"

class Services;

class QLabel;
class QProgressBar;
class QPushButton;

class ScannerWindow : public FixedDialog {
    Q_OBJECT
  public:
    ScannerWindow(Services& services, const QString& name);

    Control<QLabel> LblInfo{this};
    Control<QProgressBar> ProgressBar1{this};
    Control<QPushButton> CmdCancel{this};
    Control<QPushButton> CmdStart{this};

    void CmdCancel_Click();
    void CmdStart_Click();

  protected:
    void BuildControls() override;
    void showEvent(QShowEvent* e) override;
    // The scan itself, over the game folder (ending with '/') into the program folder.
    virtual ScanResult RunScan(const QString& gameFolder, const ScanProgress& progress) = 0;
    // Names what was kept when a scan failed.
    virtual QString FailureText(const QString& failure) const = 0;

  private:
    void Scan();
    // The status line above the progress bar, as the window is laid out.
    void ShowStatusLine();

  protected:
    Services& services_;
};
