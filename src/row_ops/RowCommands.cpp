// Row operations of the main window: bold and normal, copy and paste through the system clipboard,
// separator rows, and moving a row up or down.
#include "row_ops/RowCommands.h"

#include <QApplication>
#include <QClipboard>

#include "documents/DocumentCommands.h"
#include "platform/Dialogs.h"
#include "records/ListRows.h"
#include "row_ops/ClipboardRecord.h"
#include "services/MainTabs.h"
#include "services/Options.h"
#include "services/Services.h"
#include "settings_lists/SettingsListCommands.h"
#include "widgets/TabControl.h"

namespace {

// Rows are numbered in 16 bits: an insert after row 32,767 has no number.
constexpr int kLastRowNumber = 32767;

const QString kBoldMark = QStringLiteral("bold");

}  // namespace

void RowCommands::SetRowBold(bool bold) {
    if (ListView* list = VisibleSettingsList(); list && list->topLevelItemCount() > 0) {
        QTreeWidgetItem* row = SelectedRow(list);
        if (!row) return;  // rows but none chosen: nothing happens at all
        SetRowBoldDisplay(row, bold);
        SetItemTag(row, 3, bold ? kBoldMark : QString());
        list->viewport()->update();
    }
    documents_.Document().SetDocumentModified(true);
}

void RowCommands::MnuEdit_Bold_Click() { SetRowBold(true); }

void RowCommands::MnuEdit_Normal_Click() { SetRowBold(false); }

void RowCommands::MnuEdit_Copy_Click() {
    // The clipboard changes only when a row goes on it: a copy of nothing, or a refused one, must not
    // lose what another program put there.
    const QTreeWidgetItem* item = SelectedRow(VisibleSettingsList());
    if (!item) return;
    const SettingRow row = ReadSettingRow(item);
    if (const QString fault = ClipboardRecordFault(row); !fault.isEmpty()) {
        services_.dialogs().Message(window, QStringLiteral("Could not copy the selection\r\n\r\n") + fault,
                                    MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    QApplication::clipboard()->setText(BuildClipboardRecord(row));
}

void RowCommands::MnuEdit_Paste_Click() {
    ListView* list = VisibleSettingsList();
    if (!list) {
        documents_.Document().SetDocumentModified(true);
        return;
    }
    int at = 0;
    bool placed = true;
    if (list->topLevelItemCount() > 0) {
        QTreeWidgetItem* selected = SelectedRow(list);
        const int row = selected ? list->indexOfTopLevelItem(selected) + 1 : 0;
        placed = selected && row < kLastRowNumber;
        at = row;
    }
    const ClipboardPasteResult paste =
        placed ? ParseClipboardRecord(QApplication::clipboard()->text()) : ClipboardPasteResult{};
    if (!placed || paste.outcome == ClipboardPasteResult::Failed) {
        services_.dialogs().Message(window, QStringLiteral("Could not paste the selection"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    if (paste.outcome == ClipboardPasteResult::TooLong) {
        services_.dialogs().Message(
            window,
            QStringLiteral("Could not paste the selection\r\n\r\nThe row on the clipboard is %1 "
                           "characters long; a pasted row may hold at most %2.")
                .arg(paste.length)
                .arg(kMaxClipboardRecordLength),
            MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (paste.outcome == ClipboardPasteResult::Row)
        list->insertTopLevelItem(at, MakeSettingItem(paste.row, ImageListIcon(2)));
    documents_.Document().SetDocumentModified(true);
}

void RowCommands::MnuEdit_Separator_Click() {
    if (ListView* list = VisibleSettingsList()) {
        int at = 0;
        if (list->topLevelItemCount() > 0) {
            QTreeWidgetItem* selected = SelectedRow(list);
            if (!selected) return;
            at = list->indexOfTopLevelItem(selected) + 1;
        }
        SettingRow separator;
        separator.setType = QStringLiteral("//");
        separator.description = services_.options().Value().separatorDescription;
        separator.value = services_.options().Value().separatorValue;
        list->insertTopLevelItem(at, MakeSettingItem(separator, ImageListIcon(2)));
    }
    documents_.Document().SetDocumentModified(true);
}

void RowCommands::MoveRow(int step) {
    ListView* list = nullptr;
    int icon = 2;
    switch (TabMain->CurrentTab()) {
        case MainTab::Bots:
            // The bot list when it holds bots and had the focus last; else the settings list below it.
            if (lists.Manual_Bots->topLevelItemCount() > 0 && ManualBotsFocused()) {
                list = lists.Manual_Bots;
                icon = 3;
            } else {
                list = lists.Bots_Settings;
            }
            break;
        case MainTab::Maps:
            list = lists.Maps;
            icon = 4;
            break;
        default:
            list = VisibleSettingsList();
    }
    if (!list || list->topLevelItemCount() < 1) {
        documents_.Document().SetDocumentModified(true);
        return;
    }
    QTreeWidgetItem* row = SelectedRow(list);
    if (!row) return;
    const int from = list->indexOfTopLevelItem(row);
    const int to = from + step;
    if (to < 0 || to >= list->topLevelItemCount()) return;
    // The same item moves, so every text, tag and its bold look go with it; its icon is the list's own.
    list->takeTopLevelItem(from);
    list->insertTopLevelItem(to, row);
    row->setIcon(0, ImageListIcon(icon));
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    documents_.Document().SetDocumentModified(true);
}

RowCommands::RowCommands(Services& services, const RowControls& controls, DocumentCommands& documents)
    : QObject(controls.window), RowControls(controls), services_(services), documents_(documents) {}

ListView* RowCommands::VisibleSettingsList() const { return settingsLists->VisibleSettingsList(); }

void RowCommands::CmdBold_Click() { MnuEdit_Bold_Click(); }

void RowCommands::CmdNormal_Click() { MnuEdit_Normal_Click(); }

void RowCommands::MoveRowUp() { MoveRow(-1); }

void RowCommands::MoveRowDown() { MoveRow(1); }
