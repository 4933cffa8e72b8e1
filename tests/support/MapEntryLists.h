#pragma once
// A map-picker list's entries as plain records, and entries made from records by the catalogue's own load.
#include <QList>

#include "map_rotation/MapCatalogue.h"

// The entries' records, in their order.
QList<MapListItem> ItemsOf(const MapEntries& entries);
// Entries holding exactly these records: the records in the caseless order of their names, each levelshot
// empty or the name and ".jpg" or ".tga" (a test fails on any other).
MapEntries EntriesOf(const QList<MapListItem>& items);
