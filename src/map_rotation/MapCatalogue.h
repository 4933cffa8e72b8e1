#pragma once
// The map catalogue Maplist.dat and the picker's nine lists made from it and from the levelshot files.
// Plain data and functions, no widget code.
#include <QHash>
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

// The most of Maplist.dat that is read (the scan's scripts are at most 1 MB each), and of a levelshot (the
// scan keeps none larger).
inline constexpr qint64 kMapListMaxBytes = 16 * 1024 * 1024;
inline constexpr qint64 kLevelshotMaxBytes = 8 * 1024 * 1024;

struct MapCatalogueLoad {
    enum Outcome { Loaded, EmptyCatalogue, Failed };
    Outcome outcome = Failed;
    std::array<QList<MapListItem>, kMapListCount> lists;
    // Failed: what the short error box shows.
    int errorNumber = 0;
    QString errorDescription;
};

// Finds the levelshot of a map among the folder's file names, taken in listing order: the first name
// that is the map name, a dot and anything; kept only when it is exactly NAME.jpg or NAME.tga.
class LevelshotIndex {
  public:
    explicit LevelshotIndex(const QStringList& fileNames);
    QString TagFor(const QString& mapName) const;

  private:
    QStringList files_;
    QString lowered_;                            // every name lower-cased, one after another
    QHash<QStringView, qsizetype> firstByStem_;  // a name up to one of its dots in lowered_ -> its first file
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
