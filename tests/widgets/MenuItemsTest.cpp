// Menu items keep the captions as the source writes them, past ASCII too, and carry their names.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "widgets/MenuItems.h"

TEST(MenuItems, CaptionsPastAsciiShowAsWritten) {
    struct Case {
        const char* caption;  // UTF-8, as in the source
        QString shown;
    };
    const Case cases[] = {
        {"Add bot", QStringLiteral("Add bot")},
        {"Café", QString::fromUtf16(u"Caf\u00e9")},
        {"Über die Karte", QString::fromUtf16(u"\u00dcber die Karte")},
    };
    QMenu menu;
    for (const Case& c : cases) {
        QAction* a = AddMenuItem(&menu, c.caption, "MnuTest_Item");
        EXPECT_EQ(a->text().toStdString(), c.shown.toStdString());
        EXPECT_EQ(a->objectName(), QStringLiteral("MnuTest_Item"));
        EXPECT_EQ(menu.actions().last(), a);
    }
}

TEST(MenuItems, SeparatorsCarryTheirNames) {
    QMenu menu;
    AddMenuItem(&menu, "Add map", "MnuMaps_AddMap");
    QAction* sep = AddMenuSeparator(&menu, "MnuMaps_Sep1");
    EXPECT_TRUE(sep->isSeparator());
    EXPECT_EQ(menu.findChild<QAction*>(QStringLiteral("MnuMaps_Sep1")), sep);
    EXPECT_EQ(menu.actions().size(), 2);
}
