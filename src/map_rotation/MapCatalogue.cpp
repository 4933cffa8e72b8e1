// Reading Maplist.dat: the fixed-column key lines, the game-type routing and the levelshot tags.
#include "map_rotation/MapCatalogue.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>
#include <vector>

#include "platform/CaselessOrder.h"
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

// The list's items in the order of their texts, without regard to case, equal texts in list order.
void SortList(QList<MapListItem>& list) {
    QStringList texts;
    texts.reserve(list.size());
    for (const MapListItem& item : list) texts << item.text;
    QList<MapListItem> sorted;
    sorted.reserve(list.size());
    for (int i : CaselessStableOrder(texts)) sorted << std::move(list[i]);
    list = std::move(sorted);
}

MapCatalogueLoad Fail(MapCatalogueLoad&& r, int number, const QString& description) {
    r.outcome = MapCatalogueLoad::Failed;
    r.errorNumber = number;
    r.errorDescription = description;
    return std::move(r);
}

}  // namespace

namespace {

// A name lower-cased as QString::toLower does it; one of ASCII alone, as nearly every file and map name is,
// without a string made for it.
template <typename Out>
void AppendLowered(const QString& name, Out& out) {
    const char16_t* u = reinterpret_cast<const char16_t*>(name.constData());
    if (std::all_of(u, u + name.size(), [](char16_t c) { return c < 0x80; })) {
        for (const char16_t* c = u; c != u + name.size(); ++c)
            out.append(QChar(*c >= u'A' && *c <= u'Z' ? char16_t(*c + 32) : *c));
        return;
    }
    const QString lower = name.toLower();
    for (const QChar c : lower) out.append(c);
}

}  // namespace

LevelshotIndex::LevelshotIndex(const QStringList& fileNames) : files_(fileNames) {
    // The names are lowered into one string first, which the keys then view.
    std::vector<qsizetype> ends;
    ends.reserve(size_t(fileNames.size()));
    qsizetype total = 0;
    for (const QString& name : fileNames) total += name.size();
    lowered_.reserve(total);
    for (const QString& name : fileNames) {
        AppendLowered(name, lowered_);
        ends.push_back(lowered_.size());
    }
    firstByStem_.reserve(fileNames.size());
    // From the last file to the first, each stem's file overwritten by an earlier one: one look-up a stem.
    for (qsizetype i = fileNames.size() - 1; i >= 0; --i) {
        const qsizetype start = i > 0 ? ends[size_t(i) - 1] : 0;
        const QStringView lower = QStringView(lowered_).sliced(start, ends[size_t(i)] - start);
        for (qsizetype dot = lower.indexOf(u'.'); dot >= 0; dot = lower.indexOf(u'.', dot + 1))
            firstByStem_.insert(lower.first(dot), i);
    }
}

QString LevelshotIndex::TagFor(const QString& mapName) const {
    QVarLengthArray<QChar, 64> lower;
    AppendLowered(mapName, lower);
    const auto it = firstByStem_.constFind(QStringView(lower.constData(), lower.size()));
    if (it == firstByStem_.constEnd()) return {};
    // Exactly the map name and ".jpg" or ".tga".
    const QString& file = files_[*it];
    const qsizetype n = mapName.size();
    const QStringView view(file);
    if (view.size() == n + 4 && view.left(n) == mapName &&
        (view.mid(n) == QLatin1String(".jpg") || view.mid(n) == QLatin1String(".tga")))
        return file;
    return {};
}

namespace {

// The lines of a text as SplitLines cuts them, as views into it: no string is made for a line.
std::vector<QStringView> LineViews(QStringView text) {
    std::vector<QStringView> lines;
    lines.reserve(static_cast<size_t>(text.count(u'\n') + 1));
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.push_back(text.mid(start, i - start));
            if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.push_back(text.mid(start));
    return lines;
}

}  // namespace

MapCatalogueLoad BuildMapLists(const QStringList& levelshotFiles, bool catalogueExists,
                               const std::vector<QStringView>& catalogueLines) {
    MapCatalogueLoad r;
    for (const QString& file : levelshotFiles) {
        const qsizetype dot = file.indexOf(u'.');
        if (dot < 0) return Fail(std::move(r), 5, QStringLiteral("Invalid procedure call or argument"));
        r.lists[ALL_Maps].append({file.left(dot), QStringLiteral("Quake III Arena Map"), file});
    }
    if (!catalogueExists) return Fail(std::move(r), 53, QStringLiteral("File not found: Maplist.dat"));
    if (catalogueLines.empty()) {
        r.outcome = MapCatalogueLoad::EmptyCatalogue;
        return r;
    }
    const LevelshotIndex levelshots(levelshotFiles);
    // The entries in file order, each with the lists it goes to; the lists are made from them at the end.
    QList<MapListItem> entries;
    std::vector<unsigned> entryLists;
    // Each entry is copied to its lists but the last, which takes it.
    const auto fillLists = [&](const std::vector<int>& order) {
        qsizetype counts[kMapListCount] = {};
        for (const unsigned lists : entryLists)
            for (int l = 0; l < kMapListCount; ++l) counts[l] += (lists >> l) & 1u;
        for (int l = 0; l < kMapListCount; ++l) r.lists[l].reserve(r.lists[l].size() + counts[l]);
        for (int i : order) {
            const unsigned lists = entryLists[size_t(i)];
            const int last = std::bit_width(lists) - 1;
            for (int l = 0; l < last; ++l)
                if (lists & (1u << l)) r.lists[l].append(entries[i]);
            if (last >= 0) r.lists[last].append(std::move(entries[i]));
        }
    };
    const auto inFileOrder = [&] {
        std::vector<int> order(entryLists.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        return order;
    };
    bool flags[std::size(kKeywords)] = {};
    QString map, longName;
    auto value = [](QStringView line) { return line.mid(kValueColumn, line.size() - kValueColumn - 1); };
    for (const QStringView line : catalogueLines) {
        const QChar first = line.isEmpty() ? QChar() : line.front();
        const bool isMap = first == u'm' && line.startsWith(QLatin1String("map"));
        const bool isLong = first == u'l' && line.startsWith(QLatin1String("longname"));
        const bool isType = first == u't' && line.startsWith(QLatin1String("type"));
        if ((isMap || isLong || isType) && line.size() < kValueColumn + 1) {
            fillLists(inFileOrder());  // as filled so far, unsorted
            return Fail(std::move(r), 5, QStringLiteral("Invalid procedure call or argument"));
        }
        if (isMap) map = value(line).toString();
        if (isLong) longName = value(line).toString();
        if (isType) {
            const QStringView types = value(line);
            for (size_t k = 0; k < std::size(kKeywords); ++k)
                if (types.contains(QLatin1String(kKeywords[k].word))) flags[k] = true;
        }
        if (line == QLatin1String("}")) {
            unsigned lists = 0;
            for (size_t k = 0; k < std::size(kKeywords); ++k) {
                if (!flags[k]) continue;
                lists |= 1u << kKeywords[k].list;
                flags[k] = false;
            }
            entries.append({map, longName, levelshots.TagFor(map)});
            entryLists.push_back(lists ? lists : 1u << NotDetect_Maps);
        }
    }
    // One sort of all entries: a list filtered from that order is the list sorted by itself, equal names
    // in file order.
    QStringList names;
    names.reserve(entries.size());
    for (const MapListItem& e : entries) names << e.text;
    fillLists(CaselessStableOrder(names));
    SortList(r.lists[ALL_Maps]);
    r.outcome = MapCatalogueLoad::Loaded;
    return r;
}

QStringList ListLevelshotFiles(const QString& folder) {
    // Plain files only, in the order the folder gives them; sub-folders, links and hidden files are not
    // levelshots (what QDir's Files | NoSymLinks lists). Read straight from the folder: QDir builds a
    // QFileInfo for every entry, a sixth of the picker's load at 50,000 maps.
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return names;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;  // hidden, and "." and ".."
        bool plain = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st;
            plain = ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        }
        if (!plain) continue;
        const QByteArrayView name(entry->d_name);
        // The file system's names are UTF-8; one of ASCII alone is the same in Latin-1, read far faster.
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return c > 0; });
        names << (ascii ? QString::fromLatin1(name) : QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    return names;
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
    const FileBytesResult file = ReadRegularFile(path, kMapListMaxBytes);
    if (!file.ok) {
        MapCatalogueLoad r = BuildMapLists(levelshots, true, {});
        if (r.outcome == MapCatalogueLoad::Failed) return r;
        return Fail(std::move(r), 75, QStringLiteral("Path/File access error: ") + file.error);
    }
    // The lines as views into the decoded text: a string for each of them was a fifth of the load.
    const QString text = DecodeCp1252(file.bytes);
    return BuildMapLists(levelshots, true, LineViews(text));
}
