#pragma once
// The add/edit bot dialog. Its Ok button's caption is its mode: "Add" appends a row to the bot list at
// every press and stays open; "Ok" rewrites the selected row and closes.
#include <QIcon>

#include "documents/DocumentsLookup.h"
#include "records/Rows.h"
#include "widgets/FixedDialog.h"

class Services;

class DropDownList;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class RowListView;

class Frm_EditBot : public FixedDialog {
    Q_OBJECT
  public:
    Frm_EditBot(Services& services, DocumentsLookup documents);
    // Load step, run once when start-up creates the window.
    void Load();

    // The list the dialog adds to and edits; set by who opens the dialog.
    RowListView* botList = nullptr;

    // Every opening: starts the preview, refills the models, then defaults (add) or the selected row (edit).
    void FillBotDialog();
    void ShowModelPortrait();
    void CommitBotEntry();
    void CmdOk_Click() { CommitBotEntry(); }
    void CmdCancel_Click();
    void Timer_Timer();

    Control<QGroupBox> Frame1{this};
    Control<QLabel> ColorName{this};
    Control<QLabel> Label6{this};
    Control<QLineEdit> TxtNameCode{this};
    Control<QLabel> Label14{this};
    ControlRow<QLabel, 8> Color{this};
    Control<QLabel> Picture1{this};
    Control<QLabel> Label1{this};
    Control<DropDownList> CmbBotModel{this};
    Control<QLabel> Label3{this};
    Control<DropDownList> CmbBotSkill{this};
    Control<QLabel> Label4{this};
    Control<DropDownList> CmbBotTeam{this};
    Control<QLabel> Label5{this};
    Control<QLineEdit> TxtDelay{this};
    Control<QPushButton> CmdCancel{this};
    Control<QPushButton> CmdOk{this};
    Control<QTimer> Timer{this};

  protected:
    void BuildControls() override;
    void showEvent(QShowEvent* e) override;
    // The window manager's close acts as Cancel, so the preview timer stops.
    void reject() override;

  private:
    // The row an edit started from.
    BotEntry editing_;
    void SelectOrDefault(DropDownList* list, const QString& text);
    void SelectDefaults();
    int shownPortrait_ = 0;

  protected:
    Services& services_;
    DocumentsLookup documents_;
};
