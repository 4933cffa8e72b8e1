/*
 * Builds the program's windows and services and creates each window on first request, storing it
 * and then running its load step once. The constructor fills look-up tables of lambdas, one handed
 * to Services and one to AppServices, so windows reach one another and the options, downloader and
 * program end through this object when they call. ComposeMainWindow creates the main window's
 * command objects in an order where each gets those made before it. Start checks for another
 * running copy, sets up the data folder and shows the start window; the ended_ flag set by
 * EndProgram stops each later startup step that tests it.
 */
#include "app/App.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>

#include "app/EditMenuCommands.h"
#include "app/Frm_About.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Start.h"
#include "app/Frm_Tarvane.h"
#include "app/Frm_Update.h"
#include "app/OptionsHelpCommands.h"
#include "app/ToolbarCommands.h"
#include "bot_management/BotsCommands.h"
#include "bot_management/FrmBotScanner.h"
#include "bot_management/Frm_EditBot.h"
#include "bot_management/Frm_InetBotDatabase.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "bot_management/LocalBotDatabase.h"
#include "documents/Frm_AddCfgFile.h"
#include "documents/Frm_AddMod.h"
#include "map_rotation/FrmMapScanner.h"
#include "map_rotation/Frm_EditMap.h"
#include "map_rotation/MapsCommands.h"
#include "platform/Dialogs.h"
#include "platform/OptionsStore.h"
#include "platform/Processes.h"
#include "platform/ProgramEnd.h"
#include "platform/SingleInstance.h"
#include "platform/TextFile.h"
#include "remote_console/Frm_Remote.h"
#include "remote_console/RemoteConsoleCommands.h"
#include "row_ops/RowCommands.h"
#include "server_config/ServerConfigCommands.h"
#include "services/Downloader.h"
#include "services/MainTabs.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "settings_lists/FrmBandWith.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"

// Each look-up captures this and finds its target when called, so a window named in a table is
// created only when first reached.
App::App(const Paths& paths, PlatformServices platform) : paths_(paths), platform_(platform) {
    // A file-size limit (ulimit -f) is met as a full disk: the write fails, the operator is told and the
    // edits stay.
    CatchFileSizeSignal();
    // Services reaches the options, the downloader, the download call, the program end and the
    // main window only through these look-ups; record_ must exist before any window is made, since
    // Create passes *record_.
    Services::Lookups lookups;
    lookups.options = [this]() -> const Options& { return options(); };
    lookups.getFile = [this]() -> Downloader& { return GetFile(); };
    lookups.downloadFile = [this](const QString& baseAddress, const QString& folderAndFile,
                                  const QString& localName, const QString& targetFolder, qint64 maxBytes) {
        return DownloadFile(baseAddress, folderAndFile, localName, targetFolder, maxBytes);
    };
    lookups.endProgram = [this](int exitCode) { EndProgram(exitCode); };
    lookups.mainWindow = MainWindowLookup();
    record_ = std::make_unique<Services>(paths_, *platform_.dialogs, *platform_.processes,
                                         *platform_.optionsStore, platform_.secrets, std::move(lookups));

    // Reaching the open document goes through the main window, so the first call creates that
    // window.
    documents_ = [this]() -> DocumentCommands& { return Documents(); };
    botWindows_.editBot = [this]() -> Frm_EditBot& { return FrmEditBot(); };
    botWindows_.localBotDatabase = [this]() -> Frm_LocalBotDatabase& { return FrmLocalBotDatabase(); };
    botWindows_.inetBotDatabase = [this]() -> Frm_InetBotDatabase& { return FrmInetBotDatabase(); };
    botWindows_.localBots = [this]() -> LocalBotDatabase& { return LocalBots(); };
    // These go through SettingsLists(), which reaches the main window's settings commands and so
    // also creates the main window on first use.
    settingsListWindows_.rows = [this]() -> const DocumentRows& { return SettingsLists().Rows(); };
    settingsListWindows_.inlineCvarList = [this] { return SettingsLists().InlineCvarList(); };
    settingsListWindows_.cvarNames = [this]() -> CvarNamesModel& { return SettingsLists().CvarNames(); };
    settingsListWindows_.insertSetting = [this](const SettingRow& row) {
        SettingsLists().InsertSetting(row);
    };
    settingsListWindows_.replaceSelectedSetting = [this](const SettingRow& row) {
        SettingsLists().ReplaceSelectedSetting(row);
    };
    settingsListWindows_.editVariable = [this]() -> Frm_EditVariable& { return FrmEditVariable(); };
    settingsListWindows_.zoeken = [this]() -> FrmZoeken& { return FrmZoekenWindow(); };
    settingsListWindows_.bandWith = [this]() -> FrmBandWith& { return FrmBandWithWindow(); };

    // roof serves the windows built without Services; roof_ is made after record_, and Create
    // gives it to those windows.
    AppServices::Lookups roof;
    roof.services = [this]() -> Services& { return services(); };
    roof.ended = [this] { return Ended(); };
    roof.preloadForms = [this] { PreloadForms(); };
    roof.finishStartup = [this] { FinishStartup(); };
    roof.composeMainWindow = [this](Frm_Tarvane& w) { ComposeMainWindow(w); };
    roof.mainWindowLists = [this] { return MainWindowLists(); };
    roof.showMainWindow = [this] { ShowMainWindow(); };
    roof.closeMainWindow = [this] { CloseMainWindow(); };
    roof.settings = [this]() -> Frm_Settings& { return FrmSettings(); };
    // Unlike options(), this returns options_ without first running the settings window's load
    // step.
    roof.options = [this]() -> Options& { return options_; };
    roof.localBotDatabase = [this]() -> Frm_LocalBotDatabase& { return FrmLocalBotDatabase(); };
    roof.update = [this]() -> Frm_Update& { return FrmUpdate(); };
    roof.about = [this]() -> Frm_About& { return FrmAbout(); };
    roof.mapScanner = [this]() -> FrmMapScanner& { return FrmMapScannerWindow(); };
    roof.botScanner = [this]() -> FrmBotScanner& { return FrmBotScannerWindow(); };
    roof.addMod = [this]() -> Frm_AddMod& { return FrmAddMod(); };
    roof.addCfgFile = [this]() -> Frm_AddCfgFile& { return FrmAddCfgFile(); };
    roof.editMap = [this]() -> Frm_EditMap& { return FrmEditMap(); };
    roof.remote = [this]() -> Frm_Remote& { return FrmRemote(); };
    roof.botWindows = [this]() -> const BotWindows& { return BotWindowLookups(); };
    roof.settingsListWindows = [this]() -> const SettingsListWindows& { return SettingsListWindowLookups(); };
    roof_ = std::make_unique<AppServices>(std::move(roof));
}

void App::ComposeMainWindow(Frm_Tarvane& w) {
    // The window is not in its slot until it is built: everything here reaches it through w.
    // First: the open document owns the rows the other owners' lists show.
    w.documents = new DocumentCommands(
        services(),
        {&w, w.Client, w.MnuFile, w.TabMain, w.TxtHelp, [&w](int image) { return w.Img_Tarvane(image); },
         [&w] { AutoSizeListColumns(w.Lists()); }, [&w] { w.settingsCommands->EmptyInlineEditor(); },
         [this] { services().dialogs().ShowModal(&FrmAddMod()); },
         [this] { services().dialogs().ShowModal(&FrmAddCfgFile()); }});
    // Document state changes reach the window through these connections, made before any other
    // command object exists.
    QObject::connect(w.documents, &DocumentCommands::UiStateChanged, &w, &Frm_Tarvane::ShowDocumentState);
    QObject::connect(w.documents, &DocumentCommands::OpenDocumentChanged, &w, &Frm_Tarvane::ShowOpenDocument);
    const DocumentsLookup documents = [&w]() -> DocumentCommands& { return *w.documents; };
    // The lambdas capture w by reference and read its members when called, so they may name
    // objects built later, as this edit click does with editCommands.
    w.settingsCommands = new SettingsListCommands(
        services(),
        {&w, w.TabMain, w.CvarHolder, w.TxtHelp, w.MnuEdit, [&w] { w.editCommands->MnuEdit_Edit_Click(); }},
        settingsListWindows_, documents);
    // The scan-for-maps action reaches optionsHelp, built further down, only when it runs.
    w.mapsCommands = new MapsCommands(
        services(), &w, w.TabMain, [&w] { w.optionsHelp->MnuOption_Scanformaps_Click(); },
        [this]() -> Frm_EditMap& { return FrmEditMap(); }, documents);
    w.botsCommands =
        new BotsCommands(services(),
                         {&w, w.TabMain, [&w] { return w.settingsCommands->Bots_Settings; }, w.MnuDatabase,
                          [&w]() -> TabEditCommands& { return *w.settingsCommands; }},
                         botWindows_, documents);

    // RowCommands gets the document itself; its focus test reaches botsCommands at call time.
    w.rowCommands = new RowCommands(services(),
                                    {&w, w.TabMain, [&w] { return w.Lists(); }, w.settingsCommands,
                                     [&w] { return w.botsCommands->ManualBotsFocused(); }},
                                    w.documents->Document());
    // EditMenuCommands gets the row and settings commands built above and the document itself; the
    // tabs are registered with it next.
    w.editCommands = new EditMenuCommands(
        &w, {w.MnuEdit, w.TabMain, w.rowCommands, w.settingsCommands,
             [&w] { w.settingsCommands->EmptyInlineEditor(); }, &w.documents->Document()});
    // Seven tabs share the settings list's edit handling; Bots, Maps and Cfg each register their
    // own handler.
    for (int tab : {MainTab::CommandLine, MainTab::Server, MainTab::Network, MainTab::Game, MainTab::Mod,
                    MainTab::Punkbuster, MainTab::Info})
        w.editCommands->Register(tab, w.settingsCommands);
    w.editCommands->Register(MainTab::Bots, w.botsCommands);
    w.editCommands->Register(MainTab::Maps, w.mapsCommands);
    w.editCommands->Register(MainTab::Cfg, &w.documents->CfgFiles());
    // Server configuration gets the cfg list of the documents and a close action on the main
    // window.
    w.serverConfig = new ServerConfigCommands(
        services(),
        {&w, w.TabMain, w.documents->CfgFiles().Cfg, w.MnuRun, w.documents, [&w] { w.CloseMainWindow(); }});
    // It holds references to the documents and the server configuration, so both must be built
    // before it.
    w.optionsHelp =
        new OptionsHelpCommands(*roof_, &w, w.MnuOption, w.MnuHelp, *w.documents, *w.serverConfig);
    // Last: its items close the Edit and Run menus.
    w.remoteConsole = new RemoteConsoleCommands(
        services(),
        {&w, w.CvarHolder, w.settingsCommands->OkButton, w.MnuEdit, nullptr, w.MnuRun, nullptr,
         &w.documents->Document().Rows().CommandLine, &w.documents->Document().Rows().Server,
         [&w] { return w.settingsCommands->EditorCvar(); },
         [&w] { return w.settingsCommands->EditorValue(); },
         [&w] { w.settingsCommands->CommitEditorToRow(); }},
        [this]() -> Frm_Remote& { return FrmRemote(); });
    // The toolbar takes pointers to command objects, so it comes after all of them.
    w.toolbar = new ToolbarCommands(
        w.Toolbar1, {w.documents, w.editCommands, w.settingsCommands, w.rowCommands, w.serverConfig});
}

// Each of these creates the main window first if it does not exist.
CategoryLists App::MainWindowLists() { return FrmTarvane().Lists(); }
void App::ShowMainWindow() { FrmTarvane().show(); }
void App::CloseMainWindow() { FrmTarvane().CloseMainWindow(); }

// Reads frmTarvane_ when called and never creates it, so it gives null before the main window
// exists.
std::function<QWidget*()> App::MainWindowLookup() {
    return [this]() -> QWidget* { return frmTarvane_.get(); };
}

// Builds the paths from the folder and then runs the main constructor.
App::App(const QString& folder, PlatformServices platform) : App(Paths(folder), platform) {}

App::~App() = default;

// ended_ is set before the platform's end call, so steps that test it afterwards stop even if that
// call returns.
void App::EndProgram(int exitCode) {
    ended_ = true;
    platform_.programEnd->EndProgram(exitCode);
}

// Later calls return the stored window and do not run Load again; the constructor is chosen at
// compile time from what T accepts.
template <typename T, typename... Lookups>
T& App::Create(std::unique_ptr<T>& slot, const Lookups&... lookups) {
    if (!slot) {
        // Stored before the load step runs, so that a load step reaching back finds the window.
        // The main window and the windows of its own folder know the program; the rest get its services
        // and the look-ups of what they reach.
        if constexpr (std::is_constructible_v<T, Services&, const Lookups&...>)
            slot = std::make_unique<T>(*record_, lookups...);
        else
            slot = std::make_unique<T>(*roof_);
        slot->Load();
    }
    return *slot;
}

Frm_Start& App::FrmStart() { return Create(frmStart_); }
Frm_Settings& App::FrmSettings() { return Create(frmSettings_); }
Frm_Tarvane& App::FrmTarvane() { return Create(frmTarvane_); }
Options& App::options() {
    FrmSettings();  // its load step fills them, once
    return options_;
}
// Both reach the main window, creating it if needed, and dereference the command object
// ComposeMainWindow stores in it.
DocumentCommands& App::Documents() { return *FrmTarvane().documents; }
SettingsListCommands& App::SettingsLists() { return *FrmTarvane().settingsCommands; }
Frm_InetBotDatabase& App::FrmInetBotDatabase() { return Create(frmInetBotDatabase_, botWindows_); }
Frm_LocalBotDatabase& App::FrmLocalBotDatabase() { return Create(frmLocalBotDatabase_, botWindows_); }
// Built with Services and loaded once on first use, like the windows Create makes.
LocalBotDatabase& App::LocalBots() {
    if (!localBots_) {
        localBots_ = std::make_unique<LocalBotDatabase>(*record_);
        localBots_->Load();
    }
    return *localBots_;
}
Frm_EditBot& App::FrmEditBot() { return Create(frmEditBot_); }
Frm_EditMap& App::FrmEditMap() { return Create(frmEditMap_); }
Frm_Remote& App::FrmRemote() { return Create(frmRemote_); }
Frm_EditVariable& App::FrmEditVariable() { return Create(frmEditVariable_, settingsListWindows_); }
Frm_AddMod& App::FrmAddMod() { return Create(frmAddMod_, documents_); }
Frm_AddCfgFile& App::FrmAddCfgFile() { return Create(frmAddCfgFile_, documents_); }
Frm_Update& App::FrmUpdate() { return Create(frmUpdate_); }
Frm_About& App::FrmAbout() { return Create(frmAbout_); }
FrmZoeken& App::FrmZoekenWindow() { return Create(frmZoeken_, settingsListWindows_); }
FrmBandWith& App::FrmBandWithWindow() { return Create(frmBandWith_, settingsListWindows_); }
FrmMapScanner& App::FrmMapScannerWindow() { return Create(frmMapScanner_); }
FrmBotScanner& App::FrmBotScannerWindow() { return Create(frmBotScanner_); }

// One downloader for the program, made on first use and kept.
Downloader& App::GetFile() {
    if (!getFile_) getFile_ = std::make_unique<Downloader>();
    return *getFile_;
}

bool App::DownloadFile(const QString& baseAddress, const QString& folderAndFile, const QString& localName,
                       const QString& targetFolder, qint64 maxBytes) {
    // Read at the moment of use.
    const ProgramOptions& o = options().Value();
    // The internet settings are copied in for this one call, so a change of options takes effect
    // at the next download.
    const DownloadOptions options{o.internetAccess, o.internetTimeout, o.internetProxy, o.internetPort};
    return GetFile().DownloadFile(baseAddress, folderAndFile, localName, targetFolder, options, maxBytes);
}

bool App::CheckSingleInstance() {
    // Without a single-instance service there is no check and startup goes on.
    if (platform_.singleInstance) {
        const SingleInstance::Result lock = platform_.singleInstance->Acquire();
        // A lock that could not be taken tells nothing of another copy: this one does not run beside it.
        if (lock != SingleInstance::Result::Locked) {
            // HeldElsewhere gets the already-loaded message; any other result that is not Locked
            // shows the service's own error text; both end the program and return false.
            dialogs().Message(
                nullptr,
                lock == SingleInstance::Result::HeldElsewhere
                    ? QStringLiteral("The program is already loaded in the memory")
                    : QStringLiteral("Tarvane cannot tell whether another copy of it is running, "
                                     "so it does not start:\r\n") +
                          platform_.singleInstance->Error(),
                MsgButtons::Ok, MsgIcon::Critical);
            EndProgram();
            return false;
        }
    }
    return true;
}

bool App::SetUpDataFolder() {
    const DataFolderSetUp r = ::SetUpDataFolder(paths_);
    // A set-up error is shown and ends the program before any window appears.
    if (!r.error.isEmpty()) {
        ShowErrorBox(dialogs(), 75, QStringLiteral("Tarvane"),
                     QStringLiteral("Path/File access error: ") + r.error);
        EndProgram();
        return false;
    }
    // optionsClosed records whether KeepToOwner changed the options file, for the read-error text
    // below; it stays false when there is no options store.
    bool optionsClosed = false;
    if (platform_.optionsStore) {
        RemoveStaleTemporaryFiles(QFileInfo(platform_.optionsStore->FilePath()).absolutePath());
        // The options are the user's alone too, as an earlier version may have left them open.
        optionsClosed = platform_.optionsStore->KeepToOwner();
    }
    paths_.RestoreCurrentFolder();
    // One box covers both lists: the moved part only when files moved, the left part only when
    // some stayed where they were.
    if (!r.moved.isEmpty() || !r.left.isEmpty()) {
        QString text =
            QStringLiteral("Tarvane now keeps the files it writes in\r\n") + paths_.StartDirectory();
        if (!r.moved.isEmpty())
            text += QStringLiteral("\r\n\r\nMoved there from %1:\r\n%2")
                        .arg(paths_.ShippedFolder(), r.moved.join(QStringLiteral("\r\n")));
        if (!r.left.isEmpty())
            text += QStringLiteral(
                        "\r\n\r\nLeft in %1, where they are no longer read, since the data folder holds "
                        "its own:\r\n%2")
                        .arg(paths_.ShippedFolder(), r.left.join(QStringLiteral("\r\n")));
        dialogs().Message(nullptr, text, MsgButtons::Ok, MsgIcon::Information);
    }
    // An unreadable options file does not stop startup; optionsClosed picks the ending that tells
    // whether KeepToOwner changed the file's access.
    if (platform_.optionsStore && !platform_.optionsStore->ReadError().isEmpty())
        ShowErrorBox(
            dialogs(), 75, QStringLiteral("Tarvane"),
            QStringLiteral("The options could not be read from %1: %2\r\nTarvane starts with the "
                           "default options and %3")
                .arg(platform_.optionsStore->FilePath(), platform_.optionsStore->ReadError(),
                     optionsClosed ? QStringLiteral("leaves what the file holds as it is; only other "
                                                    "users' access to it is taken away.")
                                   : QStringLiteral("leaves the file as it is.")));
    return true;
}

// ended_ is read after the start window is shown, so a program end during that show also returns
// false.
bool App::Start() {
    if (!CheckSingleInstance()) return false;
    if (!SetUpDataFolder()) return false;
    FrmStart().show();
    return !ended_;
}

void App::PreloadForms() {
    QCoreApplication::processEvents();
    // Each creation runs the window's load step to its end before the next window is created.
    FrmSettings();
    // Only the settings and main window steps are followed by an ended_ test; the windows after
    // them are created without one.
    if (ended_) return;
    // A main window that already exists is not made again here, and no ended_ test follows.
    if (!frmTarvane_) {
        FrmTarvane();
        if (ended_) return;
    }
    // Every remaining window is created here, so later look-ups return the stored ones.
    FrmInetBotDatabase();
    FrmLocalBotDatabase();
    FrmEditBot();
    FrmEditMap();
    FrmRemote();
    FrmEditVariable();
    FrmAddMod();
    FrmAddCfgFile();
    FrmUpdate();
    FrmAbout();
    FrmZoekenWindow();
    FrmBandWithWindow();
    FrmMapScannerWindow();
    FrmBotScannerWindow();
    // Pending events are handled once more, and the start window's timer is started only when that
    // window exists.
    QCoreApplication::processEvents();
    if (frmStart_) frmStart_->Wait->start();
}

// Each call creates its window if preloading did not; the start window is stopped and hidden
// before the main window shows.
void App::FinishStartup() {
    FrmSettings().setWindowTitle(QStringLiteral("Settings"));
    FrmTarvane().setWindowTitle(QStringLiteral("Tarvane"));
    FrmEditBot().setWindowTitle(QStringLiteral("Add/Edit Bot"));
    FrmEditMap().setWindowTitle(QStringLiteral("Add/Edit Map"));
    FrmEditVariable().setWindowTitle(QStringLiteral("Add/Edit Cvar"));
    FrmAddMod().setWindowTitle(QStringLiteral("Add Q3Mod"));
    FrmAddCfgFile().setWindowTitle(QStringLiteral("Add CFG File"));
    FrmUpdate().setWindowTitle(QStringLiteral("Check For Update"));
    FrmAbout().setWindowTitle(QStringLiteral("About"));
    FrmRemote().setWindowTitle(QStringLiteral("Remote Control"));
    FrmZoekenWindow().setWindowTitle(QStringLiteral("search"));
    FrmBandWithWindow().setWindowTitle(QStringLiteral("sv_maxrate calculator"));
    FrmMapScannerWindow().setWindowTitle(QStringLiteral("Map Scanner"));
    FrmBotScannerWindow().setWindowTitle(QStringLiteral("Bot Scanner"));
    if (frmStart_) {
        frmStart_->Wait->stop();
        frmStart_->hide();
    }
    FrmTarvane().show();
    // The game folder is tested at every start as the main window first shows. Its activation alone does
    // not do: after a box that came before it (the files moved into the data folder) the desktop reports
    // the program inactive, and the activation then counts as a return from another program.
    FrmTarvane().CheckGameFolder();
}
