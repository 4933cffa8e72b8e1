#pragma once
// The cvar search: lists every settings row of the open document that sets a given cvar.
#include "settings_lists/SettingsListWindows.h"
#include "widgets/FixedDialog.h"

class Services;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FrmZoeken : public FixedDialog {
    Q_OBJECT
  public:
    FrmZoeken(Services& services, SettingsListWindows windows);
    // Load step, run once when start-up creates the window.
    void Load();

    // Each opening starts with an empty hit list; the search text stays.
    void Form_Activate();
    // Search: one line per row of the eight settings lists whose cvar is the typed name.
    void SearchCvarInLists();
    void CmdSearch_Click() { SearchCvarInLists(); }
    // Cancel: hides the window.
    void CmdCancel_Click();

    Control<QLabel> Label1{this};
    Control<QLineEdit> TxtSearch{this};
    Control<QPushButton> CmdSearch{this};
    Control<QPushButton> CmdCancel{this};
    Control<QListWidget> LstGevonden{this};

  protected:
    void BuildControls() override;
    void showEvent(QShowEvent* e) override;

  protected:
    Services& services_;
    SettingsListWindows windows_;
};
