#pragma once
// The local bot database window: shows the rows of the local bot database (LocalBotDatabase), whose load
// step it runs when start-up creates it, and adds, deletes and copies out the selected bot.
#include "bot_management/BotWindows.h"
#include "records/Rows.h"
#include "widgets/FixedDialog.h"

class LocalBotDatabase;
class Services;

class RowListView;
class QLabel;
class QMenu;
class QMenuBar;
class QAction;
class QPushButton;

class Frm_LocalBotDatabase : public FixedDialog {
    Q_OBJECT
  public:
    Frm_LocalBotDatabase(Services& services, BotWindows windows);
    // Load step, run once when start-up creates the window: the database reads BotBase.dat, in the
    // start-up's order.
    void Load();

    // Copies the selected row into the open document's bot list (through AddBotToConfigRequested).
    void AddBotToConfig();
    void DeleteLocalBot();
    // Appends a bot at the end of the database; refused, with a message, when a field cannot be stored.
    bool AddBotToLocalDatabase(const BotEntry& bot);
    // Enables "Add bot to config file", as menu item and as button, together.
    void SetAddToConfigEnabled(bool enabled);
    void UpdateCaption();
    void LocalBots_Click();
    void CmdAdd_Click() { AddBotToConfig(); }
    void CmdDelete_Click() { DeleteLocalBot(); }
    void CmdCancel_Click() { hide(); }

    Control<QMenuBar> MenuBar{this};
    Control<QMenu> MnuDatabase{this};
    Control<QAction> MnuDatabase_Addbottoconfigfile{this};
    Control<QAction> MnuDatabase_Deletebot{this};
    Control<QAction> MnuDatabase_Sep1{this};
    Control<QAction> MnuDatabase_Cancel{this};
    Control<QLabel> ColorName{this};
    Control<RowListView> LocalBots{this};
    Control<QPushButton> CmdAdd{this};
    Control<QPushButton> CmdDelete{this};
    Control<QPushButton> CmdCancel{this};

  signals:
    void AddBotToConfigRequested(const BotEntry& bot);

  protected:
    void BuildControls() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    LocalBotDatabase& Database() const { return windows_.localBots(); }

  protected:
    Services& services_;
    BotWindows windows_;
};
