#pragma once
// What the command objects and windows take from the program: the platform, the paths,
// the options, the downloads, ending the program and the main window. App fills it in once and hands it to
// each of them at construction; nothing below the main window knows App. The windows and command objects
// of a subsystem reach each other through look-ups of their own folder.
#include <QString>
#include <functional>

#include "platform/Paths.h"

class Dialogs;
class Downloader;
class Options;
class Processes;
class SecretStore;
class OptionsStore;
class QWidget;

class Services {
  public:
    // What App alone can answer, asked at the moment of use.
    struct Lookups {
        std::function<const Options&()> options;
        std::function<Downloader&()> getFile;
        std::function<bool(const QString& baseAddress, const QString& folderAndFile, const QString& localName,
                           const QString& targetFolder, qint64 maxBytes)>
            downloadFile;
        std::function<void(int exitCode)> endProgram;
        // The main window, null before it is made: dialogs open centred on it.
        std::function<QWidget*()> mainWindow;
    };

    Services(const Paths& paths, Dialogs& dialogs, Processes& processes, OptionsStore& optionsStore,
             SecretStore* secrets, Lookups lookups)
        : paths_(paths),
          dialogs_(dialogs),
          processes_(processes),
          optionsStore_(optionsStore),
          secrets_(secrets),
          lookups_(std::move(lookups)) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    const Paths& paths() const { return paths_; }
    Dialogs& dialogs() { return dialogs_; }
    Processes& processes() { return processes_; }
    OptionsStore& optionsStore() { return optionsStore_; }
    SecretStore* secretStore() { return secrets_; }  // null: the desktop's store

    // The program's options, read by name (options().Value().gameFolder).
    const Options& options() { return lookups_.options(); }

    // Ends the program at once, without any save step. Callers return straight afterwards.
    void EndProgram(int exitCode = 0) { lookups_.endProgram(exitCode); }

    // The main window as dialogs find it when they open; null before it is made.
    const std::function<QWidget*()>& MainWindowLookup() const { return lookups_.mainWindow; }

    // The program's one HTTP component: one download at a time.
    Downloader& GetFile() { return lookups_.getFile(); }
    // GetFile's DownloadFile with the internet options as they stand right now.
    bool DownloadFile(const QString& baseAddress, const QString& folderAndFile, const QString& localName,
                      const QString& targetFolder, qint64 maxBytes) {
        return lookups_.downloadFile(baseAddress, folderAndFile, localName, targetFolder, maxBytes);
    }

  private:
    const Paths& paths_;
    Dialogs& dialogs_;
    Processes& processes_;
    OptionsStore& optionsStore_;
    SecretStore* secrets_;
    Lookups lookups_;
};
