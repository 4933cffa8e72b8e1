/*
 * Sizes the text columns of the ten category lists by pairing each view with a count of leading
 * columns, taken from the last text column of the record type that view shows.
 */
#include "services/CategoryLists.h"

#include "records/RecordFields.h"
#include "widgets/ListColumns.h"

void AutoSizeListColumns(const CategoryLists& lists) {
    // Counted from 1: the last column that shows a text of the row.
    constexpr int settings = kLastTextColumn<SettingRow> + 1;
    constexpr int bots = kLastTextColumn<BotEntry> + 1;
    constexpr int maps = kLastTextColumn<RotationEntry> + 1;
    // Only Manual_Bots and Maps hold rows other than settings rows, so only they get their own
    // count; the other eight share one.
    AutoSizeColumns({{lists.CommandLine, settings},
                     {lists.Server, settings},
                     {lists.Network, settings},
                     {lists.Game, settings},
                     {lists.Q3Mod, settings},
                     {lists.Manual_Bots, bots},
                     {lists.Bots_Settings, settings},
                     {lists.Maps, maps},
                     {lists.pb, settings},
                     {lists.Info, settings}});
}
