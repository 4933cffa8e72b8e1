#pragma once
// What the roof's own windows (the main window, the start, options, about and update windows) take from the
// program: a record of look-ups that App fills once, as Services is for the windows below the roof. The
// windows know this record, not App, so App can own and include them.
#include <functional>

#include "services/CategoryLists.h"

struct BotWindows;
struct SettingsListWindows;
class Options;
class Services;

class Frm_About;
class Frm_AddCfgFile;
class Frm_AddMod;
class Frm_EditMap;
class Frm_LocalBotDatabase;
class Frm_Remote;
class Frm_Settings;
class Frm_Tarvane;
class Frm_Update;
class FrmBotScanner;
class FrmMapScanner;

class AppServices {
  public:
    struct Lookups {
        std::function<Services&()> services;
        std::function<bool()> ended;
        std::function<void()> preloadForms;
        std::function<void()> finishStartup;
        std::function<void(Frm_Tarvane&)> composeMainWindow;
        std::function<CategoryLists()> mainWindowLists;
        std::function<void()> showMainWindow;
        std::function<void()> closeMainWindow;
        std::function<Frm_Settings&()> settings;
        std::function<Options&()> options;
        std::function<Frm_LocalBotDatabase&()> localBotDatabase;
        std::function<Frm_Update&()> update;
        std::function<Frm_About&()> about;
        std::function<FrmMapScanner&()> mapScanner;
        std::function<FrmBotScanner&()> botScanner;
        std::function<Frm_AddMod&()> addMod;
        std::function<Frm_AddCfgFile&()> addCfgFile;
        std::function<Frm_EditMap&()> editMap;
        std::function<Frm_Remote&()> remote;
        std::function<const BotWindows&()> botWindows;
        std::function<const SettingsListWindows&()> settingsListWindows;
    };

    explicit AppServices(Lookups lookups) : lookups_(std::move(lookups)) {}
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // What every window takes from the program: the platform, the paths, the options, the downloads,
    // ending the program and the main window.
    Services& services() { return lookups_.services(); }
    bool Ended() const { return lookups_.ended(); }

    // The start window's steps.
    void PreloadForms() { lookups_.preloadForms(); }
    void FinishStartup() { lookups_.finishStartup(); }

    // Makes the main window's command objects (the tabs' owners among them) into its panes and menus, as it
    // is being built; the window holds them.
    void ComposeMainWindow(Frm_Tarvane& window) { lookups_.composeMainWindow(window); }
    // The main window, for the options dialog: its lists, showing it and closing it.
    CategoryLists MainWindowLists() { return lookups_.mainWindowLists(); }
    void ShowMainWindow() { lookups_.showMainWindow(); }
    void CloseMainWindow() { lookups_.closeMainWindow(); }

    // The windows the main window opens or hands to its commands, made on first use.
    Frm_Settings& FrmSettings() { return lookups_.settings(); }
    // The program's options as the options dialog changes them (its load step and its Ok); the main
    // window reads them here too.
    Options& ProgramOptionsOwner() { return lookups_.options(); }
    Frm_LocalBotDatabase& FrmLocalBotDatabase() { return lookups_.localBotDatabase(); }
    Frm_Update& FrmUpdate() { return lookups_.update(); }
    Frm_About& FrmAbout() { return lookups_.about(); }
    FrmMapScanner& FrmMapScannerWindow() { return lookups_.mapScanner(); }
    FrmBotScanner& FrmBotScannerWindow() { return lookups_.botScanner(); }
    Frm_AddMod& FrmAddMod() { return lookups_.addMod(); }
    Frm_AddCfgFile& FrmAddCfgFile() { return lookups_.addCfgFile(); }
    Frm_EditMap& FrmEditMap() { return lookups_.editMap(); }
    Frm_Remote& FrmRemote() { return lookups_.remote(); }
    const BotWindows& BotWindowLookups() const { return lookups_.botWindows(); }
    const SettingsListWindows& SettingsListWindowLookups() const { return lookups_.settingsListWindows(); }

  private:
    Lookups lookups_;
};
