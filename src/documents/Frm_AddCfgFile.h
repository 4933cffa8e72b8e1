#pragma once
// The add-cfg-file dialog: creates a new, empty game .cfg file in the open document's mod folder
// and adds it to the main window's Cfg list.
#include "documents/DocumentsLookup.h"
#include "widgets/FixedDialog.h"

class Services;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class Frm_AddCfgFile : public FixedDialog {
    Q_OBJECT
  public:
    Frm_AddCfgFile(Services& services, DocumentsLookup documents);
    // Load step, run once when start-up creates the window.
    void Load();

    // Ok: creates the file unless it exists, adds its entry and hides the dialog.
    void CreateCfgFile();
    void Command1_Click() { CreateCfgFile(); }
    // Cancel: hides; nothing else.
    void Command2_Click();

    Control<QLabel> Picture1{this};
    Control<QGroupBox> Frame1{this};
    Control<QLabel> Label1{this};
    Control<QLineEdit> Text1{this};
    Control<QPushButton> Command2{this};  // "Cancel"
    Control<QPushButton> Command1{this};  // "Ok"

  protected:
    void BuildControls() override;

  protected:
    Services& services_;
    DocumentsLookup documents_;
};
