#include "app/EditMenuCommands.h"

#include "bot_management/BotsCommands.h"
#include "documents/DocumentCommands.h"
#include "map_rotation/MapsCommands.h"
#include "services/MainTabs.h"
#include "services/SharedState.h"
#include "settings_lists/SettingsListCommands.h"
#include "widgets/ListView.h"
#include "widgets/TabControl.h"

void EditMenuCommands::MnuEdit_New_Click() {
    const int tab = t_.TabMain->CurrentTab();
    if (tab == MainTab::Bots && t_.state->ManualBotsFocused)
        t_.bots->MnuBots_AddBot_Click();
    else if (tab == MainTab::Maps)
        t_.maps->MnuMaps_AddMap_Click();
    else if (tab == MainTab::Cfg)
        t_.documents->Cfg().MnuCfg_AddCfgFile_Click();
    else
        t_.settingsLists->AddSettingRow();
    t_.settingsLists->EmptyInlineEditor();
}

void EditMenuCommands::MnuEdit_Edit_Click() {
    const int tab = t_.TabMain->CurrentTab();
    if (tab == MainTab::Bots && t_.state->ManualBotsFocused) {
        t_.bots->MnuBots_EditBot_Click();
    } else if (tab == MainTab::Maps) {
        if (t_.settingsLists->Lists().Maps->topLevelItemCount() > 0) t_.maps->MnuMaps_EditMap_Click();
    } else if (tab == MainTab::Cfg) {
        t_.documents->Cfg().MnuCfg_EditCfgFile_Click();
    } else {
        t_.settingsLists->EditSettingRow();
    }
    t_.settingsLists->EmptyInlineEditor();
}

void EditMenuCommands::MnuEdit_Delete_Click() {
    const int tab = t_.TabMain->CurrentTab();
    if (tab == MainTab::Bots && t_.state->ManualBotsFocused)
        t_.bots->MnuBots_RemoveBot_Click();
    else if (tab == MainTab::Maps)
        t_.maps->MnuMaps_RemoveMap_Click();
    else if (tab == MainTab::Cfg)
        t_.documents->Cfg().MnuCfg_DeleteCfgFile_Click();
    else
        t_.settingsLists->DeleteSettingRow();
    t_.settingsLists->EmptyInlineEditor();
    t_.documents->Document().SetDocumentModified(true);
}
