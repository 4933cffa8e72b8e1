#pragma once
// The add/edit cvar dialog: one settings row with all its fields. The Edit commands fill it and set
// or clear CvarDialogAddMode before showing it; Ok gives the row back to the settings lists' owner, which
// adds it or writes it over the selected row.
#include "records/Rows.h"
#include "settings_lists/SettingsListWindows.h"
#include "settings_lists/WrappedTextBox.h"
#include "widgets/FixedDialog.h"

class Services;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Frm_EditVariable : public FixedDialog {
    Q_OBJECT
  public:
    Frm_EditVariable(Services& services, SettingsListWindows windows);
    // Load step, run once when start-up creates the window: LoadCvarNames.
    void Load();

    // Reads Cvars.dat into the names this dialog's cvar list and the main window's CmbCvar show.
    void LoadCvarNames();
    // Ok: gives the row to the settings lists' owner (a new row, or the edited one), hides.
    void ApplyCvarDialog();
    void Cmd_Ok_Click() { ApplyCvarDialog(); }
    // Cancel: hides; nothing changes.
    void Cmd_Cancel_Click();
    // "Add": a help text template from the cvar name.
    void Cmd_Help_Click();
    // "0 <-> 1": turns exactly "0" into "1", anything else into "0".
    void Cmd_NulEen_Click();
    // "Variable": the description becomes the cvar name.
    void Command1_Click();
    // Sets the help box without cutting a text longer than the typing limit.
    void SetHelpText(const QString& text);

    Control<QLabel> Picture1{this};
    Control<QGroupBox> Frame1{this};
    Control<QLabel> Label1{this};
    Control<QComboBox> Set_Settings{this};
    Control<QLabel> Label2{this};
    Control<QComboBox> Cmb_Cvar{this};
    Control<QLabel> Label3{this};
    Control<QLineEdit> TxtValue{this};
    Control<QPushButton> Cmd_NulEen{this};
    Control<QLabel> Label4{this};
    Control<QLineEdit> TxtDescription{this};
    Control<QPushButton> Command1{this};
    Control<QLabel> Label5{this};
    Control<WrappedTextBox> TxtHelp{this};
    Control<QPushButton> Cmd_Help{this};
    Control<QPushButton> Cmd_Cancel{this};
    Control<QPushButton> Cmd_Ok{this};

    // Ok adds a row (Edit > Add) or rewrites the selected one (Edit > Edit); the command that opens the
    // dialog sets it.
    bool CvarDialogAddMode = false;
    // The row an edit started from, set by the command that opens the dialog to edit.
    SettingRow EditedRow;

  protected:
    void BuildControls() override;

  protected:
    Services& services_;
    SettingsListWindows windows_;
};
