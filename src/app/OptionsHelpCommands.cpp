/*
 * Builds the Options and Help menus and connects each item to its handler. Most handlers show a
 * dialog owned by AppServices through the dialogs service, modally. The three website items pass
 * an address to the processes service's ShellOpen. Show config file is wired straight to
 * ServerConfigCommands, and its enabled state follows the document state signal from
 * DocumentCommands. Reset asks the operator first, saves the document, the catalogue and the local
 * bots, and then resets the stored options.
 */
#include "app/OptionsHelpCommands.h"

#include <QMenu>

#include "app/AppServices.h"
#include "app/Frm_About.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Update.h"
#include "bot_management/BotWindows.h"
#include "bot_management/FrmBotScanner.h"
#include "bot_management/LocalBotDatabase.h"
#include "documents/DocumentCommands.h"
#include "map_rotation/FrmMapScanner.h"
#include "platform/Dialogs.h"
#include "platform/Processes.h"
#include "server_config/ServerConfigCommands.h"
#include "services/Services.h"
#include "services/WebAddresses.h"
#include "widgets/MenuItems.h"

OptionsHelpCommands::OptionsHelpCommands(AppServices& app, QWidget* window, QMenu* MnuOption, QMenu* MnuHelp,
                                         DocumentCommands& documents, ServerConfigCommands& serverConfig)
    : QObject(window), app_(app), window_(window), documents_(documents) {
    // Each item gets an object name as well as its caption, so it can be found by name.
    MnuOption_Settings = AddMenuItem(MnuOption, "Settings", "MnuOption_Settings");
    MnuOption->addSeparator();
    MnuOption_Scanformaps = AddMenuItem(MnuOption, "Scan for maps", "MnuOption_Scanformaps");
    MnuOption_Scanforbots = AddMenuItem(MnuOption, "Scan for bots", "MnuOption_Scanforbots");
    MnuOption->addSeparator();
    MnuOption_Showconfigfile = AddMenuItem(MnuOption, "Show config file", "MnuOption_Showconfigfile");
    MnuOption->addSeparator();
    MnuOption_ClearRegister = AddMenuItem(MnuOption, "Reset Tarvane", "MnuOption_ClearRegister");

    MnuHelp_About = AddMenuItem(MnuHelp, "About", "MnuHelp_About");
    // The website submenu is made with addMenu, not AddMenuItem, so its object name is set
    // separately here.
    MnuHelp_GotoWebsite = MnuHelp->addMenu(QStringLiteral("Goto website"));
    MnuHelp_GotoWebsite->setObjectName(QStringLiteral("MnuHelp_GotoWebsite"));
    MnuHelp_TarvaneWebsite = AddMenuItem(MnuHelp_GotoWebsite, "Tarvane website", "MnuHelp_TarvaneWebsite");
    MnuHelp_QuakeIIIArenaWebsite =
        AddMenuItem(MnuHelp_GotoWebsite, "Quake III Arena website", "MnuHelp_QuakeIIIArenaWebsite");
    MnuHelp_FragmoorWebsite = AddMenuItem(MnuHelp_GotoWebsite, "Fragmoor website", "MnuHelp_FragmoorWebsite");
    AddMenuSeparator(MnuHelp, "MnuHelp_Sep1");
    MnuHelp_SearchForNewVersion =
        AddMenuItem(MnuHelp, "Search for new version", "MnuHelp_SearchForNewVersion");

    // This table pairs each action with its member handler, and the loop below connects them all.
    // Show config file is left out because its handler belongs to ServerConfigCommands.
    const std::pair<QAction*, void (OptionsHelpCommands::*)()> items[] = {
        {MnuOption_Settings, &OptionsHelpCommands::MnuOption_Settings_Click},
        {MnuOption_Scanformaps, &OptionsHelpCommands::MnuOption_Scanformaps_Click},
        {MnuOption_Scanforbots, &OptionsHelpCommands::MnuOption_Scanforbots_Click},
        {MnuOption_ClearRegister, &OptionsHelpCommands::MnuOption_ClearRegister_Click},
        {MnuHelp_About, &OptionsHelpCommands::MnuHelp_About_Click},
        {MnuHelp_TarvaneWebsite, &OptionsHelpCommands::MnuHelp_TarvaneWebsite_Click},
        {MnuHelp_QuakeIIIArenaWebsite, &OptionsHelpCommands::MnuHelp_QuakeIIIArenaWebsite_Click},
        {MnuHelp_FragmoorWebsite, &OptionsHelpCommands::MnuHelp_FragmoorWebsite_Click},
        {MnuHelp_SearchForNewVersion, &OptionsHelpCommands::MnuHelp_SearchForNewVersion_Click}};
    for (const auto& [item, handler] : items) connect(item, &QAction::triggered, this, handler);
    connect(MnuOption_Showconfigfile, &QAction::triggered, &serverConfig,
            &ServerConfigCommands::MnuOption_Showconfigfile_Click);
    // The item is enabled in every state except NothingOpenState, so it also works after a failed
    // load.
    connect(&documents, &DocumentCommands::UiStateChanged, this, [this](DocumentUiState state) {
        MnuOption_Showconfigfile->setEnabled(state != DocumentUiState::NothingOpenState);
    });
}

void OptionsHelpCommands::MnuOption_Settings_Click() {
    app_.services().dialogs().ShowModal(&app_.FrmSettings());
}

void OptionsHelpCommands::MnuOption_Scanformaps_Click() {
    app_.services().dialogs().ShowModal(&app_.FrmMapScannerWindow());
}

void OptionsHelpCommands::MnuOption_Scanforbots_Click() {
    app_.services().dialogs().ShowModal(&app_.FrmBotScannerWindow());
}

void OptionsHelpCommands::MnuOption_ClearRegister_Click() {
    // One click would end the program: it asks first, and only Yes resets.
    if (app_.services().dialogs().Message(
            window_,
            QStringLiteral("Reset Tarvane removes the stored options and the window placement, "
                           "and ends Tarvane.\r\nThe next start uses the default options.\r\n\r\n"
                           "Do you want to reset Tarvane ?"),
            MsgButtons::YesNo, MsgIcon::Information) != MsgAnswer::Yes)
        return;
    // The operator's data is kept as at a normal end; only the placement is not stored again, since the
    // reset removes it.
    if (!documents_.File().ConfirmSaveIfModified()) return;
    // These saves run before ResetStoredOptions, so the catalogue and the local bots are written
    // before the options are removed. Declining the save prompt above stops everything, and
    // nothing is reset.
    documents_.Catalogue().SaveModCatalogue();
    app_.BotWindowLookups().localBots().Save();
    app_.FrmSettings().ResetStoredOptions();
}

// Shows the About dialog modally, parented as AppServices set it up.
void OptionsHelpCommands::MnuHelp_About_Click() { app_.services().dialogs().ShowModal(&app_.FrmAbout()); }

// Each website item opens an address from WebAddresses through ShellOpen, with no dialog of its
// own.
void OptionsHelpCommands::MnuHelp_TarvaneWebsite_Click() {
    app_.services().processes().ShellOpen(HomePageAddress());
}

void OptionsHelpCommands::MnuHelp_QuakeIIIArenaWebsite_Click() {
    app_.services().processes().ShellOpen(GameWebsiteAddress());
}

void OptionsHelpCommands::MnuHelp_FragmoorWebsite_Click() {
    app_.services().processes().ShellOpen(FragmoorWebsiteAddress());
}

// Shows the update dialog modally, like the other dialog items.
void OptionsHelpCommands::MnuHelp_SearchForNewVersion_Click() {
    app_.services().dialogs().ShowModal(&app_.FrmUpdate());
}
