// The Maps list's commands and the map picker, driven through real clicks and keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include "TgaFiles.h"
#include "map_rotation/Frm_EditMap.h"
#include "map_rotation/MapsCommands.h"
#include "map_rotation/PictureBox.h"
#include "platform/TextFile.h"
#include "server_config/ServerConfigCommands.h"
#include "services/MainTabs.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "widgets/TabControl.h"

namespace {

QString Key(const QString& key, const QString& value) { return key.leftJustified(23, u' ') + value; }

QByteArray Catalogue(std::initializer_list<std::array<const char*, 3>> entries) {
    QStringList lines;
    for (const auto& e : entries)
        lines << "{" << Key("map", QString("\"%1\"").arg(e[0]))
              << Key("longname", QString("\"%1\"").arg(e[1])) << Key("type", QString("\"%1\"").arg(e[2]))
              << "}"
              << "";
    return EncodeCp1252(lines.join("\r\n") + "\r\n");
}

QStringList Texts(const MapListModel& list) {
    QStringList t;
    for (int i = 0; i < list.Count(); ++i) t << list.At(i).text;
    return t;
}

QStringList Texts(const RowListView* list, int column) {
    QStringList t;
    for (int i = 0; i < RowCount(list); ++i) t << CellText(list, i, column);
    return t;
}

QStringList Row(const RowListView* list, int row) {
    const RotationEntry e = MapAt(list, row);
    return {e.map, e.timelimit, e.fraglimit, e.capturelimit, e.gametype};
}

// Gives a rotation row another map name, as a document could hold it.
void SetNameOf(const RowListView* list, int row, const QString& map) {
    RotationEntry e = MapAt(list, row);
    e.map = map;
    RowsOf<RotationEntry>(list).Set(row, e);
}

// Gives a rotation row another game type, as a document could hold it.
void SetGameTypeOf(const RowListView* list, int row, const QString& gametype) {
    RotationEntry e = MapAt(list, row);
    e.gametype = gametype;
    RowsOf<RotationEntry>(list).Set(row, e);
}

QImage SolidJpeg(QColor c) {
    QImage i(64, 64, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

QByteArray SolidTga(QColor c, int side = 8) {
    TgaFile f;
    f.width = f.height = uint16_t(side);
    f.data = Bgr(c).repeated(side * side);
    return f.Bytes();
}

bool Near(QRgb a, QColor b, int tolerance = 24) {
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance &&
           qAbs(qBlue(a) - b.blue()) <= tolerance;
}

const QByteArray kDocument = Bytes(
    "[Tarvane_6]\r\n0008|q3dm1|10|20||FFA\r\n0008|q3ctf1|15|0|8|CTF\r\n0008|odd|x||y|Don't use in map "
    "rotation\r\n");

struct MapPicker : MainWindowFixture {
    Frm_EditMap* picker = nullptr;

    void SetUp() override {
        MainWindowFixture::SetUp();
        picker = &t.app->FrmEditMap();
        t.folder.Write("Maplist.dat", Catalogue({{"q3dm7", "Temple", "ffa tourney"},
                                                 {"q3dm1", "Arena Gate", "ffa"},
                                                 {"q3ctf1", "Dueling Keeps", "ctf"},
                                                 {"q3ctf4", "Space", "ctf"},
                                                 {"a;b c", "Odd", "team"},
                                                 {"q3tourney1", "Power", "tourney"},
                                                 {"nothing", "N", "single"}}));
        const QString shots = t.folder.File("levelshots");
        QDir().mkpath(shots);
        SolidJpeg(QColor(0, 200, 0)).save(shots + "/q3dm1.jpg", "JPG");
        SolidJpeg(QColor(0, 0, 200)).save(shots + "/q3ctf1.jpg", "JPG");
        t.folder.Write("levelshots/q3dm7.tga", SolidTga(QColor(220, 0, 0)));
        t.folder.Write("levelshots/q3ctf4.tga", "not a picture");
        t.folder.Write("levelshots/q3tourney1.jpg", "not a picture");
    }
    void OpenDocumentOnMapsTab() {
        AddAndOpenDocument("Rotation", "Data5.tvx", kDocument);
        ASSERT_FALSE(w->TabMain->isHidden());
        QTest::mouseClick(w->TabMain, Qt::LeftButton, {}, w->TabMain->CaptionRect(6).center());
        ASSERT_EQ(w->TabMain->CurrentTab(), 6);
        t.app->Documents().Document().MarkUnmodified();
    }
    QPoint RowCentre(int row) { return RowPoint(w->mapsCommands->Maps, row); }
    void ClickRow(int row, Qt::MouseButton b = Qt::LeftButton) { ::ClickRow(w->mapsCommands->Maps, row, b); }
    // Runs the picker's showing as the modal loop does: its load step first.
    void ExpectPicker(std::function<void()> act) {
        t.dialogs.ExpectModal("Frm_EditMap", [act](QWidget*) {
            QApplication::processEvents();
            act();
        });
    }
    void ClickItem(RowListView* list, int row) {
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    // The map name of the entry a list highlights, or "".
    std::string Highlighted(int list) const {
        const int row = picker->Lists[list]->CurrentRow();
        return row < 0 ? "" : picker->ListModel(list).At(row).text.toStdString();
    }
    void ClickTab(int tab) {
        QTest::mouseClick(picker->SSTab1, Qt::LeftButton, {}, picker->SSTab1->CaptionRect(tab).center());
    }
    void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Chooses the next item of a combo's list with the keyboard, as the operator can.
    void ChooseNextItem(QComboBox* c) {
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Down);
    }
    QImage JpgShown() const { return picker->Pic_JPG->pixmap().toImage(); }
    bool ShowsDefault() const { return JpgShown() == picker->DefaultPicture().toImage(); }
};

}  // namespace

TEST_F(MapPicker, MapsListHasItsSixColumns) {
    ASSERT_EQ(w->mapsCommands->Maps->model()->columnCount(), 6);
    const QStringList captions = {"", "Map Name", "Timelimit", "Fraqlimit", "Capturelimit", "Gametype"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(w->mapsCommands->Maps->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        EXPECT_EQ(w->mapsCommands->Maps->columnWidth(c), TwipsToPixels(c == 0 ? 617 : 1764)) << c;
    }
}

TEST_F(MapPicker, PopupHoldsTheFourCommandsAndRemovesTheRightRow) {
    OpenDocumentOnMapsTab();
    for (const char* name : {"MnuMaps", "MnuMaps_AddMap", "MnuMaps_EditMap", "MnuMaps_Sep1",
                             "MnuMaps_RemoveMap", "MnuMaps_Sep2", "MnuMaps_RemoveAllMap"})
        EXPECT_NE(w->findChild<QObject*>(name), nullptr) << name;
    ClickRow(1);
    t.dialogs.ExpectPopup("Remove map");
    ClickRow(1, Qt::RightButton);
    EXPECT_EQ(Texts(w->mapsCommands->Maps, 1), (QStringList{"q3dm1", "odd"}));
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    // Nothing is selected afterwards: the next Remove asks for a selection.
    t.dialogs.ExpectMessage("Select a map first", MsgAnswer::Ok, MsgIcon::Information);
    TriggerMenu("MnuMaps_RemoveMap");
    t.dialogs.ExpectMessage("Are u sure to remove all maps ?", MsgAnswer::No, MsgIcon::Information);
    TriggerMenu("MnuMaps_RemoveAllMap");
    EXPECT_EQ(RowCount(w->mapsCommands->Maps), 2);
    t.dialogs.ExpectMessage("Are u sure to remove all maps ?", MsgAnswer::Yes);
    TriggerMenu("MnuMaps_RemoveAllMap");
    EXPECT_EQ(RowCount(w->mapsCommands->Maps), 0);
    // Asked also on an empty list, and Yes marks the document modified.
    t.app->Documents().Document().MarkUnmodified();
    t.dialogs.ExpectMessage("Are u sure to remove all maps ?", MsgAnswer::Yes);
    TriggerMenu("MnuMaps_RemoveAllMap");
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

TEST_F(MapPicker, EditMenuAndToolbarHandOverOnTheMapsTab) {
    OpenDocumentOnMapsTab();
    ClickRow(0);
    ClickToolbar("Delete");
    EXPECT_EQ(Texts(w->mapsCommands->Maps, 1), (QStringList{"q3ctf1", "odd"}));
    t.dialogs.ExpectMessage("Are u sure to remove all maps ?", MsgAnswer::Yes);
    TriggerMenu("MnuMaps_RemoveAllMap");
    // Empty list: Delete asks for a selection, Edit does nothing at all, even without a catalogue.
    QFile::remove(t.folder.File("Maplist.dat"));
    t.dialogs.ExpectMessage("Select a map first");
    TriggerMenu("MnuEdit_Delete");
    ClickToolbar("Edit");
    t.dialogs.ExpectMessage("Select a map first");
    QTest::mouseDClick(w->mapsCommands->Maps->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // Add reaches the picker through the scan offer, answered No here.
    t.dialogs.ExpectMessage("There are no maps found, Would you like searce for maps ?", MsgAnswer::No);
    ClickToolbar("Add");
    t.dialogs.VerifyDone();
}

TEST_F(MapPicker, AddModeAppendsEachChangeAndStaysOpen) {
    OpenDocumentOnMapsTab();
    ExpectPicker([&] {
        EXPECT_EQ(picker->CmdOk->text(), "Add");
        EXPECT_EQ(picker->SSTab1->CurrentTab(), 0);
        EXPECT_EQ(Texts(picker->ListModel(FFA_Maps)), (QStringList{"q3dm1", "q3dm7"}));
        EXPECT_EQ(Texts(picker->ListModel(TOUR_Maps)), (QStringList{"q3dm7", "q3tourney1"}));
        EXPECT_EQ(Texts(picker->ListModel(NotDetect_Maps)), QStringList{"nothing"});
        EXPECT_EQ(Texts(picker->ListModel(ALL_Maps)).size(), 5);
        EXPECT_EQ(picker->TxtMapNaam->text(), "q3dm1");
        EXPECT_TRUE(Near(JpgShown().pixel(5, 5), QColor(0, 200, 0)));  // q3dm1's levelshot
        EXPECT_EQ(picker->Label5->text(), "g_gametype 0");             // as the configuration writes FFA
        Click(picker->CmdOk);
        EXPECT_FALSE(picker->CmdOk->isEnabled());
        Click(picker->CmdOk);  // disabled: nothing
        // Typing into a limit keeps Ok off; an item chosen from its list turns it on.
        picker->Cmb_Timelimit->lineEdit()->selectAll();
        QTest::keyClicks(picker->Cmb_Timelimit->lineEdit(), "abc");
        EXPECT_FALSE(picker->CmdOk->isEnabled());
        ChooseNextItem(picker->Cmb_Fraglimit);
        EXPECT_TRUE(picker->CmdOk->isEnabled());
        Click(picker->CmdOk);
        // A list entry gives the name; "Don't use in map rotation" is stored as that text.
        ClickTab(MainTab::Server);
        EXPECT_EQ(picker->CmbGameType->currentText(), "Tournament");
        EXPECT_EQ(picker->Label5->text(), "g_gametype 1");
        ClickItem(picker->Lists[TOUR_Maps], 1);
        EXPECT_EQ(picker->TxtMapNaam->text(), "q3tourney1");
        picker->CmbGameType->setFocus();
        QTest::keyClick(picker->CmbGameType, Qt::Key_Home);
        EXPECT_EQ(picker->Label5->text(), "g_gametype (not in use)");
        Click(picker->CmdOk);
        Click(picker->CmdCancel);
        EXPECT_FALSE(picker->isVisible());
    });
    TriggerMenu("MnuMaps_AddMap");
    ASSERT_EQ(RowCount(w->mapsCommands->Maps), 6);
    EXPECT_EQ(Row(w->mapsCommands->Maps, 3), (QStringList{"q3dm1", "0", "0", "0", "FFA"}));
    EXPECT_EQ(Row(w->mapsCommands->Maps, 4), (QStringList{"q3dm1", "abc", "1", "0", "FFA"}));
    EXPECT_EQ(Row(w->mapsCommands->Maps, 5),
              (QStringList{"q3tourney1", "abc", "1", "0", "Don't use in map rotation"}));
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
    // The rows go into the document as they are.
    ASSERT_TRUE(w->documents->Document().SaveOpenDocument());
    EXPECT_TRUE(t.folder.Read("Data/Data5.tvx").contains(Bytes("0008|q3dm1|abc|1|0|FFA\r\n")));

    // The next Add returns to tab 0, whose first entry replaces the preset name.
    ExpectPicker([&] {
        EXPECT_EQ(picker->SSTab1->CurrentTab(), 0);
        EXPECT_EQ(picker->TxtMapNaam->text(), "q3dm1");
        EXPECT_TRUE(picker->CmdOk->isEnabled());
        Click(picker->CmdCancel);
    });
    ClickToolbar("Add");
}

// Each showing shows the catalogue as the file now holds it, none of an earlier showing's entries; the
// operator picks from a long list by a click far down, the keys and a double click, and Ok writes the map
// picked last.
TEST_F(MapPicker, EachShowingShowsTheCatalogueAsItIsNowAndTheOperatorPicksFromIt) {
    OpenDocumentOnMapsTab();
    ExpectPicker([&] {
        EXPECT_EQ(Texts(picker->ListModel(FFA_Maps)), (QStringList{"q3dm1", "q3dm7"}));
        Click(picker->CmdCancel);
    });
    TriggerMenu("MnuMaps_AddMap");

    // 300 maps, written last to first; q3dm1, the preset name, is not among them.
    QStringList lines;
    QStringList names;
    for (int i = 299; i >= 0; --i) {
        const QString map = QStringLiteral("m%1").arg(i, 3, 10, QChar(u'0'));
        lines << "{" << Key("map", '"' + map + '"') << Key("longname", "\"Long " + map + '"')
              << Key("type", "\"ffa\"") << "}"
              << "";
        names.prepend(map);
    }
    t.folder.Write("Maplist.dat", EncodeCp1252(lines.join("\r\n") + "\r\n"));
    ExpectPicker([&] {
        RowListView* ffa = picker->Lists[FFA_Maps];
        EXPECT_EQ(Texts(picker->ListModel(FFA_Maps)), names);
        EXPECT_EQ(ffa->model()->rowCount(), 300);
        EXPECT_TRUE(picker->ListModel(TOUR_Maps).Count() == 0 && picker->ListModel(CTF_Maps).Count() == 0);
        EXPECT_EQ(Highlighted(FFA_Maps), "");
        EXPECT_EQ(picker->TxtMapNaam->text(), "q3dm1");
        ClickItem(ffa, 250);
        EXPECT_EQ(Highlighted(FFA_Maps), "m250");
        EXPECT_EQ(picker->TxtMapNaam->text(), "m250");
        QTest::keyClick(ffa, Qt::Key_End);
        EXPECT_EQ(picker->TxtMapNaam->text(), "m299");
        QTest::keyClick(ffa, Qt::Key_Up);
        EXPECT_EQ(picker->TxtMapNaam->text(), "m298");
        QTest::keyClick(ffa, Qt::Key_Home);
        EXPECT_EQ(picker->TxtMapNaam->text(), "m000");
        DoubleClickRow(ffa, 3);
        EXPECT_EQ(Highlighted(FFA_Maps), "m003");
        EXPECT_EQ(picker->TxtMapNaam->text(), "m003");
        Click(picker->CmdOk);
        Click(picker->CmdCancel);
    });
    TriggerMenu("MnuMaps_AddMap");
    ASSERT_EQ(RowCount(w->mapsCommands->Maps), 4);
    EXPECT_EQ(Row(w->mapsCommands->Maps, 3), (QStringList{"m003", "0", "0", "0", "FFA"}));
}

TEST_F(MapPicker, EditModeRewritesTheSelectedRowAndCloses) {
    OpenDocumentOnMapsTab();
    ExpectPicker([&] {
        EXPECT_EQ(picker->CmdOk->text(), "Ok");
        EXPECT_EQ(picker->SSTab1->CurrentTab(), int(CTF_Maps));
        ASSERT_GE(picker->Lists[CTF_Maps]->CurrentRow(), 0);
        EXPECT_EQ(Highlighted(CTF_Maps), "q3ctf1");
        EXPECT_EQ(picker->TxtMapNaam->text(), "q3ctf1");
        EXPECT_EQ(picker->Cmb_Capturelimit->currentText(), "8");
        EXPECT_TRUE(Near(JpgShown().pixel(30, 30), QColor(0, 0, 200)));
        picker->TxtMapNaam->selectAll();
        QTest::keyClicks(picker->TxtMapNaam, "q3ctf9");
        Click(picker->CmdOk);
        EXPECT_FALSE(picker->isVisible());
    });
    ClickRow(1);
    QTest::mouseDClick(w->mapsCommands->Maps->viewport(), Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(Row(w->mapsCommands->Maps, 1), (QStringList{"q3ctf9", "15", "0", "8", "CTF"}));
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());

    // A row whose game type is none of the list's: shown blank and written back unchanged.
    SetGameTypeOf(w->mapsCommands->Maps, 2, "Freeze");
    ExpectPicker([&] {
        EXPECT_EQ(picker->CmbGameType->currentIndex(), -1);
        EXPECT_EQ(picker->TxtMapNaam->text(), "odd");
        Click(picker->CmdOk);
    });
    ClickRow(2);
    TriggerMenu("MnuEdit_Edit");
    EXPECT_EQ(Row(w->mapsCommands->Maps, 2), (QStringList{"odd", "x", "", "y", "Freeze"}));
}

// An edit hands the row back whole: Ok writes exactly what the picker shows into the row it was opened on
// and into no other, and keeps a game type the picker cannot show; Cancel and the title bar's close write
// nothing at all, and Escape does not close the picker.
TEST_F(MapPicker, EditWritesWhatItShowsIntoItsOwnRowAndADismissalWritesNothing) {
    OpenDocumentOnMapsTab();
    RowListView* maps = w->mapsCommands->Maps;
    // Rows and boxes as the fields joined with '|'.
    auto rows = [&] {
        std::vector<std::string> all;
        for (int i = 0; i < RowCount(maps); ++i) all.push_back(Row(maps, i).join('|').toStdString());
        return all;
    };
    const std::vector<std::string> before = rows();
    ASSERT_EQ(before[1], "q3ctf1|15|0|8|CTF");
    const QStringList edited = {"q3dm17", "25", "30", "5", "One Flag CTF"};
    auto shown = [&] {
        return QStringList{picker->TxtMapNaam->text(), picker->Cmb_Timelimit->currentText(),
                           picker->Cmb_Fraglimit->currentText(), picker->Cmb_Capturelimit->currentText(),
                           picker->CmbGameType->currentText()}
            .join('|')
            .toStdString();
    };
    // The name and the three limits typed by hand; the game type, unless kept, chosen with the keyboard.
    auto changeTheBoxes = [&](bool gameType) {
        TypeInto(picker->TxtMapNaam, edited[0]);
        TypeInto(picker->Cmb_Timelimit->lineEdit(), edited[1]);
        TypeInto(picker->Cmb_Fraglimit->lineEdit(), edited[2]);
        TypeInto(picker->Cmb_Capturelimit->lineEdit(), edited[3]);
        if (!gameType) return;
        picker->CmbGameType->setFocus();
        QTest::keyClick(picker->CmbGameType, Qt::Key_Down);  // CTF -> One Flag CTF
    };
    // A double click on row 1 opens the picker on it.
    auto editRow1 = [&](std::function<void()> steps) {
        ExpectPicker([&] {
            ASSERT_EQ(picker->CmdOk->text(), "Ok");
            ASSERT_EQ(picker->TxtMapNaam->text(), "q3ctf1");
            steps();
        });
        DoubleClickRow(maps, 1);
        QApplication::processEvents();
        t.dialogs.VerifyDone();
    };

    const std::pair<const char*, std::function<void()>> dismissals[] = {
        {"Cancel", [&] { Click(picker->CmdCancel); }},
        {"the title bar's close", [&] { picker->windowHandle()->close(); }},
        {"Escape, then Cancel",
         [&] {
             QTest::keyClick(picker->windowHandle(), Qt::Key_Escape);
             QApplication::processEvents();
             EXPECT_TRUE(picker->isVisible());  // Escape leaves the operator where they were
             EXPECT_EQ(shown(), edited.join('|').toStdString());
             Click(picker->CmdCancel);
         }},
    };
    for (const auto& [how, dismiss] : dismissals) {
        SCOPED_TRACE(how);
        QSignalSpy changed(&RowsOf<RotationEntry>(maps), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&RowsOf<RotationEntry>(maps), &QAbstractItemModel::rowsInserted);
        editRow1([&] {
            changeTheBoxes(true);
            ASSERT_EQ(shown(), edited.join('|').toStdString());
            dismiss();
            QApplication::processEvents();
            EXPECT_FALSE(picker->isVisible());
        });
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(inserted.count(), 0);
        EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    }

    editRow1([&] {
        changeTheBoxes(true);
        ASSERT_EQ(shown(), edited.join('|').toStdString());
        Click(picker->CmdOk);
        EXPECT_FALSE(picker->isVisible());
    });
    std::vector<std::string> after = before;
    after[1] = "q3dm17|25|30|5|One Flag CTF";
    EXPECT_EQ(rows(), after);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());

    // A game type none of the list's texts is shown blank: an edit of the other boxes keeps it.
    SetGameTypeOf(maps, 1, "Freeze");
    SetNameOf(maps, 1, "q3ctf1");
    after[1] = "q3ctf1|25|30|5|Freeze";
    ASSERT_EQ(rows(), after);
    t.app->Documents().Document().MarkUnmodified();
    editRow1([&] {
        changeTheBoxes(false);
        EXPECT_EQ(picker->CmbGameType->currentIndex(), -1);
        Click(picker->CmdOk);
    });
    after[1] = "q3dm17|25|30|5|Freeze";
    EXPECT_EQ(rows(), after);
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

TEST_F(MapPicker, ScanOfferAndCatalogueFailures) {
    OpenDocumentOnMapsTab();
    QFile::remove(t.folder.File("Maplist.dat"));
    t.dialogs.ExpectMessage("There are no maps found, Would you like searce for maps ?", MsgAnswer::No);
    TriggerMenu("MnuMaps_AddMap");
    EXPECT_EQ(RowCount(w->mapsCommands->Maps), 3);
    // Edit map with a selected row makes the same offer; No leaves the row as it was.
    ClickRow(1);
    t.dialogs.ExpectMessage("There are no maps found, Would you like searce for maps ?", MsgAnswer::No);
    QTest::mouseDClick(w->mapsCommands->Maps->viewport(), Qt::LeftButton, {}, RowCentre(1));
    t.dialogs.VerifyDone();
    EXPECT_EQ(Row(w->mapsCommands->Maps, 1), (QStringList{"q3ctf1", "15", "0", "8", "CTF"}));
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
    // Yes: the scanner, left with Cancel, then the picker all the same; the missing file is reported.
    t.dialogs.ExpectMessage("There are no maps found, Would you like searce for maps ?", MsgAnswer::Yes);
    t.dialogs.ExpectModal("Map Scanner");
    ExpectPicker([&] {
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(Texts(picker->ListModel(ALL_Maps)).size(), 5);
        EXPECT_EQ(picker->ListModel(FFA_Maps).Count(), 0);
        Click(picker->CmdCancel);
    });
    t.dialogs.ExpectMessage("Error \r\nTarvane\r\nFile not found: Maplist.dat\r\n53", MsgAnswer::Ok,
                            MsgIcon::Critical);
    TriggerMenu("MnuMaps_AddMap");
    // An empty catalogue: the box, then the picker closes itself.
    t.folder.Write("Maplist.dat", "");
    ExpectPicker([&] { EXPECT_FALSE(picker->isVisible()); });
    t.dialogs.ExpectMessage("There are no maps found, Goto [option/Scan for maps] in the menu");
    ClickRow(0);
    TriggerMenu("MnuMaps_EditMap");
    // A levelshot without a dot: the short box, and the picker stays open.
    t.folder.Write("Maplist.dat", Catalogue({{"q3dm1", "A", "ffa"}}));
    t.folder.Write("levelshots/README", "x");
    ExpectPicker([&] {
        EXPECT_TRUE(picker->isVisible());
        Click(picker->CmdCancel);
    });
    t.dialogs.ExpectMessage("Invalid procedure call or argument", MsgAnswer::Ok, MsgIcon::Critical);
    TriggerMenu("MnuMaps_AddMap");
}

TEST_F(MapPicker, ALoadThatHidesThePickerEndsItsModalLoop) {
    t.folder.Write("Maplist.dat", "");
    picker->SetAddPresets();
    t.dialogs.ExpectMessage("There are no maps found");
    bool timedOut = false;
    QTimer::singleShot(5000, picker, [&] {
        timedOut = true;
        picker->hide();
    });
    QtDialogs().ShowModal(picker);
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(picker->isVisible());
    // Coming back to the picker (activation) does not load again: only a new showing does.
    t.folder.Write("Maplist.dat", Catalogue({{"q3dm1", "A", "ffa"}}));
    picker->show();
    QApplication::processEvents();
    EXPECT_EQ(picker->ListModel(FFA_Maps).Count(), 1);
    picker->ListModel(FFA_Maps).Clear();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(picker, &activate);
    QApplication::processEvents();
    EXPECT_EQ(picker->ListModel(FFA_Maps).Count(), 0);
    picker->hide();
}

TEST_F(MapPicker, PreviewShowsJpegTgaOrTheDefaultAndHandlesFailuresPerList) {
    OpenDocumentOnMapsTab();
    ExpectPicker([&] {
        RowListView* ffa = picker->Lists[FFA_Maps];
        // JPEG: stretched over Pic_JPG, the box behind it black.
        ClickItem(ffa, 0);
        EXPECT_TRUE(picker->Pic_JPG->isVisible());
        EXPECT_TRUE(Near(JpgShown().pixel(5, 5), QColor(0, 200, 0)));
        EXPECT_EQ(picker->Pic_TGA->Shown().pixel(5, 5), qRgb(0, 0, 0));
        // The down arrow moves to q3dm7 and paints its TGA levelshot.
        QTest::keyClick(ffa, Qt::Key_Down);
        EXPECT_EQ(picker->TxtMapNaam->text(), "q3dm7");
        EXPECT_FALSE(picker->Pic_JPG->isVisible());
        EXPECT_TRUE(Near(picker->Pic_TGA->Shown().pixel(60, 60), QColor(220, 0, 0), 2));

        // A TGA that cannot be loaded shows the default picture over a clear box, on a list that goes on
        // after a failing step and on one that stops alike, and never the bitmap of the map shown before.
        TgaFile bigMap;
        bigMap.depth = 8;
        bigMap.width = bigMap.height = 4;
        bigMap.colorMapType = 1;
        bigMap.mapLength = 257;
        bigMap.mapEntrySize = 24;
        TgaFile tooLarge;
        tooLarge.imageType = 10;
        tooLarge.depth = 32;
        tooLarge.width = 4097;
        tooLarge.height = 1;
        tooLarge.data = (Raw({0xFF}) + Bgra(Qt::white)).repeated(33);
        const struct {
            const char* what;
            QByteArray bytes;
        } unloadable[] = {{"a colour map of 257 entries", bigMap.Bytes()},
                          {"a header without its pixels", SolidTga(QColor(220, 0, 0), 16).left(18)},
                          {"a size no levelshot has", tooLarge.Bytes()}};
        const struct { int tab, item; } q3dm7s[] = {{FFA_Maps, 1}, {TOUR_Maps, 0}};
        for (const auto& f : unloadable)
            for (const auto& at : q3dm7s) {
                SCOPED_TRACE(std::string(f.what) + " on tab " + std::to_string(at.tab));
                ClickTab(at.tab);
                t.folder.Write("levelshots/q3dm7.tga", SolidTga(QColor(220, 0, 0)));
                ClickItem(picker->Lists[at.tab], at.item);
                ASSERT_FALSE(picker->Pic_JPG->isVisible());
                t.folder.Write("levelshots/q3dm7.tga", f.bytes);
                ClickItem(picker->Lists[at.tab], at.item);
                EXPECT_TRUE(picker->Pic_JPG->isVisible());
                EXPECT_TRUE(ShowsDefault());
                EXPECT_EQ(picker->Pic_TGA->Shown().pixel(60, 60), qRgb(0, 0, 0));
            }

        // A JPEG that cannot be read: the default picture; TOUR_Maps leaves its visibility as it was.
        t.folder.Write("levelshots/q3dm7.tga", SolidTga(QColor(220, 0, 0)));
        ClickItem(picker->Lists[TOUR_Maps], 0);
        ClickItem(picker->Lists[TOUR_Maps], 1);
        EXPECT_TRUE(ShowsDefault());
        EXPECT_FALSE(picker->Pic_JPG->isVisible());
        // A map without a levelshot and a TGA that is not a TGA.
        ClickTab(MainTab::Punkbuster);
        EXPECT_TRUE(picker->Pic_JPG->isVisible());
        ClickItem(picker->Lists[NotDetect_Maps], 0);
        EXPECT_EQ(picker->TxtMapNaam->text(), "nothing");
        EXPECT_TRUE(ShowsDefault());
        ClickTab(MainTab::Game);
        ClickItem(picker->Lists[CTF_Maps], 1);
        EXPECT_EQ(picker->TxtMapNaam->text(), "q3ctf4");
        EXPECT_FALSE(picker->Pic_JPG->isVisible());

        // An empty list: CTF-like lists clear the box and show the default; TOUR_Maps changes only the
        // picture.
        picker->ListModel(CTF_Maps).Clear();
        picker->ListModel(TOUR_Maps).Clear();
        QTest::mouseClick(picker->Lists[CTF_Maps]->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        EXPECT_EQ(picker->SSTab1->CurrentTab(), 3);
        EXPECT_TRUE(picker->Lists[CTF_Maps]->isVisible());
        EXPECT_TRUE(picker->Pic_JPG->isVisible());
        EXPECT_EQ(picker->TxtMapNaam->text(), "q3ctf4");
        ClickTab(MainTab::Server);
        picker->Pic_JPG->setPixmap(QPixmap::fromImage(SolidJpeg(Qt::yellow)));
        picker->Pic_JPG->hide();
        QTest::mouseClick(picker->Lists[TOUR_Maps]->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        EXPECT_TRUE(ShowsDefault());
        EXPECT_FALSE(picker->Pic_JPG->isVisible());
        Click(picker->CmdCancel);
        EXPECT_FALSE(picker->Pic_JPG->isHidden());
    });
    TriggerMenu("MnuMaps_AddMap");
}

TEST_F(MapPicker, TheNameTheHighlightedEntryAndThePreviewAgreeOnOpeningAndOnEveryTab) {
    const QColor yellow(200, 200, 0), green(0, 200, 0), red(220, 0, 0), magenta(200, 0, 200);
    t.folder.Write("Maplist.dat", Catalogue({{"q3dm1", "Arena Gate", "ffa"},
                                             {"aggressor", "Aggressor", "ffa tourney"},
                                             {"q3dm7", "Temple", "tourney"},
                                             {"cbctf1", "Capture", "ctf"},
                                             {"q3ctf1", "Dueling Keeps", "ctf"},
                                             {"nothing", "N", "single"}}));
    SolidJpeg(yellow).save(t.folder.File("levelshots/aggressor.jpg"), "JPG");
    t.folder.Write("levelshots/cbctf1.tga", SolidTga(magenta));
    OpenDocumentOnMapsTab();
    // QColor() stands for the default picture.
    auto expectShown = [&](const char* name, QColor colour, const char* highlight = nullptr) {
        EXPECT_EQ(picker->TxtMapNaam->text().toStdString(), name);
        EXPECT_EQ(Highlighted(picker->SSTab1->CurrentTab()), highlight ? highlight : name) << "highlighted";
        if (!colour.isValid()) {
            EXPECT_TRUE(picker->Pic_JPG->isVisible());
            EXPECT_TRUE(ShowsDefault());
            return;
        }
        const QRgb shown =
            picker->Pic_JPG->isVisible() ? JpgShown().pixel(30, 30) : picker->Pic_TGA->Shown().pixel(60, 60);
        EXPECT_TRUE(Near(shown, colour)) << std::hex << shown;
    };
    ExpectPicker([&] {
        // Opened on the tab it last closed on: the preset name is the entry highlighted and previewed.
        ASSERT_EQ(picker->SSTab1->CurrentTab(), 0);
        expectShown("q3dm1", green);
        struct Step {
            const char* what;
            int tab;   // a tab to click, or -1
            int item;  // an item of the current list to click, or -1
            const char* name;
            QColor shown;
        } steps[] = {
            {"Tour: its first entry", TOUR_Maps, -1, "aggressor", yellow},
            {"a TGA levelshot clicked in the list", -1, 1, "q3dm7", red},
            {"CTF: a TGA levelshot", CTF_Maps, -1, "cbctf1", magenta},
            {"back to Tour: the entry clicked there", TOUR_Maps, -1, "q3dm7", red},
            {"a map without a levelshot", NotDetect_Maps, -1, "nothing", QColor()},
            {"ALL", ALL_Maps, -1, "aggressor", yellow},
            {"FFA", FFA_Maps, -1, "q3dm1", green},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            if (s.tab >= 0) ClickTab(s.tab);
            if (s.item >= 0) ClickItem(picker->Lists[picker->SSTab1->CurrentTab()], s.item);
            expectShown(s.name, s.shown);
        }
        Click(picker->CmdCancel);
    });
    TriggerMenu("MnuMaps_AddMap");

    // A preset name the tab's list lacks: nothing is highlighted and the preview is the default picture.
    t.folder.Write("Maplist.dat", Catalogue({{"aggressor", "Aggressor", "ffa"}}));
    ExpectPicker([&] {
        expectShown("q3dm1", QColor(), "");
        Click(picker->CmdCancel);
    });
    TriggerMenu("MnuMaps_AddMap");
}

TEST_F(MapPicker, EachLimitBoxOffersItsWholeRangeInOrder) {
    OpenDocumentOnMapsTab();
    ExpectPicker([&] {
        const struct {
            QComboBox* box;
            int last;
        } boxes[] = {
            {picker->Cmb_Timelimit, 60}, {picker->Cmb_Fraglimit, 100}, {picker->Cmb_Capturelimit, 100}};
        for (const auto& b : boxes) {
            SCOPED_TRACE(b.box->objectName().toStdString());
            QStringList expected;
            for (int i = 0; i <= b.last; ++i) expected << QString::number(i);
            QStringList items;
            for (int i = 0; i < b.box->count(); ++i) items << b.box->itemText(i);
            EXPECT_EQ(items, expected);
            EXPECT_EQ(b.box->currentText(), "0");
        }
        Click(picker->CmdCancel);
    });
    TriggerMenu("MnuMaps_AddMap");
}

TEST_F(MapPicker, EveryGameTypeSetsItsLabelAndEveryTabItsGameType) {
    OpenDocumentOnMapsTab();
    ExpectPicker([&] {
        // By position in the list: its text and the label it shows (FFA as the configuration writes it).
        const struct {
            const char* text;
            const char* label;
        } types[] = {{"Don't use in map rotation", "g_gametype (not in use)"},
                     {"Tournament", "g_gametype 1"},
                     {"FFA", "g_gametype 0"},
                     {"Team", "g_gametype 3"},
                     {"CTF", "g_gametype 4"},
                     {"One Flag CTF", "g_gametype 5"},
                     {"Overload", "g_gametype 6"},
                     {"Harvester", "g_gametype 7"}};
        ASSERT_EQ(picker->CmbGameType->count(), 8);
        picker->CmbGameType->setFocus();
        QTest::keyClick(picker->CmbGameType, Qt::Key_End);
        for (int position = 7; position >= 0; --position) {
            SCOPED_TRACE(position);
            if (position < 7) QTest::keyClick(picker->CmbGameType, Qt::Key_Up);
            EXPECT_EQ(picker->CmbGameType->currentIndex(), position);
            EXPECT_EQ(picker->CmbGameType->currentText().toStdString(), types[position].text);
            EXPECT_EQ(picker->Label5->text().toStdString(), types[position].label);
            // Shown whole: the label is as wide as its text in its own font, and its frame does not cut it.
            const QLabel* label = picker->Label5;
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_TRUE(label->parentWidget()->contentsRect().contains(label->geometry()));
        }

        // Each tab, reached from another one, sets its game type over "Don't use in map rotation".
        const struct {
            int tab;
            const char* gameType;
        } tabs[] = {
            {TOUR_Maps, "Tournament"},         {TEAM_Maps, "Team"},         {CTF_Maps, "CTF"},
            {OneFlagCTF_Maps, "One Flag CTF"}, {Overload_Maps, "Overload"}, {Harvester_Maps, "Harvester"},
            {NotDetect_Maps, "FFA"},           {ALL_Maps, "FFA"},           {FFA_Maps, "FFA"}};
        for (const auto& c : tabs) {
            SCOPED_TRACE(c.tab);
            picker->CmbGameType->setFocus();
            QTest::keyClick(picker->CmbGameType, Qt::Key_Home);
            ASSERT_EQ(picker->CmbGameType->currentIndex(), 0);
            ClickTab(c.tab);
            ASSERT_EQ(picker->SSTab1->CurrentTab(), c.tab);
            EXPECT_EQ(picker->CmbGameType->currentText().toStdString(), c.gameType);
        }
        Click(picker->CmdCancel);
    });
    TriggerMenu("MnuMaps_AddMap");
}

TEST_F(MapPicker, AMapNameTheWriterRefusesCanBePickedAndIsRefusedByName) {
    OpenDocumentOnMapsTab();
    ExpectPicker([&] {
        ClickTab(MainTab::Network);
        ClickItem(picker->Lists[TEAM_Maps], 0);
        EXPECT_EQ(picker->TxtMapNaam->text(), "a;b c");
        Click(picker->CmdOk);
        Click(picker->CmdCancel);
    });
    TriggerMenu("MnuMaps_AddMap");
    EXPECT_EQ(Row(w->mapsCommands->Maps, 3), (QStringList{"a;b c", "0", "0", "0", "Team"}));
    const ServerConfigWrite written = w->serverConfig->WriteServerConfig(false);
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.lastErrorText.contains("Maps")) << written.lastErrorText.toStdString();
}

TEST_F(MapPicker, TypingANameAfterAnAddAndEditingAnUnknownGameTypeEnableOk) {
    OpenDocumentOnMapsTab();
    ExpectPicker([&] {
        Click(picker->CmdOk);
        EXPECT_FALSE(picker->CmdOk->isEnabled());
        // A typed name is a change: Ok adds it.
        picker->TxtMapNaam->selectAll();
        QTest::keyClicks(picker->TxtMapNaam, "q3dm2");
        EXPECT_TRUE(picker->CmdOk->isEnabled());
        Click(picker->CmdOk);
        EXPECT_FALSE(picker->CmdOk->isEnabled());
        Click(picker->CmdCancel);
    });
    TriggerMenu("MnuMaps_AddMap");
    ASSERT_EQ(RowCount(w->mapsCommands->Maps), 5);
    EXPECT_EQ(Row(w->mapsCommands->Maps, 4), (QStringList{"q3dm2", "0", "0", "0", "FFA"}));
    // The edited row has the name the field still shows and a game type none of the list's: setting that
    // game type is a change too, so Ok is not left disabled by the add.
    SetGameTypeOf(w->mapsCommands->Maps, 4, "Freeze");
    t.app->Documents().Document().MarkUnmodified();
    ExpectPicker([&] {
        EXPECT_EQ(picker->TxtMapNaam->text(), "q3dm2");
        EXPECT_TRUE(picker->CmdOk->isEnabled());
        Click(picker->CmdOk);
        EXPECT_FALSE(picker->isVisible());
    });
    ClickRow(4);
    QTest::mouseDClick(w->mapsCommands->Maps->viewport(), Qt::LeftButton, {}, RowCentre(4));
    EXPECT_EQ(Row(w->mapsCommands->Maps, 4), (QStringList{"q3dm2", "0", "0", "0", "Freeze"}));
    // Ok wrote the row back as it was: no text changed, and the document is marked all the same.
    EXPECT_TRUE(t.app->Documents().Document().DocumentModified());
}

TEST_F(MapPicker, EachLimitCaptionStandsLevelWithItsBoxAndClearOfTheFrame) {
    picker->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    const std::pair<QLabel*, QComboBox*> rows[] = {{picker->Label2, picker->Cmb_Timelimit},
                                                   {picker->Label3, picker->Cmb_Fraglimit},
                                                   {picker->Label4, picker->Cmb_Capturelimit}};
    for (const auto& [label, box] : rows) {
        SCOPED_TRACE(label->text().toStdString());
        ASSERT_EQ(label->parentWidget(), picker->Frame2);
        ASSERT_EQ(box->parentWidget(), picker->Frame2);
        const QRect l = label->geometry(), b = box->geometry();
        EXPECT_LE(std::abs((l.top() + l.bottom()) - (b.top() + b.bottom())), 1)
            << "label " << l.top() << "-" << l.bottom() << ", box " << b.top() << "-" << b.bottom();
        // As far in from the frame's left edge as the boxes stand from its right edge, at least.
        EXPECT_GE(l.left(), picker->Frame2->width() - 1 - b.right());
        EXPECT_GE(b.left() - l.right(), 4);               // clear of its box
        EXPECT_EQ(l.width(), label->sizeHint().width());  // the caption whole
        EXPECT_GE(b.width(), box->minimumSizeHint().width());
        EXPECT_EQ(b.left(), picker->Cmb_Timelimit->x());  // the boxes stay one column
    }
    // The frame stays clear of the map lists beside it.
    const QRect tabs(picker->SSTab1->mapTo(picker->Frame1, QPoint(0, 0)), picker->SSTab1->size());
    EXPECT_GT(picker->Frame2->x(), tabs.right() + 3);
    picker->hide();
}

// Each entry of the picker's lists answers every column and role as a list entry given its name, long name
// and levelshot tag does: the name and long name as the two columns' texts, the tag as the first column's
// Qt::UserRole, nothing else.
TEST_F(MapPicker, EntriesAnswerAsItemsGivenTheirTextsAndTag) {
    OpenDocumentOnMapsTab();
    ExpectPicker([&] {
        const struct {
            int list;
            const char* text;
            const char* longName;
            const char* tag;
        } entries[] = {{FFA_Maps, "q3dm1", "Arena Gate", "q3dm1.jpg"},
                       {FFA_Maps, "q3dm7", "Temple", "q3dm7.tga"},
                       {CTF_Maps, "q3ctf4", "Space", "q3ctf4.tga"},
                       {NotDetect_Maps, "nothing", "N", ""},
                       {ALL_Maps, "q3tourney1", "Quake III Arena Map", "q3tourney1.jpg"}};
        for (const auto& e : entries) {
            SCOPED_TRACE(e.text);
            const MapListModel& list = picker->ListModel(e.list);
            const QModelIndexList found =
                list.match(list.index(0, 0), Qt::DisplayRole, QString(e.text), -1, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            const int row = found.first().row();
            ASSERT_EQ(list.columnCount(), 2);
            // What an entry given only its two texts and its tag answers.
            const auto expected = [&](int column, int role) -> QVariant {
                if (role == Qt::DisplayRole || role == Qt::EditRole)
                    return column == 0   ? QVariant(QString(e.text))
                           : column == 1 ? QVariant(QString(e.longName))
                                         : QVariant();
                if (role == Qt::UserRole && column == 0) return QString(e.tag);
                return {};
            };
            for (int column = 0; column < 4; ++column)
                for (const int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::UserRole),
                                       int(Qt::FontRole), int(Qt::DecorationRole)})
                    EXPECT_EQ(list.data(list.index(row, column), role), expected(column, role))
                        << column << " " << role;
            EXPECT_EQ(list.At(row), (MapListItem{e.text, e.longName, e.tag}));
        }
        Click(picker->CmdCancel);
    });
    TriggerMenu("MnuMaps_AddMap");
}

// The picker gives its rows back, one per Ok, and writes into no list: the Maps tab's owner does that.
TEST_F(MapPicker, GivesOneRowPerOkAndWritesNoListItself) {
    OpenDocumentOnMapsTab();
    std::vector<RotationEntry> added, edited;
    QObject::connect(picker, &Frm_EditMap::MapAdded, picker,
                     [&](const RotationEntry& e) { added.push_back(e); });
    QObject::connect(picker, &Frm_EditMap::MapEdited, picker,
                     [&](const RotationEntry& e) { edited.push_back(e); });
    const RotationEntry second = MapAt(w->mapsCommands->Maps, 1);

    picker->SetAddPresets();
    picker->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->ListModel(FFA_Maps).Count() > 0; }, 5000));
    QTest::mouseClick(picker->CmdOk, Qt::LeftButton);
    EXPECT_TRUE(picker->isVisible());
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].map, "q3dm1");
    EXPECT_EQ(added[0].gametype, "FFA");
    QTest::mouseClick(picker->CmdCancel, Qt::LeftButton);

    picker->SetEditPresets(second);
    picker->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Highlighted(CTF_Maps) == "q3ctf1"; }, 5000));
    picker->Cmb_Timelimit->setEditText(QStringLiteral("25"));
    QTest::mouseClick(picker->CmdOk, Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
    ASSERT_EQ(edited.size(), 1u);
    RotationEntry expected = second;
    expected.timelimit = QStringLiteral("25");
    EXPECT_EQ(edited[0], expected);
    EXPECT_EQ(added.size(), 1u);

    // The rotation is as the document loaded it.
    EXPECT_EQ(RowCount(w->mapsCommands->Maps), 3);
    EXPECT_EQ(MapAt(w->mapsCommands->Maps, 1), second);
    EXPECT_FALSE(t.app->Documents().Document().DocumentModified());
}
