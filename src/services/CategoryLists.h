#pragma once
// The main window's ten category lists: the in-memory form of the open document. The commands that
// read or fill them get this instead of the window.
#include <QList>

#include "widgets/ListView.h"

struct CategoryLists {
    ListView* CommandLine = nullptr;
    ListView* Server = nullptr;
    ListView* Network = nullptr;
    ListView* Game = nullptr;
    ListView* Q3Mod = nullptr;
    ListView* Manual_Bots = nullptr;
    ListView* Bots_Settings = nullptr;
    ListView* Maps = nullptr;
    ListView* pb = nullptr;
    ListView* Info = nullptr;

    // The ten lists in document order.
    QList<ListView*> All() const {
        return {CommandLine, Server, Network, Game, Q3Mod, Manual_Bots, Bots_Settings, Maps, pb, Info};
    }
    // The eight settings lists in document order.
    QList<ListView*> Settings() const {
        return {CommandLine, Server, Network, Game, Q3Mod, Bots_Settings, pb, Info};
    }
};

// Sizes the text columns of every category list that holds rows; the icon column and the hidden
// fourth column of the settings lists keep their widths.
void AutoSizeListColumns(const CategoryLists& lists);
