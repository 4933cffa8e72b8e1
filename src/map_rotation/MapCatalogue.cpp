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
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CaselessOrder.h"
#include "platform/TextFile.h"

namespace {

constexpr int kValueColumn = 24;  // the reader starts one past the value's first character

// Type keywords and the list each routes to, in the order the entry's lists are filled.
struct Keyword {
    std::string_view word;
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

// ".jpg" or ".tga" when the file is exactly the map name and that extension.
QLatin1String LevelshotExtension(QStringView file, QStringView mapName) {
    const qsizetype n = mapName.size();
    if (file.size() != n + 4 || !std::equal(mapName.utf16(), mapName.utf16() + n, file.utf16())) return {};
    for (const QLatin1String extension : {QLatin1String(".jpg"), QLatin1String(".tga")})
        if (std::equal(extension.begin(), extension.end(), file.utf16() + n)) return extension;
    return {};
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
    return LevelshotExtension(files_[stem.file], mapName);
}

MapListItem MapEntries::operator[](qsizetype i) const {
    return {Text(i).toString(), LongName(i).toString(), Levelshot(i).toString()};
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
    // Writes over texts already appended, before any list is taken.
    void Overwrite(int at, QLatin1String text) { std::copy(text.begin(), text.end(), texts_.data() + at); }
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

namespace {

// The lines of a text as ReadTextLines cuts a file's, as views into it: no string is made for a line.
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

bool StartsWith(QStringView line, std::string_view word) {
    return line.size() >= qsizetype(word.size()) && std::equal(word.begin(), word.end(), line.utf16());
}

// Whether a type line's value holds the keyword anywhere: the values are a few words, searched in place.
bool HoldsWord(QStringView text, std::string_view word) {
    const qsizetype length = qsizetype(word.size());
    const char16_t* t = text.utf16();
    for (qsizetype at = 0; at + length <= text.size(); ++at) {
        qsizetype k = 0;
        while (k < length && t[at + k] == char16_t(static_cast<unsigned char>(word[size_t(k)]))) ++k;
        if (k == length) return true;
    }
    return false;
}

}  // namespace

namespace {

using Folded = std::vector<FoldedSpan>;

// The names are short: compared in place, byte by byte, as unsigned bytes.
int CompareFolded(const std::string& a, FoldedSpan sa, const std::string& b, FoldedSpan sb) {
    const auto* x = reinterpret_cast<const unsigned char*>(a.data()) + sa.start;
    const auto* y = reinterpret_cast<const unsigned char*>(b.data()) + sb.start;
    const uint32_t n = std::min(sa.length, sb.length);
    for (uint32_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return sa.length < sb.length ? -1 : sa.length > sb.length ? 1 : 0;
}

// The first file of each name, for names and files of ASCII alone, both in their caseless order: one pass
// down the two orders, as a lower-cased stem equals a lower-cased name exactly when their folded bytes do.
// The stems up to a file's first dot are in fileOrder; those up to a later dot, few, in extra.
std::vector<int> FirstFilesInOrder(const std::string& names, const Folded& nameSpans,
                                   const std::vector<int>& nameOrder, const std::string& files,
                                   const Folded& stems, const std::vector<int>& fileOrder,
                                   const Folded& extra, const std::vector<int>& extraFile) {
    std::vector<int> first(nameSpans.size(), -1);
    const std::vector<int> extraOrder = FoldedStableOrder(files.data(), extra);
    size_t p = 0, q = 0;
    // The first stem, in order, not before the name: 0 when it is equal, 1 when greater or none is left.
    const auto advance = [&](const Folded& spans, const std::vector<int>& order, size_t& at,
                             FoldedSpan name) {
        for (; at < order.size(); ++at) {
            const int c = CompareFolded(files, spans[size_t(order[at])], names, name);
            if (c >= 0) return c;
        }
        return 1;
    };
    for (const int n : nameOrder) {
        const FoldedSpan name = nameSpans[size_t(n)];
        int file = -1;
        // Equal stems keep the files' listing order: the first of them is the earliest file.
        if (advance(stems, fileOrder, p, name) == 0) file = fileOrder[p];
        if (!extraOrder.empty() && advance(extra, extraOrder, q, name) == 0) {
            const int other = extraFile[size_t(extraOrder[q])];
            if (file < 0 || other < file) file = other;
        }
        first[size_t(n)] = file;
    }
    return first;
}

}  // namespace

MapCatalogueLoad BuildMapLists(const QStringList& levelshotFiles, bool catalogueExists,
                               const std::vector<QStringView>& catalogueLines) {
    using Row = MapEntriesBuilder::Row;
    using Span = MapEntriesBuilder::Span;
    MapCatalogueLoad r;
    MapEntriesBuilder texts;
    qsizetype total = 0;
    for (const QString& file : levelshotFiles) total += file.size();
    texts.Reserve(total + qsizetype(catalogueLines.size()) * 6 + 64);
    // Every list shares the one text block: the lists are taken from it once it is whole.
    std::vector<Row> all;
    all.reserve(size_t(levelshotFiles.size()));
    const auto takeAll = [&] { r.lists[ALL_Maps] = texts.Take(std::move(all)); };
    const Span quake = texts.Append(QStringView(u"Quake III Arena Map"));
    // The file names lower-cased once, while all are ASCII: their stems are sorted and looked up from them.
    std::string filesFolded;
    Folded stems, extra;
    std::vector<int> extraFile;
    bool filesAscii = true;
    filesFolded.reserve(size_t(total));
    stems.reserve(size_t(levelshotFiles.size()));
    for (const QString& file : levelshotFiles) {
        const qsizetype dot = file.indexOf(u'.');
        if (dot < 0) {
            takeAll();
            return Fail(std::move(r), 5, QStringLiteral("Invalid procedure call or argument"));
        }
        const Span name = texts.Append(file);
        all.push_back({{name.start, int(dot)}, quake, name});
        if (!filesAscii) continue;
        const uint32_t start = uint32_t(filesFolded.size());
        filesAscii = AppendFoldedAscii(file, filesFolded);
        stems.push_back({start, uint32_t(dot)});
        for (qsizetype d = file.indexOf(u'.', dot + 1); d >= 0; d = file.indexOf(u'.', d + 1)) {
            extra.push_back({start, uint32_t(d)});
            extraFile.push_back(int(all.size()) - 1);
        }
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
    // The entries in file order, each with the lists it goes to; the lists are made from them at the end.
    // A map name is followed in the text by room for its levelshot's extension.
    std::vector<Row> entries;
    std::vector<unsigned> entryLists;
    entries.reserve(catalogueLines.size() / 5 + 1);
    entryLists.reserve(catalogueLines.size() / 5 + 1);
    std::string namesFolded;
    Folded nameSpans;
    bool namesAscii = true;
    // Sorts both, finds each entry's levelshot and makes the lists: sorted, or in file order after a failure.
    const auto finish = [&](bool sorted) {
        const auto caselessOrder = [&texts](const std::vector<Row>& rows) {
            std::vector<QStringView> views;
            views.reserve(rows.size());
            for (const Row& row : rows) views.push_back(texts.View(row.text));
            return CaselessStableOrder(views);
        };
        const std::vector<int> nameOrder =
            namesAscii ? FoldedStableOrder(namesFolded.data(), nameSpans) : caselessOrder(entries);
        const std::vector<int> fileOrder =
            filesAscii ? FoldedStableOrder(filesFolded.data(), stems) : caselessOrder(all);
        std::vector<int> first;
        if (namesAscii && filesAscii) {
            first = FirstFilesInOrder(namesFolded, nameSpans, nameOrder, filesFolded, stems, fileOrder, extra,
                                      extraFile);
        }
        std::vector<QLatin1String> extensions(entries.size());
        if (namesAscii && filesAscii) {
            for (size_t i = 0; i < entries.size(); ++i)
                if (first[i] >= 0)
                    extensions[i] = LevelshotExtension(texts.View(all[size_t(first[i])].levelshot),
                                                       texts.View(entries[i].text));
        } else {
            const LevelshotIndex levelshots(levelshotFiles);
            for (size_t i = 0; i < entries.size(); ++i)
                extensions[i] = levelshots.ExtensionFor(texts.View(entries[i].text));
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            if (extensions[i].isEmpty()) continue;
            Row& row = entries[i];
            texts.Overwrite(row.text.start + row.text.length, extensions[i]);
            row.levelshot = {row.text.start, row.text.length + 4};
        }
        std::vector<int> inFileOrder;
        if (!sorted) {
            inFileOrder.resize(entries.size());
            std::iota(inFileOrder.begin(), inFileOrder.end(), 0);
        }
        const std::vector<int>& order = sorted ? nameOrder : inFileOrder;
        std::array<std::vector<Row>, kMapListCount> rows;
        qsizetype counts[kMapListCount] = {};
        for (const unsigned lists : entryLists)
            for (int l = 0; l < kMapListCount; ++l) counts[l] += (lists >> l) & 1u;
        std::array<Row*, kMapListCount> ends{};
        for (int l = 0; l < ALL_Maps; ++l) {
            rows[size_t(l)].resize(size_t(counts[l]));
            ends[size_t(l)] = rows[size_t(l)].data();
        }
        for (int i : order) {
            const unsigned lists = entryLists[size_t(i)];
            for (int l = 0; l < ALL_Maps; ++l)
                if (lists & (1u << l)) *ends[size_t(l)]++ = entries[size_t(i)];
        }
        for (int l = 0; l < ALL_Maps; ++l) r.lists[size_t(l)] = texts.Take(std::move(rows[size_t(l)]));
        if (sorted) {
            std::vector<Row> allSorted(all.size());
            for (size_t i = 0; i < all.size(); ++i) allSorted[i] = all[size_t(fileOrder[i])];
            all = std::move(allSorted);
        }
        takeAll();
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
            finish(false);  // as filled so far, unsorted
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
            const Span name = texts.Append(map);
            texts.Append(QLatin1String(".jpg"));  // room for the extension, written once it is known
            entries.push_back({name, texts.Append(longName), Span{}});
            entryLists.push_back(lists ? lists : 1u << NotDetect_Maps);
            if (namesAscii) {
                const uint32_t start = uint32_t(namesFolded.size());
                namesAscii = AppendFoldedAscii(map, namesFolded);
                nameSpans.push_back({start, uint32_t(map.size())});
            }
        }
    }
    finish(true);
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
