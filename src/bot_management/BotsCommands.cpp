// The bot list of the Bots tab: its events, its popup menu and the Database menu's commands.
#include "bot_management/BotsCommands.h"

#include <QCursor>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "bot_management/DrawColorName.h"
#include "bot_management/Frm_EditBot.h"
#include "bot_management/Frm_InetBotDatabase.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "documents/CatalogueTree.h"
#include "documents/CatalogueView.h"
#include "documents/DocumentCommands.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "services/CategoryLists.h"
#include "services/MainTabs.h"
#include "services/Services.h"
#include "widgets/MenuItems.h"
#include "widgets/RowListView.h"
#include "widgets/TabControl.h"

// The name box and both menus are built here, but the bot list only when the Bots tab is first
// shown, so Manual_Bots stays null until then.
BotsCommands::BotsCommands(Services& services, const Controls& controls, BotWindows windows,
                           DocumentsLookup documents)
    : QObject(controls.window),
      services_(services),
      windows_(std::move(windows)),
      documents_(std::move(documents)),
      c_(controls) {
    // The box under the list that DrawColorName fills with the selected bot's name.
    ColorName = new QLabel(c_.TabMain);
    ColorName->setObjectName(QStringLiteral("ColorName"));
    ColorName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ColorName->setAutoFillBackground(true);
    c_.TabMain->AddToTab(MainTab::Bots, ColorName);
    // Emptied with the list: a load, a switch of documents, Remove all bots.
    connect(&Bots(), &QAbstractItemModel::modelReset, ColorName, &QLabel::clear);
    // After the settings list below it, which its owner builds on the same tab.
    c_.TabMain->BuildWhenShown(MainTab::Bots, [this] { BuildList(); });

    // Also the list's popup menu: Manual_Bots_MenuRequested pops it up at the cursor.
    MnuBots = new QMenu(QStringLiteral("Bots"), c_.window);
    MnuBots->setObjectName(QStringLiteral("MnuBots"));
    MnuBots_AddBot = AddMenuItem(MnuBots, "Add bot", "MnuBots_AddBot");
    MnuBots_EditBot = AddMenuItem(MnuBots, "Edit bot", "MnuBots_EditBot");
    AddMenuSeparator(MnuBots, "MnuBots_Sep1");
    MnuBots_AddBotFromLocalDatabase =
        AddMenuItem(MnuBots, "Add bot from local database", "MnuBots_AddBotFromLocalDatabase");
    MnuBots_AddBotFromInternetDatabase =
        AddMenuItem(MnuBots, "Add bot from internet database", "MnuBots_AddBotFromInternetDatabase");
    AddMenuSeparator(MnuBots, "MnuBots_Sep2");
    MnuBots_AddBotToLocalDatabase =
        AddMenuItem(MnuBots, "Add bot to local database", "MnuBots_AddBotToLocalDatabase");
    AddMenuSeparator(MnuBots, "MnuBots_Sep3");
    MnuBots_RemoveBot = AddMenuItem(MnuBots, "Remove bot", "MnuBots_RemoveBot");
    AddMenuSeparator(MnuBots, "MnuBots_Sep4");
    MnuBots_RemoveAllBot = AddMenuItem(MnuBots, "Remove all bots", "MnuBots_RemoveAllBot");

    connect(MnuBots_AddBot, &QAction::triggered, this, &BotsCommands::MnuBots_AddBot_Click);
    connect(MnuBots_EditBot, &QAction::triggered, this, &BotsCommands::MnuBots_EditBot_Click);
    connect(MnuBots_AddBotFromLocalDatabase, &QAction::triggered, this,
            &BotsCommands::MnuBots_AddBotFromLocalDatabase_Click);
    connect(MnuBots_AddBotFromInternetDatabase, &QAction::triggered, this,
            &BotsCommands::MnuBots_AddBotFromInternetDatabase_Click);
    connect(MnuBots_AddBotToLocalDatabase, &QAction::triggered, this,
            &BotsCommands::MnuBots_AddBotToLocalDatabase_Click);
    connect(MnuBots_RemoveBot, &QAction::triggered, this, &BotsCommands::MnuBots_RemoveBot_Click);
    connect(MnuBots_RemoveAllBot, &QAction::triggered, this, &BotsCommands::MnuBots_RemoveAllBot_Click);

    StyleNameBox(ColorName);

    // These two go into the Database menu that the controls bring, not into the Bots menu.
    MnuDatabase_LocalBotDatabase =
        AddMenuItem(c_.MnuDatabase, "Local bot database", "MnuDatabase_LocalBotDatabase");
    MnuDatabase_InternetBotDatabase =
        AddMenuItem(c_.MnuDatabase, "Internet bot database", "MnuDatabase_InternetBotDatabase");
    connect(MnuDatabase_LocalBotDatabase, &QAction::triggered, this,
            &BotsCommands::MnuDatabase_LocalBotDatabase_Click);
    connect(MnuDatabase_InternetBotDatabase, &QAction::triggered, this,
            &BotsCommands::MnuDatabase_InternetBotDatabase_Click);
}

void BotsCommands::BuildList() {
    Manual_Bots = MakeRowListView(c_.TabMain, Bots(), "Manual_Bots");
    c_.TabMain->AddToTab(MainTab::Bots, Manual_Bots);
    RowListView* settings = c_.botsSettings();
    // The Tab key goes from the bot list to the settings below it.
    QWidget::setTabOrder(Manual_Bots, settings);
    RowListView* list = Manual_Bots;
    connect(list, &RowListView::FocusGained, this, &BotsCommands::Manual_Bots_GotFocus);
    // Any click, also one on the empty part that clears the selection, so the box follows the selection.
    connect(list, &RowListView::Clicked, this, &BotsCommands::Manual_Bots_Click);
    connect(list, &RowListView::DoubleClicked, this, &BotsCommands::Manual_Bots_DblClick);
    connect(list, &RowListView::MenuRequested, this, &BotsCommands::Manual_Bots_MenuRequested);
    // Key releases are caught so that moving the selection with the keys redraws the name box just
    // as a click does.
    list->installEventFilter(this);
    // Focus on the settings list clears the flag, so the tab's Add, Edit and Delete go to the
    // settings rows; focus going anywhere else leaves the flag as it was.
    connect(settings, &RowListView::FocusGained, this, [this] { manualBotsFocused_ = false; });
}

bool BotsCommands::eventFilter(QObject* watched, QEvent* e) {
    // The base result is returned, so the key release still reaches the list.
    if (watched == Manual_Bots && e->type() == QEvent::KeyRelease) Manual_Bots_KeyUp();
    return QObject::eventFilter(watched, e);
}

void BotsCommands::Manual_Bots_GotFocus() { manualBotsFocused_ = true; }

void BotsCommands::AddOnTab() {
    // The tab's commands go to whichever of the two lists last gained focus.
    if (manualBotsFocused_)
        MnuBots_AddBot_Click();
    else
        c_.settingsRows().AddOnTab();
}

void BotsCommands::EditOnTab() {
    if (manualBotsFocused_)
        MnuBots_EditBot_Click();
    else
        c_.settingsRows().EditOnTab();
}

void BotsCommands::DeleteOnTab() {
    if (manualBotsFocused_)
        MnuBots_RemoveBot_Click();
    else
        c_.settingsRows().DeleteOnTab();
}

void BotsCommands::Manual_Bots_Click() {
    const int row = Manual_Bots->CurrentRow();
    // With no current row the box is drawn with an empty name.
    DrawColorName(ColorName, row >= 0 ? Bots().At(row).name : QString());
}

void BotsCommands::Manual_Bots_KeyUp() { Manual_Bots_Click(); }

void BotsCommands::Manual_Bots_DblClick() { MnuBots_EditBot_Click(); }

void BotsCommands::Manual_Bots_MenuRequested() { services_.dialogs().Popup(MnuBots, QCursor::pos()); }

bool BotsCommands::SelectedBotOrSay() {
    // Also false while the list has not been built yet, and then the same message is shown.
    if (Manual_Bots && Manual_Bots->CurrentRow() >= 0) return true;
    services_.dialogs().Message(c_.window, QStringLiteral("Select a bot first"), MsgButtons::Ok,
                                MsgIcon::Information);
    return false;
}

void BotsCommands::MnuBots_AddBot_Click() {
    Frm_EditBot& dialog = EditDialog();
    // The dialog's signals are wired through EditDialog before it opens; an accepted add arrives
    // at AppendBot.
    dialog.SetAddMode();
    services_.dialogs().ShowModal(&dialog);
}

void BotsCommands::MnuBots_EditBot_Click() {
    if (!SelectedBotOrSay()) return;
    Frm_EditBot& dialog = EditDialog();
    dialog.SetEditMode(Bots().At(Manual_Bots->CurrentRow()));
    services_.dialogs().ShowModal(&dialog);
}

Frm_EditBot& BotsCommands::EditDialog() {
    Frm_EditBot& dialog = windows_.editBot();
    // EditDialog runs on every Add and Edit, and the dialog is the same object each time. Without
    // UniqueConnection every call would add another connection, and a single Ok would append the
    // bot once per earlier opening.
    connect(&dialog, &Frm_EditBot::BotAdded, this, &BotsCommands::AppendBot, Qt::UniqueConnection);
    connect(&dialog, &Frm_EditBot::BotEdited, this, &BotsCommands::ReplaceSelectedBot, Qt::UniqueConnection);
    return dialog;
}

// Always to the end of the list of the document that is current at the time.
void BotsCommands::AppendBot(const BotEntry& bot) { Bots().Append(bot); }

void BotsCommands::ReplaceSelectedBot(const BotEntry& bot) {
    // The selected row cannot change while the dialog is modal. Ok marks the document also when the bot
    // comes back unchanged.
    if (WriteOverSelectedRow(Manual_Bots, &Bots(), bot)) documents_().Document().MarkModified();
}

Frm_LocalBotDatabase& BotsCommands::LocalWindow() {
    Frm_LocalBotDatabase& window = windows_.localBotDatabase();
    // The window is the same object on every call, so the flag makes the connection once; a second
    // connection would append each requested bot twice.
    if (!localWired_) {
        localWired_ = true;
        connect(&window, &Frm_LocalBotDatabase::AddBotToConfigRequested, this, &BotsCommands::AppendBot);
    }
    return window;
}

Frm_InetBotDatabase& BotsCommands::InetWindow() {
    Frm_InetBotDatabase& window = windows_.inetBotDatabase();
    if (!inetWired_) {
        inetWired_ = true;
        connect(&window, &Frm_InetBotDatabase::AddBotToConfigRequested, this, &BotsCommands::AppendBot);
    }
    return window;
}

void BotsCommands::MnuBots_AddBotFromLocalDatabase_Click() {
    Frm_LocalBotDatabase& window = LocalWindow();
    // Enabled, since this command comes from the bot list of an open document.
    window.SetAddToConfigEnabled(true);
    services_.dialogs().ShowModal(&window);
}

void BotsCommands::MnuBots_AddBotFromInternetDatabase_Click() {
    Frm_InetBotDatabase& window = InetWindow();
    window.SetAddToConfigEnabled(true);
    services_.dialogs().ShowModal(&window);
}

void BotsCommands::MnuBots_AddBotToLocalDatabase_Click() {
    if (!SelectedBotOrSay()) return;
    // The selected bot goes into the local database through its window without the window being
    // shown.
    LocalWindow().AddBotToLocalDatabase(Bots().At(Manual_Bots->CurrentRow()));
}

void BotsCommands::MnuBots_RemoveBot_Click() {
    if (!SelectedBotOrSay()) return;
    Bots().Remove(Manual_Bots->CurrentRow());
    // The command selects no other row (Qt would pass the selection to a neighbour).
    Manual_Bots->SelectRow(-1);
    // The current index is cleared too and the name box emptied, since no row stays selected after
    // a removal.
    Manual_Bots->setCurrentIndex({});
    ColorName->clear();
}

void BotsCommands::MnuBots_RemoveAllBot_Click() {
    // Any answer but Yes leaves the list as it is.
    if (services_.dialogs().Message(c_.window, QStringLiteral("Are u sure to remove all bots ?"),
                                    MsgButtons::YesNo, MsgIcon::Information) != MsgAnswer::Yes)
        return;
    Bots().Clear();
    // Yes marks the document also when the list was empty already.
    documents_().Document().MarkModified();
}

// Resolved through documents_ on every call, so after a switch of documents each command acts on
// the new document's list.
RowList<BotEntry>& BotsCommands::Bots() const { return documents_().Document().Rows().Manual_Bots; }

bool BotsCommands::DocumentNodeSelected() const {
    const CatalogueTree& catalogue = documents_().Catalogue();
    const QModelIndexList selected = catalogue.fs_game->selectionModel()->selectedIndexes();
    // True only when the first selected node of the fs_game tree has a tag starting with "Data",
    // case-sensitive; with nothing selected it is false.
    return !selected.isEmpty() && catalogue.NodeTag(catalogue.Model().NodeOf(selected.first()))
                                      .startsWith(QLatin1String("Data"), Qt::CaseSensitive);
}

void BotsCommands::MnuDatabase_LocalBotDatabase_Click() {
    const bool document = DocumentNodeSelected();
    // With a document selected, the Bots tab is brought forward and adding to the configuration is
    // enabled; otherwise the window opens with adding disabled.
    if (document) c_.TabMain->SetCurrentTab(MainTab::Bots);
    Frm_LocalBotDatabase& window = LocalWindow();
    window.SetAddToConfigEnabled(document);
    services_.dialogs().ShowModal(&window);
}

void BotsCommands::MnuDatabase_InternetBotDatabase_Click() {
    const bool document = DocumentNodeSelected();
    // The same choice as for the local database: the Bots tab and adding to the configuration
    // follow whether a document node is selected.
    if (document) c_.TabMain->SetCurrentTab(MainTab::Bots);
    Frm_InetBotDatabase& window = InetWindow();
    window.SetAddToConfigEnabled(document);
    services_.dialogs().ShowModal(&window);
}
