#pragma once
// The bot list's commands: its events, the popup menu MnuBots and the Database menu's two commands.
#include <QIcon>
#include <QObject>

#include "bot_management/BotWindows.h"
#include "documents/DocumentsLookup.h"

class Services;
class ListView;
class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class QWidget;
class TabControl;
class Frm_InetBotDatabase;
class Frm_LocalBotDatabase;
struct BotEntry;

class BotsCommands : public QObject {
    Q_OBJECT
  public:
    // The main window's controls the commands act on.
    struct Controls {
        QWidget* window = nullptr;  // parent of the popup
        ListView* Manual_Bots = nullptr;
        QLabel* ColorName = nullptr;
        QTreeWidget* fs_game = nullptr;
        TabControl* TabMain = nullptr;
        QIcon botIcon;  // "Icon3" of the main image list
    };
    BotsCommands(Services& services, const Controls& controls, BotWindows windows, DocumentsLookup documents);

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
    void Manual_Bots_MouseUp(int button);
    void MnuBots_AddBot_Click();
    void MnuBots_EditBot_Click();
    void MnuBots_AddBotFromLocalDatabase_Click();
    void MnuBots_AddBotFromInternetDatabase_Click();
    void MnuBots_AddBotToLocalDatabase_Click();
    void MnuBots_RemoveBot_Click();
    void MnuBots_RemoveAllBot_Click();
    void MnuDatabase_LocalBotDatabase_Click();
    void MnuDatabase_InternetBotDatabase_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // The two database windows, wired to append their bots to this list.
    Frm_LocalBotDatabase& LocalWindow();
    Frm_InetBotDatabase& InetWindow();
    void AppendBot(const BotEntry& bot);
    bool SelectedBotOrSay();
    // Whether the catalogue's selected node is a document (its tag begins with "Data").
    bool DocumentNodeSelected() const;

    Services& services_;
    BotWindows windows_;
    DocumentsLookup documents_;
    Controls c_;
    bool localWired_ = false;
    bool inetWired_ = false;
};
