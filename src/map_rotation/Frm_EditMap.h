#pragma once
// The map picker: one map-rotation row picked from the catalogue's nine game-type lists or typed, with
// three limits, a game type and a levelshot preview. The caption of CmdOk is the mode: exactly "Ok"
// rewrites the selected row of the rotation list and closes; anything else ("Add") appends and stays open.
#include <QPixmap>

#include "documents/DocumentsLookup.h"
#include "map_rotation/CBitmap.h"
#include "map_rotation/MapCatalogue.h"
#include "widgets/FixedDialog.h"

class Services;

class ListView;
class PictureBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TabControl;
struct RotationEntry;

class Frm_EditMap : public FixedDialog {
    Q_OBJECT
  public:
    Frm_EditMap(Services& services, DocumentsLookup documents);
    // Load step, run once when start-up creates the window: FillLimitCombos.
    void Load();

    // The rotation list that Ok writes to, and the icon of its rows; set by the Maps commands.
    void SetRotationList(ListView* maps, const QIcon& rowIcon);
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

    QGroupBox* Frame1 = nullptr;
    QWidget* TabHolder = nullptr;
    TabControl* SSTab1 = nullptr;
    ListView* Lists[kMapListCount] = {};
    PictureBox* Pic_TGA = nullptr;
    QLabel* Pic_JPG = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TxtMapNaam = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* CmbGameType = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* Cmb_Timelimit = nullptr;
    QComboBox* Cmb_Fraglimit = nullptr;
    QComboBox* Cmb_Capturelimit = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdOk = nullptr;

    // The game-type texts in list order; position = g_gametype number (0: not in the rotation).
    static const QStringList& GameTypes();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void ShowDefaultPicture();
    void PlaceLimitLabels();
    ListView* MakeMapList(int tab, const char* name);

    // The program's one bitmap painter; its current bitmap outlives each preview.
    CBitmap painter_;
    mutable QPixmap defaultPicture_;
    ListView* rotation_ = nullptr;
    QIcon rowIcon_;
    // A game type loaded from a document that is none of the list's texts: kept as it was until one is
    // chosen.
    QString otherGameType_;
    quint64 showing_ = 0;

  protected:
    Services& services_;
    DocumentsLookup documents_;
};
