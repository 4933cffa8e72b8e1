// The server configuration's commands: writing Tarvane.cfg and pbsv.cfg from the main window's lists and
// options (the writer's widget side), Run > "Start Quake III Arena" and Options > "Show config file".
#include "server_config/ServerConfigCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>

#include "documents/DocumentCommands.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "server_config/GameLaunch.h"
#include "server_config/ServerConfigWriter.h"
#include "services/MainTabs.h"
#include "services/Options.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "services/WebAddresses.h"
#include "widgets/MenuItems.h"
#include "widgets/TabControl.h"

namespace {

ServerConfigInput CollectServerConfigInput(const OpenDocument& document, const CatalogueModel& catalogue,
                                           const QListWidget* cfg, const Options& options,
                                           bool commandLineComment) {
    ServerConfigInput in;
    // The open document's node lies under its mod node, whose tag is the mod folder.
    const DocumentIdentity& opened = document.Opened();
    if (catalogue.Parent(opened.node) != kNoCatalogueNode) {
        in.modFolder = opened.modFolder;
        // The tag may differ in case from the folder ("osp" for "OSP"); the server needs the real name.
        const QString gameFolder = options.Value().gameFolder;
        const QString found =
            gameFolder.isEmpty() ? QString() : FindNameIgnoringCase(gameFolder, *in.modFolder, false);
        if (!found.isEmpty() && QFileInfo(QDir(gameFolder).filePath(found)).isDir()) in.modFolderName = found;
    }
    in.rows = StoresOf(document.Rows());
    for (int i = 0; i < cfg->count(); ++i) {
        const QListWidgetItem* entry = cfg->item(i);
        if (entry->checkState() == Qt::Checked) in.tickedCfgFiles << entry->text();
    }
    in.rotationPrefix = options.Value().rotationPrefix;
    in.commandLineComment = commandLineComment;
    in.webAddress = HomePageAddress();
    return in;
}

}  // namespace

ServerConfigWrite ServerConfigCommands::WriteServerConfig(bool commandLineComment) {
    const ServerConfigResult result = BuildServerConfig(CollectServerConfigInput(
        documents->Document(), documents->Catalogue().Model(), Cfg, services_.options(), commandLineComment));
    GameCommandLine = result.gameCommandLine;
    serverPort_ = result.serverPort;
    QString writeError;
    if (!WriteServerConfigFiles(services_.paths().StartDirectory(), result, &writeError))
        return {false, writeError};
    if (result.ok) return {};
    if (result.showMapsTab) TabMain->SetCurrentTab(MainTab::Maps);
    return {false, result.lastErrorText};
}

namespace {

const QString kNotStarted = QStringLiteral("\r\n\r\nThe server is not started.");
// In the data folder: the started server's output, where the operator finds why it did not come up.
const QString kServerLogFileName = QStringLiteral("Server.log");

}  // namespace

ServerConfigCommands::ServerConfigCommands(Services& services, const ServerConfigControls& controls)
    : QObject(controls.window), ServerConfigControls(controls), services_(services) {
    MnuRun_StartQuakeIIIArena = AddMenuItem(MnuRun, "Start Quake III Arena", "MnuRun_StartQuakeIIIArena");
    MnuRun->addSeparator();
    connect(MnuRun_StartQuakeIIIArena, &QAction::triggered, this,
            &ServerConfigCommands::MnuRun_StartQuakeIIIArena_Click);
    connect(documents, &DocumentCommands::UiStateChanged, this, [this](DocumentUiState state) {
        MnuRun_StartQuakeIIIArena->setEnabled(state != DocumentUiState::NothingOpenState);
    });
}

bool ServerConfigCommands::RefuseIncompleteLists(const QString& consequence) {
    // Their save is refused, and so is a configuration written from them.
    if (!documents->Document().RowsLoadIncomplete()) return false;
    const CatalogueNodeId node = documents->Catalogue().SelectedNode();
    services_.dialogs().Message(
        window,
        QStringLiteral("The lists do not hold the whole config file %1: its load did not finish.")
                .arg(documents->Catalogue().NodeTag(node)) +
            consequence,
        MsgButtons::Ok, MsgIcon::Information);
    return true;
}

bool ServerConfigCommands::ConfirmPortTaken() {
    // A server started before may still hold the port: the engine would move the new one to a port of
    // its own, while the remote console and Send go on talking to the old one.
    if (serverPort_ == 0 || !UdpPortTaken(serverPort_)) return true;
    const QString text =
        QStringLiteral(
            "Port %1 is already taken on this machine: a server started before may still be running.\r\n"
            "Another server would get another port, and the remote console and Send would still "
            "talk to the one on port %1.\r\n\r\nStart another server?")
            .arg(serverPort_);
    return services_.dialogs().Message(window, text, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

void ServerConfigCommands::MnuRun_StartQuakeIIIArena_Click() {
    const auto inform = [this](const QString& text) {
        services_.dialogs().Message(window, text, MsgButtons::Ok, MsgIcon::Information);
    };
    if (RefuseIncompleteLists(kNotStarted)) return;
    if (documents->File().RunSavePrompt() == SavePromptOutcome::Dismissed) return;
    if (const ServerConfigWrite written = WriteServerConfig(false); !written) {
        inform(written.lastErrorText);
        return;
    }

    // Nothing is copied or started unless the server can be: a start that cannot work is reported
    // and leaves the window as it is.
    const Options& options = services_.options();
    const QString gameFolder = options.Value().gameFolder;
    const QString runFile = options.Value().serverProgram;
    if (gameFolder.isEmpty() || !QDir(gameFolder).exists()) {
        inform(QStringLiteral("The Quake3 directory is not found:\r\n") + gameFolder + kNotStarted);
        return;
    }
    const QString program = FindServerProgram(gameFolder, runFile);
    if (program.isEmpty()) {
        inform(
            QStringLiteral("The file to run \"%1\" is not found in the Quake3 directory:\r\n").arg(runFile) +
            gameFolder + kNotStarted);
        return;
    }
    if (!ConfirmPortTaken()) return;
    // A server started without this copy would run the configuration of an earlier start.
    QString destination, copyError;
    if (!CopyIntoGameFolder(services_.paths().Data(kServerConfigFileName), gameFolder,
                            QStringLiteral("baseq3"), &destination, &copyError)) {
        inform(kServerConfigFileName + QStringLiteral(" could not be copied to:\r\n") + destination +
               QStringLiteral("\r\n") + copyError + kNotStarted);
        return;
    }
    // Also a pbsv.cfg of an earlier write; a game without a pb folder simply does without it (no error
    // text), but a copy that fails in a pb folder that is there would start PunkBuster on an old one.
    const QString punkBusterConfig = services_.paths().Data(kPunkBusterConfigFileName);
    QString pbDestination, pbError;
    if (FileExists(punkBusterConfig) && HasGameSubFolder(gameFolder, QStringLiteral("pb")) &&
        !CopyIntoGameFolder(punkBusterConfig, gameFolder, QStringLiteral("pb"), &pbDestination, &pbError)) {
        inform(kPunkBusterConfigFileName + QStringLiteral(" could not be copied to:\r\n") + pbDestination +
               QStringLiteral("\r\n") + pbError + kNotStarted);
        return;
    }

    QString startError;
    ConsoleStart how;
    // In a console the operator sees, as the game's own window was; neither waited for nor watched.
    const QString log = services_.paths().Data(kServerLogFileName);
    const bool started = services_.processes().StartInConsole(
        program, ServerArguments(GameCommandLine), QDir(gameFolder).absolutePath(), log, &startError, &how);
    services_.paths().RestoreCurrentFolder();
    if (!started) {
        inform(QStringLiteral("The server could not be started:\r\n") + program + QStringLiteral("\r\n") +
               startError);
        return;
    }
    // With no window to show it or to stop it in, the operator is told where it went (each start: the
    // process to end is this start's).
    if (!how.inTerminal) {
        QString text = QStringLiteral(
                           "The server runs without a window: no terminal program (x-terminal-emulator) "
                           "could be opened.\r\nWhat it writes is kept in:\r\n%1\r\n\r\nTo stop it, send it "
                           "the command \"quit\" through the remote console")
                           .arg(log);
        text +=
            how.pid > 0 ? QStringLiteral(", or end it with:\r\nkill %1").arg(how.pid) : QStringLiteral(".");
        inform(text);
    }
    // Only "Minimized Tarvane" is asked: without it the main window closes, also when neither choice is
    // set (a store that says "False" for both).
    if (options.Value().minimizeAfterStart)
        window->showMinimized();
    else
        closeAfterStart();
}

void ServerConfigCommands::MnuOption_Showconfigfile_Click() {
    if (RefuseIncompleteLists(QStringLiteral("\r\n\r\n") + kServerConfigFileName +
                              QStringLiteral(" is not written.")))
        return;
    if (const ServerConfigWrite written = WriteServerConfig(true); !written) {
        services_.dialogs().Message(window, written.lastErrorText, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    const QString path = services_.paths().Data(kServerConfigFileName);
    // An opener that fails after the call returned gets the same box when it ends.
    const auto report = [this, path](const QString& failure) {
        ShowShortErrorBox(services_.dialogs(), 53, QStringLiteral("Tarvane"),
                          QStringLiteral("The text editor could not be opened for ") + path +
                              QStringLiteral("\r\n") + failure,
                          window);
    };
    QString failure;
    if (!services_.processes().OpenInEditor(path, &failure, this, report)) report(failure);
}
