#pragma once
// What the command objects and windows take from the program: the platform, the paths, the shared state,
// the options, the downloads, ending the program, and the windows and command objects they reach. App fills
// it in once and hands it to each of them at construction; nothing below the main window knows App.
#include <QString>
#include <functional>

#include "platform/Paths.h"
#include "services/SharedState.h"

class Dialogs;
class Downloader;
class Options;
class Processes;
class SecretStore;
class SettingsStore;
class QWidget;

class DocumentCommands;
class SettingsListCommands;
class Frm_AddCfgFile;
class Frm_AddMod;
class Frm_EditBot;
class Frm_EditMap;
class Frm_EditVariable;
class Frm_InetBotDatabase;
class Frm_LocalBotDatabase;
class Frm_Remote;
class FrmBandWith;
class FrmZoeken;

class Services {
  public:
    // The windows and command objects that other windows reach, made on first use in App.
    struct Lookups {
        std::function<const Options&()> options;
        std::function<Downloader&()> getFile;
        std::function<bool(const QString& baseAddress, const QString& folderAndFile, const QString& localName,
                           const QString& targetFolder, qint64 maxBytes)>
            downloadFile;
        std::function<void(int exitCode)> endProgram;
        // The main window, null before it is made: dialogs open centred on it.
        std::function<QWidget*()> mainWindow;

        std::function<DocumentCommands&()> documents;
        std::function<SettingsListCommands&()> settingsLists;
        std::function<Frm_AddCfgFile&()> addCfgFile;
        std::function<Frm_AddMod&()> addMod;
        std::function<Frm_EditBot&()> editBot;
        std::function<Frm_EditMap&()> editMap;
        std::function<Frm_EditVariable&()> editVariable;
        std::function<Frm_InetBotDatabase&()> inetBotDatabase;
        std::function<Frm_LocalBotDatabase&()> localBotDatabase;
        std::function<Frm_Remote&()> remote;
        std::function<FrmBandWith&()> bandWith;
        std::function<FrmZoeken&()> zoeken;
    };

    Services(const Paths& paths, SharedState& state, Dialogs& dialogs, Processes& processes,
             SettingsStore& settings, SecretStore* secrets, Lookups lookups)
        : state(state),
          paths_(paths),
          dialogs_(dialogs),
          processes_(processes),
          settings_(settings),
          secrets_(secrets),
          lookups_(std::move(lookups)) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    SharedState& state;

    const Paths& paths() const { return paths_; }
    Dialogs& dialogs() { return dialogs_; }
    Processes& processes() { return processes_; }
    SettingsStore& settings() { return settings_; }
    SecretStore* secretStore() { return secrets_; }  // null: the desktop's store

    // The options as the options dialog holds them now.
    const Options& options() { return lookups_.options(); }

    // Ends the program at once, without any save step. Callers return straight afterwards.
    void EndProgram(int exitCode = 0) { lookups_.endProgram(exitCode); }

    // The main window as dialogs find it when they open; null before it is made.
    const std::function<QWidget*()>& MainWindowLookup() const { return lookups_.mainWindow; }

    // The program's one HTTP component: one download at a time.
    Downloader& GetFile() { return lookups_.getFile(); }
    // GetFile's DownloadFile with the internet options as the options dialog holds them right now.
    bool DownloadFile(const QString& baseAddress, const QString& folderAndFile, const QString& localName,
                      const QString& targetFolder, qint64 maxBytes) {
        return lookups_.downloadFile(baseAddress, folderAndFile, localName, targetFolder, maxBytes);
    }

    DocumentCommands& Documents() { return lookups_.documents(); }
    SettingsListCommands& SettingsLists() { return lookups_.settingsLists(); }
    Frm_AddCfgFile& FrmAddCfgFile() { return lookups_.addCfgFile(); }
    Frm_AddMod& FrmAddMod() { return lookups_.addMod(); }
    Frm_EditBot& FrmEditBot() { return lookups_.editBot(); }
    Frm_EditMap& FrmEditMap() { return lookups_.editMap(); }
    Frm_EditVariable& FrmEditVariable() { return lookups_.editVariable(); }
    Frm_InetBotDatabase& FrmInetBotDatabase() { return lookups_.inetBotDatabase(); }
    Frm_LocalBotDatabase& FrmLocalBotDatabase() { return lookups_.localBotDatabase(); }
    Frm_Remote& FrmRemote() { return lookups_.remote(); }
    FrmBandWith& FrmBandWithWindow() { return lookups_.bandWith(); }
    FrmZoeken& FrmZoekenWindow() { return lookups_.zoeken(); }

  private:
    const Paths& paths_;
    Dialogs& dialogs_;
    Processes& processes_;
    SettingsStore& settings_;
    SecretStore* secrets_;
    Lookups lookups_;
};
