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
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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
void AppendLowered(QStringView name, Out& out) {
    const char16_t* u = name.utf16();
    if (std::all_of(u, u + name.size(), [](char16_t c) { return c < 0x80; })) {
        const qsizetype at = out.size();
        out.resize(at + name.size());
        char16_t* d = reinterpret_cast<char16_t*>(out.data()) + at;
        for (const char16_t* c = u; c != u + name.size(); ++c, ++d)
            *d = *c >= u'A' && *c <= u'Z' ? char16_t(*c + 32) : *c;
        return;
    }
    const QString lower = name.toString().toLower();
    for (const QChar c : lower) out.append(c);
}

// A stem's place in the table: FNV-1a over its units, its bits mixed so that the low ones, which pick the
// slot, depend on all of them.
size_t StemHash(QStringView stem) {
    uint64_t h = 14695981039346656037ull;
    for (const QChar c : stem) h = (h ^ c.unicode()) * 1099511628211ull;
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    h ^= h >> 32;
    return size_t(h);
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
    const qsizetype dots = std::count(lowered_.utf16(), lowered_.utf16() + lowered_.size(), u'.');
    stems_.resize(std::bit_ceil(size_t(std::max<qsizetype>(dots, 4)) * 2));
    // From the last file to the first, each stem's file overwritten by an earlier one: one look-up a stem.
    for (qsizetype i = fileNames.size() - 1; i >= 0; --i) {
        const qsizetype start = i > 0 ? ends[size_t(i) - 1] : 0;
        const QStringView lower = QStringView(lowered_).sliced(start, ends[size_t(i)] - start);
        for (qsizetype dot = 0; dot < lower.size(); ++dot) {
            if (lower[dot] != u'.') continue;
            const size_t hash = StemHash(lower.first(dot));
            Stem& stem = stems_[SlotOf(lower.first(dot), hash)];
            stem = {hash, int(i), int(start), int(dot)};
        }
    }
}

size_t LevelshotIndex::SlotOf(QStringView lowerStem, size_t hash) const {
    const size_t mask = stems_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Stem& stem = stems_[slot];
        if (stem.file < 0 ||
            (stem.hash == hash && stem.length == lowerStem.size() &&
             std::equal(lowerStem.utf16(), lowerStem.utf16() + stem.length, lowered_.utf16() + stem.start)))
            return slot;
    }
}

QLatin1String LevelshotIndex::ExtensionFor(QStringView mapName) const {
    QVarLengthArray<QChar, 64> lowered;
    AppendLowered(mapName, lowered);
    const QStringView lower(lowered.constData(), lowered.size());
    const Stem& stem = stems_[SlotOf(lower, StemHash(lower))];
    if (stem.file < 0) return {};
    // Exactly the map name and ".jpg" or ".tga".
    const QString& file = files_[stem.file];
    const qsizetype n = mapName.size();
    if (file.size() != n + 4 || !std::equal(mapName.utf16(), mapName.utf16() + n, file.utf16())) return {};
    for (const QLatin1String extension : {QLatin1String(".jpg"), QLatin1String(".tga")})
        if (std::equal(extension.begin(), extension.end(), file.utf16() + n)) return extension;
    return {};
}

MapListItem MapEntries::operator[](qsizetype i) const {
    return {Text(i).toString(), LongName(i).toString(), Levelshot(i).toString()};
}

QList<MapListItem> MapEntries::Items() const {
    QList<MapListItem> items;
    items.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) items << (*this)[i];
    return items;
}

// The texts of one load, one after another, and the lists' records over them.
class MapEntriesBuilder {
  public:
    using Span = MapEntries::Span;
    using Row = MapEntries::Row;
    template <typename Text>
    Span Append(Text text) {
        const Span s{int(texts_.size()), int(text.size())};
        texts_ += text;
        return s;
    }
    void Reserve(qsizetype n) { texts_.reserve(n); }
    QStringView View(Span s) const { return QStringView(texts_).sliced(s.start, s.length); }
    MapEntries Take(std::vector<Row>&& rows) const {
        MapEntries e;
        e.texts_ = texts_;
        e.rows_ = std::move(rows);
        return e;
    }

  private:
    QString texts_;
};

MapEntries::MapEntries(const QList<MapListItem>& items) {
    MapEntriesBuilder texts;
    std::vector<Row> rows;
    rows.reserve(size_t(items.size()));
    for (const MapListItem& item : items)
        rows.push_back({texts.Append(item.text), texts.Append(item.longName), texts.Append(item.levelshot)});
    *this = texts.Take(std::move(rows));
}

namespace {

// The lines of a text as SplitLines cuts them, as views into it: no string is made for a line.
std::vector<QStringView> LineViews(QStringView text) {
    std::vector<QStringView> lines;
    lines.reserve(size_t(text.size() / 16));
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* start = begin;
    for (const char16_t* c = begin; c != end; ++c) {
        if (*c > u'\r' || (*c != u'\r' && *c != u'\n')) continue;  // most characters, with one test
        lines.emplace_back(start, c);
        if (*c == u'\r' && c + 1 != end && c[1] == u'\n') ++c;
        start = c + 1;
    }
    if (start != end) lines.emplace_back(start, end);
    return lines;
}

bool StartsWith(QStringView line, const char* word) {
    const qsizetype length = qsizetype(std::strlen(word));
    return line.size() >= length && std::equal(word, word + length, line.utf16());
}

// Whether a type line's value holds the keyword anywhere: the values are a few words, searched in place.
bool HoldsWord(QStringView text, const char* word) {
    const qsizetype length = qsizetype(std::strlen(word));
    const char16_t* t = text.utf16();
    for (qsizetype at = 0; at + length <= text.size(); ++at) {
        qsizetype k = 0;
        while (k < length && t[at + k] == char16_t(static_cast<unsigned char>(word[k]))) ++k;
        if (k == length) return true;
    }
    return false;
}

}  // namespace

MapCatalogueLoad BuildMapLists(const QStringList& levelshotFiles, bool catalogueExists,
                               const std::vector<QStringView>& catalogueLines) {
    using Row = MapEntriesBuilder::Row;
    MapCatalogueLoad r;
    MapEntriesBuilder texts;
    qsizetype total = 0;
    for (const QString& file : levelshotFiles) total += file.size();
    texts.Reserve(total * 2 + 64);
    // Every list shares the one text block: the lists are taken from it once it is whole.
    std::vector<Row> all;
    all.reserve(size_t(levelshotFiles.size()));
    const auto takeAll = [&] { r.lists[ALL_Maps] = texts.Take(std::move(all)); };
    const MapEntriesBuilder::Span quake = texts.Append(QStringView(u"Quake III Arena Map"));
    for (const QString& file : levelshotFiles) {
        const qsizetype dot = file.indexOf(u'.');
        if (dot < 0) {
            takeAll();
            return Fail(std::move(r), 5, QStringLiteral("Invalid procedure call or argument"));
        }
        const MapEntriesBuilder::Span name = texts.Append(file);
        all.push_back({{name.start, int(dot)}, quake, name});
    }
    if (!catalogueExists) {
        takeAll();
        return Fail(std::move(r), 53, QStringLiteral("File not found: Maplist.dat"));
    }
    if (catalogueLines.empty()) {
        takeAll();
        r.outcome = MapCatalogueLoad::EmptyCatalogue;
        return r;
    }
    const LevelshotIndex levelshots(levelshotFiles);
    // The entries in file order, each with the lists it goes to; the lists are made from them at the end.
    std::vector<Row> entries;
    std::vector<unsigned> entryLists;
    const auto fillLists = [&](const std::vector<int>& order) {
        std::array<std::vector<Row>, kMapListCount> rows;
        qsizetype counts[kMapListCount] = {};
        for (const unsigned lists : entryLists)
            for (int l = 0; l < kMapListCount; ++l) counts[l] += (lists >> l) & 1u;
        for (int l = 0; l < ALL_Maps; ++l) rows[size_t(l)].reserve(size_t(counts[l]));
        for (int i : order) {
            const unsigned lists = entryLists[size_t(i)];
            for (int l = 0; l < ALL_Maps; ++l)
                if (lists & (1u << l)) rows[size_t(l)].push_back(entries[size_t(i)]);
        }
        for (int l = 0; l < ALL_Maps; ++l) r.lists[size_t(l)] = texts.Take(std::move(rows[size_t(l)]));
    };
    const auto inFileOrder = [&] {
        std::vector<int> order(entryLists.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        return order;
    };
    bool flags[std::size(kKeywords)] = {};
    QStringView map, longName;
    auto value = [](QStringView line) { return line.mid(kValueColumn, line.size() - kValueColumn - 1); };
    for (const QStringView line : catalogueLines) {
        const QChar first = line.isEmpty() ? QChar() : line.front();
        const bool isMap = first == u'm' && StartsWith(line, "map");
        const bool isLong = first == u'l' && StartsWith(line, "longname");
        const bool isType = first == u't' && StartsWith(line, "type");
        if ((isMap || isLong || isType) && line.size() < kValueColumn + 1) {
            fillLists(inFileOrder());  // as filled so far, unsorted
            takeAll();
            return Fail(std::move(r), 5, QStringLiteral("Invalid procedure call or argument"));
        }
        if (isMap) map = value(line);
        if (isLong) longName = value(line);
        if (isType) {
            const QStringView types = value(line);
            for (size_t k = 0; k < std::size(kKeywords); ++k)
                if (HoldsWord(types, kKeywords[k].word)) flags[k] = true;
        }
        if (first == u'}' && line.size() == 1) {
            unsigned lists = 0;
            for (size_t k = 0; k < std::size(kKeywords); ++k) {
                if (!flags[k]) continue;
                lists |= 1u << kKeywords[k].list;
                flags[k] = false;
            }
            // The levelshot is the map name and its extension, kept right after the name.
            const MapEntriesBuilder::Span name = texts.Append(map);
            const QLatin1String extension = levelshots.ExtensionFor(map);
            const MapEntriesBuilder::Span levelshot =
                extension.isEmpty()
                    ? MapEntriesBuilder::Span{}
                    : MapEntriesBuilder::Span{name.start, name.length + int(texts.Append(extension).length)};
            entries.push_back({name, texts.Append(longName), levelshot});
            entryLists.push_back(lists ? lists : 1u << NotDetect_Maps);
        }
    }
    // One sort of all entries: a list filtered from that order is the list sorted by itself, equal names
    // in file order.
    const auto order = [&texts](const std::vector<Row>& rows) {
        std::vector<QStringView> names;
        names.reserve(rows.size());
        for (const Row& row : rows) names.push_back(texts.View(row.text));
        return CaselessStableOrder(names);
    };
    fillLists(order(entries));
    std::vector<Row> sorted;
    sorted.reserve(all.size());
    for (int i : order(all)) sorted.push_back(all[size_t(i)]);
    all = std::move(sorted);
    takeAll();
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
