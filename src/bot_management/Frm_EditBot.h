#pragma once
// The add/edit bot dialog. Its Ok button's caption is its mode: "Add" gives a new bot at every press and
// stays open; "Ok" gives the edited bot back and closes. Its owner puts the bots into the document.
#include <QIcon>
#include <optional>

#include "records/Rows.h"
#include "widgets/FixedDialog.h"

class Services;

class DropDownList;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class Frm_EditBot : public FixedDialog {
    Q_OBJECT
  public:
    explicit Frm_EditBot(Services& services);
    // Load step, run once when start-up creates the window.
    void Load();

    // Set by who opens the dialog: add mode, or edit mode over the bot to edit.
    void SetAddMode();
    void SetEditMode(const BotEntry& bot);

    // Every opening: starts the preview, refills the models, then defaults (add) or the edited bot (edit).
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

  signals:
    // A press of the mode button: a new bot in add mode, the edited bot in edit mode.
    void BotAdded(const BotEntry& bot);
    void BotEdited(const BotEntry& bot);

  protected:
    void BuildControls() override;
    void showEvent(QShowEvent* e) override;
    // The window manager's close acts as Cancel, so the preview timer stops.
    void reject() override;

  private:
    // The bot an edit started from; none once the edit ended, so a later showing copies nothing.
    std::optional<BotEntry> editing_;
    void SelectOrDefault(DropDownList* list, const QString& text);
    void SelectDefaults();
    int shownPortrait_ = 0;

  protected:
    Services& services_;
};
