#include "app/Frm_Tarvane.h"

ListView* Frm_Tarvane::VisibleSettingsList() const {
    switch (TabMain->CurrentTab()) {
        case 0: return CommandLine;
        case 1: return Server;
        case 2: return Network;
        case 3: return Game;
        case 4: return Q3Mod;
        case 5: return Bots_Settings;
        case 7: return pb;
        case 8: return Info;
        default: return nullptr;  // Maps and CFG tabs hold no settings list
    }
}
