// The writer's widget side: reads the main window's lists and options into the writer's input and
// writes the result into the program folder.
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include "documents/DocumentCommands.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "records/ListRows.h"
#include "server_config/ServerConfigCommands.h"
#include "server_config/ServerConfigWriter.h"
#include "services/Options.h"
#include "services/Services.h"
#include "services/WebAddresses.h"
#include "widgets/TabControl.h"

namespace {

constexpr int kMapsTab = 6;

std::vector<SettingRow> SettingRows(const ListView* list) {
    std::vector<SettingRow> rows;
    rows.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(ReadSettingRow(list->topLevelItem(i)));
    return rows;
}

ServerConfigInput CollectServerConfigInput(const CategoryLists& w, const QListWidget* cfg,
                                           const CatalogueTree& catalogue, const Options& settings,
                                           bool commandLineComment) {
    ServerConfigInput in;
    // The open document's node lies under its mod node, whose tag is the mod folder.
    const QTreeWidgetItem* node = catalogue.SelectedNode();
    if (node && node->parent()) {
        in.modFolder = CatalogueTree::NodeTag(node->parent());
        // The tag may differ in case from the folder ("osp" for "OSP"); the server needs the real name.
        const QString gameFolder = settings.GameFolder();
        const QString found =
            gameFolder.isEmpty() ? QString() : FindNameIgnoringCase(gameFolder, *in.modFolder, false);
        if (!found.isEmpty() && QFileInfo(QDir(gameFolder).filePath(found)).isDir()) in.modFolderName = found;
    }
    in.commandLine = SettingRows(w.CommandLine);
    in.server = SettingRows(w.Server);
    in.network = SettingRows(w.Network);
    in.game = SettingRows(w.Game);
    in.q3Mod = SettingRows(w.Q3Mod);
    in.botsSettings = SettingRows(w.Bots_Settings);
    in.pb = SettingRows(w.pb);
    in.info = SettingRows(w.Info);
    for (int i = 0; i < w.Manual_Bots->topLevelItemCount(); ++i)
        in.manualBots.push_back(ReadBotRow(w.Manual_Bots->topLevelItem(i)));
    for (int i = 0; i < w.Maps->topLevelItemCount(); ++i)
        in.maps.push_back(ReadMapRow(w.Maps->topLevelItem(i)));
    for (int i = 0; i < cfg->count(); ++i) {
        const QListWidgetItem* entry = cfg->item(i);
        if (entry->checkState() == Qt::Checked) in.tickedCfgFiles << entry->text();
    }
    in.rotationPrefix = settings.RotationPrefix();
    in.commandLineComment = commandLineComment;
    in.webAddress = HomePageAddress();
    return in;
}

}  // namespace

ServerConfigWrite ServerConfigCommands::WriteServerConfig(bool commandLineComment) {
    const ServerConfigResult result = BuildServerConfig(CollectServerConfigInput(
        lists, Cfg, documents->Catalogue(), services_.options(), commandLineComment));
    services_.state.GameCommandLine = result.gameCommandLine;
    serverPort_ = result.serverPort;
    QString writeError;
    // Tarvane.cfg holds the rcon password.
    const OwnerOnlyFiles secret;
    if (!WriteServerConfigFiles(services_.paths().StartDirectory(), result, &writeError))
        return {false, writeError};
    if (result.ok) return {};
    if (result.showMapsTab) TabMain->SetCurrentTab(kMapsTab);
    return {false, result.lastErrorText};
}
