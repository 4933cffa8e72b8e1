// The Maps popup menu and its four commands over the rotation list.
#include "map_rotation/MapsCommands.h"

#include <QCursor>
#include <QDir>
#include <QMenu>

#include "documents/DocumentCommands.h"
#include "map_rotation/Frm_EditMap.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "services/CategoryLists.h"
#include "services/MainTabs.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "widgets/MenuItems.h"
#include "widgets/TabControl.h"

// Parented to the window, so it lives and dies with it.
MapsCommands::MapsCommands(Services& services, QWidget* window, TabControl* TabMain,
                           std::function<void()> scanForMaps, std::function<Frm_EditMap&()> editMap,
                           DocumentsLookup documents)
    : QObject(window),
      services_(services),
      window_(window),
      scanForMaps_(std::move(scanForMaps)),
      editMap_(std::move(editMap)),
      documents_(std::move(documents)) {
    // The list view is made only when the Maps tab is first shown; until then Maps stays null,
    // which is why the row commands test it before asking for the current row.
    TabMain->BuildWhenShown(MainTab::Maps, [this, TabMain] {
        Maps = MakeRowListView(TabMain, Rotation(), "Maps");
        TabMain->AddToTab(MainTab::Maps, Maps);
        connect(Maps, &RowListView::MenuRequested, this, &MapsCommands::Maps_MenuRequested);
        connect(Maps, &RowListView::DoubleClicked, this, &MapsCommands::Maps_DblClick);
    });

    // The menu is parented to the window, so it lives and dies with the window.
    MnuMaps = new QMenu(QStringLiteral("Maps"), window);
    MnuMaps->setObjectName(QStringLiteral("MnuMaps"));
    MnuMaps_AddMap = AddMenuItem(MnuMaps, "Add map", "MnuMaps_AddMap");
    MnuMaps_EditMap = AddMenuItem(MnuMaps, "Edit map", "MnuMaps_EditMap");
    MnuMaps_Sep1 = AddMenuSeparator(MnuMaps, "MnuMaps_Sep1");
    MnuMaps_RemoveMap = AddMenuItem(MnuMaps, "Remove map", "MnuMaps_RemoveMap");
    MnuMaps_Sep2 = AddMenuSeparator(MnuMaps, "MnuMaps_Sep2");
    MnuMaps_RemoveAllMap = AddMenuItem(MnuMaps, "Remove all maps", "MnuMaps_RemoveAllMap");
    connect(MnuMaps_AddMap, &QAction::triggered, this, &MapsCommands::MnuMaps_AddMap_Click);
    connect(MnuMaps_EditMap, &QAction::triggered, this, &MapsCommands::MnuMaps_EditMap_Click);
    connect(MnuMaps_RemoveMap, &QAction::triggered, this, &MapsCommands::MnuMaps_RemoveMap_Click);
    connect(MnuMaps_RemoveAllMap, &QAction::triggered, this, &MapsCommands::MnuMaps_RemoveAllMap_Click);
}

void MapsCommands::Maps_MenuRequested() { services_.dialogs().Popup(MnuMaps, QCursor::pos()); }

// A double click runs the menu's edit command, with its "Select a map first" message when no row
// is current.
void MapsCommands::Maps_DblClick() { MnuMaps_EditMap_Click(); }

void MapsCommands::AddOnTab() { MnuMaps_AddMap_Click(); }

// Unlike the menu command, this stays silent on an empty rotation instead of showing the message.
void MapsCommands::EditOnTab() {
    if (Rotation().Count() > 0) MnuMaps_EditMap_Click();
}

void MapsCommands::DeleteOnTab() { MnuMaps_RemoveMap_Click(); }

// True when the program folder's Maplist.dat exists, or when the operator answers Yes; Yes gives
// true even when no scan callback was set, so the picker then opens with whatever catalogue
// exists.
bool MapsCommands::OfferScan() {
    if (FileExists(QDir(services_.paths().StartDirectory()).filePath(QStringLiteral("Maplist.dat"))))
        return true;
    const MsgAnswer a = services_.dialogs().Message(
        window_, QStringLiteral("There are no maps found, Would you like searce for maps ?"),
        MsgButtons::YesNo, MsgIcon::Information);
    if (a != MsgAnswer::Yes) return false;
    if (scanForMaps_) scanForMaps_();
    return true;
}

void MapsCommands::SelectMapFirst() {
    services_.dialogs().Message(window_, QStringLiteral("Select a map first"), MsgButtons::Ok,
                                MsgIcon::Information);
}

void MapsCommands::MnuMaps_AddMap_Click() {
    if (!OfferScan()) return;
    Frm_EditMap& picker = Picker();
    picker.SetAddPresets();
    services_.dialogs().ShowModal(&picker);
}

void MapsCommands::MnuMaps_EditMap_Click() {
    // Row -1 stands for no view yet as well as for no current row.
    const int row = Maps ? Maps->CurrentRow() : -1;
    if (row < 0) {
        SelectMapFirst();
        return;
    }
    // The row is checked first, so an edit with no selection never offers a scan.
    if (!OfferScan()) return;
    Frm_EditMap& picker = Picker();
    picker.SetEditPresets(Rotation().At(row));
    services_.dialogs().ShowModal(&picker);
}

Frm_EditMap& MapsCommands::Picker() {
    Frm_EditMap& picker = editMap_();
    // Qt::UniqueConnection stops repeated calls on the same picker from stacking duplicate
    // connections, so one Ok appends or replaces once.
    connect(&picker, &Frm_EditMap::MapAdded, this, &MapsCommands::AppendMap, Qt::UniqueConnection);
    connect(&picker, &Frm_EditMap::MapEdited, this, &MapsCommands::ReplaceSelectedMap, Qt::UniqueConnection);
    return picker;
}

void MapsCommands::AppendMap(const RotationEntry& entry) { Rotation().Append(entry); }

void MapsCommands::ReplaceSelectedMap(const RotationEntry& entry) {
    // The selected row cannot change while the picker is modal. Ok marks the document also when the map
    // comes back unchanged.
    if (WriteOverSelectedRow(Maps, &Rotation(), entry)) documents_().Document().MarkModified();
}

void MapsCommands::MnuMaps_RemoveMap_Click() {
    const int row = Maps ? Maps->CurrentRow() : -1;
    if (row < 0) {
        SelectMapFirst();
        return;
    }
    // Remove uses the view's current row as an index into the rotation, so view rows and rotation
    // rows are taken to be in the same order.
    Rotation().Remove(row);
    // No neighbour is selected in its place: the next Remove acts only on a row the operator chose.
    Maps->SelectRow(-1);
    Maps->setCurrentIndex({});
}

void MapsCommands::MnuMaps_RemoveAllMap_Click() {
    const MsgAnswer a = services_.dialogs().Message(
        window_, QStringLiteral("Are u sure to remove all maps ?"), MsgButtons::YesNo, MsgIcon::Information);
    // Only Yes clears; any other answer leaves the list and the document untouched.
    if (a != MsgAnswer::Yes) return;
    Rotation().Clear();
    // Yes marks the document also when the list was empty already.
    documents_().Document().MarkModified();
}

// The document is looked up anew on each call, so every command acts on whichever document
// documents_ gives at that moment, not on one kept from construction.
RowList<RotationEntry>& MapsCommands::Rotation() const { return documents_().Document().Rows().Maps; }
