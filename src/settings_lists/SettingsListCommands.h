#pragma once
// The settings lists' commands: the inline cvar editor above the tab pane, the lists' events (click,
// tool tip, popup, focus), the Edit menu's Add, Edit and Delete on the settings tabs, Search, and the
// calculator button.
#include <QIcon>
#include <QObject>
#include <QtGlobal>

#include "services/CategoryLists.h"
#include "services/TabEditCommands.h"
#include "settings_lists/SettingsListWindows.h"

class DocumentCommands;
class Services;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QTreeWidgetItem;
class QWidget;
class TabControl;

// The main window's controls the commands act on.
struct SettingsListControls {
    QWidget* window = nullptr;  // parent of the boxes
    TabControl* TabMain = nullptr;
    CategoryLists lists;
    QComboBox* CmbSet = nullptr;
    QComboBox* CmbCvar = nullptr;
    QLineEdit* TxtValue = nullptr;
    QScrollBar* UpDown1 = nullptr;
    QPlainTextEdit* TxtHelp = nullptr;
    QMenu* MnuEdit = nullptr;  // the lists' popup
    QIcon settingIcon;         // "Icon2" of the main image list
};

class SettingsListCommands : public QObject, public TabEditCommands, private SettingsListControls {
    Q_OBJECT
  public:
    SettingsListCommands(Services& services, const SettingsListControls& controls,
                         SettingsListWindows windows, DocumentCommands& documents);

    // What the cvar dialog, the search and the calculator read and fill.
    const CategoryLists& Lists() const { return lists; }
    QComboBox* InlineCvarList() const { return CmbCvar; }
    QIcon SettingIcon() const { return settingIcon; }

    // The settings list of the current tab; nullptr on the Maps and CFG tabs.
    ListView* VisibleSettingsList() const;

    // ---- The inline editor ----
    void LoadRowIntoEditor(ListView* list);
    void OkButton_Click();  // CommitEditorToRow
    // UpDown1's arrows: the value one up or down when it is a whole number.
    void UpDown1_Step(int action);
    void CommitEditorToRow();
    void ClearEditorOnTabChange();
    // Empties the editor's type, cvar and value; the editor then holds no row, so Ok writes nothing.
    void EmptyInlineEditor();
    // The row the editor was loaded from while it is still in the current tab's list, else nullptr.
    QTreeWidgetItem* EditorRow() const;

    // ---- The lists' events ----
    void ShowRowToolTipAndMenu(ListView* list, int button);
    void CmdCalculator_Click();

    // ---- Edit menu ----
    void MnuEdit_Search_Click();
    // Add, Edit and Delete on the visible settings list; nothing on a tab without one.
    void AddSettingRow();
    void EditSettingRow();
    void DeleteSettingRow();
    // The Edit menu on a settings tab, and on the Bots tab when the bot settings had the focus.
    void AddOnTab() override { AddSettingRow(); }
    void EditOnTab() override { EditSettingRow(); }
    void DeleteOnTab() override { DeleteSettingRow(); }

  private:
    // Pops a menu up at the mouse position through the dialogs service.
    void PopupMenu(QMenu* menu);

    Services& services_;
    SettingsListWindows windows_;
    DocumentCommands& documents_;
    quint64 editorRowToken = 0;  // mark of the row loaded into the editor; no row has it after a clear
};
