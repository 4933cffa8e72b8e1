#pragma once
// What the two bot database windows share: a menu bar over a fixed client area and the bot list's
// columns.
#include "platform/Twips.h"
#include "records/RowListModel.h"

class RowListView;
class QMenuBar;
class QWidget;

// Puts the menu bar across the top of the window and returns the client area below it, of the given
// size; the window is fixed to the size of both.
QWidget* PlaceMenuBarAndClient(QWidget* window, QMenuBar* menuBar, int clientWidthTwips,
                               int clientHeightTwips);
// A bot list over the bots: report view, an untitled icon column of 350 twips, then "Name", "Model",
// "Skill", "Team" at 1000 twips and "Delay" at 990.
RowListView* MakeBotDatabaseList(QWidget* parent, const char* name, const TwipRect& place,
                                 RowList<BotEntry>& bots);
