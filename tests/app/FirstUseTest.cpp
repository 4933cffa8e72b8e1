// What only a window of its own needs is made when the operator first opens that window, not at the start.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "map_rotation/Frm_EditMap.h"
#include "remote_console/Frm_Remote.h"
#include "support/MainWindowFixture.h"

namespace {

using FirstUse = MainWindowFixture;

TEST_F(FirstUse, TheConsoleTakesItsFixedPitchFontWhenFirstOpened) {
    Frm_Remote& r = t.app->FrmRemote();
    EXPECT_FALSE(QFontInfo(r.OntvData->font()).fixedPitch());
    TriggerMenu("MnuRun_StartRemoteControl");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    EXPECT_TRUE(QFontInfo(r.OntvData->font()).fixedPitch());
    EXPECT_EQ(r.OntvData->font().pointSizeF(), 8.25);
}

TEST_F(FirstUse, TheMapPickerHasItsDefaultPictureFromItsFirstShowing) {
    Frm_EditMap& picker = t.app->FrmEditMap();
    EXPECT_TRUE(picker.Pic_JPG->pixmap().isNull());
    // Before anything is painted, and before the catalogue load that the showing starts.
    picker.show();
    EXPECT_FALSE(picker.Pic_JPG->pixmap().isNull());
    EXPECT_EQ(picker.Pic_JPG->pixmap().toImage(), picker.DefaultPicture().toImage());
    picker.hide();
}

}  // namespace
