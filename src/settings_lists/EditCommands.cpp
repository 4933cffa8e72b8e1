// Edit-menu Add, Edit and Delete on the settings tabs, acting on the visible list, and Search.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/Dialogs.h"
#include "records/ListRows.h"
#include "services/Services.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "widgets/TabControl.h"

void SettingsListCommands::MnuEdit_Search_Click() { services_.dialogs().ShowModal(&windows_.zoeken()); }

void SettingsListCommands::AddSettingRow() {
    if (VisibleSettingsList()) {
        // The set type stays as the dialog last showed it.
        Frm_EditVariable& dialog = windows_.editVariable();
        dialog.TxtDescription->clear();
        dialog.TxtValue->clear();
        dialog.TxtHelp->clear();
        dialog.Cmb_Cvar->setEditText(QString());
        dialog.CvarDialogAddMode = true;
        services_.dialogs().ShowModal(&dialog);
    }
}

void SettingsListCommands::EditSettingRow() {
    if (RowListView* list = VisibleSettingsList()) {
        // A list with rows but none selected is treated as empty: nothing to edit.
        if (const int selected = list->CurrentRow(); selected >= 0) {
            const SettingRow row = SettingsModel(list)->At(selected);
            Frm_EditVariable& dialog = windows_.editVariable();
            dialog.EditedRow = row;
            dialog.Set_Settings->setEditText(row.setType);
            dialog.TxtDescription->setText(row.description);
            dialog.TxtValue->setText(row.value);
            dialog.SetHelpText(row.help);
            dialog.Cmb_Cvar->setEditText(row.cvar);
            dialog.CvarDialogAddMode = false;
            services_.dialogs().ShowModal(&dialog);
        }
    }
}

void SettingsListCommands::InsertSetting(const SettingRow& row) {
    RowListView* list = VisibleSettingsList();
    if (!list) return;
    RowList<SettingRow>* model = SettingsModel(list);
    const int selected = list->CurrentRow();
    model->Insert(selected >= 0 ? selected + 1 : model->Count(), row);
}

void SettingsListCommands::ReplaceSelectedSetting(const SettingRow& row) {
    RowListView* list = VisibleSettingsList();
    if (const int selected = list ? list->CurrentRow() : -1; selected >= 0)
        SettingsModel(list)->Set(selected, row);
}

void SettingsListCommands::DeleteSettingRow() {
    if (RowListView* list = VisibleSettingsList()) {
        // A list with rows but none selected is treated as empty: nothing is removed on a guess.
        if (const int selected = list->CurrentRow(); selected >= 0) {
            SettingsModel(list)->Remove(selected);
            // The list would hand the selection to a neighbour, which the next Delete would remove
            // although nobody chose it.
            list->SelectRow(-1);
            list->setCurrentIndex({});
            list->setToolTip(QString());
            TxtHelp->clear();
        } else {
            services_.dialogs().Message(window, QStringLiteral("There is noting to delete"), MsgButtons::Ok,
                                        MsgIcon::Information);
        }
    }
}
