#pragma once
// The Edit menu: its Add, Edit and Delete (and the toolbar's) act on the current tab, each tab's owner
// answering for its tab; every one of them leaves the inline editor empty, and Delete marks the document
// changed. Copy, Paste, Separator, Bold and Normal go to the row operations, Search to the settings lists.
#include <QObject>
#include <array>
#include <functional>

#include "services/MainTabs.h"
#include "services/TabEditCommands.h"

class OpenDocument;
class QAction;
class QMenu;
class RowCommands;
class SettingsListCommands;
class TabControl;

struct EditMenuTargets {
    QMenu* MnuEdit = nullptr;  // the menu bar's Edit menu, which it fills
    TabControl* TabMain = nullptr;
    RowCommands* rows = nullptr;
    SettingsListCommands* settings = nullptr;
    std::function<void()> emptyEditor;
    OpenDocument* document = nullptr;  // what Delete marks changed
};

class EditMenuCommands : public QObject {
    Q_OBJECT
  public:
    EditMenuCommands(QObject* parent, EditMenuTargets targets);

    QAction* MnuEdit_New = nullptr;
    QAction* MnuEdit_Edit = nullptr;
    QAction* MnuEdit_Copy = nullptr;
    QAction* MnuEdit_Paste = nullptr;
    QAction* MnuEdit_Separator = nullptr;
    QAction* MnuEdit_Bold = nullptr;
    QAction* MnuEdit_Normal = nullptr;
    QAction* MnuEdit_Search = nullptr;
    QAction* MnuEdit_Delete = nullptr;  // then the remote console's Send and Receive

    // The owner that answers on the tab.
    void Register(int tab, TabEditCommands* owner);
    // The menu's items work on an open document only.
    void EnableForDocument(bool open);

    void MnuEdit_New_Click();
    void MnuEdit_Edit_Click();
    void MnuEdit_Delete_Click();

  private:
    TabEditCommands* CurrentOwner() const;

    EditMenuTargets t_;
    std::array<TabEditCommands*, MainTab::Count> owners_{};
};
