#pragma once
// The settings lists' commands: the inline cvar editor above the tab pane, the lists' events (click,
// tool tip, popup, focus), the Edit menu's Add, Edit and Delete on the settings tabs, Search, and the
// calculator button.
#include <QIcon>
#include <QObject>
#include <QPersistentModelIndex>
#include <QtGlobal>
#include <functional>

#include "documents/DocumentsLookup.h"
#include "services/CategoryLists.h"
#include "services/TabEditCommands.h"
#include "settings_lists/CvarNames.h"
#include "settings_lists/SettingsListWindows.h"

class DocumentCommands;
struct DocumentRows;
class Services;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QWidget;
class TabControl;

// Where the lists and the editor go, and the main window's controls beside them.
struct SettingsListControls {
    QWidget* window = nullptr;      // parent of the boxes
    TabControl* TabMain = nullptr;  // the eight lists go on their tabs
    QWidget* CvarHolder = nullptr;  // the inline editor goes in it
    QPlainTextEdit* TxtHelp = nullptr;
    QMenu* MnuEdit = nullptr;  // the lists' popup
    // The Edit menu's Edit on the current tab: what a double click on a list does.
    std::function<void()> editOnTab;
};

// Builds the eight settings lists into their tabs and the inline editor into its frame, and wires them.
class SettingsListCommands : public QObject, public TabEditCommands, private SettingsListControls {
    Q_OBJECT
  public:
    SettingsListCommands(Services& services, const SettingsListControls& controls,
                         SettingsListWindows windows, DocumentsLookup documents);
    // The settings lists, on their tabs; each is built when its tab is first shown (nullptr until then).
    RowListView* CommandLine = nullptr;
    RowListView* Server = nullptr;
    RowListView* Network = nullptr;
    RowListView* Game = nullptr;
    RowListView* Q3Mod = nullptr;
    RowListView* Bots_Settings = nullptr;  // on the Bots tab, below the bot list
    RowListView* pb = nullptr;
    RowListView* Info = nullptr;

    // The inline editor, in the frame above the tabs.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* CmbSet = nullptr;
    QComboBox* CmbCvar = nullptr;
    QLineEdit* TxtValue = nullptr;
    QScrollBar* UpDown1 = nullptr;
    QPushButton* OkButton = nullptr;

    // What the cvar dialog, the search and the calculator read and fill.
    const DocumentRows& Rows() const;
    QComboBox* InlineCvarList() const { return CmbCvar; }
    // The names of Cvars.dat, which the inline editor's and the cvar dialog's lists show.
    CvarNamesModel& CvarNames() { return cvarNames_; }

    // The settings list of the current tab; nullptr on the Maps and CFG tabs.
    RowListView* VisibleSettingsList() const;
    // The open document's rows the visible settings list shows; nullptr where VisibleSettingsList is.
    RowList<SettingRow>* ShownListRows() const;
    // Puts a row the cvar dialog made after the selected row of the visible list; first in an empty list;
    // with rows but none selected, at the end.
    void InsertSetting(const SettingRow& row);
    // Writes the row the cvar dialog edited over the selected row of the visible list.
    void ReplaceSelectedSetting(const SettingRow& row);

    // ---- The inline editor ----
    // It works on an open document only.
    void EnableEditor(bool open);
    void LoadRowIntoEditor(RowListView* list);
    void OkButton_Click();  // CommitEditorToRow
    // UpDown1's arrows: the value one up or down when it is a whole number.
    void UpDown1_Step(int action);
    void CommitEditorToRow();
    void ClearEditorOnTabChange();
    // Empties the editor's type, cvar and value; the editor then holds no row, so Ok writes nothing.
    void EmptyInlineEditor();
    // The row the editor was loaded from while it is still in the current tab's list, else -1.
    int EditorRow() const;
    // The editor's cvar name and value as they stand: not trimmed, the name in the case it was typed.
    QString EditorCvar() const;
    QString EditorValue() const;

    // ---- The lists' events ----
    // A click on a list: its tool tip shows the chosen row (when tool tips are on).
    void ShowRowToolTip(RowListView* list);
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
    CvarNamesModel cvarNames_;
    // The settings lists as built so far, by category.
    CategoryLists Views() const;
    // The open document's rows a settings list shows; nullptr for any other list.
    RowList<SettingRow>* RowsShownBy(const RowListView* list) const;
    // Pops a menu up at the mouse position through the dialogs service.
    void PopupMenu(QMenu* menu);

    void BuildLists();
    void BuildEditor();
    void WireEvents();
    void WireList(RowListView* list);

    Services& services_;
    SettingsListWindows windows_;
    DocumentsLookup documents_;
    // The row loaded into the editor: it follows the row as rows move, and is lost when the row is
    // removed or the lists are emptied, so a commit never lands on another row.
    QPersistentModelIndex editorRow_;
};
