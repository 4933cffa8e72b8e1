// What only a window of its own needs is made when the operator first opens that window, not at the start.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "map_rotation/Frm_EditMap.h"
#include "remote_console/Frm_Remote.h"
#include "support/MainWindowFixture.h"

namespace {

using FirstUse = MainWindowFixture;

// A fixed-pitch face as the operator sees it: narrow and wide letters, digits and points take the same room.
// Qt's fixedPitch() reads a fontconfig tag that monospaced faces such as Noto Sans Mono do not carry.
bool LettersShareOneAdvance(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal wide = metrics.horizontalAdvance(QLatin1Char('W'));
    for (QChar c : QStringLiteral("iml.0 |"))
        if (qAbs(metrics.horizontalAdvance(c) - wide) > 0.01) return false;
    return true;
}

TEST_F(FirstUse, TheConsoleTakesItsFixedPitchFontWhenFirstOpened) {
    Frm_Remote& r = t.app->FrmRemote();
    EXPECT_FALSE(LettersShareOneAdvance(r.OntvData->font()))
        << QFontInfo(r.OntvData->font()).family().toStdString();
    TriggerMenu("MnuRun_StartRemoteControl");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    EXPECT_TRUE(LettersShareOneAdvance(r.OntvData->font()))
        << QFontInfo(r.OntvData->font()).family().toStdString();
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
