#pragma once
// What the roof's own windows (the main window, the start, options, about and update windows) take from the
// program. App is the one implementation; the windows know this interface, so App can own and include them.
#include <QString>
#include <functional>

struct CategoryLists;
class Dialogs;
class Downloader;
class Paths;
class Processes;
class Services;
class SettingsStore;
class QWidget;

class Frm_About;
class Frm_LocalBotDatabase;
class Frm_Settings;
class Frm_Update;
class FrmBotScanner;
class FrmMapScanner;

class AppServices {
  public:
    virtual ~AppServices() = default;

    virtual const Paths& paths() const = 0;
    virtual Dialogs& dialogs() = 0;
    virtual Processes& processes() = 0;
    virtual SettingsStore& settings() = 0;
    // What the command objects and windows below the roof take from the program.
    virtual Services& services() = 0;
    // The main window once made, else null: the dialogs centre on it.
    virtual std::function<QWidget*()> MainWindowLookup() = 0;

    // Ends the program at once, without any save step. Callers return straight afterwards.
    virtual void EndProgram(int exitCode = 0) = 0;
    virtual bool Ended() const = 0;

    // The start window's steps.
    virtual void PreloadForms() = 0;
    virtual void FinishStartup() = 0;

    // The main window, for the options dialog: its lists, showing it and closing it.
    virtual CategoryLists MainWindowLists() = 0;
    virtual void ShowMainWindow() = 0;
    virtual void CloseMainWindow() = 0;

    virtual Frm_Settings& FrmSettings() = 0;
    virtual Frm_LocalBotDatabase& FrmLocalBotDatabase() = 0;
    virtual Frm_Update& FrmUpdate() = 0;
    virtual Frm_About& FrmAbout() = 0;
    virtual FrmMapScanner& FrmMapScannerWindow() = 0;
    virtual FrmBotScanner& FrmBotScannerWindow() = 0;

    virtual Downloader& GetFile() = 0;
    virtual bool DownloadFile(const QString& baseAddress, const QString& folderAndFile,
                              const QString& localName, const QString& targetFolder, qint64 maxBytes) = 0;
};
