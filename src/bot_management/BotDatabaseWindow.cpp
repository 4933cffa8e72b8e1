// The menu bar, client area and bot list of the bot database windows.
#include "bot_management/BotDatabaseWindow.h"

#include <QMenuBar>

#include "widgets/RowListView.h"

// The menu bar's own height hint decides the layout: the client area starts right under the bar,
// and the fixed window is the client's height plus the bar's, so a 25-pixel bar puts the client at
// y 25 and makes the window 25 pixels taller than it.
QWidget* PlaceMenuBarAndClient(QWidget* window, QMenuBar* menuBar, int clientWidthTwips,
                               int clientHeightTwips) {
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, TwipsToPixels(clientWidthTwips), menuHeight);
    auto* client = new QWidget(window);
    client->setGeometry(0, menuHeight, TwipsToPixels(clientWidthTwips), TwipsToPixels(clientHeightTwips));
    window->setFixedSize(TwipsToPixels(clientWidthTwips), TwipsToPixels(clientHeightTwips) + menuHeight);
    return client;
}

RowListView* MakeBotDatabaseList(QWidget* parent, const char* name, const TwipRect& place,
                                 RowList<BotEntry>& bots) {
    auto* list = new RowListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->SetReportView(&bots);
    // Six columns: the untitled icon column, then the five fields; each width in twips is turned
    // into pixels on its own.
    const int widths[6] = {350, 1000, 1000, 1000, 1000, 990};
    for (int c = 0; c < 6; ++c) list->setColumnWidth(c, TwipsToPixels(widths[c]));
    list->setGeometry(place.ToPixels());
    return list;
}
