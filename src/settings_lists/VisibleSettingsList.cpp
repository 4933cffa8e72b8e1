/*
 * Maps the main tab control's current tab to the settings list shown on it, so that the Edit
 * menu's Add, Edit and Delete and the inline editor act on the list in view; the Bots tab yields
 * the bot settings list below the bot list.
 */
#include "services/MainTabs.h"
#include "settings_lists/SettingsListCommands.h"
#include "widgets/TabControl.h"

RowListView* SettingsListCommands::VisibleSettingsList() const {
    switch (TabMain->CurrentTab()) {
        case MainTab::CommandLine:
            return lists.CommandLine;
        case MainTab::Server:
            return lists.Server;
        case MainTab::Network:
            return lists.Network;
        case MainTab::Game:
            return lists.Game;
        case MainTab::Mod:
            return lists.Q3Mod;
        case MainTab::Bots:
            return lists.Bots_Settings;
        case MainTab::Punkbuster:
            return lists.pb;
        case MainTab::Info:
            return lists.Info;
        default:
            return nullptr;  // Maps and CFG tabs hold no settings list
    }
}
