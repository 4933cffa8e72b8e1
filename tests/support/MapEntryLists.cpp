// Records to and from a map-picker list's entries, through the catalogue's load.
#include "support/MapEntryLists.h"

#include <gtest/gtest.h>

#include <vector>

QList<MapListItem> ItemsOf(const MapEntries& entries) {
    QList<MapListItem> items;
    for (qsizetype i = 0; i < entries.size(); ++i) items << entries[i];
    return items;
}

MapEntries EntriesOf(const QList<MapListItem>& items) {
    // One catalogue entry a record, with no type: every one goes to the list of maps of no known type.
    QStringList lines, files;
    const auto key = [](const char* name, const QString& value) {
        return QString::fromLatin1(name).leftJustified(23, u' ') + '"' + value + '"';
    };
    for (const MapListItem& item : items) {
        lines << "{" << key("map", item.text) << key("longname", item.longName) << "}";
        if (!item.levelshot.isEmpty()) files << item.levelshot;
    }
    MapCatalogueLoad load = BuildMapLists(files, true, std::vector<QStringView>(lines.begin(), lines.end()));
    MapEntries entries = std::move(load.lists[NotDetect_Maps]);
    EXPECT_EQ(ItemsOf(entries), items) << "records the load cannot give";
    return entries;
}
