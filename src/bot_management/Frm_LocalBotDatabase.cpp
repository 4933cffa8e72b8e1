// The local bot database window: its list over the database's rows, its buttons and menu.
#include "bot_management/Frm_LocalBotDatabase.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "bot_management/BotDatabaseWindow.h"
#include "bot_management/DrawColorName.h"
#include "bot_management/LocalBotDatabase.h"
#include "platform/Dialogs.h"
#include "services/Services.h"
#include "widgets/Controls.h"
#include "widgets/MenuItems.h"
#include "widgets/RowListView.h"

namespace {

constexpr int kClientWidth = 6015;
constexpr int kClientHeight = 6165;

}  // namespace

Frm_LocalBotDatabase::Frm_LocalBotDatabase(Services& services, BotWindows windows)
    : FixedDialog(QStringLiteral("Frm_LocalBotDatabase"), kClientWidth, kClientHeight,
                  services.MainWindowLookup()),
      services_(services),
      windows_(std::move(windows)) {
    setWindowTitle(QStringLiteral("*"));
}

void Frm_LocalBotDatabase::BuildControls() {
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    MnuDatabase = MenuBar->addMenu(QStringLiteral("&Database"));
    MnuDatabase->setObjectName(QStringLiteral("MnuDatabase"));
    MnuDatabase_Addbottoconfigfile =
        AddMenuItem(MnuDatabase, "Add bot to config file", "MnuDatabase_Addbottoconfigfile");
    MnuDatabase_Deletebot = AddMenuItem(MnuDatabase, "Delete bot", "MnuDatabase_Deletebot");
    MnuDatabase_Sep1 = MnuDatabase->addSeparator();
    MnuDatabase_Sep1->setObjectName(QStringLiteral("MnuDatabase_Sep1"));
    MnuDatabase_Cancel = AddMenuItem(MnuDatabase, "Ok", "MnuDatabase_Cancel");

    QWidget* client = PlaceMenuBarAndClient(this, MenuBar, kClientWidth, kClientHeight);
    ColorName = MakeNameBox(client, "ColorName", {120, 0, 5775, 375});
    LocalBots = MakeBotDatabaseList(client, "LocalBots", {120, 480, 5775, 5175}, Database().Rows());
    LocalBots->installEventFilter(this);

    // The first two are wider than first drawn, so their captions fit with room to spare.
    CmdAdd = MakeButton(client, "CmdAdd", "Add bot to config file", {720, 5760, 2535, 315});
    CmdDelete = MakeButton(client, "CmdDelete", "Delete bot", {3360, 5760, 1275, 315});
    CmdCancel = MakeButton(client, "CmdCancel", "Ok", {4740, 5760, 1095, 315});

    connect(CmdAdd, &QPushButton::clicked, this, &Frm_LocalBotDatabase::CmdAdd_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &Frm_LocalBotDatabase::CmdDelete_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &Frm_LocalBotDatabase::CmdCancel_Click);
    SetCloseButton(CmdCancel);  // its Ok
    connect(MnuDatabase_Addbottoconfigfile, &QAction::triggered, this, &Frm_LocalBotDatabase::CmdAdd_Click);
    connect(MnuDatabase_Deletebot, &QAction::triggered, this, &Frm_LocalBotDatabase::CmdDelete_Click);
    connect(MnuDatabase_Cancel, &QAction::triggered, this, &Frm_LocalBotDatabase::CmdCancel_Click);
    // Any click, also one on the empty part that clears the selection, so the box follows the selection.
    connect(LocalBots, &RowListView::Clicked, this, &Frm_LocalBotDatabase::LocalBots_Click);
}

// The database is made, and reads its file, at the first look-up.
void Frm_LocalBotDatabase::Load() { Database(); }

void Frm_LocalBotDatabase::AddBotToConfig() {
    const int row = LocalBots->CurrentRow();
    if (row < 0) {
        services_.dialogs().Message(this, QStringLiteral("Select a bot first"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    emit AddBotToConfigRequested(Database().Rows().At(row));
}

void Frm_LocalBotDatabase::DeleteLocalBot() {
    const int row = LocalBots->CurrentRow();
    if (row < 0) {
        services_.dialogs().Message(this, QStringLiteral("Select a bot first"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    Database().Remove(row);
    // Qt would hand the selection to a neighbour, which a second Delete would remove unasked.
    LocalBots->selectionModel()->clear();
    UpdateCaption();
    ColorName->clear();
}

bool Frm_LocalBotDatabase::AddBotToLocalDatabase(const BotEntry& bot) { return Database().Add(bot); }

void Frm_LocalBotDatabase::SetAddToConfigEnabled(bool enabled) {
    MnuDatabase_Addbottoconfigfile->setEnabled(enabled);
    CmdAdd->setEnabled(enabled);
}

void Frm_LocalBotDatabase::UpdateCaption() {
    setWindowTitle(QStringLiteral("Local Bot Database (%1) Bots found").arg(Database().Rows().Count()));
}

void Frm_LocalBotDatabase::LocalBots_Click() {
    const int row = LocalBots->CurrentRow();
    DrawColorName(ColorName, row >= 0 ? Database().Rows().At(row).name : QString());
}

void Frm_LocalBotDatabase::showEvent(QShowEvent* e) {
    UpdateCaption();
    FixedDialog::showEvent(e);
}

bool Frm_LocalBotDatabase::eventFilter(QObject* watched, QEvent* e) {
    // Any key released in the list redraws the name, so the box follows the keyboard.
    if (watched == LocalBots && e->type() == QEvent::KeyRelease) LocalBots_Click();
    return FixedDialog::eventFilter(watched, e);
}
