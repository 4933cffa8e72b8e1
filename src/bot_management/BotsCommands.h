#pragma once
// The Bots tab's owner: it builds the bot list Manual_Bots and its name box ColorName on the tab, the popup
// menu MnuBots and the Database menu's items, wires their events and answers the Edit menu on the tab.
#include <QIcon>
#include <QObject>
#include <functional>

#include "bot_management/BotWindows.h"
#include "documents/DocumentsLookup.h"
#include "services/TabEditCommands.h"

class Services;
class RowListView;
template <typename Row>
class RowList;
struct BotEntry;
class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class QWidget;
class TabControl;
class Frm_EditBot;
class Frm_InetBotDatabase;
class Frm_LocalBotDatabase;

class BotsCommands : public QObject, public TabEditCommands {
    Q_OBJECT
  public:
    // What the main window hands over: its window, tab holder and menu, and the controls beside.
    struct Controls {
        QWidget* window = nullptr;  // parent of the popup
        TabControl* TabMain = nullptr;
        // The settings list below the bot list, on the same tab; built before it.
        std::function<RowListView*()> botsSettings;
        QMenu* MnuDatabase = nullptr;  // the menu bar's Database menu, which it fills
        // The owner of the settings rows: the Edit menu goes there when the bot settings had the focus.
        std::function<TabEditCommands&()> settingsRows;
    };
    BotsCommands(Services& services, const Controls& controls, BotWindows windows, DocumentsLookup documents);

    QLabel* ColorName = nullptr;         // the selected bot's name in its colours, on the Bots tab
    RowListView* Manual_Bots = nullptr;  // on the Bots tab; built when the tab is first shown
    QAction* MnuDatabase_LocalBotDatabase = nullptr;
    QAction* MnuDatabase_InternetBotDatabase = nullptr;

    QMenu* MnuBots = nullptr;  // popup only
    QAction* MnuBots_AddBot = nullptr;
    QAction* MnuBots_EditBot = nullptr;
    QAction* MnuBots_AddBotFromLocalDatabase = nullptr;
    QAction* MnuBots_AddBotFromInternetDatabase = nullptr;
    QAction* MnuBots_AddBotToLocalDatabase = nullptr;
    QAction* MnuBots_RemoveBot = nullptr;
    QAction* MnuBots_RemoveAllBot = nullptr;

    void Manual_Bots_GotFocus();
    void Manual_Bots_Click();
    void Manual_Bots_KeyUp();
    void Manual_Bots_DblClick();
    void Manual_Bots_MenuRequested();
    void MnuBots_AddBot_Click();
    void MnuBots_EditBot_Click();
    void MnuBots_AddBotFromLocalDatabase_Click();
    void MnuBots_AddBotFromInternetDatabase_Click();
    void MnuBots_AddBotToLocalDatabase_Click();
    void MnuBots_RemoveBot_Click();
    void MnuBots_RemoveAllBot_Click();
    void MnuDatabase_LocalBotDatabase_Click();
    void MnuDatabase_InternetBotDatabase_Click();

    // Which of the tab's two lists had the focus last: the bot list, or the bot settings below it.
    bool ManualBotsFocused() const { return manualBotsFocused_; }
    // The Edit menu on the Bots tab: the bot list when it had the focus last, else the settings rows.
    void AddOnTab() override;
    void EditOnTab() override;
    void DeleteOnTab() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // The two database windows and the bot dialog, wired to give their bots to this list.
    Frm_LocalBotDatabase& LocalWindow();
    Frm_InetBotDatabase& InetWindow();
    Frm_EditBot& EditDialog();
    void AppendBot(const BotEntry& bot);
    // The bot dialog's edit: over the selected row; without one nothing is written.
    void ReplaceSelectedBot(const BotEntry& bot);
    bool SelectedBotOrSay();
    // Whether the catalogue's selected node is a document (its tag begins with "Data").
    bool DocumentNodeSelected() const;

    Services& services_;
    BotWindows windows_;
    // Builds the bot list when the Bots tab is first shown.
    void BuildList();
    // The rows the bot list shows.
    RowList<BotEntry>& Bots() const;

    DocumentsLookup documents_;
    Controls c_;
    bool localWired_ = false;
    bool inetWired_ = false;
    bool manualBotsFocused_ = false;
};
