// Row operations of the main window: bold and normal, copy and paste through the system clipboard,
// separator rows, and moving a row up or down.
#include "row_ops/RowCommands.h"

#include <QApplication>
#include <QClipboard>

#include "documents/OpenDocument.h"
#include "platform/Dialogs.h"
#include "records/DocumentRows.h"
#include "records/RecordFields.h"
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
    // No list on the tab, or an empty one: nothing to mark bold, but the document is marked.
    if (RowListView* list = VisibleSettingsList(); list && list->model()->rowCount() > 0) {
        const int i = list->CurrentRow();
        if (i < 0) return;  // rows but none chosen: nothing happens at all
        RowList<SettingRow>* model = settingsLists->ShownListRows();
        SettingRow row = model->At(i);
        row.bold = bold ? kBoldMark : QString();
        model->Set(i, row);  // a row that has the look already stays as it is
    }
    document_.MarkModified();
}

void RowCommands::MnuEdit_Bold_Click() { SetRowBold(true); }

void RowCommands::MnuEdit_Normal_Click() { SetRowBold(false); }

void RowCommands::MnuEdit_Copy_Click() {
    // The clipboard changes only when a row goes on it: a copy of nothing, or a refused one, must not
    // lose what another program put there.
    const RowListView* list = VisibleSettingsList();
    const int i = list ? list->CurrentRow() : -1;
    if (i < 0) return;
    const SettingRow row = settingsLists->ShownListRows()->At(i);
    if (const QString fault = ClipboardRecordFault(row); !fault.isEmpty()) {
        services_.dialogs().Message(window, QStringLiteral("Could not copy the selection\r\n\r\n") + fault,
                                    MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    QApplication::clipboard()->setText(BuildClipboardRecord(row));
}

void RowCommands::MnuEdit_Paste_Click() {
    RowListView* list = VisibleSettingsList();
    if (!list) {
        // A tab without a settings list reads no clipboard and pastes nothing, but marks the document.
        document_.MarkModified();
        return;
    }
    RowList<SettingRow>* model = settingsLists->ShownListRows();
    int at = 0;
    bool placed = true;
    if (model->Count() > 0) {
        const int selected = list->CurrentRow();
        at = selected + 1;
        placed = selected >= 0 && at < kLastRowNumber;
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
    if (paste.outcome == ClipboardPasteResult::Row) model->Insert(at, paste.row);
    // Text that is no copied row pastes nothing and is no failure: the document is marked as for a row.
    document_.MarkModified();
}

void RowCommands::MnuEdit_Separator_Click() {
    if (RowListView* list = VisibleSettingsList()) {
        RowList<SettingRow>* model = settingsLists->ShownListRows();
        int at = 0;
        if (model->Count() > 0) {
            const int selected = list->CurrentRow();
            if (selected < 0) return;
            at = selected + 1;
        }
        SettingRow separator = NewRecord<SettingRow>();
        separator.setType = QStringLiteral("//");
        separator.description = services_.options().Value().separatorDescription;
        separator.value = services_.options().Value().separatorValue;
        model->Insert(at, separator);
    }
    // Also on the Maps and CFG tabs, where no row goes in.
    document_.MarkModified();
}

void RowCommands::MoveRow(int step) {
    RowListView* list = nullptr;
    RowListModel* model = nullptr;
    const CategoryLists shown = lists();
    DocumentRows& rows = document_.Rows();
    switch (TabMain->CurrentTab()) {
        case MainTab::Bots:
            // The bot list when it holds bots and had the focus last; else the settings list below it.
            if (shown.Manual_Bots && rows.Manual_Bots.Count() > 0 && ManualBotsFocused()) {
                list = shown.Manual_Bots;
                model = &rows.Manual_Bots;
            } else {
                list = shown.Bots_Settings;
                model = list ? &rows.Bots_Settings : nullptr;
            }
            break;
        case MainTab::Maps:
            list = shown.Maps;
            model = list ? &rows.Maps : nullptr;
            break;
        default:
            list = VisibleSettingsList();
            model = settingsLists->ShownListRows();
    }
    if (!model || model->Count() < 1) {
        // No list on the tab, or an empty one: nothing moves, but the document is marked.
        document_.MarkModified();
        return;
    }
    const int from = list->CurrentRow();
    if (from < 0) return;
    const int to = from + step;
    if (to < 0 || to >= model->Count()) return;
    // The row moves whole, every field and its bold look with it; it stays the selected one.
    model->Move(from, to);
    list->SelectRow(to);
}

RowCommands::RowCommands(Services& services, const RowControls& controls, OpenDocument& document)
    : QObject(controls.window), RowControls(controls), services_(services), document_(document) {}

RowListView* RowCommands::VisibleSettingsList() const { return settingsLists->VisibleSettingsList(); }

void RowCommands::CmdBold_Click() { MnuEdit_Bold_Click(); }

void RowCommands::CmdNormal_Click() { MnuEdit_Normal_Click(); }

void RowCommands::MoveRowUp() { MoveRow(-1); }

void RowCommands::MoveRowDown() { MoveRow(1); }
