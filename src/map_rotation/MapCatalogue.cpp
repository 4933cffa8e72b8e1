// Reading Maplist.dat: the fixed-column key lines, the game-type routing and the levelshot tags.
#include "map_rotation/MapCatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/TextFile.h"

namespace {

constexpr int kValueColumn = 24;  // the reader starts one past the value's first character

// Type keywords and the list each routes to, in the order the entry's lists are filled.
struct Keyword {
    const char* word;
    MapList list;
};
const Keyword kKeywords[] = {{"ffa", FFA_Maps},
                             {"ctf", CTF_Maps},
                             {"tourney", TOUR_Maps},
                             {"team", TEAM_Maps},
                             {"oneflag", OneFlagCTF_Maps},
                             {"overload", Overload_Maps},
                             {"harvester", Harvester_Maps}};

void SortList(QList<MapListItem>& list) {
    std::stable_sort(list.begin(), list.end(), [](const MapListItem& a, const MapListItem& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
}

MapCatalogueLoad Fail(MapCatalogueLoad&& r, int number, const QString& description) {
    r.outcome = MapCatalogueLoad::Failed;
    r.errorNumber = number;
    r.errorDescription = description;
    return std::move(r);
}

}  // namespace

LevelshotIndex::LevelshotIndex(const QStringList& fileNames) {
    for (const QString& name : fileNames) {
        const QString lower = name.toLower();
        for (qsizetype dot = lower.indexOf(u'.'); dot >= 0; dot = lower.indexOf(u'.', dot + 1)) {
            const QString stem = lower.left(dot);
            if (!firstByStem_.contains(stem)) firstByStem_.insert(stem, name);
        }
    }
}

QString LevelshotIndex::TagFor(const QString& mapName) const {
    const auto it = firstByStem_.constFind(mapName.toLower());
    if (it == firstByStem_.constEnd()) return {};
    if (*it == mapName + QStringLiteral(".jpg") || *it == mapName + QStringLiteral(".tga")) return *it;
    return {};
}

MapCatalogueLoad BuildMapLists(const QStringList& levelshotFiles, bool catalogueExists,
                               const QStringList& catalogueLines) {
    MapCatalogueLoad r;
    for (const QString& file : levelshotFiles) {
        const qsizetype dot = file.indexOf(u'.');
        if (dot < 0) return Fail(std::move(r), 5, QStringLiteral("Invalid procedure call or argument"));
        r.lists[ALL_Maps].append({file.left(dot), QStringLiteral("Quake III Arena Map"), file});
    }
    if (!catalogueExists) return Fail(std::move(r), 53, QStringLiteral("File not found: Maplist.dat"));
    if (catalogueLines.isEmpty()) {
        r.outcome = MapCatalogueLoad::EmptyCatalogue;
        return r;
    }
    const LevelshotIndex levelshots(levelshotFiles);
    bool flags[std::size(kKeywords)] = {};
    QString map, longName;
    auto value = [](const QString& line) { return line.mid(kValueColumn, line.size() - kValueColumn - 1); };
    for (const QString& line : catalogueLines) {
        const bool isMap = line.startsWith(QLatin1String("map"));
        const bool isLong = line.startsWith(QLatin1String("longname"));
        const bool isType = line.startsWith(QLatin1String("type"));
        if ((isMap || isLong || isType) && line.size() < kValueColumn + 1)
            return Fail(std::move(r), 5, QStringLiteral("Invalid procedure call or argument"));
        if (isMap) map = value(line);
        if (isLong) longName = value(line);
        if (isType) {
            const QString types = value(line);
            for (size_t k = 0; k < std::size(kKeywords); ++k)
                if (types.contains(QLatin1String(kKeywords[k].word))) flags[k] = true;
        }
        if (line == QLatin1String("}")) {
            const MapListItem item{map, longName, levelshots.TagFor(map)};
            bool any = false;
            for (size_t k = 0; k < std::size(kKeywords); ++k) {
                if (!flags[k]) continue;
                r.lists[kKeywords[k].list].append(item);
                flags[k] = false;
                any = true;
            }
            if (!any) r.lists[NotDetect_Maps].append(item);
        }
    }
    for (auto& list : r.lists) SortList(list);
    r.outcome = MapCatalogueLoad::Loaded;
    return r;
}

QStringList ListLevelshotFiles(const QString& folder) {
    // Plain files only, in the order the folder gives them; sub-folders and links are not levelshots.
    return QDir(folder).entryList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QImage LoadLevelshotPicture(const QString& path) {
    const FileBytesResult file = ReadRegularFile(path, kLevelshotMaxBytes);
    return file.ok ? QImage::fromData(file.bytes) : QImage();
}

MapCatalogueLoad LoadMapCatalogueFiles(const QString& programFolder) {
    const QDir dir(programFolder);
    const QStringList levelshots = ListLevelshotFiles(dir.filePath(QStringLiteral("levelshots")));
    const QString path = dir.filePath(QStringLiteral("Maplist.dat"));
    const QFileInfo info(path);
    if (!info.exists()) return BuildMapLists(levelshots, false, {});
    const TextReadResult text = ReadTextLines(path, kMapListMaxBytes);
    if (!text.ok) {
        MapCatalogueLoad r = BuildMapLists(levelshots, true, {});
        if (r.outcome == MapCatalogueLoad::Failed) return r;
        return Fail(std::move(r), 75, QStringLiteral("Path/File access error: ") + text.error);
    }
    return BuildMapLists(levelshots, true, text.lines);
}
