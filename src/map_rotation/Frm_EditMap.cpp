// The map picker: controls, presets, Ok/Cancel, tab and field steps, the catalogue load and the preview.
#include "map_rotation/Frm_EditMap.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "map_rotation/DefaultLevelshot.h"
#include "map_rotation/MapCatalogue.h"
#include "map_rotation/PictureBox.h"
#include "map_rotation/TgaReader.h"
#include "platform/Dialogs.h"
#include "records/RecordFields.h"
#include "records/Rows.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "widgets/Controls.h"
#include "widgets/Pictures.h"
#include "widgets/RowListView.h"
#include "widgets/TabControl.h"

namespace {

const QStringList kTabCaptions = {"FFA",      "Tour",      "Team",       "CTF", "One Flag CTF",
                                  "Overload", "Harvester", "Not Detect", "ALL"};
const char* const kListNames[kMapListCount] = {"FFA_Maps",       "TOUR_Maps",       "TEAM_Maps",
                                               "CTF_Maps",       "OneFlagCTF_Maps", "Overload_Maps",
                                               "Harvester_Maps", "NotDetect_Maps",  "ALL_Maps"};
// Wider than the first design by this much, so that the tab captions and the long names are not cut.
constexpr double kWiden = 1200;
// The limit captions' distance from the left edge of their frame.
constexpr double kLimitLabelLeft = 120;
// The game-type label's text for "Don't use in map rotation", its longest.
const QString kGameTypeNotInUse = QStringLiteral("g_gametype (not in use)");
// The game type each tab sets when it becomes current.
const char* const kTabGameType[kMapListCount] = {"FFA",      "Tournament", "Team", "CTF", "One Flag CTF",
                                                 "Overload", "Harvester",  "FFA",  "FFA"};

}  // namespace

const QStringList& Frm_EditMap::GameTypes() {
    static const QStringList types = {"Don't use in map rotation",
                                      "Tournament",
                                      "FFA",
                                      "Team",
                                      "CTF",
                                      "One Flag CTF",
                                      "Overload",
                                      "Harvester"};
    return types;
}

Frm_EditMap::Frm_EditMap(Services& services)
    : FixedDialog(QStringLiteral("Frm_EditMap"), 6975 + kWiden, 5850, services.MainWindowLookup()),
      services_(services) {}

void Frm_EditMap::BuildControls() {
    Frame1 = new QGroupBox(QStringLiteral("Map Settings"), this);
    Frame1->setGeometry(TwipRect{120, 120, 6735 + kWiden, 5235}.ToPixels());
    TabHolder = new QWidget(Frame1);
    TabHolder->setGeometry(TwipRect{120, 240, 4275 + kWiden, 4875}.ToPixels());
    SSTab1 = new TabControl(kTabCaptions, 5, TabHolder);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(TwipRect{0, 0, 4215 + kWiden, 4815}.ToPixels());
    QFont tabFont = SSTab1->font();
    tabFont.setPointSizeF(qMin(tabFont.pointSizeF(), 8.0));
    SSTab1->setFont(tabFont);
    for (int l = 0; l < kMapListCount; ++l) Lists[l] = MakeMapList(l, kListNames[l]);

    Pic_TGA = new PictureBox(Frame1);
    Pic_TGA->setObjectName(QStringLiteral("Pic_TGA"));
    Pic_TGA->setGeometry(TwipRect{4560 + kWiden, 240, 1980, 1980}.ToPixels());
    Pic_JPG = new QLabel(Pic_TGA);
    Pic_JPG->setObjectName(QStringLiteral("Pic_JPG"));
    Pic_JPG->setScaledContents(true);
    Pic_JPG->setGeometry(
        QRect(Pic_TGA->contentsRect().topLeft(), TwipRect{0, 0, 1920, 1920}.ToPixels().size()));
    // Drawn when the picker is first opened.
    SetPictureWhenShown(Pic_JPG, [this] { return DefaultPicture(); });

    Label1 = MakeLabel(Frame1, "Label1", "Map Name", 4560 + kWiden, 2280);
    TxtMapNaam = MakeTextBox(Frame1, "TxtMapNaam", TwipRect{4560 + kWiden, 2520, 1935, 285});
    Label5 = MakeLabel(Frame1, "Label5", "g_gametype", 4560 + kWiden, 2940);
    // As wide as the box below it, or as its longest text in its font, whichever is wider: no text is cut.
    // Where the frame's edge would cut it, it moves left into the gap beside the tab pages.
    const QMargins margins = Label5->contentsMargins();
    Label5->setFixedWidth(std::max(
        TwipsToPixels(1935),
        Label5->fontMetrics().horizontalAdvance(kGameTypeNotInUse) + margins.left() + margins.right()));
    const int frameRight = Frame1->contentsRect().right() + 1;
    if (Label5->x() + Label5->width() > frameRight)
        Label5->move(std::max(TabHolder->geometry().right() + 1, frameRight - Label5->width()), Label5->y());
    CmbGameType = new QComboBox(Frame1);
    CmbGameType->setObjectName(QStringLiteral("CmbGameType"));
    CmbGameType->addItems(GameTypes());
    CmbGameType->setCurrentIndex(-1);
    CmbGameType->setGeometry(TwipRect{4560 + kWiden, 3180, 1935, 315}.ToPixels());
    CmbGameType->setToolTip(QStringLiteral(
        "This g_gametype is use in the map rotation so u can change the gametype when the map change"));

    Frame2 = new QGroupBox(Frame1);
    Frame2->setGeometry(TwipRect{4500 + kWiden, 3600, 2115, 1515}.ToPixels());
    Label2 = MakeLabel(Frame2, "Label2", "Timelimit", 60, 360);
    Label3 = MakeLabel(Frame2, "Label3", "Fraglimit", 60, 720);
    Label4 = MakeLabel(Frame2, "Label4", "Capturelimit", 60, 1080);
    Cmb_Timelimit = MakeCombo(Frame2, "Cmb_Timelimit", TwipRect{1260, 240, 780, 315});
    Cmb_Fraglimit = MakeCombo(Frame2, "Cmb_Fraglimit", TwipRect{1260, 660, 780, 315});
    Cmb_Capturelimit = MakeCombo(Frame2, "Cmb_Capturelimit", TwipRect{1260, 1080, 780, 315});
    for (QComboBox* c : {Cmb_Timelimit, Cmb_Fraglimit, Cmb_Capturelimit}) c->setEditText(QStringLiteral("0"));
    PlaceLimitLabels();

    CmdCancel = MakeButton(this, "CmdCancel", "Cancel", TwipRect{4620 + kWiden, 5460, 1035, 315});
    CmdOk = MakeButton(this, "CmdOk", "Ok", TwipRect{5760 + kWiden, 5460, 1035, 315});

    connect(CmdOk, &QPushButton::clicked, this, &Frm_EditMap::CommitRotationEntry);
    connect(CmdCancel, &QPushButton::clicked, this, &Frm_EditMap::CmdCancel_Click);
    SetCloseButton(CmdCancel);
    connect(SSTab1, &TabControl::CurrentChanged, this, [this] { SyncGameTypeToTab(); });
    connect(CmbGameType, &QComboBox::activated, this, [this] { CmbGameType_Click(); });
    // Only an item chosen from a limit's list counts; typing does not.
    for (QComboBox* c : {Cmb_Timelimit, Cmb_Fraglimit, Cmb_Capturelimit})
        connect(c, &QComboBox::activated, CmdOk, [this] { CmdOk->setEnabled(true); });
    connect(TxtMapNaam, &QLineEdit::textChanged, CmdOk, [this] { CmdOk->setEnabled(true); });
    FillLimitCombos();
}

// Each limit's caption stands level with its box and clear of the frame's left edge. Where the longest
// caption would then reach the boxes, the frame reaches further left by as much, so the boxes keep their
// width and place.
void Frm_EditMap::PlaceLimitLabels() {
    const std::pair<QLabel*, QComboBox*> rows[] = {
        {Label2, Cmb_Timelimit}, {Label3, Cmb_Fraglimit}, {Label4, Cmb_Capturelimit}};
    const int left = TwipsToPixels(kLimitLabelLeft);
    constexpr int gap = 6;
    int grow = 0;
    for (const auto& [label, box] : rows) grow = std::max(grow, left + label->width() + gap - box->x());
    if (grow > 0) {
        Frame2->setGeometry(Frame2->x() - grow, Frame2->y(), Frame2->width() + grow, Frame2->height());
        for (const auto& [label, box] : rows) box->move(box->x() + grow, box->y());
    }
    for (const auto& [label, box] : rows) label->move(left, box->y() + (box->height() - label->height()) / 2);
}

RowListView* Frm_EditMap::MakeMapList(int tab, const char* name) {
    auto* list = new RowListView(SSTab1);
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(&ListModel(tab));
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The long name takes the rest of the width: a click on it must not scroll the map name away.
    list->header()->setStretchLastSection(true);
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->setColumnWidth(0, TwipsToPixels(2540));
    list->setGeometry(TwipRect{60, 660, 3915 + kWiden, 4095}.ToPixels());
    SSTab1->AddToTab(tab, list);
    connect(list, &RowListView::LeftClicked, this, [this, tab] { ShowLevelshot(tab); });
    list->installEventFilter(this);
    return list;
}

std::optional<MapListItem> Frm_EditMap::SelectedEntry(int list) const {
    const int row = Lists[list]->CurrentRow();
    if (row < 0 || row >= ListModel(list).Count()) return std::nullopt;
    return ListModel(list).At(row);
}

void Frm_EditMap::SelectFirstEntries(int except) {
    for (int l = 0; l < kMapListCount; ++l)
        if (l != except && ListModel(l).Count() > 0) Lists[l]->SelectRow(0);
}

bool Frm_EditMap::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyRelease) {
        for (int l = 0; l < kMapListCount; ++l)
            if (watched == Lists[l]) ShowLevelshot(l);  // any key: the arrows move and preview
    }
    return FixedDialog::eventFilter(watched, e);
}

void Frm_EditMap::Load() {}

void Frm_EditMap::FillLimitCombos() {
    SSTab1->SetCurrentTab(0);
    for (int i = 0; i <= 60; ++i) Cmb_Timelimit->addItem(QString::number(i));
    for (int i = 0; i <= 100; ++i) {
        Cmb_Fraglimit->addItem(QString::number(i));
        Cmb_Capturelimit->addItem(QString::number(i));
    }
    for (QComboBox* c : {Cmb_Timelimit, Cmb_Fraglimit, Cmb_Capturelimit}) c->setEditText(QStringLiteral("0"));
}

bool Frm_EditMap::EditMode() const { return CmdOk->text() == QLatin1String("Ok"); }

void Frm_EditMap::SetGameType(const QString& text) {
    const int index = GameTypes().indexOf(text);
    if (index < 0) {
        // None of the list's texts (a row from a document): shown blank, and written back unchanged.
        otherGameType_ = text;
        CmbGameType->setCurrentIndex(-1);
        Label5->setText(QStringLiteral("g_gametype"));
        CmdOk->setEnabled(true);  // a game type set is a change, as for the list's texts
        return;
    }
    CmbGameType->setCurrentIndex(index);
    CmbGameType_Click();
}

void Frm_EditMap::CmbGameType_Click() {
    const int index = CmbGameType->currentIndex();
    if (index < 0) return;
    otherGameType_.clear();
    // The number the configuration gets: FFA is written as 0 (2 is the single-player mode).
    const int number = index == 2 ? 0 : index;
    Label5->setText(index == 0 ? kGameTypeNotInUse : QStringLiteral("g_gametype ") + QString::number(number));
    CmdOk->setEnabled(true);
}

void Frm_EditMap::SetAddPresets() {
    editing_.reset();
    TxtMapNaam->setText(QStringLiteral("q3dm1"));
    SetGameType(QStringLiteral("FFA"));
    CmdOk->setText(QStringLiteral("Add"));
}

void Frm_EditMap::SetEditPresets(const RotationEntry& row) {
    editing_ = row;
    CmdOk->setText(QStringLiteral("Ok"));
    for (int tab = 0; tab <= Harvester_Maps; ++tab)
        if (row.gametype == QLatin1String(kTabGameType[tab])) SSTab1->SetCurrentTab(tab);
    TxtMapNaam->setText(row.map);
    Cmb_Timelimit->setEditText(row.timelimit);
    Cmb_Fraglimit->setEditText(row.fraglimit);
    Cmb_Capturelimit->setEditText(row.capturelimit);
    SetGameType(row.gametype);
}

void Frm_EditMap::CommitRotationEntry() {
    RotationEntry entry = EditMode() && editing_ ? *editing_ : NewRecord<RotationEntry>();
    entry.map = TxtMapNaam->text();
    entry.timelimit = Cmb_Timelimit->currentText();
    entry.fraglimit = Cmb_Fraglimit->currentText();
    entry.capturelimit = Cmb_Capturelimit->currentText();
    entry.gametype = CmbGameType->currentIndex() < 0 ? otherGameType_ : CmbGameType->currentText();
    if (!EditMode()) {
        emit MapAdded(entry);
        CmdOk->setEnabled(false);
    } else {
        Pic_JPG->setVisible(true);
        hide();
        if (editing_) emit MapEdited(entry);
    }
}

void Frm_EditMap::CmdCancel_Click() {
    Pic_JPG->setVisible(true);
    hide();
}

void Frm_EditMap::SyncGameTypeToTab() {
    const int tab = SSTab1->CurrentTab();
    SetGameType(QString::fromLatin1(kTabGameType[tab]));
    // The name and the preview follow the entry the tab's list highlights, so the three never disagree.
    if (SelectedEntry(tab)) {
        ShowLevelshot(tab);
        return;
    }
    Pic_JPG->setPixmap(DefaultPicture());
    Pic_JPG->setVisible(true);
}

void Frm_EditMap::ShowDefaultPicture() { Pic_JPG->setPixmap(DefaultPicture()); }

const QPixmap& Frm_EditMap::DefaultPicture() const {
    if (defaultPicture_.isNull()) defaultPicture_ = DefaultLevelshot();
    return defaultPicture_;
}

void Frm_EditMap::showEvent(QShowEvent* e) {
    FixedDialog::showEvent(e);
    if (e->spontaneous()) return;  // the window manager showing it again is no new showing
    // Once per showing, after the modal loop has started, so that hiding from the load ends the showing.
    const quint64 showing = ++showing_;
    QMetaObject::invokeMethod(
        this,
        [this, showing] {
            if (isVisible() && showing == showing_) LoadMapCatalogue();
        },
        Qt::QueuedConnection);
}

void Frm_EditMap::LoadMapCatalogue() {
    Pic_TGA->Clear();
    ShowDefaultPicture();
    Pic_JPG->setVisible(true);

    // Each list takes what the load made of it, in order: the whole catalogue sorted, or, after a failure,
    // what was filled so far.
    MapCatalogueLoad r = LoadMapCatalogueFiles(services_.paths().StartDirectory());
    for (int l = 0; l < kMapListCount; ++l) ListModel(l).Reset(std::move(r.lists[l]));
    if (r.outcome == MapCatalogueLoad::EmptyCatalogue) {
        services_.dialogs().Message(
            this, QStringLiteral("There are no maps found, Goto [option/Scan for maps] in the menu"),
            MsgButtons::Ok, MsgIcon::Information);
        hide();
        return;
    }
    if (r.outcome == MapCatalogueLoad::Failed) {
        ShowShortErrorBox(services_.dialogs(), r.errorNumber, QStringLiteral("Tarvane"), r.errorDescription,
                          this);
        return;
    }
    if (!EditMode()) {
        SelectFirstEntries(-1);
        // A tab change takes the first entry's name; staying on tab 0 keeps the preset name, so the list
        // highlights that map when it has it, and nothing otherwise.
        if (SSTab1->CurrentTab() != 0) {
            SSTab1->SetCurrentTab(0);
            return;
        }
        const MapListModel& ffa = ListModel(FFA_Maps);
        const QString name = TxtMapNaam->text();
        for (int i = 0; i < ffa.Count(); ++i) {
            if (ffa.Text(i) != name) continue;
            Lists[FFA_Maps]->SelectRow(i);
            ShowLevelshot(FFA_Maps);
            return;
        }
        Lists[FFA_Maps]->selectionModel()->clear();
        return;
    }
    const int tab = SSTab1->CurrentTab();
    if (tab > Harvester_Maps) return;
    if (!editing_) return;
    const QString map = editing_->map;
    const MapListModel& entries = ListModel(tab);
    for (int i = 0; i < entries.Count(); ++i) {
        if (entries.Text(i) != map) continue;
        Lists[tab]->SelectRow(i);
        SelectFirstEntries(tab);
        Lists[tab]->setFocus();
        ShowLevelshot(tab);
    }
}

void Frm_EditMap::ShowLevelshot(int l) {
    // A failing step shows the default picture; two lists stop there, the others go on with the next step.
    const bool stops = l == TOUR_Maps || l == ALL_Maps;
    const std::optional<MapListItem> item = SelectedEntry(l);
    auto failed = [this] { ShowDefaultPicture(); };
    // N: the name.
    if (item) {
        TxtMapNaam->setText(item->text);
    } else {
        failed();
        if (stops) return;
    }
    // E: an empty tag takes the default picture; with no item the step fails and goes on as if a tag were
    // there.
    const QString tag = item ? item->levelshot : QString();
    if (!item) {
        failed();
    } else if (tag.isEmpty()) {
        Pic_TGA->Clear();
        ShowDefaultPicture();
        Pic_JPG->setVisible(true);
        return;
    }
    // X: "jpg" at the end takes the JPEG branch; a tag too short for the test fails.
    bool jpeg = true;
    if (item && tag.size() < 3) {
        failed();
        if (stops) return;
    } else if (item) {
        jpeg = tag.right(3) == QLatin1String("jpg");
    }
    const QString path =
        QDir(services_.paths().StartDirectory()).filePath(QStringLiteral("levelshots/") + tag);
    if (jpeg) {
        Pic_TGA->Clear();
        const QImage picture = item ? LoadLevelshotPicture(path) : QImage();
        if (picture.isNull()) {
            failed();
            if (stops) return;
        } else {
            Pic_JPG->setPixmap(QPixmap::fromImage(picture));
        }
        Pic_JPG->setVisible(true);
        return;
    }
    Pic_JPG->setVisible(false);
    Pic_TGA->Clear();
    TgaReader reader(painter_);
    if (!reader.LoadTGA(path)) {
        // Unreadable, refused or too large for memory: the default picture, never an earlier map's bitmap.
        ShowDefaultPicture();
        Pic_JPG->setVisible(true);
        return;
    }
    reader.DrawTGA(Pic_TGA);
}
