#pragma once
// Row operations of the main window: bold and normal, copy and paste through the system clipboard,
// separator rows, and moving a row up or down.
#include <QIcon>
#include <QObject>
#include <functional>

#include "services/CategoryLists.h"

class OpenDocument;
class Services;
class QWidget;
class SettingsListCommands;
class TabControl;

// The main window's controls the commands act on.
struct RowControls {
    QWidget* window = nullptr;  // parent of the boxes
    TabControl* TabMain = nullptr;
    // The ten lists as they stand (a list not built yet is nullptr).
    std::function<CategoryLists()> lists;
    // The owner of the settings lists, which knows the current tab's list.
    SettingsListCommands* settingsLists = nullptr;
    // Whether the bot list, not the bot settings, had the focus last on the Bots tab.
    std::function<bool()> ManualBotsFocused;
};

class RowCommands : public QObject, private RowControls {
    Q_OBJECT
  public:
    RowCommands(Services& services, const RowControls& controls, OpenDocument& document);

    void MnuEdit_Bold_Click();
    void MnuEdit_Normal_Click();
    void CmdBold_Click();
    void CmdNormal_Click();
    void MnuEdit_Copy_Click();
    void MnuEdit_Paste_Click();
    void MnuEdit_Separator_Click();
    void MoveRowUp();
    void MoveRowDown();
    void SetRowBold(bool bold);
    void MoveRow(int step);  // -1 up, +1 down

  private:
    RowListView* VisibleSettingsList() const;

    Services& services_;
    // Owns the rows the lists show.
    OpenDocument& document_;
};
