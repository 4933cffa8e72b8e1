#pragma once
// The internet bot database window: each showing fetches the index of the databases on the bot-database
// server; choosing one fetches it and lists its bots, which go into the document or the local database.
#include "bot_management/BotWindows.h"
#include "records/RowListModel.h"
#include "widgets/FixedDialog.h"

class Services;

class RowListView;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

class Frm_InetBotDatabase : public FixedDialog {
    Q_OBJECT
  public:
    Frm_InetBotDatabase(Services& services, BotWindows windows);
    // Load step, run once when start-up creates the window.
    void Load();

    // Every showing: empties both lists and fetches the index into DBList; a failed fetch is reported
    // and hides the window.
    void LoadDatabaseList();
    // Fetches the named database and lists its bots; a failed fetch is reported and hides the window.
    void LoadInternetDatabase(const QString& fileName);
    // Copies the selected bot into the open document's bot list (through AddBotToConfigRequested).
    void AddBotToConfig();
    // Appends the selected bot to the local bot database's list.
    void AddBotToLocalDatabase();
    // Enables "Add bot to config file", as menu item and as button, together.
    void SetAddToConfigEnabled(bool enabled);
    void UpdateCaption();
    // The folder of the downloaded copies, inside the program folder.
    QString DownloadFolder() const;

    void DBList_Click();
    void InternetBots_Click();
    void CmdAdd_Click() { AddBotToConfig(); }
    void CmdAddToLocal_Click() { AddBotToLocalDatabase(); }
    void MnuDatabase_Putmeinthisdatabase_Click();
    // "Ok": ends a running fetch and hides the window.
    void CmdCancel_Click();

    Control<QMenuBar> MenuBar{this};
    Control<QMenu> MnuDatabase{this};
    Control<QAction> MnuDatabase_Addbottoconfigfile{this};
    Control<QAction> MnuDatabase_Addbottolocaldatabase{this};
    Control<QAction> MnuDatabase_Sep1{this};
    Control<QAction> MnuDatabase_Putmeinthisdatabase{this};
    Control<QAction> MnuDatabase_Sep2{this};
    Control<QAction> MnuDatabase_Cancel{this};
    Control<QLabel> ColorName{this};
    Control<QListWidget> DBList{this};
    Control<RowListView> InternetBots{this};
    Control<QPushButton> CmdAdd{this};
    Control<QPushButton> CmdAddToLocal{this};
    Control<QPushButton> CmdCancel{this};

  signals:
    void AddBotToConfigRequested(const BotEntry& bot);

  protected:
    void BuildControls() override;
    void showEvent(QShowEvent* e) override;
    // The window manager's close acts as Ok, so a running fetch never outlives the window.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // Downloads one file of the server into the download folder; false for every kind of failure, a
    // name that may not become a file name or address included.
    bool Fetch(const QString& fileName);
    // Reads the downloaded copy; false when it cannot be read.
    bool ReadCopy(const QString& fileName, QStringList* lines) const;
    // Tells the operator once and hides the window.
    void FetchFailed();
    // The selected bot, or a message and false.
    bool SelectedBotOrSay(BotEntry* bot);

    // The bots of the chosen database, as fetched; the list shows them.
    RowList<BotEntry> bots_;

  protected:
    Services& services_;
    BotWindows windows_;
};
