// The Edit menu: its items, and Add, Edit and Delete handed to the owner of the current tab.
#include "app/EditMenuCommands.h"

#include <QMenu>

#include "documents/OpenDocument.h"
#include "row_ops/RowCommands.h"
#include "settings_lists/SettingsListCommands.h"
#include "widgets/MenuItems.h"
#include "widgets/TabControl.h"

EditMenuCommands::EditMenuCommands(QObject* parent, EditMenuTargets targets)
    : QObject(parent), t_(std::move(targets)) {
    QMenu* menu = t_.MnuEdit;
    MnuEdit_New = AddMenuItem(menu, "Add", "MnuEdit_New");
    MnuEdit_Edit = AddMenuItem(menu, "Edit", "MnuEdit_Edit");
    menu->addSeparator();
    MnuEdit_Copy = AddMenuItem(menu, "Copy", "MnuEdit_Copy");
    MnuEdit_Paste = AddMenuItem(menu, "Paste", "MnuEdit_Paste");
    menu->addSeparator();
    MnuEdit_Separator = AddMenuItem(menu, "Separator", "MnuEdit_Separator");
    menu->addSeparator();
    MnuEdit_Bold = AddMenuItem(menu, "Bold", "MnuEdit_Bold");
    MnuEdit_Normal = AddMenuItem(menu, "Normal", "MnuEdit_Normal");
    menu->addSeparator();
    MnuEdit_Search = AddMenuItem(menu, "Search", "MnuEdit_Search");
    menu->addSeparator();
    MnuEdit_Delete = AddMenuItem(menu, "Delete", "MnuEdit_Delete");
    menu->addSeparator();

    // Only Add, Edit and Delete pass through this object, so only they empty the inline editor;
    // Copy, Paste, Separator, Bold and Normal go straight to the row operations and Search to the
    // settings lists.
    connect(MnuEdit_New, &QAction::triggered, this, &EditMenuCommands::MnuEdit_New_Click);
    connect(MnuEdit_Edit, &QAction::triggered, this, &EditMenuCommands::MnuEdit_Edit_Click);
    connect(MnuEdit_Delete, &QAction::triggered, this, &EditMenuCommands::MnuEdit_Delete_Click);
    RowCommands* rows = t_.rows;
    connect(MnuEdit_Copy, &QAction::triggered, rows, &RowCommands::MnuEdit_Copy_Click);
    connect(MnuEdit_Paste, &QAction::triggered, rows, &RowCommands::MnuEdit_Paste_Click);
    connect(MnuEdit_Separator, &QAction::triggered, rows, &RowCommands::MnuEdit_Separator_Click);
    connect(MnuEdit_Bold, &QAction::triggered, rows, &RowCommands::MnuEdit_Bold_Click);
    connect(MnuEdit_Normal, &QAction::triggered, rows, &RowCommands::MnuEdit_Normal_Click);
    connect(MnuEdit_Search, &QAction::triggered, t_.settings, &SettingsListCommands::MnuEdit_Search_Click);
}

// Every item, Search and Delete included, follows the one flag, so with no document the whole
// group is greyed out.
void EditMenuCommands::EnableForDocument(bool open) {
    for (QAction* a : {MnuEdit_New, MnuEdit_Edit, MnuEdit_Copy, MnuEdit_Paste, MnuEdit_Separator,
                       MnuEdit_Bold, MnuEdit_Normal, MnuEdit_Search, MnuEdit_Delete})
        a->setEnabled(open);
}

// An index outside 0 to MainTab::Count-1 is ignored; registering a tab again replaces its owner,
// and a null owner leaves that tab with no answer.
void EditMenuCommands::Register(int tab, TabEditCommands* owner) {
    if (tab >= 0 && tab < MainTab::Count) owners_[tab] = owner;
}

// Reads the current tab on each call, so a tab with no registered owner, or an index such as -1
// when no tab is current, gives null.
TabEditCommands* EditMenuCommands::CurrentOwner() const {
    const int tab = t_.TabMain->CurrentTab();
    return tab >= 0 && tab < MainTab::Count ? owners_[tab] : nullptr;
}

// The owner's step runs before the editor is emptied; with no owner nothing happens on the tab,
// but the editor is still emptied.
void EditMenuCommands::MnuEdit_New_Click() {
    if (TabEditCommands* owner = CurrentOwner()) owner->AddOnTab();
    t_.emptyEditor();
}

void EditMenuCommands::MnuEdit_Edit_Click() {
    if (TabEditCommands* owner = CurrentOwner()) owner->EditOnTab();
    t_.emptyEditor();
}

// Same order as Add and Edit: the owner's delete first, then the editor emptied, then the document
// marked changed.
void EditMenuCommands::MnuEdit_Delete_Click() {
    if (TabEditCommands* owner = CurrentOwner()) owner->DeleteOnTab();
    t_.emptyEditor();
    // On every path: also after "There is noting to delete" and after the tab's own command refused.
    t_.document->MarkModified();
}
