// libFuzzer target: the map catalogue Maplist.dat read into the picker's lists. The first bytes up to a
// 0xFF byte are taken as the levelshot folder's file names, the rest as the catalogue. A catalogue that
// loads gives lists sorted by their text, every entry with a name, and levelshot tags only of file names
// that exist.
#include <QSet>
#include <cstdlib>

#include "TextLines.h"
#include "map_rotation/MapCatalogue.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = bytes.indexOf('\xFF');
    const QStringList files = cut < 0 ? QStringList() : SplitLines(DecodeCp1252(bytes.left(cut)));
    const QStringList lines = SplitLines(DecodeCp1252(cut < 0 ? bytes : bytes.mid(cut + 1)));
    const MapCatalogueLoad r =
        BuildMapLists(files, true, std::vector<QStringView>(lines.begin(), lines.end()));
    if (r.outcome != MapCatalogueLoad::Loaded) return 0;
    const QSet<QString> names(files.begin(), files.end());
    for (const auto& list : r.lists) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!list[i].levelshot.isEmpty() && !names.contains(list[i].levelshot)) abort();
            if (i > 0 && list[i - 1].text.compare(list[i].text, Qt::CaseInsensitive) > 0) abort();
        }
    }
    return 0;
}
