#pragma once
// Owns the windows (created once, in the fixed start-up order, reused).
#include <QString>
#include <memory>

#include "app/AppServices.h"
#include "bot_management/BotWindows.h"
#include "documents/DocumentsLookup.h"
#include "platform/Paths.h"
#include "services/Options.h"
#include "settings_lists/SettingsListWindows.h"

class Dialogs;
class Downloader;
class Processes;
class ProgramEnd;
class SecretStore;
class OptionsStore;
class SingleInstance;

class DocumentCommands;
class SettingsListCommands;

class Services;
class QWidget;

class Frm_Start;
class Frm_Settings;
class Frm_Tarvane;
class Frm_InetBotDatabase;
class Frm_LocalBotDatabase;
class LocalBotDatabase;
class Frm_EditBot;
class Frm_EditMap;
class Frm_Remote;
class Frm_EditVariable;
class Frm_AddMod;
class Frm_AddCfgFile;
class Frm_Update;
class Frm_About;
class FrmZoeken;
class FrmBandWith;
class FrmMapScanner;
class FrmBotScanner;

struct PlatformServices {
    Dialogs* dialogs = nullptr;
    Processes* processes = nullptr;
    ProgramEnd* programEnd = nullptr;
    OptionsStore* optionsStore = nullptr;
    SingleInstance* singleInstance = nullptr;  // may be null: no other copy is looked for
    SecretStore* secrets = nullptr;            // may be null: the desktop's store through QtKeychain
};

class App {
  public:
    App(const Paths& paths, PlatformServices platform);
    // Shipped data and written files in one folder.
    App(const QString& folder, PlatformServices platform);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    const Paths& paths() const { return paths_; }
    Dialogs& dialogs() { return *platform_.dialogs; }
    Processes& processes() { return *platform_.processes; }
    OptionsStore& optionsStore() { return *platform_.optionsStore; }
    // What the command objects and windows below the main window take from the program.
    Services& services() { return *record_; }
    // The main window once made, else null: the dialogs centre on it.
    std::function<QWidget*()> MainWindowLookup();

    // Ends the program at once, without any save step. Callers return straight afterwards.
    void EndProgram(int exitCode = 0);
    bool Ended() const { return ended_; }

    // Start-up: creates the start window, which refuses a second copy or goes on to preload the
    // other windows. False when the program has ended.
    bool Start();
    // The start window's steps, also driven directly by tests.
    bool CheckSingleInstance();
    // Sets up the data folder once this copy holds the lock, telling the operator what was moved into
    // it, and keeps the options file to its owner, telling the operator when it could not be read; false
    // when the program has ended.
    bool SetUpDataFolder();
    void PreloadForms();
    void FinishStartup();

    // Windows, created on first use (a load step may need a window before its turn).
    Frm_Start& FrmStart();
    Frm_Settings& FrmSettings();
    Frm_Tarvane& FrmTarvane();
    Frm_InetBotDatabase& FrmInetBotDatabase();
    Frm_LocalBotDatabase& FrmLocalBotDatabase();
    Frm_EditBot& FrmEditBot();
    Frm_EditMap& FrmEditMap();
    Frm_Remote& FrmRemote();
    Frm_EditVariable& FrmEditVariable();
    Frm_AddMod& FrmAddMod();
    Frm_AddCfgFile& FrmAddCfgFile();
    Frm_Update& FrmUpdate();
    Frm_About& FrmAbout();
    FrmZoeken& FrmZoekenWindow();
    FrmBandWith& FrmBandWithWindow();
    FrmMapScanner& FrmMapScannerWindow();
    FrmBotScanner& FrmBotScannerWindow();

    CategoryLists MainWindowLists();
    void ShowMainWindow();
    void CloseMainWindow();
    const BotWindows& BotWindowLookups() const { return botWindows_; }
    // The local bot database, made and read from its file on first use (its window's load step).
    LocalBotDatabase& LocalBots();
    const SettingsListWindows& SettingsListWindowLookups() const { return settingsListWindows_; }

    // The program's options; the first use runs the options dialog's load step, which reads them from the
    // store. Only that dialog (and tests standing for it) changes them.
    Options& options();
    // The main window's commands that other windows use: the catalogue and open document, and the
    // settings lists with the inline editor.
    DocumentCommands& Documents();
    SettingsListCommands& SettingsLists();

    // The program's one HTTP component, shared by the update window and the internet bot database, so
    // one download runs at a time; a second one started meanwhile cancels it and both fail.
    Downloader& GetFile();
    // GetFile's DownloadFile with the internet options as they stand right now.
    bool DownloadFile(const QString& baseAddress, const QString& folderAndFile, const QString& localName,
                      const QString& targetFolder, qint64 maxBytes);

  private:
    template <typename T, typename... Lookups>
    T& Create(std::unique_ptr<T>& slot, const Lookups&... lookups);
    // The composition of the main window's command objects, in the order they need each other.
    void ComposeMainWindow(Frm_Tarvane& w);

    Paths paths_;
    PlatformServices platform_;
    bool ended_ = false;
    Options options_;
    std::unique_ptr<Services> record_;
    // What the roof's own windows take from the program: look-ups into this App.
    std::unique_ptr<AppServices> roof_;
    // How the subsystems' windows reach the windows and commands they use; each finds them made on first use.
    DocumentsLookup documents_;
    BotWindows botWindows_;
    SettingsListWindows settingsListWindows_;

    std::unique_ptr<Frm_Start> frmStart_;
    std::unique_ptr<Frm_Settings> frmSettings_;
    std::unique_ptr<Frm_Tarvane> frmTarvane_;
    std::unique_ptr<Frm_InetBotDatabase> frmInetBotDatabase_;
    std::unique_ptr<Frm_LocalBotDatabase> frmLocalBotDatabase_;
    std::unique_ptr<LocalBotDatabase> localBots_;
    std::unique_ptr<Frm_EditBot> frmEditBot_;
    std::unique_ptr<Frm_EditMap> frmEditMap_;
    std::unique_ptr<Frm_Remote> frmRemote_;
    std::unique_ptr<Frm_EditVariable> frmEditVariable_;
    std::unique_ptr<Frm_AddMod> frmAddMod_;
    std::unique_ptr<Frm_AddCfgFile> frmAddCfgFile_;
    std::unique_ptr<Frm_Update> frmUpdate_;
    std::unique_ptr<Frm_About> frmAbout_;
    std::unique_ptr<FrmZoeken> frmZoeken_;
    std::unique_ptr<FrmBandWith> frmBandWith_;
    std::unique_ptr<FrmMapScanner> frmMapScanner_;
    std::unique_ptr<FrmBotScanner> frmBotScanner_;
    std::unique_ptr<Downloader> getFile_;
};
