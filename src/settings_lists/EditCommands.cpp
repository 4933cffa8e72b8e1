// Edit-menu Add, Edit, Delete and Search. On the settings tabs they act on the visible list; on the
// bot list, the Maps tab and the CFG tab they hand over to those lists' own commands.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "settings_lists/SettingsListCommands.h"

#include "services/Services.h"
#include "widgets/TabControl.h"
#include "bot_management/BotsCommands.h"
#include "documents/DocumentCommands.h"
#include "map_rotation/MapsCommands.h"
#include "platform/Dialogs.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/Frm_EditVariable.h"
#include "records/ListRows.h"

namespace {

constexpr int kBotsTab = 5;
constexpr int kMapsTab = 6;
constexpr int kCfgTab = 9;

}  // namespace

void SettingsListCommands::MnuEdit_New_Click() { AddNewRow(); }
void SettingsListCommands::MnuEdit_Edit_Click() { EditSelectedRow(); }
void SettingsListCommands::MnuEdit_Delete_Click() { DeleteSelectedRow(); }

void SettingsListCommands::MnuEdit_Search_Click() { services_.dialogs().ShowModal(&services_.FrmZoekenWindow()); }

void SettingsListCommands::AddNewRow() {
    const int tab = TabMain->CurrentTab();
    if (tab == kBotsTab && services_.state.ManualBotsFocused) {
        botsCommands->MnuBots_AddBot_Click();
    } else if (tab == kMapsTab) {
        mapsCommands->MnuMaps_AddMap_Click();
    } else if (tab == kCfgTab) {
        documents->Cfg().MnuCfg_AddCfgFile_Click();
    } else if (VisibleSettingsList()) {
        // The set type stays as the dialog last showed it.
        Frm_EditVariable& dialog = services_.FrmEditVariable();
        dialog.TxtDescription->clear();
        dialog.TxtValue->clear();
        dialog.TxtHelp->clear();
        dialog.Cmb_Cvar->setEditText(QString());
        services_.state.CvarDialogAddMode = true;
        services_.dialogs().ShowModal(&dialog);
    }
    // Every Edit command leaves the inline editor empty, holding no row.
    EmptyInlineEditor();
}

void SettingsListCommands::EditSelectedRow() {
    const int tab = TabMain->CurrentTab();
    if (tab == kBotsTab && services_.state.ManualBotsFocused) {
        botsCommands->MnuBots_EditBot_Click();
    } else if (tab == kMapsTab) {
        if (lists.Maps->topLevelItemCount() > 0) mapsCommands->MnuMaps_EditMap_Click();
    } else if (tab == kCfgTab) {
        documents->Cfg().MnuCfg_EditCfgFile_Click();
    } else if (ListView* list = VisibleSettingsList()) {
        // A list with rows but none selected is treated as empty: nothing to edit.
        if (const QTreeWidgetItem* selected = SelectedRow(list)) {
            const SettingRow row = ReadSettingRow(selected);
            Frm_EditVariable& dialog = services_.FrmEditVariable();
            dialog.Set_Settings->setEditText(row.setType);
            dialog.TxtDescription->setText(row.description);
            dialog.TxtValue->setText(row.value);
            dialog.SetHelpText(row.help);
            dialog.Cmb_Cvar->setEditText(row.cvar);
            services_.state.CvarDialogAddMode = false;
            services_.dialogs().ShowModal(&dialog);
        }
    }
    // Every Edit command leaves the inline editor empty, holding no row.
    EmptyInlineEditor();
}

void SettingsListCommands::DeleteSelectedRow() {
    const int tab = TabMain->CurrentTab();
    if (tab == kBotsTab && services_.state.ManualBotsFocused) {
        botsCommands->MnuBots_RemoveBot_Click();
    } else if (tab == kMapsTab) {
        mapsCommands->MnuMaps_RemoveMap_Click();
    } else if (tab == kCfgTab) {
        documents->Cfg().MnuCfg_DeleteCfgFile_Click();
    } else if (ListView* list = VisibleSettingsList()) {
        // A list with rows but none selected is treated as empty: nothing is removed on a guess.
        if (QTreeWidgetItem* selected = SelectedRow(list)) {
            delete list->takeTopLevelItem(list->indexOfTopLevelItem(selected));
            // The list would hand the selection to a neighbour, which the next Delete would remove
            // although nobody chose it.
            list->clearSelection();
            list->setCurrentItem(nullptr);
            list->setToolTip(QString());
            TxtHelp->clear();
        } else {
            services_.dialogs().Message(window, QStringLiteral("There is noting to delete"), MsgButtons::Ok,
                                   MsgIcon::Information);
        }
    }
    // Every Edit command leaves the inline editor empty, holding no row.
    EmptyInlineEditor();
    services_.Documents().Document().SetDocumentModified(true);
}
