#pragma once
// The map scanner: extracts levelshots and arena scripts from the game's archives and builds Maplist.dat.
#include "app/FixedDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

class FrmMapScanner : public FixedDialog {
    Q_OBJECT
public:
    explicit FrmMapScanner(App& app);
    // Load step, run once when start-up creates the window.
    void Load();

    QLabel* LblInfo = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdStart = nullptr;

    void CmdCancel_Click();
    void CmdStart_Click();
    // Builds everything in a temporary folder and swaps it in only when the whole scan went well.
    void ScanMaps();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void StartPhase(const QString& text, int maximum);
    void SetProgress(int value);
};
