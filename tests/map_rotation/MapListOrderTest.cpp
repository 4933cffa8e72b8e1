// The picker's lists made with one sort of folded names, and the levelshot folder read straight, give what
// the first routines gave: a stable sort of each list by QString's case-insensitive compare, and QDir's
// listing of plain files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <vector>

#include "map_rotation/MapCatalogue.h"
#include "platform/TextFile.h"
#include "support/MapEntryLists.h"
#include "support/TempProgramFolder.h"

namespace {

// The catalogue's lines as the load hands them over: views into texts that outlive the call.
std::vector<QStringView> Views(const QStringList& lines) { return {lines.begin(), lines.end()}; }

QString Key(const QString& key, const QString& value) { return key.leftJustified(23, u' ') + value; }

// The levelshot of a map as first found: the first file, in listing order, whose name up to one of its dots
// is the map name in any case; kept when it is exactly the name and ".jpg" or ".tga".
QString FirstRoutineTag(const QStringList& files, const QString& map) {
    for (const QString& file : files)
        for (qsizetype dot = file.indexOf(u'.'); dot >= 0; dot = file.indexOf(u'.', dot + 1))
            if (file.left(dot).toLower() == map.toLower())
                return file == map + ".jpg" || file == map + ".tga" ? file : QString();
    return {};
}

void FirstRoutineSort(QList<MapListItem>& list) {
    std::stable_sort(list.begin(), list.end(), [](const MapListItem& a, const MapListItem& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
}

// The first routine on a catalogue that reads whole: each entry appended to its lists, each list sorted.
std::array<QList<MapListItem>, kMapListCount> FirstRoutineLists(const QStringList& files,
                                                                const QStringList& lines) {
    std::array<QList<MapListItem>, kMapListCount> lists;
    for (const QString& file : files)
        lists[ALL_Maps].append({file.left(file.indexOf(u'.')), QStringLiteral("Quake III Arena Map"), file});
    const std::pair<const char*, MapList> keywords[] = {{"ffa", FFA_Maps},
                                                        {"ctf", CTF_Maps},
                                                        {"tourney", TOUR_Maps},
                                                        {"team", TEAM_Maps},
                                                        {"oneflag", OneFlagCTF_Maps},
                                                        {"overload", Overload_Maps},
                                                        {"harvester", Harvester_Maps}};
    bool flags[std::size(keywords)] = {};
    QString map, longName;
    for (const QString& line : lines) {
        const QString value = line.mid(24, line.size() - 25);
        if (line.startsWith(QLatin1String("map"))) map = value;
        if (line.startsWith(QLatin1String("longname"))) longName = value;
        if (line.startsWith(QLatin1String("type")))
            for (size_t k = 0; k < std::size(keywords); ++k)
                if (value.contains(QLatin1String(keywords[k].first))) flags[k] = true;
        if (line == QLatin1String("}")) {
            const MapListItem item{map, longName, FirstRoutineTag(files, map)};
            bool any = false;
            for (size_t k = 0; k < std::size(keywords); ++k)
                if (std::exchange(flags[k], false)) {
                    lists[keywords[k].second].append(item);
                    any = true;
                }
            if (!any) lists[NotDetect_Maps].append(item);
        }
    }
    for (auto& list : lists) FirstRoutineSort(list);
    return lists;
}

}  // namespace

// Names in mixed case, with accents and characters beyond 16 bits, or of ASCII alone (the names and files
// lower-cased once and looked up in their sorted order); equal names in several spellings and entries on
// several lists, levelshots of several dots and cases, map names with dots: every list as the first routine
// made it, equal names in file order.
TEST(MapListOrder, ListsAreTheFirstRoutines) {
    const struct {
        const char* what;
        QStringList names;
        QStringList files;
    } cases[] = {
        {"mixed",
         {QStringLiteral("q3dm1"), QStringLiteral("Q3DM1"), QStringLiteral("q3dm10"),
          QStringLiteral("\u00c9glise"), QStringLiteral("\u00e9glise"), QStringLiteral("eglise"),
          QStringLiteral("\U00010400map"), QStringLiteral("\U00010428map"), QStringLiteral("Zulu"),
          QStringLiteral("_dev"), QStringLiteral("ctf_Space"), QStringLiteral("CTF_space")},
         {QStringLiteral("q3dm1.jpg"), QStringLiteral("Q3DM1.tga"), QStringLiteral("q3dm10.JPG"),
          QStringLiteral("eglise.x.jpg"), QStringLiteral("eglise3.tga"), QStringLiteral("Zulu1.jpg"),
          QStringLiteral("zulu1.tga"), QStringLiteral("\u00c9glise.tga"), QStringLiteral("_dev.jpg.jpg")}},
        {"ASCII alone",
         {"q3dm1", "Q3DM1", "q3dm10", "eglise", "Eglise", "eglise.x", "X.Y", "x.y", "Zulu", "_dev",
          "ctf_Space", "CTF_space", "[a", "`a", "q3dm1.jpg"},
         {"q3dm1.jpg",     "Q3DM1.tga",     "q3dm10.JPG", "eglise.x.jpg", "EGLISE.X.tga",   "eglise3.tga",
          "Eglise.tga",    "Zulu1.jpg",     "zulu1.tga",  "_dev.jpg.jpg", "x.y.tga",        "X.Y.jpg",
          "x.y1.jpg",      "X.Y2.tga",      "[a.jpg",     "`a3.tga",      "ctf_space7.tga", "CTF_space7.jpg",
          "q3dm1.jpg.tga", "Q3DM1.JPG.jpg", "q3dm11.tga"}},
    };
    const char* const types[] = {"ffa tourney",        "ctf", "team ctf oneflag", "ffa", "single",
                                 "overload harvester", "FFA", "bigteamplay"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines;
        for (int i = 0; i < 600; ++i) {
            const QString name =
                c.names[(i * 7) % c.names.size()] + (i % 5 == 0 ? QString() : QString::number(i % 13));
            lines << "{" << Key("map", '"' + name + '"')
                  << Key("longname", QStringLiteral("\"Long %1\"").arg(i))
                  << Key("type", QStringLiteral("\"%1\"").arg(QLatin1String(types[i % std::size(types)])))
                  << "}"
                  << "";
        }
        const MapCatalogueLoad now = BuildMapLists(c.files, true, Views(lines));
        ASSERT_EQ(now.outcome, MapCatalogueLoad::Loaded);
        const auto first = FirstRoutineLists(c.files, lines);
        for (int l = 0; l < kMapListCount; ++l) EXPECT_EQ(ItemsOf(now.lists[l]), first[l]) << "list " << l;
        EXPECT_GT(now.lists[FFA_Maps].size(), 100);
        // Levelshots found, and not found, among them.
        const auto tagged = std::count_if(first[NotDetect_Maps].begin(), first[NotDetect_Maps].end(),
                                          [](const MapListItem& item) { return !item.levelshot.isEmpty(); });
        EXPECT_GT(tagged, 5);
        EXPECT_LT(tagged, first[NotDetect_Maps].size());
    }
}

// A catalogue that stops at a short line leaves what was filled so far in file order.
TEST(MapListOrder, AFailureLeavesTheListsInFileOrder) {
    const QStringList lines = {"{",
                               Key("map", "\"b\""),
                               Key("type", "\"ffa ctf\""),
                               "}",
                               "{",
                               Key("map", "\"A\""),
                               Key("type", "\"ffa\""),
                               "}",
                               "{",
                               Key("map", "\"c\""),
                               "}",
                               "type  ffa"};
    const MapCatalogueLoad r = BuildMapLists({"z.jpg", "a.tga"}, true, Views(lines));
    ASSERT_EQ(r.outcome, MapCatalogueLoad::Failed);
    EXPECT_EQ(ItemsOf(r.lists[FFA_Maps]), (QList<MapListItem>{{"b", "", ""}, {"A", "", ""}}));
    EXPECT_EQ(ItemsOf(r.lists[CTF_Maps]), (QList<MapListItem>{{"b", "", ""}}));
    EXPECT_EQ(ItemsOf(r.lists[NotDetect_Maps]), (QList<MapListItem>{{"c", "", ""}}));
    EXPECT_EQ(r.lists[ALL_Maps].size(), 2);
    EXPECT_EQ(r.lists[ALL_Maps][0].text, "z");
}

// Plain files, in the folder's order, as QDir's listing of Files | NoSymLinks gave them: no hidden file,
// sub-folder, link (to a file, a folder or nothing) or pipe.
TEST(MapListOrder, LevelshotFilesAreQDirsListing) {
    TempProgramFolder dir;
    const QString folder = dir.File("levelshots");
    QDir().mkpath(folder + "/sub.jpg");
    for (int i = 0; i < 200; ++i) dir.Write(QStringLiteral("levelshots/map%1.jpg").arg(i), "x");
    for (const char* name : {"levelshots/.hidden.jpg", "levelshots/Caf\xc3\xa9.tga", "levelshots/no dot",
                             "levelshots/two.dots.tga"})
        dir.Write(QString::fromUtf8(name), "x");
    QFile::link(folder + "/map1.jpg", folder + "/link.jpg");
    QFile::link(folder + "/sub.jpg", folder + "/folderlink.jpg");
    QFile::link(folder + "/nothing", folder + "/dangling.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/pipe.jpg").constData(), 0600), 0);
    const QStringList expected =
        QDir(folder).entryList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
    EXPECT_EQ(ListLevelshotFiles(folder), expected);
    EXPECT_EQ(expected.size(), 203);
    EXPECT_TRUE(ListLevelshotFiles(dir.File("nothing")).isEmpty());
}

// The program folder's files read as lines of every ending (CR LF, CR alone, LF alone, none at the end):
// the lists that the lines read one by one give.
TEST(MapListOrder, FilesReadAsTheirLines) {
    TempProgramFolder dir;
    const char* const endings[] = {"\r\n", "\r", "\n"};
    QByteArray text;
    for (int i = 0; i < 300; ++i) {
        const QString entry = QStringList{"{", Key("map", QStringLiteral("\"M%1\"").arg(i % 37)),
                                          Key("type", i % 3 ? "\"ffa\"" : "\"ctf team\""), "}", ""}
                                  .join(QLatin1String(endings[i % 3]));
        text += entry.toLatin1() + endings[(i + 1) % 3];
    }
    text += "{\r\n" + Key("map", "\"\xe9last\"").toLatin1() + "\r\n}";
    dir.Write("Maplist.dat", text);
    dir.Write("levelshots/M1.jpg", "x");
    dir.Write("levelshots/m2.tga", "x");
    const MapCatalogueLoad read = LoadMapCatalogueFiles(dir.Path());
    const MapCatalogueLoad byLines = BuildMapLists(ListLevelshotFiles(dir.File("levelshots")), true,
                                                   Views(ReadTextLines(dir.File("Maplist.dat")).lines));
    ASSERT_EQ(read.outcome, MapCatalogueLoad::Loaded);
    for (int l = 0; l < kMapListCount; ++l)
        EXPECT_EQ(ItemsOf(read.lists[l]), ItemsOf(byLines.lists[l])) << "list " << l;
    EXPECT_EQ(read.lists[NotDetect_Maps].size(), 1);
}
