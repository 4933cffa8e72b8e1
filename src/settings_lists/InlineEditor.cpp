// The inline cvar editor above the tab pane: load a row, commit it back, clear it.
// The editor holds the row it was loaded from as a persistent index of that row's model, so a commit never
// lands on another row: not after the row was deleted, not after the lists were reloaded, and not on
// another tab.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <limits>

#include "services/Services.h"
#include "settings_lists/SettingsListCommands.h"

void SettingsListCommands::LoadRowIntoEditor(RowListView* list) {
    // The chosen row is the selected one; a click that selected nothing leaves the editor as it is.
    const int i = list->CurrentRow();
    const RowList<SettingRow>* model = SettingsModel(list);
    if (i < 0 || !model) return;
    const SettingRow row = model->At(i);
    CmbSet->setEditText(row.setType);
    CmbCvar->setEditText(row.cvar);
    TxtValue->setText(row.value);
    TxtHelp->setPlainText(row.help);
    editorRow_ = model->index(i, 0);
}

int SettingsListCommands::EditorRow() const {
    const RowListView* list = VisibleSettingsList();
    if (!list || !editorRow_.isValid() || editorRow_.model() != list->model()) return -1;
    return editorRow_.row();
}

QString SettingsListCommands::EditorCvar() const { return CmbCvar->currentText(); }
QString SettingsListCommands::EditorValue() const { return TxtValue->text(); }

void SettingsListCommands::CommitEditorToRow() {
    const int i = EditorRow();
    if (i < 0) return;
    RowList<SettingRow>* model = SettingsModel(VisibleSettingsList());
    SettingRow row = model->At(i);
    row.setType = CmbSet->currentText();
    row.value = TxtValue->text();
    row.cvar = CmbCvar->currentText().toLower();
    model->Set(i, row);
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
    // The editor holds no row: Ok writes nothing.
    editorRow_ = QPersistentModelIndex();
}

void SettingsListCommands::ClearEditorOnTabChange() {
    EmptyInlineEditor();
    TxtHelp->clear();
    TxtHelp->show();
}
