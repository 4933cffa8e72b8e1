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
    if (ListView* list = VisibleSettingsList()) {
        // A list with rows but none selected is treated as empty: nothing to edit.
        if (const QTreeWidgetItem* selected = SelectedRow(list)) {
            const SettingRow row = ReadSettingRow(selected);
            Frm_EditVariable& dialog = windows_.editVariable();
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

void SettingsListCommands::DeleteSettingRow() {
    if (ListView* list = VisibleSettingsList()) {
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
}
