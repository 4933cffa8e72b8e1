#pragma once
// The map catalogue Maplist.dat and the picker's nine lists made from it and from the levelshot files.
// Plain data and functions, no widget code.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <vector>

// The picker's lists, in tab order.
enum MapList {
    FFA_Maps,
    TOUR_Maps,
    TEAM_Maps,
    CTF_Maps,
    OneFlagCTF_Maps,
    Overload_Maps,
    Harvester_Maps,
    NotDetect_Maps,
    ALL_Maps,
    kMapListCount
};

struct MapListItem {
    QString text;       // the map name (ALL_Maps: the file name up to its first dot)
    QString longName;   // sub-item 1
    QString levelshot;  // tag: a file name in the levelshots folder, or empty
    bool operator==(const MapListItem&) const = default;
};

// One list's entries as small records over the texts of their load, which the nine lists share: a load
// makes and frees a few blocks, not three strings an entry.
class MapEntries {
  public:
    MapEntries() = default;

    qsizetype size() const { return qsizetype(rows_.size()); }
    QStringView Text(qsizetype i) const { return View(rows_[size_t(i)].text); }
    QStringView LongName(qsizetype i) const { return View(rows_[size_t(i)].longName); }
    QStringView Levelshot(qsizetype i) const { return View(rows_[size_t(i)].levelshot); }
    MapListItem operator[](qsizetype i) const;

  private:
    friend class MapEntriesBuilder;
    struct Span {
        int start = 0;
        int length = 0;
    };
    struct Row {
        Span text, longName, levelshot;
    };
    QStringView View(Span s) const { return QStringView(texts_).sliced(s.start, s.length); }
    QString texts_;
    std::vector<Row> rows_;
};

// The most of Maplist.dat that is read (the scan's scripts are at most 1 MB each), and of a levelshot (the
// scan keeps none larger).
inline constexpr qint64 kMapListMaxBytes = 16 * 1024 * 1024;
inline constexpr qint64 kLevelshotMaxBytes = 8 * 1024 * 1024;

struct MapCatalogueLoad {
    enum Outcome { Loaded, EmptyCatalogue, Failed };
    Outcome outcome = Failed;
    std::array<MapEntries, kMapListCount> lists;
    // Failed: what the short error box shows.
    int errorNumber = 0;
    QString errorDescription;
};

// Finds the levelshot of a map among the folder's file names, taken in listing order: the first name
// that is the map name, a dot and anything; kept only when it is exactly NAME.jpg or NAME.tga.
class LevelshotIndex {
  public:
    explicit LevelshotIndex(const QStringList& fileNames);
    // The levelshot's extension, ".jpg" or ".tga", or nothing.
    QLatin1String ExtensionFor(QStringView mapName) const;

  private:
    // A name up to one of its dots, in lowered_, and its first file.
    struct Stem {
        size_t hash = 0;
        int file = -1;  // -1: a free slot
        int start = 0;
        int length = 0;
    };
    // The slot of the stem, or the free one where it would go.
    size_t SlotOf(QStringView lowerStem, size_t hash) const;
    QStringList files_;
    QString lowered_;          // every name lower-cased, one after another
    std::vector<Stem> stems_;  // open addressing, a power of two slots, at most half of them taken
};

// The load step on its inputs: the levelshot file names in listing order and the catalogue's lines, as
// views into its text (or that it is missing). Lists are sorted by their text once the whole file was read; a
// failure leaves them as filled so far, unsorted.
MapCatalogueLoad BuildMapLists(const QStringList& levelshotFiles, bool catalogueExists,
                               const std::vector<QStringView>& catalogueLines);
// Reads "Maplist.dat" and the "levelshots" folder (plain files only; no sub-folders or links) of a folder.
MapCatalogueLoad LoadMapCatalogueFiles(const QString& programFolder);
// The levelshot folder's plain file names in listing order.
QStringList ListLevelshotFiles(const QString& folder);
// A JPEG (or other picture Qt reads) levelshot; a null image when the file is no regular file, is larger
// than kLevelshotMaxBytes or holds no picture.
QImage LoadLevelshotPicture(const QString& path);
