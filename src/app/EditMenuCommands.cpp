#include "app/EditMenuCommands.h"

#include "widgets/TabControl.h"

void EditMenuCommands::Register(int tab, TabEditCommands* owner) {
    if (tab >= 0 && tab < MainTab::Count) owners_[tab] = owner;
}

TabEditCommands* EditMenuCommands::CurrentOwner() const {
    const int tab = t_.TabMain->CurrentTab();
    return tab >= 0 && tab < MainTab::Count ? owners_[tab] : nullptr;
}

void EditMenuCommands::MnuEdit_New_Click() {
    if (TabEditCommands* owner = CurrentOwner()) owner->AddOnTab();
    t_.emptyEditor();
}

void EditMenuCommands::MnuEdit_Edit_Click() {
    if (TabEditCommands* owner = CurrentOwner()) owner->EditOnTab();
    t_.emptyEditor();
}

void EditMenuCommands::MnuEdit_Delete_Click() {
    if (TabEditCommands* owner = CurrentOwner()) owner->DeleteOnTab();
    t_.emptyEditor();
    t_.MarkDocumentModified();
}
