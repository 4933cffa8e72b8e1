#pragma once
// The web addresses the program uses, in one place. The two download bases can be overridden by
// the environment (TARVANE_HOME_URL, TARVANE_BOTDB_URL), which the tests use.
#include <QString>

// The product's home page: the Help menu's and the about window's link, and the base of the
// update notice ("/updates/updates.dat"). No closing '/'.
QString HomePageAddress();
// The bot-database server; files lie under "/botdatabase/". No closing '/'.
QString BotDatabaseAddress();
// The game's official web site.
QString GameWebsiteAddress();
// The Fragmoor community web site.
QString FragmoorWebsiteAddress();
