#include "settings_lists/SettingsListCommands.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "documents/DocumentCommands.h"
#include "platform/Twips.h"
#include "services/MainTabs.h"
#include "services/Services.h"
#include "settings_lists/FieldBoxes.h"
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
    connect(list, &RowListView::MouseUp, this,
            [this, list](int b, QPoint) { ShowRowToolTipAndMenu(list, b); });
    connect(list, &RowListView::DblClick, this, [this] { editOnTab(); });
}

void SettingsListCommands::EnableEditor(bool open) {
    for (QWidget* w : std::initializer_list<QWidget*>{CmbSet, CmbCvar, TxtValue, UpDown1, Label1, Label2,
                                                      Label3, OkButton})
        w->setEnabled(open);
}

RowListView* SettingsListCommands::VisibleSettingsList() const {
    // Maps and CFG tabs hold no settings list.
    const CategoryLists views = {CommandLine, Server,        Network, Game, Q3Mod,
                                 nullptr,     Bots_Settings, nullptr, pb,   Info};
    for (Category c : kSettingsCategories)
        if (MainTab::OfCategory(c) == TabMain->CurrentTab()) return *CategorySettings(views, c);
    return nullptr;
}
