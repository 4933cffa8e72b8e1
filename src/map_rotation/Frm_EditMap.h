#pragma once
// The map picker: one map-rotation row picked from the catalogue's nine game-type lists or typed, with
// three limits, a game type and a levelshot preview. The caption of CmdOk is the mode: exactly "Ok" gives
// the edited row back and closes; anything else ("Add") gives a new row and stays open. Its owner puts the
// rows into the document.
#include <QPixmap>
#include <optional>

#include "map_rotation/CBitmap.h"
#include "map_rotation/MapCatalogue.h"
#include "map_rotation/MapListModel.h"
#include "records/Rows.h"
#include "widgets/FixedDialog.h"

class Services;

class RowListView;
class PictureBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TabControl;

class Frm_EditMap : public FixedDialog {
    Q_OBJECT
  public:
    explicit Frm_EditMap(Services& services);
    // Load step, run once when start-up creates the window: nothing is read; the limit lists are filled
    // as the controls are built.
    void Load();

    // Presets made by Add map and Edit map before they show the dialog.
    void SetAddPresets();
    void SetEditPresets(const RotationEntry& row);

    // The steps of the dialog.
    void FillLimitCombos();
    void LoadMapCatalogue();     // on every showing
    void CommitRotationEntry();  // Ok
    void CmdCancel_Click();
    void SyncGameTypeToTab();  // tab change
    void CmbGameType_Click();
    void ShowLevelshot(int list);  // Click and key release of a list
    // Sets the game-type text as a command does: selecting an entry runs its Click.
    void SetGameType(const QString& text);
    bool EditMode() const;

    // The picture of a map without a levelshot, drawn on first use.
    const QPixmap& DefaultPicture() const;

    Control<QGroupBox> Frame1{this};
    Control<QWidget> TabHolder{this};
    Control<TabControl> SSTab1{this};
    // One view a tab, each over its own model of the catalogue's entries.
    ControlRow<RowListView, kMapListCount> Lists{this};
    // The entries of a tab's list, as the last load made them.
    MapListModel& ListModel(int list) { return models_[static_cast<size_t>(list)]; }
    const MapListModel& ListModel(int list) const { return models_[static_cast<size_t>(list)]; }
    Control<PictureBox> Pic_TGA{this};
    Control<QLabel> Pic_JPG{this};
    Control<QLabel> Label1{this};
    Control<QLineEdit> TxtMapNaam{this};
    Control<QLabel> Label5{this};
    Control<QComboBox> CmbGameType{this};
    Control<QGroupBox> Frame2{this};
    Control<QLabel> Label2{this};
    Control<QLabel> Label3{this};
    Control<QLabel> Label4{this};
    Control<QComboBox> Cmb_Timelimit{this};
    Control<QComboBox> Cmb_Fraglimit{this};
    Control<QComboBox> Cmb_Capturelimit{this};
    Control<QPushButton> CmdCancel{this};
    Control<QPushButton> CmdOk{this};

    // The game-type texts in list order; position = g_gametype number (0: not in the rotation).
    static const QStringList& GameTypes();

  signals:
    // A press of Ok: a new row in add mode, the edited row in edit mode.
    void MapAdded(const RotationEntry& entry);
    void MapEdited(const RotationEntry& entry);

  protected:
    void BuildControls() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    std::array<MapListModel, kMapListCount> models_;
    void ShowDefaultPicture();
    void PlaceLimitLabels();
    RowListView* MakeMapList(int tab, const char* name);
    // The entry a tab's view has selected, or nullptr.
    std::optional<MapListItem> SelectedEntry(int list) const;
    // Selects the first entry of each non-empty list but one (-1: of all).
    void SelectFirstEntries(int except);

    // The program's one bitmap painter; its current bitmap outlives each preview.
    CBitmap painter_;
    mutable QPixmap defaultPicture_;
    // The row an edit started from: Ok gives back what the dialog shows over it, and keeps the rest.
    std::optional<RotationEntry> editing_;
    // A game type loaded from a document that is none of the list's texts: kept as it was until one is
    // chosen.
    QString otherGameType_;
    quint64 showing_ = 0;

  protected:
    Services& services_;
};
