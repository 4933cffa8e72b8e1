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

    QLabel* Label1 = nullptr;
    QLineEdit* TxtSearch = nullptr;
    QPushButton* CmdSearch = nullptr;
    QPushButton* CmdCancel = nullptr;
    QListWidget* LstGevonden = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;

  protected:
    Services& services_;
    SettingsListWindows windows_;
};
