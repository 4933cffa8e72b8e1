// The internet bot database window: its two lists, buttons and menu, and the fetches behind them.
#include "bot_management/Frm_InetBotDatabase.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>

#include "bot_management/BotDatabaseWindow.h"
#include "bot_management/DrawColorName.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "bot_management/InternetBotDatabase.h"
#include "platform/Dialogs.h"
#include "platform/Processes.h"
#include "platform/TextFile.h"
#include "services/Downloader.h"
#include "services/Services.h"
#include "services/WebAddresses.h"
#include "widgets/Controls.h"
#include "widgets/MenuItems.h"
#include "widgets/Pictures.h"
#include "widgets/RowListView.h"

namespace {

// Used only for the downloaded index and databases.
const QString kDownloadFolder = QStringLiteral("botdatabase");
constexpr int kClientWidth = 7395;
constexpr int kClientHeight = 6165;

// The index gets the smaller bound; the same bound limits both the download and the later read of
// its copy, so a copy the download accepted is never refused as too long.
qint64 MaxBytesOf(const QString& fileName) {
    return fileName == kBotDatabaseIndexName ? kBotDatabaseIndexMaxBytes : kBotDatabaseMaxBytes;
}

}  // namespace

// The list model gets its icon and the centring of column 1 here, before BuildControls hands bots_
// to the view.
Frm_InetBotDatabase::Frm_InetBotDatabase(Services& services, BotWindows windows)
    : FixedDialog(QStringLiteral("Frm_InetBotDatabase"), kClientWidth, kClientHeight,
                  services.MainWindowLookup()),
      services_(services),
      windows_(std::move(windows)) {
    bots_.SetIcon(ListIcon(3));
    bots_.SetTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
}

// Each menu entry is connected to the same slot as its button, so menu and button always act
// alike.
void Frm_InetBotDatabase::BuildControls() {
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    MnuDatabase = MenuBar->addMenu(QStringLiteral("&Database"));
    MnuDatabase->setObjectName(QStringLiteral("MnuDatabase"));
    MnuDatabase_Addbottoconfigfile =
        AddMenuItem(MnuDatabase, "Add bot to config file", "MnuDatabase_Addbottoconfigfile");
    MnuDatabase_Addbottolocaldatabase =
        AddMenuItem(MnuDatabase, "Add bot to local database", "MnuDatabase_Addbottolocaldatabase");
    AddMenuSeparator(MnuDatabase, "MnuDatabase_Sep1");
    MnuDatabase_Putmeinthisdatabase =
        AddMenuItem(MnuDatabase, "Put me in this database", "MnuDatabase_Putmeinthisdatabase");
    AddMenuSeparator(MnuDatabase, "MnuDatabase_Sep2");
    MnuDatabase_Cancel = AddMenuItem(MnuDatabase, "Ok", "MnuDatabase_Cancel");

    QWidget* client = PlaceMenuBarAndClient(this, MenuBar, kClientWidth, kClientHeight);
    ColorName = MakeNameBox(client, "ColorName", {120, 0, 7155, 375});
    DBList = new QListWidget(client);
    DBList->setObjectName(QStringLiteral("DBList"));
    // With single selection, DBList_Click sees at most one item, so only one database is fetched
    // per choice.
    DBList->setSelectionMode(QAbstractItemView::SingleSelection);
    DBList->setGeometry(TwipRect{120, 480, 1335, 5175}.ToPixels());

    InternetBots = MakeBotDatabaseList(client, "InternetBots", {1500, 480, 5775, 5175}, bots_);
    // The filter catches key releases in the list; see eventFilter.
    InternetBots->installEventFilter(this);

    // Wide enough for their captions; the row lines up with the bot list's edges.
    CmdAdd = MakeButton(client, "CmdAdd", "Add bot to config file", {1500, 5760, 2295, 315});
    CmdAddToLocal = MakeButton(client, "CmdAddToLocal", "Add bot to local database", {3900, 5760, 2535, 315});
    CmdCancel = MakeButton(client, "CmdCancel", "Ok", {6540, 5760, 735, 315});

    connect(CmdAdd, &QPushButton::clicked, this, &Frm_InetBotDatabase::CmdAdd_Click);
    connect(CmdAddToLocal, &QPushButton::clicked, this, &Frm_InetBotDatabase::CmdAddToLocal_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &Frm_InetBotDatabase::CmdCancel_Click);
    connect(MnuDatabase_Addbottoconfigfile, &QAction::triggered, this, &Frm_InetBotDatabase::CmdAdd_Click);
    connect(MnuDatabase_Addbottolocaldatabase, &QAction::triggered, this,
            &Frm_InetBotDatabase::CmdAddToLocal_Click);
    connect(MnuDatabase_Putmeinthisdatabase, &QAction::triggered, this,
            &Frm_InetBotDatabase::MnuDatabase_Putmeinthisdatabase_Click);
    connect(MnuDatabase_Cancel, &QAction::triggered, this, &Frm_InetBotDatabase::CmdCancel_Click);
    // A selection by mouse or keyboard; the focus alone selects nothing.
    connect(DBList, &QListWidget::itemSelectionChanged, this, &Frm_InetBotDatabase::DBList_Click);
    // Any click, also one on the empty part that clears the selection, so the box follows the selection.
    connect(InternetBots, &RowListView::Clicked, this, &Frm_InetBotDatabase::InternetBots_Click);
}

// Nothing is fetched at start-up; the index is fetched when the window is shown.
void Frm_InetBotDatabase::Load() {}

QString Frm_InetBotDatabase::DownloadFolder() const { return services_.paths().Data(kDownloadFolder); }

void Frm_InetBotDatabase::showEvent(QShowEvent* e) {
    FixedDialog::showEvent(e);
    // Runs after the base showing, with LoadDatabaseList as the fetch step.
    FetchWhenShown(this, e, [this] { LoadDatabaseList(); });
}

// Escape and the close box take the same path as Ok.
void Frm_InetBotDatabase::reject() { CmdCancel_Click(); }

bool Frm_InetBotDatabase::Fetch(const QString& fileName) {
    // The name comes from the downloaded index: it becomes a file name and an address only when plain.
    if (!IsBotDatabaseFileName(fileName)) return false;
    const QString folder = DownloadFolder();
    // The user's alone, as everything in the data folder.
    if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
        !QFileInfo(folder).isDir())
        return false;
    // The size bound of this name is passed, so an over-long download fails here rather than at
    // reading.
    return services_.DownloadFile(BotDatabaseAddress(), BotDatabaseRequestPart(fileName), fileName, folder,
                                  MaxBytesOf(fileName));
}

bool Frm_InetBotDatabase::ReadCopy(const QString& fileName, QStringList* lines) const {
    // The lines are moved out even on failure; callers use them only when ok is true.
    TextReadResult copy = ReadTextLines(QDir(DownloadFolder()).filePath(fileName), MaxBytesOf(fileName));
    *lines = std::move(copy.lines);
    return copy.ok;
}

void Frm_InetBotDatabase::FetchFailed() {
    services_.dialogs().Message(this, kFileTransferError, MsgButtons::Ok, MsgIcon::Information);
    // Hiding after the message keeps a half-loaded window from staying open.
    hide();
}

void Frm_InetBotDatabase::LoadDatabaseList() {
    // Both lists, the caption and the name box are emptied first, so a failed fetch leaves no
    // stale databases or bots behind. The caption then counts 0 bots.
    DBList->clear();
    bots_.Clear();
    UpdateCaption();
    ColorName->clear();
    QStringList lines;
    // Short-circuit order: the copy is read only after a successful download.
    if (!Fetch(kBotDatabaseIndexName) || !ReadCopy(kBotDatabaseIndexName, &lines)) {
        FetchFailed();
        return;
    }
    DBList->addItems(ParseBotDatabaseIndex(lines));
}

void Frm_InetBotDatabase::LoadInternetDatabase(const QString& fileName) {
    // DBList is left as it is, so another database can be chosen after this one.
    bots_.Clear();
    ColorName->clear();
    QStringList lines;
    if (!Fetch(fileName) || !ReadCopy(fileName, &lines)) {
        FetchFailed();
        return;
    }
    // The bots are collected first and appended in one call, and the caption is updated after
    // that.
    RowStore<BotEntry> bots;
    for (const BotEntry& bot : ParseInternetBotDatabase(lines, fileName)) bots.push_back(bot);
    bots_.AppendRows(std::move(bots));
    UpdateCaption();
}

void Frm_InetBotDatabase::DBList_Click() {
    // Clearing DBList also signals a selection change; with nothing selected the size is 0 and no
    // fetch starts.
    const QList<QListWidgetItem*> chosen = DBList->selectedItems();
    if (chosen.size() == 1) LoadInternetDatabase(chosen.first()->text());
}

void Frm_InetBotDatabase::InternetBots_Click() {
    const int row = InternetBots->CurrentRow();
    // A row of -1 (no current row) draws an empty name and clears the box.
    DrawColorName(ColorName, row >= 0 ? bots_.At(row).name : QString());
}

bool Frm_InetBotDatabase::SelectedBotOrSay(BotEntry* bot) {
    const int row = InternetBots->CurrentRow();
    if (row < 0) {
        services_.dialogs().Message(this, QStringLiteral("Select a bot first"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return false;
    }
    *bot = bots_.At(row);
    return true;
}

void Frm_InetBotDatabase::AddBotToConfig() {
    BotEntry bot;
    // The document side receives the bot through the signal; this window never touches the
    // document itself.
    if (SelectedBotOrSay(&bot)) emit AddBotToConfigRequested(bot);
}

void Frm_InetBotDatabase::AddBotToLocalDatabase() {
    BotEntry bot;
    // The local database window does the add, including its own refusal message.
    if (SelectedBotOrSay(&bot)) windows_.localBotDatabase().AddBotToLocalDatabase(bot);
}

void Frm_InetBotDatabase::SetAddToConfigEnabled(bool enabled) {
    MnuDatabase_Addbottoconfigfile->setEnabled(enabled);
    CmdAdd->setEnabled(enabled);
}

void Frm_InetBotDatabase::UpdateCaption() { setWindowTitle(InternetBotDatabaseCaption(bots_.Count())); }

void Frm_InetBotDatabase::MnuDatabase_Putmeinthisdatabase_Click() {
    services_.processes().ShellOpen(HomePageAddress());
}

// Ok in the menu or button, the close box and Escape all end here, so the transfer is cancelled
// before the window hides.
void Frm_InetBotDatabase::CmdCancel_Click() {
    services_.GetFile().RestorePointer();
    services_.GetFile().Cancel();
    hide();
}

bool Frm_InetBotDatabase::eventFilter(QObject* watched, QEvent* e) {
    // Any key released in the list redraws the name, so the box follows the keyboard.
    if (watched == InternetBots && e->type() == QEvent::KeyRelease) InternetBots_Click();
    // The event is always passed on, so the list still handles the key itself.
    return FixedDialog::eventFilter(watched, e);
}
