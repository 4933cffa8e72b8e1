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

void SettingsListCommands::JoinPeerLists(RowListView* manualBots, RowListView* maps) {
    lists.Manual_Bots = manualBots;
    lists.Maps = maps;
}

void SettingsListCommands::BuildLists() {
    DocumentRows& rows = documents_().Document().Rows();
    const struct {
        RowListView** list;
        RowList<SettingRow>& model;
        int tab;
        const char* name;
    } settings[] = {{&CommandLine, rows.CommandLine, MainTab::CommandLine, "CommandLine"},
                    {&Server, rows.Server, MainTab::Server, "Server"},
                    {&Network, rows.Network, MainTab::Network, "Network"},
                    {&Game, rows.Game, MainTab::Game, "Game"},
                    {&Q3Mod, rows.Q3Mod, MainTab::Mod, "Q3Mod"},
                    {&Bots_Settings, rows.Bots_Settings, MainTab::Bots, "Bots_Settings"},
                    {&pb, rows.pb, MainTab::Punkbuster, "pb"},
                    {&Info, rows.Info, MainTab::Info, "Info"}};
    for (const auto& s : settings) {
        *s.list = MakeRowListView(TabMain, s.model, s.name);
        TabMain->AddToTab(s.tab, *s.list);
    }
    // The bot and map lists join later (JoinPeerLists).
    lists = {CommandLine, Server, Network, Game, Q3Mod, nullptr, Bots_Settings, nullptr, pb, Info};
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
    for (RowListView* list : lists.Settings()) {
        connect(list, &QAbstractItemView::clicked, this, [this, list] { LoadRowIntoEditor(list); });
        connect(list, &RowListView::MouseUp, this,
                [this, list](int b, QPoint) { ShowRowToolTipAndMenu(list, b); });
        connect(list, &RowListView::DblClick, this, [this] { editOnTab(); });
    }
}

void SettingsListCommands::EnableEditor(bool open) {
    for (QWidget* w : std::initializer_list<QWidget*>{CmbSet, CmbCvar, TxtValue, UpDown1, Label1, Label2,
                                                      Label3, OkButton})
        w->setEnabled(open);
}
