// Reading Menu.dat at start-up: what the operator is told when it cannot be read, and where.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QWindow>

#include "app/App.h"
#include "app/Frm_Start.h"
#include "app/Frm_Tarvane.h"
#include "support/TestApp.h"

namespace {

// A Menu.dat that is no regular file names itself in its error box, and the box stands over the window
// that shows at that moment: the start window, or the main window where no start window shows. The main
// window is kept away from the screen's middle, where the start window shows.
TEST(CatalogueStart, AnUnreadableMenuDatIsNamedOverTheWindowThatShows) {
    const struct {
        const char* what;
        bool startWindow;
    } cases[] = {{"through the start window", true}, {"without a start window", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp t;
        QDir().mkpath(t.folder.File("Menu.dat/inside"));
        const std::pair<const char*, const char*> placement[] = {{"Window Status", "0"},
                                                                 {"Window Left", "0"},
                                                                 {"Window Top", "0"},
                                                                 {"Window Width", "9000"},
                                                                 {"Window Height", "4500"}};
        for (const auto& [key, value] : placement)
            t.optionsStore->WriteOption(QString::fromLatin1(key), QString::fromLatin1(value));
        QPoint boxCentre;
        QRect under;
        const auto atTheBox = [&](QWidget* box) {
            boxCentre = box->frameGeometry().center();
            under = c.startWindow ? t.app->FrmStart().frameGeometry() : box->parentWidget()->frameGeometry();
            if (!c.startWindow) {
                EXPECT_EQ(box->parentWidget()->objectName(), "Frm_Tarvane");
            }
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        };
        t.dialogs.ExpectRealMessage(
            "Description: Path/File access error: " + t.folder.File("Menu.dat") + ": ", atTheBox);
        if (c.startWindow) {
            ASSERT_TRUE(t.app->Start());
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return MainWindowMade() && t.app->FrmTarvane().isVisible(); }, 10000));
        } else {
            t.StartUp();
        }
        t.dialogs.VerifyDone();
        EXPECT_TRUE(under.contains(boxCentre))
            << boxCentre.x() << "," << boxCentre.y() << " not over " << under.x() << "," << under.y() << " "
            << under.width() << "x" << under.height();
    }
}

}  // namespace
