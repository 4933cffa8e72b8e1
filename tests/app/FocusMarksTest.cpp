// What a keyboard user sees: a control the Tab key reaches looks different while it has the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include "app/Frm_Tarvane.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "widgets/HoverButton.h"
#include "widgets/ProgramStyle.h"
#include "widgets/TabControl.h"

namespace {

const QByteArray kDoc = Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name|Its help|\r\n");

// The main window in the program's own style, as main() sets it; the test program's style comes back after.
struct FocusMarks : MainWindowFixture {
    QString previousStyle;

    void SetUp() override {
        previousStyle = QApplication::style()->name();
        QApplication::setStyle(new ProgramStyle);
        MainWindowFixture::SetUp();
        AddAndOpenDocument("Clan war", "Data17.tvx", kDoc);
        ASSERT_EQ(w->windowTitle(), "Tarvane - [Clan war]");
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(previousStyle)); }

    // The Tab key, pressed where the focus is, until it reaches the control.
    static bool TabTo(QWidget* control) {
        for (int i = 0; i < 40 && !control->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return control->hasFocus();
    }
};

}  // namespace

TEST_F(FocusMarks, EachControlTheTabKeyReachesShowsItHasTheFocus) {
    QWidget* tree = w->documents->Catalogue().fs_game;
    ASSERT_TRUE(tree->hasFocus());
    const QList<QWidget*> controls = {w->CmdBold, w->CmdNormal, w->CmdCalculator, w->TabMain, w->TxtHelp};
    QList<QImage> without;
    for (QWidget* c : controls) {
        ASSERT_TRUE(c->isVisible() && c->isEnabled()) << c->objectName().toStdString();
        without << c->grab().toImage();
    }
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* c = controls[i];
        SCOPED_TRACE(c->objectName().toStdString());
        ASSERT_TRUE(TabTo(c));
        EXPECT_TRUE(c->grab().toImage() != without[i]) << "no mark while it has the focus";
        QTest::keyClick(c, Qt::Key_Tab);
        ASSERT_FALSE(c->hasFocus());
        EXPECT_TRUE(c->grab().toImage() == without[i]) << "the mark stays after the focus left";
    }
}
