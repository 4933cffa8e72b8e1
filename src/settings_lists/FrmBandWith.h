#pragma once
// The sv_maxrate calculator: suggests sv_maxrate from the connection speed and the player count.
// It writes nothing back into the document.
#include "settings_lists/SettingsListWindows.h"
#include "widgets/FixedDialog.h"

class Services;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmBandWith : public FixedDialog {
    Q_OBJECT
  public:
    FrmBandWith(Services& services, SettingsListWindows windows);
    // Load step, run once when start-up creates the window.
    void Load();

    // Each opening takes the player count from the Server list's sv_maxclients rows.
    void Form_Activate() { PresetPlayersFromServer(); }
    void PresetPlayersFromServer();
    // Recomputes the result from the two inputs; leaves it as it was when they give no number.
    void Bereken();
    // Ok: hides the window.
    void CmdOk_Click();

    Control<QLabel> Label2{this};
    Control<QComboBox> CmbConnection{this};
    Control<QLabel> Label4{this};
    Control<QLabel> Label3{this};
    Control<QLineEdit> TxtPlayers{this};
    Control<QLabel> Label1{this};
    Control<QLineEdit> Txtsv_maxrate{this};
    Control<QPushButton> CmdOk{this};

  protected:
    void BuildControls() override;
    void showEvent(QShowEvent* e) override;

  protected:
    Services& services_;
    SettingsListWindows windows_;
};
