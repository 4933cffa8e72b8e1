#pragma once
// The update window: each time it opens it fetches the update notice "updates.dat" from the
// product's web location and shows it with the running version.
#include "services/Downloader.h"
#include "widgets/FixedDialog.h"

class AppServices;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class Frm_Update : public FixedDialog {
    Q_OBJECT
  public:
    explicit Frm_Update(AppServices& app);
    // Load step, run once when start-up creates the window.
    void Load();

    // The Activate: empties the text, downloads the notice and shows it; on failure reports it
    // once and hides the window.
    void ShowUpdateNotice();
    // "Ok": ends a running download and hides the window.
    void Command1_Click();

    Control<QLabel> Picture1{this};
    Control<QGroupBox> Frame1{this};  // "Updates"
    Control<QPlainTextEdit> Txtupdate{this};
    Control<QPushButton> Command1{this};

  protected:
    void BuildControls() override;
    void showEvent(QShowEvent* e) override;
    // The window manager's close acts as Ok, so a running download never outlives the window.
    void reject() override;

  protected:
    AppServices& app_;
};
