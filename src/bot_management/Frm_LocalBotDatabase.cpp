// The local bot database window: its list, buttons, menu and the file BotBase.dat behind them.
#include "bot_management/Frm_LocalBotDatabase.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "bot_management/BotDatabaseFile.h"
#include "bot_management/BotDatabaseWindow.h"
#include "bot_management/DrawColorName.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "records/ListRows.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "widgets/Controls.h"
#include "widgets/ListView.h"
#include "widgets/MenuItems.h"
#include "widgets/Pictures.h"

namespace {

const QString kFileName = QStringLiteral("BotBase.dat");
const QString kErrorSource = QStringLiteral("Frm_LocalBotDatabase");
constexpr int kClientWidth = 6015;
constexpr int kClientHeight = 6165;

std::vector<BotEntry> ListBots(const QTreeWidget* list) {
    std::vector<BotEntry> bots;
    bots.reserve(static_cast<size_t>(list->topLevelItemCount()));
    for (int i = 0; i < list->topLevelItemCount(); ++i) bots.push_back(ReadBotRow(list->topLevelItem(i)));
    return bots;
}

}  // namespace

Frm_LocalBotDatabase::Frm_LocalBotDatabase(Services& services)
    : FixedDialog(QStringLiteral("Frm_LocalBotDatabase"), kClientWidth, kClientHeight,
                  services.MainWindowLookup()),
      services_(services) {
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
    LocalBots = MakeBotDatabaseList(client, "LocalBots", {120, 480, 5775, 5175});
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
    connect(LocalBots, &ListView::MouseUp, this, &Frm_LocalBotDatabase::LocalBots_Click);
    FillList();
}

void Frm_LocalBotDatabase::FillList() {
    const QIcon icon = ListIcon(3);
    QTreeWidget* list = LocalBots;
    ForEachBotDatabaseRow(loaded_,
                          [&](const BotEntry& bot) { list->addTopLevelItem(MakeBotItem(bot, icon)); });
    // From here on the list holds the database.
    loaded_ = {};
}

void Frm_LocalBotDatabase::Load() { LoadLocalDatabase(); }

QString Frm_LocalBotDatabase::FilePath() const { return services_.paths().Data(kFileName); }

void Frm_LocalBotDatabase::LoadLocalDatabase() {
    if (ControlsBuilt()) LocalBots->clear();
    loaded_ = {};
    keepOriginal_ = false;
    const QString path = FilePath();
    // A missing file is an empty database.
    if (!QFileInfo::exists(path)) return;
    FileBytesResult file = ReadRegularFile(path, kLocalBotDatabaseMaxBytes);
    if (!file.ok) {
        keepOriginal_ = true;
        // The exit reads it again to keep it as .bak first: what is no regular file, or is over the bound,
        // can never be kept, so nothing is written over it then.
        const QFileInfo info(path);
        const bool keepable = info.isFile() && info.size() <= kLocalBotDatabaseMaxBytes;
        ShowShortErrorBox(
            services_.dialogs(), 75, kErrorSource,
            (keepable ? QStringLiteral("%1 could not be read (%2). It is kept as %1.bak before it is "
                                       "next written.")
                      : QStringLiteral("%1 could not be read (%2). It is left as it is: the local bot "
                                       "database is not written at the exit, so bots added now are "
                                       "not kept."))
                .arg(kFileName, file.error));
        return;
    }
    loaded_ = ParseBotDatabase(std::move(file.bytes));
    // FillList empties loaded_.
    const bool stopped = loaded_.stopped;
    const int failedLine = loaded_.failedLine;
    keepOriginal_ = stopped || loaded_.extraFieldsDropped;
    if (ControlsBuilt()) FillList();
    if (stopped)
        ShowShortErrorBox(
            services_.dialogs(), 62, kErrorSource,
            QStringLiteral("Line %1 of %2 does not hold the five fields of a bot; it and the lines "
                           "after it were not read. The file is kept as %2.bak before it is next "
                           "written.")
                .arg(failedLine)
                .arg(kFileName));
}

void Frm_LocalBotDatabase::SaveLocalDatabase() {
    const QString path = FilePath();
    // A window never opened has its rows as they were read.
    const std::vector<BotEntry> bots = ControlsBuilt() ? ListBots(LocalBots) : BotDatabaseRows(loaded_);
    for (size_t i = 0; i < bots.size(); ++i) {
        const QString fault = BotDatabaseFieldFault(bots[i]);
        if (fault.isEmpty()) continue;
        ShowShortErrorBox(services_.dialogs(), 1001, kErrorSource,
                          QStringLiteral("%1 was not written: bot %2 (%3). %4, which the file cannot hold.")
                              .arg(kFileName)
                              .arg(i + 1)
                              .arg(bots[i].name, fault));
        return;
    }
    if (keepOriginal_ && QFileInfo::exists(path)) {
        // The unread rest of the file would be lost: keep the original beside it, or write nothing.
        QString error;
        if (!CopyFileAtomically(path, path + QStringLiteral(".bak"), &error, kLocalBotDatabaseMaxBytes)) {
            ShowShortErrorBox(
                services_.dialogs(), 75, kErrorSource,
                QStringLiteral("%1 was not written: its original could not be kept as %1.bak (%2).")
                    .arg(kFileName, error));
            return;
        }
    }
    keepOriginal_ = false;
    QString error;
    if (!WriteTextLines(path, SerializeBotDatabase(bots), &error))
        ShowShortErrorBox(services_.dialogs(), 75, kErrorSource,
                          QStringLiteral("%1 could not be written: %2").arg(kFileName, error));
}

void Frm_LocalBotDatabase::AddBotToConfig() {
    const QTreeWidgetItem* row = SelectedRow(LocalBots);
    if (!row) {
        services_.dialogs().Message(this, QStringLiteral("Select a bot first"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    emit AddBotToConfigRequested(ReadBotRow(row));
}

void Frm_LocalBotDatabase::DeleteLocalBot() {
    QTreeWidgetItem* row = SelectedRow(LocalBots);
    if (!row) {
        services_.dialogs().Message(this, QStringLiteral("Select a bot first"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    delete LocalBots->takeTopLevelItem(LocalBots->indexOfTopLevelItem(row));
    // Qt would hand the selection to a neighbour, which a second Delete would remove unasked.
    LocalBots->clearSelection();
    LocalBots->setCurrentItem(nullptr);
    UpdateCaption();
    ColorName->clear();
    LocalDatabaseChanged();
}

void Frm_LocalBotDatabase::LocalDatabaseChanged() {
    // After a load that stopped, only the exit writes, keeping the original as .bak first.
    if (!keepOriginal_) SaveLocalDatabase();
}

bool Frm_LocalBotDatabase::AddBotToLocalDatabase(const BotEntry& bot) {
    const QString fault = BotDatabaseFieldFault(bot);
    if (!fault.isEmpty()) {
        services_.dialogs().Message(
            nullptr,
            QStringLiteral("The bot \"%1\" was not added. %2, which the local bot database "
                           "cannot hold.")
                .arg(bot.name, fault),
            MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    LocalBots->addTopLevelItem(MakeBotItem(bot, ListIcon(3)));
    LocalDatabaseChanged();
    return true;
}

void Frm_LocalBotDatabase::SetAddToConfigEnabled(bool enabled) {
    MnuDatabase_Addbottoconfigfile->setEnabled(enabled);
    CmdAdd->setEnabled(enabled);
}

void Frm_LocalBotDatabase::UpdateCaption() {
    setWindowTitle(QStringLiteral("Local Bot Database (%1) Bots found").arg(LocalBots->topLevelItemCount()));
}

void Frm_LocalBotDatabase::LocalBots_Click() {
    const QTreeWidgetItem* row = SelectedRow(LocalBots);
    DrawColorName(ColorName, row ? ReadBotRow(row).name : QString());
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
