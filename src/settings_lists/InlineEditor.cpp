// The inline cvar editor above the tab pane: load a row, commit it back, clear it.
// The editor remembers the row it was loaded from by a mark in that item, so a commit never lands on
// another row: not after the row was deleted, not after the lists were reloaded (a new item may get
// the old item's address), and not on another tab.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <limits>

#include "documents/DocumentCommands.h"
#include "records/ListRows.h"
#include "services/Services.h"
#include "settings_lists/SettingsListCommands.h"

// Column 0 data role that carries the editor's mark; the row layout uses only Qt::UserRole.
static constexpr int kEditorRowRole = Qt::UserRole + 1;

void SettingsListCommands::LoadRowIntoEditor(ListView* list) {
    // The chosen row is the selected one; a click that selected nothing leaves the editor as it is.
    QTreeWidgetItem* row = SelectedRow(list);
    if (!row) return;
    CmbSet->setEditText(ItemTag(row, 0));
    CmbCvar->setEditText(ItemTag(row, 2));
    TxtValue->setText(row->text(2));
    TxtHelp->setPlainText(ItemTag(row, 1));
    editorRowToken += 1;
    row->setData(0, kEditorRowRole, editorRowToken);
}

QTreeWidgetItem* SettingsListCommands::EditorRow() const {
    if (editorRowToken == 0) return nullptr;
    const ListView* list = VisibleSettingsList();
    if (!list) return nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->data(0, kEditorRowRole).toULongLong() == editorRowToken) return item;
    }
    return nullptr;
}

void SettingsListCommands::CommitEditorToRow() {
    if (QTreeWidgetItem* row = EditorRow()) {
        SetItemTag(row, 0, CmbSet->currentText());
        row->setText(2, TxtValue->text());
        SetItemTag(row, 2, CmbCvar->currentText().toLower());
    }
    // Send and Receive rely on the document counting as changed after this, whatever happened above, but
    // only while the lists hold the open document: after File > Delete they stay enabled with none, and a
    // mark then could be saved nowhere.
    OpenDocument& document = documents_().Document();
    if (document.ListsHoldOpenDocument()) document.SetDocumentModified(true);
}

void SettingsListCommands::OkButton_Click() { CommitEditorToRow(); }

void SettingsListCommands::UpDown1_Step(int action) {
    // The upper arrow of the vertical bar is its step down.
    const int step = action == QAbstractSlider::SliderSingleStepSub   ? 1
                     : action == QAbstractSlider::SliderSingleStepAdd ? -1
                                                                      : 0;
    UpDown1->setSliderPosition(1);  // the bar itself never moves
    bool whole = false;
    const qlonglong v = TxtValue->text().trimmed().toLongLong(&whole);
    if (step == 0 || !whole) return;
    if ((step > 0 && v == std::numeric_limits<qlonglong>::max()) ||
        (step < 0 && v == std::numeric_limits<qlonglong>::min()))
        return;
    TxtValue->setText(QString::number(v + step));
}

void SettingsListCommands::EmptyInlineEditor() {
    CmbSet->setEditText(QString());
    CmbCvar->setEditText(QString());
    TxtValue->clear();
    // A fresh mark that no row carries: rows marked before stay unreachable.
    editorRowToken += 1;
}

void SettingsListCommands::ClearEditorOnTabChange() {
    EmptyInlineEditor();
    TxtHelp->clear();
    TxtHelp->show();
}
