#pragma once
// The Maps tab's owner: it builds the rotation list Maps on the tab, its popup menu MnuMaps with Add map,
// Edit map, Remove map and Remove all maps, and answers the Edit menu on the Maps tab.
#include <QIcon>
#include <QObject>
#include <functional>

#include "documents/DocumentsLookup.h"
#include "services/TabEditCommands.h"

class Services;
class Frm_EditMap;
class RowListView;
template <typename Row>
class RowList;
struct RotationEntry;
class QAction;
class QMenu;
class QWidget;
class TabControl;

class MapsCommands : public QObject, public TabEditCommands {
    Q_OBJECT
  public:
    // scanForMaps runs the Options menu's "Scan for maps" and returns when the scanner is hidden again;
    // editMap finds the map picker, made on first use.
    MapsCommands(Services& services, QWidget* window, TabControl* TabMain, std::function<void()> scanForMaps,
                 std::function<Frm_EditMap&()> editMap, DocumentsLookup documents);

    RowListView* Maps = nullptr;  // on the Maps tab

    QMenu* MnuMaps = nullptr;  // popup only
    QAction* MnuMaps_AddMap = nullptr;
    QAction* MnuMaps_EditMap = nullptr;
    QAction* MnuMaps_Sep1 = nullptr;
    QAction* MnuMaps_RemoveMap = nullptr;
    QAction* MnuMaps_Sep2 = nullptr;
    QAction* MnuMaps_RemoveAllMap = nullptr;

    void Maps_MenuRequested();
    void Maps_DblClick();
    void MnuMaps_AddMap_Click();
    void MnuMaps_EditMap_Click();
    void MnuMaps_RemoveMap_Click();
    void MnuMaps_RemoveAllMap_Click();

    // The Edit menu on the Maps tab.
    void AddOnTab() override;
    void EditOnTab() override;
    void DeleteOnTab() override;

  private:
    // The scan offer when Maplist.dat is missing; false when the command is to end.
    bool OfferScan();
    void SelectMapFirst();
    // The map picker, wired to give its rows to this list.
    Frm_EditMap& Picker();
    void AppendMap(const RotationEntry& entry);
    // The picker's edit: over the selected row; without one nothing is written.
    void ReplaceSelectedMap(const RotationEntry& entry);

    Services& services_;
    QWidget* window_;
    std::function<void()> scanForMaps_;
    std::function<Frm_EditMap&()> editMap_;
    // The rows the list shows.
    RowList<RotationEntry>& Rotation() const;

    DocumentsLookup documents_;
};
