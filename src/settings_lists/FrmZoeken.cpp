/*
 * The cvar search window: BuildControls lays out the search box, the Search and Cancel buttons and
 * the hit list. Each non-spontaneous show clears the hit list through Form_Activate. Search clears
 * the list again, gives FindCvarHits one name reader per settings category, and shows a not-found
 * message when no hit comes back. Cancel only hides the window.
 */
#include "settings_lists/FrmZoeken.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "records/DocumentRows.h"
#include "services/Services.h"
#include "settings_lists/CvarSearch.h"
#include "widgets/Controls.h"

FrmZoeken::FrmZoeken(Services& services, SettingsListWindows windows)
    : FixedDialog(QStringLiteral("FrmZoeken"), 5790, 3315, services.MainWindowLookup()),
      services_(services),
      windows_(std::move(windows)) {}

void FrmZoeken::BuildControls() {
    Label1 = new QLabel(QStringLiteral("Search for cvar"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(TwipsToPixels(300), TwipsToPixels(360));
    Label1->adjustSize();

    TxtSearch = new QLineEdit(this);
    TxtSearch->setObjectName(QStringLiteral("TxtSearch"));
    TxtSearch->setGeometry(TwipRect{1680, 300, 2655, 285}.ToPixels());
    KeepClearOfCaption(Label1, TxtSearch);

    CmdSearch = MakeButton(this, "CmdSearch", "Search", {4560, 300, 1035, 315});
    CmdCancel = MakeButton(this, "CmdCancel", "Cancel", {4560, 720, 1035, 315});
    SetCloseButton(CmdCancel);

    LstGevonden = new QListWidget(this);
    LstGevonden->setObjectName(QStringLiteral("LstGevonden"));
    LstGevonden->setGeometry(TwipRect{180, 1320, 5415, 1815}.ToPixels());

    setTabOrder(TxtSearch, CmdSearch);
    setTabOrder(CmdSearch, CmdCancel);
    setTabOrder(CmdCancel, LstGevonden);

    connect(CmdSearch, &QPushButton::clicked, this, &FrmZoeken::CmdSearch_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmZoeken::CmdCancel_Click);
}

void FrmZoeken::Load() {}

void FrmZoeken::Form_Activate() { LstGevonden->clear(); }

void FrmZoeken::SearchCvarInLists() {
    // A new search replaces the last hits instead of adding to them.
    LstGevonden->clear();
    // The names are read where the rows hold them, packed; no other field of a row is unpacked.
    static constexpr int kCvarField = [] {
        // Worked out at compile time: the position of cvar among SettingRow's fields in its record
        // table, or -1 if no entry points at cvar.
        for (int i = 0; i < kFieldCount<SettingRow>; ++i)
            if (RecordTable<SettingRow>::kFields[i].member == &SettingRow::cvar) return i;
        return -1;
    }();
    QList<CvarNameList> lists;
    // One entry per settings category, holding that category's row count and a reader that takes a
    // row index from 0 to count-1.
    for (const Category c : kSettingsCategories) {
        const RowStore<SettingRow>* rows = &windows_.rows().Settings(c)->Rows();
        // The reader keeps a pointer to the store, so it reads the rows as they are when
        // FindCvarHits calls it.
        lists.append({static_cast<int>(rows->size()), [rows](int row) -> std::optional<QByteArrayView> {
                          return RowStore<SettingRow>::PackedField(rows->Packed(static_cast<size_t>(row)),
                                                                   kCvarField);
                      }});
    }
    const QStringList hits = FindCvarHits(lists, TxtSearch->text());
    LstGevonden->addItems(hits);
    // The message comes up whenever the list is still empty after adding the hits, and it quotes
    // the search text as typed.
    if (LstGevonden->count() == 0)
        services_.dialogs().Message(this, CvarNotFoundText(TxtSearch->text()), MsgButtons::Ok,
                                    MsgIcon::Information);
}

void FrmZoeken::CmdCancel_Click() { hide(); }

void FrmZoeken::showEvent(QShowEvent* e) {
    FixedDialog::showEvent(e);
    // The window is modal and only its own not-found box opens over it (after which the list is
    // empty anyway), so it becomes the active window exactly when it is shown.
    if (!e->spontaneous()) Form_Activate();
}
