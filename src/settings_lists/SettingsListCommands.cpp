// The settings lists' commands: builds the eight settings lists into their tabs and the inline cvar editor
// above the tab pane, and wires them; the lists' events (tool tip, popup, calculator), and the Edit menu's
// Add, Edit, Delete and Search on the settings tabs.
#include "settings_lists/SettingsListCommands.h"

#include <QComboBox>
#include <QCursor>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <limits>

#include "documents/DocumentCommands.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "services/MainTabs.h"
#include "services/Options.h"
#include "services/Services.h"
#include "settings_lists/FieldBoxes.h"
#include "settings_lists/FrmBandWith.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/Frm_EditVariable.h"
#include "widgets/Controls.h"
#include "widgets/TabControl.h"

SettingsListCommands::SettingsListCommands(Services& services, const SettingsListControls& controls,
                                           SettingsListWindows windows, DocumentsLookup documents)
    : QObject(controls.window),
      SettingsListControls(controls),
      services_(services),
      windows_(std::move(windows)),
      documents_(std::move(documents)) {
    BuildLists();
    BuildEditor();
    WireEvents();
}

const DocumentRows& SettingsListCommands::Rows() const { return documents_().Document().Rows(); }

void SettingsListCommands::BuildLists() {
    DocumentRows& rows = documents_().Document().Rows();
    const struct {
        RowListView** list;
        Category category;
        const char* name;
    } settings[] = {{&CommandLine, Category::CommandLine, "CommandLine"},
                    {&Server, Category::Server, "Server"},
                    {&Network, Category::Network, "Network"},
                    {&Game, Category::Game, "Game"},
                    {&Q3Mod, Category::Q3Mod, "Q3Mod"},
                    {&Bots_Settings, Category::Bots_Settings, "Bots_Settings"},
                    {&pb, Category::pb, "pb"},
                    {&Info, Category::Info, "Info"}};
    for (const auto& s : settings) {
        const int tab = MainTab::OfCategory(s.category);
        TabMain->BuildWhenShown(tab,
                                [this, slot = s.list, model = rows.Settings(s.category), tab, name = s.name] {
                                    *slot = MakeRowListView(TabMain, *model, name);
                                    TabMain->AddToTab(tab, *slot);
                                    WireList(*slot);
                                });
    }
}

void SettingsListCommands::BuildEditor() {
    const auto typedBox = [this](const char* name, TwipRect at) {
        auto* box = new QComboBox(CvarHolder);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);  // what is typed is stored as typed
        box->setGeometry(at.ToPixels());
        return box;
    };
    Label1 = new QLabel(QStringLiteral("Type"), CvarHolder);
    Label1->move(TwipsToPixels(120), TwipsToPixels(180));
    CmbSet = typedBox("CmbSet", {120, 420, 735, 315});
    CmbSet->addItems({"//", "set", "+set", "seta", "sets", "setu"});
    CmbSet->setCurrentIndex(-1);
    Label2 = new QLabel(QStringLiteral("Variable"), CvarHolder);
    Label2->move(TwipsToPixels(900), TwipsToPixels(180));
    CmbCvar = typedBox("CmbCvar", {900, 420, 2055, 315});
    CmbCvar->setModel(cvarNames_.Model());
    WidenColumn({CmbSet}, {Label2, CmbCvar});
    Label3 = new QLabel(QStringLiteral("Value"), CvarHolder);
    Label3->move(TwipsToPixels(3000), TwipsToPixels(180));
    TxtValue = new QLineEdit(CvarHolder);
    TxtValue->setObjectName(QStringLiteral("TxtValue"));
    TxtValue->setGeometry(TwipRect{3000, 420, 1815, 315}.ToPixels());
    UpDown1 = new QScrollBar(Qt::Vertical, CvarHolder);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(TwipRect{4810, 420, 240, 315}.ToPixels());
    UpDown1->setRange(0, 2);  // kept in the middle so that both arrows always step
    UpDown1->setValue(1);
    OkButton = new QPushButton(QStringLiteral("Ok"), CvarHolder);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setAutoDefault(false);
    OkButton->setGeometry(TwipRect{5220, 240, 1035, 315}.ToPixels());
    RemoveLengthLimits({CmbSet, CmbCvar, TxtValue});
}

void SettingsListCommands::WireEvents() {
    connect(OkButton, &QPushButton::clicked, this, &SettingsListCommands::OkButton_Click);
    connect(UpDown1, &QAbstractSlider::actionTriggered, this, &SettingsListCommands::UpDown1_Step);
    connect(TabMain, &TabControl::CurrentChanged, this, [this] { ClearEditorOnTabChange(); });
}

void SettingsListCommands::WireList(RowListView* list) {
    connect(list, &QAbstractItemView::clicked, this, [this, list] { LoadRowIntoEditor(list); });
    // A row chosen another way (the arrow keys, the right button) is loaded too: the editor always holds
    // the row the list shows chosen, which the popup's commands and Ok act on. The selection, not the
    // current index: a press makes its row current before it selects it.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, list] { LoadRowIntoEditor(list); });
    connect(list, &RowListView::Clicked, this, [this, list] { ShowRowToolTip(list); });
    connect(list, &RowListView::MenuRequested, this, [this] { PopupMenu(MnuEdit); });
    connect(list, &RowListView::DoubleClicked, this, [this] { editOnTab(); });
}

void SettingsListCommands::EnableEditor(bool open) {
    for (QWidget* w : std::initializer_list<QWidget*>{CmbSet, CmbCvar, TxtValue, UpDown1, Label1, Label2,
                                                      Label3, OkButton})
        w->setEnabled(open);
}

CategoryLists SettingsListCommands::Views() const {
    return {CommandLine, Server, Network, Game, Q3Mod, nullptr, Bots_Settings, nullptr, pb, Info};
}

RowListView* SettingsListCommands::VisibleSettingsList() const {
    // Maps and CFG tabs hold no settings list.
    const CategoryLists views = Views();
    for (Category c : kSettingsCategories)
        if (MainTab::OfCategory(c) == TabMain->CurrentTab()) return *CategorySettings(views, c);
    return nullptr;
}

RowList<SettingRow>* SettingsListCommands::RowsShownBy(const RowListView* list) const {
    if (!list) return nullptr;
    const CategoryLists views = Views();
    for (Category c : kSettingsCategories)
        if (*CategorySettings(views, c) == list) return documents_().Document().Rows().Settings(c);
    return nullptr;
}

RowList<SettingRow>* SettingsListCommands::ShownListRows() const {
    return RowsShownBy(VisibleSettingsList());
}

// ---- The inline editor ----
// It holds the row it was loaded from as a persistent index of that row's model, so a commit never lands
// on another row: not after the row was deleted, not after the lists were reloaded, and not on another tab.

void SettingsListCommands::LoadRowIntoEditor(RowListView* list) {
    // The chosen row is the selected one; a click that selected nothing leaves the editor as it is.
    const int i = list->CurrentRow();
    const RowList<SettingRow>* model = RowsShownBy(list);
    if (i < 0 || !model) return;
    // Field by field: the description is not shown here, and of the help only what the box shows is read.
    CmbSet->setEditText(model->Field(i, &SettingRow::setType));
    CmbCvar->setEditText(model->Field(i, &SettingRow::cvar));
    TxtValue->setText(model->Field(i, &SettingRow::value));
    TxtHelp->setPlainText(
        ShownText(model->FieldStart(i, &SettingRow::help, kShownTextLength + 1), ShownLines::All));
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
    if (const int i = EditorRow(); i >= 0) {
        RowList<SettingRow>* model = ShownListRows();
        SettingRow row = model->At(i);
        row.setType = CmbSet->currentText();
        row.value = TxtValue->text();
        row.cvar = CmbCvar->currentText().toLower();
        model->Set(i, row);
    }
    // Every Ok marks the document, also where it wrote no row or changed no text.
    documents_().Document().MarkModified();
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

// ---- The lists' events ----

static const QLatin1String kThreeBlanks("   ");

void SettingsListCommands::ShowRowToolTip(RowListView* list) {
    if (!list) return;
    if (services_.options().Value().showToolTips == 0) {
        list->setToolTip(QString());
    } else {
        const int i = list->CurrentRow();
        // Of each field only what the tip can show is read.
        const auto shown = [&](QString SettingRow::*field) {
            return i >= 0 ? RowsShownBy(list)->FieldStart(i, field, kShownTextLength + 1) : QString();
        };
        const QString setType = shown(&SettingRow::setType);
        // Separator rows and untyped rows have nothing worth showing.
        if (i < 0 || setType.isEmpty() || setType == QLatin1String("//"))
            list->setToolTip(QString());
        else
            list->setToolTip(ShownText(
                setType + kThreeBlanks + shown(&SettingRow::cvar) + kThreeBlanks + shown(&SettingRow::value),
                ShownLines::All));
    }
}

void SettingsListCommands::CmdCalculator_Click() { services_.dialogs().ShowModal(&windows_.bandWith()); }

void SettingsListCommands::PopupMenu(QMenu* menu) { services_.dialogs().Popup(menu, QCursor::pos()); }

// ---- Edit menu ----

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
            const SettingRow row = RowsShownBy(list)->At(selected);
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
    RowList<SettingRow>* model = RowsShownBy(list);
    const int selected = list->CurrentRow();
    model->Insert(selected >= 0 ? selected + 1 : model->Count(), row);
}

void SettingsListCommands::ReplaceSelectedSetting(const SettingRow& row) {
    RowListView* list = VisibleSettingsList();
    // The dialog's Ok marks the document also when the row comes back unchanged.
    if (WriteOverSelectedRow(list, RowsShownBy(list), row)) documents_().Document().MarkModified();
}

void SettingsListCommands::DeleteSettingRow() {
    if (RowListView* list = VisibleSettingsList()) {
        // A list with rows but none selected is treated as empty: nothing is removed on a guess.
        if (const int selected = list->CurrentRow(); selected >= 0) {
            // The list would hand the selection to a neighbour, which the next Delete would remove and the
            // editor would load although nobody chose it: the choice goes before the row.
            list->SelectRow(-1);
            list->setCurrentIndex({});
            RowsShownBy(list)->Remove(selected);
            list->setToolTip(QString());
            TxtHelp->clear();
        } else {
            services_.dialogs().Message(window, QStringLiteral("There is noting to delete"), MsgButtons::Ok,
                                        MsgIcon::Information);
        }
    }
}
