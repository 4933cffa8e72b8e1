// Every caption readable whole at the default size with the desktop's font (DejaVu here and in CI).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "documents/Frm_AddCfgFile.h"
#include "services/MainTabs.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/TestApp.h"
#include "widgets/TabControl.h"

namespace {

// Room a button's bevel takes beside its caption.
int ButtonNeed(const QPushButton* b) {
    return b->fontMetrics().horizontalAdvance(b->text()) +
           2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin);
}

// A caption and the box beside or under it keep a few pixels apart.
constexpr int kGap = 3;

void ExpectLeftOf(const QWidget* caption, const QWidget* box) {
    EXPECT_LE(caption->geometry().right() + kGap, box->geometry().left())
        << caption->objectName().toStdString() << " runs into " << box->objectName().toStdString();
}

}  // namespace

// The program before its start: the test stores a window of normal size first.
using CaptionsBeforeStart = ProgramBeforeStart;

TEST_F(CaptionsBeforeStart, EveryTabCaptionFitsItsTabAtTheDefaultSize) {
    t.optionsStore->WriteOption("Window Status", "0");
    StartUp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    TabControl* tabs = w->TabMain;
    tabs->show();
    for (int selected = 0; selected < MainTab::Count; ++selected) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->CaptionRect(selected).center());
        ASSERT_EQ(tabs->CurrentTab(), selected);
        for (int tab = 0; tab < MainTab::Count; ++tab)
            EXPECT_LE(QFontMetrics(tabs->CaptionFont(tab)).horizontalAdvance(tabs->Caption(tab)),
                      tabs->CaptionRect(tab).width() - 2)
                << tabs->Caption(tab).toStdString() << " with " << tabs->Caption(selected).toStdString()
                << " selected";
    }
    // Where there is room the selected caption stands out in bold.
    w->resize(1200, 700);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->CaptionRect(0).center());
    EXPECT_TRUE(tabs->CaptionFont(0).bold());
}

// The started program with its main window shown.
struct CaptionsOnTheWindow : MainWindowFixture {};

TEST_F(CaptionsOnTheWindow, EditorsAndDialogsShowTheirTextsWhole) {
    Frm_EditVariable& cvar = t.app->FrmEditVariable();
    for (QComboBox* types :
         std::initializer_list<QComboBox*>{w->settingsCommands->CmbSet, cvar.Set_Settings}) {
        EXPECT_GE(types->width(), types->sizeHint().width()) << types->objectName().toStdString();
    }
    ExpectLeftOf(w->settingsCommands->CmbSet, w->settingsCommands->CmbCvar);
    ExpectLeftOf(w->settingsCommands->CmbCvar,
                 w->settingsCommands->TxtValue);  // the variable box may widen, never over the value box
    for (QPushButton* b : {cvar.Cmd_NulEen, cvar.Command1, cvar.Cmd_Help}) {
        EXPECT_GE(b->width(), ButtonNeed(b)) << b->text().toStdString();
        EXPECT_GE(b->height(), b->fontMetrics().height() + 4) << b->text().toStdString();
        ExpectLeftOf(b, cvar.TxtValue);
    }
    ExpectLeftOf(cvar.Set_Settings, cvar.Cmb_Cvar);

    FrmZoeken& search = t.app->FrmZoekenWindow();
    // Captions keep a few pixels from the box beside them and from the frame around them.
    EXPECT_LE(search.Label1->geometry().right() + 6, search.TxtSearch->geometry().left());
    Frm_AddCfgFile& addCfg = t.app->FrmAddCfgFile();
    EXPECT_LE(addCfg.Label1->geometry().bottom() + kGap, addCfg.Text1->geometry().top());
    QStyleOptionGroupBox frame;
    frame.initFrom(addCfg.Frame1);
    frame.text = addCfg.Frame1->title();
    frame.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect contents = addCfg.Frame1->style()->subControlRect(QStyle::CC_GroupBox, &frame,
                                                                  QStyle::SC_GroupBoxContents, addCfg.Frame1);
    EXPECT_GE(addCfg.Label1->y(), contents.top() + kGap);
    EXPECT_LE(addCfg.Text1->geometry().bottom() + kGap, contents.bottom());

    Frm_Settings& options = t.app->FrmSettings();
    options.show();
    QApplication::processEvents();
    const auto* letter = options.findChild<QLabel*>(QStringLiteral("LblLetter"));
    ASSERT_NE(letter, nullptr);
    EXPECT_GE(letter->width(), letter->sizeHint().width());
    ExpectLeftOf(letter, options.Txt_Cvar_String);
    options.hide();
}
