#pragma once
// What the roof's own windows (the main window, the start, options, about and update windows) take from the
// program. App is the one implementation; the windows know this interface, so App can own and include them.

struct BotWindows;
struct CategoryLists;
struct SettingsListWindows;
class Services;

class Frm_About;
class Frm_AddCfgFile;
class Frm_AddMod;
class Frm_EditMap;
class Frm_LocalBotDatabase;
class Frm_Remote;
class Frm_Settings;
class Frm_Update;
class FrmBotScanner;
class FrmMapScanner;

class AppServices {
  public:
    virtual ~AppServices() = default;

    // What every window takes from the program: the platform, the paths, the options, the downloads,
    // ending the program and the main window.
    virtual Services& services() = 0;
    virtual bool Ended() const = 0;

    // The start window's steps.
    virtual void PreloadForms() = 0;
    virtual void FinishStartup() = 0;

    // The main window, for the options dialog: its lists, showing it and closing it.
    virtual CategoryLists MainWindowLists() = 0;
    virtual void ShowMainWindow() = 0;
    virtual void CloseMainWindow() = 0;

    // The windows the main window opens or hands to its commands, made on first use.
    virtual Frm_Settings& FrmSettings() = 0;
    virtual Frm_LocalBotDatabase& FrmLocalBotDatabase() = 0;
    virtual Frm_Update& FrmUpdate() = 0;
    virtual Frm_About& FrmAbout() = 0;
    virtual FrmMapScanner& FrmMapScannerWindow() = 0;
    virtual FrmBotScanner& FrmBotScannerWindow() = 0;
    virtual Frm_AddMod& FrmAddMod() = 0;
    virtual Frm_AddCfgFile& FrmAddCfgFile() = 0;
    virtual Frm_EditMap& FrmEditMap() = 0;
    virtual Frm_Remote& FrmRemote() = 0;
    virtual const BotWindows& BotWindowLookups() const = 0;
    virtual const SettingsListWindows& SettingsListWindowLookups() const = 0;
};
