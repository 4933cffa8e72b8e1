#pragma once
// The add-mod dialog: a display name and one of the game folder's sub-folders become a new root
// entry of the catalogue tree.
#include "documents/DocumentsLookup.h"
#include "widgets/FixedDialog.h"

class Services;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Frm_AddMod : public FixedDialog {
    Q_OBJECT
  public:
    Frm_AddMod(Services& services, DocumentsLookup documents);
    // Load step, run once when start-up creates the window.
    void Load();

    // Runs each time the dialog is shown: offers the game folder's sub-folders, none chosen.
    void FillModFolderList();
    // A folder was chosen: an empty name box takes the folder name.
    void CmbModDir_Click();
    // Ok: appends the new mod entry to the tree and hides the dialog.
    void AddModNode();
    void CmdOk_Click() { AddModNode(); }
    // Cancel: hides; nothing else.
    void CmdCancel_Click();

    Control<QLabel> Picture1{this};
    Control<QGroupBox> Frame1{this};
    Control<QLabel> Label1{this};
    Control<QLineEdit> TxtModName{this};
    Control<QLabel> Label2{this};
    Control<QComboBox> CmbModDir{this};
    Control<QPushButton> CmdCancel{this};
    Control<QPushButton> CmdOk{this};

  protected:
    void BuildControls() override;
    void showEvent(QShowEvent* e) override;

  protected:
    Services& services_;
    DocumentsLookup documents_;
};
