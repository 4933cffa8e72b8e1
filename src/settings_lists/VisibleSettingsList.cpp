#include "settings_lists/SettingsListCommands.h"
#include "widgets/TabControl.h"

ListView* SettingsListCommands::VisibleSettingsList() const {
    switch (TabMain->CurrentTab()) {
        case 0:
            return lists.CommandLine;
        case 1:
            return lists.Server;
        case 2:
            return lists.Network;
        case 3:
            return lists.Game;
        case 4:
            return lists.Q3Mod;
        case 5:
            return lists.Bots_Settings;
        case 7:
            return lists.pb;
        case 8:
            return lists.Info;
        default:
            return nullptr;  // Maps and CFG tabs hold no settings list
    }
}
