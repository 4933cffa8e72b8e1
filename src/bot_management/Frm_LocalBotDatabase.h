#pragma once
// The local bot database window: the operator's own bots, read from BotBase.dat when the window is
// created and written back after each change and when the program ends through the main window's close.
#include "bot_management/BotDatabaseFile.h"
#include "records/Rows.h"
#include "widgets/FixedDialog.h"

class Services;

class ListView;
class QLabel;
class QMenu;
class QMenuBar;
class QAction;
class QPushButton;

class Frm_LocalBotDatabase : public FixedDialog {
    Q_OBJECT
  public:
    explicit Frm_LocalBotDatabase(Services& services);
    // Load step, run once when start-up creates the window: LoadLocalDatabase.
    void Load();

    void LoadLocalDatabase();
    // Writes every row to BotBase.dat: after each change and as the unload step at the program's normal end.
    void SaveLocalDatabase();
    // A bot added or deleted: written at once, so a crash loses nothing; a failure is shown and the change
    // stays in the list for the exit to write.
    void LocalDatabaseChanged();
    // Copies the selected row into the open document's bot list (through AddBotToConfigRequested).
    void AddBotToConfig();
    void DeleteLocalBot();
    // Appends a bot at the end of the list; refused, with a message, when a field cannot be stored.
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
    Control<ListView> LocalBots{this};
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
    QString FilePath() const;
    void FillList();
    // The file as read at start, until the controls are built and the list takes its rows: kept as its
    // bytes, so a large database costs the start no more than its file.
    BotDatabaseReadResult loaded_;
    // Set when the load did not take the whole file: the original is kept as BotBase.dat.bak before
    // the file is rewritten.
    bool keepOriginal_ = false;

  protected:
    Services& services_;
};
