#include "services/CategoryLists.h"

#include "widgets/ListColumns.h"

void AutoSizeListColumns(const CategoryLists& lists) {
    AutoSizeColumns({{lists.CommandLine, 3},
                     {lists.Server, 3},
                     {lists.Network, 3},
                     {lists.Game, 3},
                     {lists.Q3Mod, 3},
                     {lists.Manual_Bots, 6},
                     {lists.Bots_Settings, 3},
                     {lists.Maps, 6},
                     {lists.pb, 3},
                     {lists.Info, 3}});
}
