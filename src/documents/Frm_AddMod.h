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

    QLabel* Picture1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TxtModName = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CmbModDir = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdOk = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;

  protected:
    Services& services_;
    DocumentsLookup documents_;
};
