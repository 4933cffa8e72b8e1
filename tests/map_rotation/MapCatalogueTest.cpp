// Maplist.dat and the picker's nine lists, on the catalogue's own lines and on real files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "map_rotation/MapCatalogue.h"
#include "support/MapEntryLists.h"
#include "support/TempProgramFolder.h"

namespace {

// The catalogue's lines as the load hands them over: views into texts that outlive the call.
std::vector<QStringView> Views(const QStringList& lines) { return {lines.begin(), lines.end()}; }

// A key line as the scanner writes it: the key, blanks to column 23, the value from column 24.
QString Key(const QString& key, const QString& value) { return key.leftJustified(23, u' ') + value; }

// Builds one entry as the scanner lays it out: "{", the map line, the longname line, a bots line,
// the type line, "}" and a blank line. A null QString() argument leaves its key's line out, so a
// case can drop the longname or type line. Any other argument, even an empty one, is written
// between quotes.
QStringList Entry(const QString& map, const QString& longName, const QString& type) {
    QStringList l{"{"};
    if (!map.isNull()) l << Key("map", '"' + map + '"');
    if (!longName.isNull()) l << Key("longname", '"' + longName + '"');
    // A key the lists never use is present in every entry, so every case also shows that such a
    // line is passed over.
    l << Key("bots", "\"sarge\"");
    if (!type.isNull()) l << Key("type", '"' + type + '"');
    l << "}"
      << "";
    return l;
}

// Copies each name out of the list's views with toString(), so the result outlives the load it
// came from and compares by value with a QStringList.
QStringList Texts(const MapEntries& list) {
    QStringList t;
    for (qsizetype i = 0; i < list.size(); ++i) t << list.Text(i).toString();
    return t;
}

}  // namespace

TEST(MapCatalogue, RoutesEntriesByTypeKeywords) {
    struct Case {
        const char* what;
        QStringList lines;
        std::map<MapList, QStringList> expected;  // lists not named stay empty
    } cases[] = {
        {"two types: once in each list",
         Entry("q3dm1", "Arena", "ffa tourney"),
         {{FFA_Maps, {"q3dm1"}}, {TOUR_Maps, {"q3dm1"}}}},
        {"no known keyword", Entry("x", "X", "single"), {{NotDetect_Maps, {"x"}}}},
        {"no type line", Entry("x", "X", QString()), {{NotDetect_Maps, {"x"}}}},
        {"keywords match inside words", Entry("t", "T", "bigteamplay"), {{TEAM_Maps, {"t"}}}},
        {"every keyword",
         Entry("m", "M", "ffa tourney team ctf oneflag overload harvester"),
         {{FFA_Maps, {"m"}},
          {TOUR_Maps, {"m"}},
          {TEAM_Maps, {"m"}},
          {CTF_Maps, {"m"}},
          {OneFlagCTF_Maps, {"m"}},
          {Overload_Maps, {"m"}},
          {Harvester_Maps, {"m"}}}},
        {"type lines add up",
         QStringList{"{", Key("map", "\"a\""), Key("type", "\"ffa\""), Key("type", "\"ctf\""), "}"},
         {{FFA_Maps, {"a"}}, {CTF_Maps, {"a"}}}},
        {"the search is case-sensitive", Entry("c", "C", "FFA"), {{NotDetect_Maps, {"c"}}}},
        {"sorted by name once read",
         Entry("q3dm7", "", "ffa") + Entry("Q3dm10", "", "ffa") + Entry("a", "", "ffa"),
         {{FFA_Maps, {"a", "Q3dm10", "q3dm7"}}}},
        {"a missing closing line adds nothing",
         QStringList{"{", Key("map", "\"z\""), Key("type", "\"ffa\"")},
         {}},
        {"a value of two quotes is an empty name", Entry("", "E", "ctf"), {{CTF_Maps, {""}}}},
    };
    // Each case is loaded alone with no levelshot files. "bigteamplay" lands in TEAM_Maps because
    // a keyword may sit inside a word. "Q3dm10" sorts between "a" and "q3dm7" because the order
    // ignores case and '1' comes before '7'.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // exists is true, so every case must end Loaded, even the one whose entry never closes and
        // therefore adds nothing.
        const MapCatalogueLoad r = BuildMapLists({}, true, Views(c.lines));
        ASSERT_EQ(r.outcome, MapCatalogueLoad::Loaded);
        // Every one of the kMapListCount lists is checked, not just the named ones, so an entry
        // that lands on an extra list fails the case. With no files, ALL_Maps must stay empty too.
        for (int l = 0; l < kMapListCount; ++l) {
            const auto it = c.expected.find(MapList(l));
            EXPECT_EQ(Texts(r.lists[l]), it == c.expected.end() ? QStringList() : it->second) << "list " << l;
        }
    }
}

TEST(MapCatalogue, ValuesNamesAndLevelshotTags) {
    // The second entry has no longname line: it repeats the first one's.
    const QStringList lines = Entry("q3dm1", "Arena Gate", "ffa") + Entry("q3dm2", QString(), "ffa") +
                              Entry("q3dm3", "Three", "ffa") + Entry("q3dm4", "Four", "ffa") +
                              Entry("q3dm5", "Five", "ffa");
    // Listing order decides each tag. q3dm1.jpg comes before q3dm1.tga and wins. q3dm3.png is the
    // first file named q3dm3, and since it is neither .jpg nor .tga, q3dm3 gets no tag. Q3DM4.JPG
    // differs from the map name only in case, so q3dm4 gets none either.
    const QStringList files = {"q3dm2.tga", "q3dm1.jpg", "q3dm1.tga", "q3dm3.png", "Q3DM4.JPG", "q3dm5.tga"};
    const MapCatalogueLoad r = BuildMapLists(files, true, Views(lines));
    ASSERT_EQ(r.outcome, MapCatalogueLoad::Loaded);
    const QList<MapListItem> expected = {{"q3dm1", "Arena Gate", "q3dm1.jpg"},  // the first listed decides
                                         {"q3dm2", "Arena Gate", "q3dm2.tga"},
                                         {"q3dm3", "Three", ""},  // another extension listed first
                                         {"q3dm4", "Four", ""},   // names compared exactly
                                         {"q3dm5", "Five", "q3dm5.tga"}};
    EXPECT_EQ(ItemsOf(r.lists[FFA_Maps]), expected);
    // ALL_Maps is built from the files, not the catalogue: one item per file, named up to its
    // first dot. q3dm1's two files therefore make two of the six items. The stable sort keeps
    // q3dm1.jpg, listed first, ahead of q3dm1.tga.
    ASSERT_EQ(r.lists[ALL_Maps].size(), 6);
    EXPECT_EQ(r.lists[ALL_Maps][0], (MapListItem{"q3dm1", "Quake III Arena Map", "q3dm1.jpg"}));  // sorted
    // An unquoted value loses its first and last characters.
    EXPECT_EQ(Texts(BuildMapLists({}, true, Views({"{", Key("map", "abcd"), "}"})).lists[NotDetect_Maps]),
              QStringList{"bc"});
}

TEST(MapCatalogue, TheFirstListedFileOfAMapsNameWithoutRegardToCaseDecidesItsLevelshot) {
    struct Case {
        const char* what;
        QString map;
        QStringList files;
        QString tag;
    } cases[] = {
        {"the exact name", "q3dm7", {"q3dm6.jpg", "q3dm7.jpg"}, "q3dm7.jpg"},
        {"another case listed first", "q3dm7", {"Q3DM7.jpg", "q3dm7.jpg"}, ""},
        {"another case listed after", "q3dm7", {"q3dm7.tga", "Q3DM7.jpg"}, "q3dm7.tga"},
        {"a name up to another of its dots", "q3dm7", {"q3dm7.old.jpg", "q3dm7.jpg"}, ""},
        {"a longer name", "q3dm7", {"q3dm77.jpg", "q3dm7.tga"}, "q3dm7.tga"},
        {"non-ASCII in another case first",
         QString::fromUtf8("Ärena"),
         {QString::fromUtf8("ärena.tga"), QString::fromUtf8("Ärena.jpg")},
         ""},
        {"non-ASCII, exact",
         QString::fromUtf8("Ärena"),
         {"arena.jpg", QString::fromUtf8("Ärena.jpg")},
         QString::fromUtf8("Ärena.jpg")},
        {"a capital whose lower case is longer",
         QString::fromUtf8("İzmir"),
         {QString::fromUtf8("İzmir.tga")},
         QString::fromUtf8("İzmir.tga")},
        {"no file", "q3dm7", {}, ""},
    };
    // The index's own lookup and a full load must agree. The tag is the map name plus the
    // extension found, or empty. In "a name up to another of its dots", q3dm7.old.jpg counts as
    // the first file of q3dm7 because its name up to its first dot is q3dm7. It is not exactly
    // q3dm7.jpg or q3dm7.tga, so it shuts out the exact file listed after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QLatin1String extension = LevelshotIndex(c.files).ExtensionFor(c.map);
        EXPECT_EQ(extension.isEmpty() ? QString() : c.map + extension, c.tag);
        // A single ffa entry, so FFA_Maps must hold exactly one row whose levelshot is the tag
        // above.
        const MapCatalogueLoad r = BuildMapLists(c.files, true, Views(Entry(c.map, "L", "ffa")));
        ASSERT_EQ(r.lists[FFA_Maps].size(), 1);
        EXPECT_EQ(r.lists[FFA_Maps][0].levelshot, c.tag);
    }
}

// Each case stops the load at a different point. The lists keep what was appended before the stop,
// in the order it was read, with no sort applied.
TEST(MapCatalogue, FailuresKeepWhatWasFilledUnsorted) {
    const QStringList good = Entry("b", "B", "ffa") + Entry("a", "A", "ffa");
    struct Case {
        const char* what;
        QStringList files;
        bool exists;
        QStringList lines;
        MapCatalogueLoad::Outcome outcome;
        // Expected errorNumber: 53 for a missing file, 5 for a line too short to hold its value,
        // and 0 for an empty catalogue.
        int number;
        QStringList ffa, all;
    } cases[] = {
        {"missing catalogue", {"z.jpg", "a.tga"}, false, {}, MapCatalogueLoad::Failed, 53, {}, {"z", "a"}},
        {"empty catalogue",
         {"z.jpg", "a.tga"},
         true,
         {},
         MapCatalogueLoad::EmptyCatalogue,
         0,
         {},
         {"z", "a"}},
        {"a levelshot without a dot",
         {"z.jpg", "readme"},
         true,
         good,
         MapCatalogueLoad::Failed,
         5,
         {},
         {"z"}},
        {"a map value of one character",
         {},
         true,
         good + QStringList{"{", Key("map", "\"")},
         MapCatalogueLoad::Failed,
         5,
         {"b", "a"},
         {}},
        {"a short longname line",
         {},
         true,
         good + QStringList{"longname"},
         MapCatalogueLoad::Failed,
         5,
         {"b", "a"},
         {}},
        {"a short type line", {}, true, QStringList{"type  ffa"} + good, MapCatalogueLoad::Failed, 5, {}, {}},
    };
    // In "a levelshot without a dot", the listing stops at readme after z.jpg, so ALL_Maps holds
    // only "z" and no catalogue entry is routed. In "a map value of one character", both good
    // entries were routed first, so FFA_Maps keeps b before a. A short type line as the first line
    // stops the load before anything is added.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MapCatalogueLoad r = BuildMapLists(c.files, c.exists, Views(c.lines));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.errorNumber, c.number);
        EXPECT_EQ(Texts(r.lists[FFA_Maps]), c.ffa);
        EXPECT_EQ(Texts(r.lists[ALL_Maps]), c.all);
    }
}

TEST(MapCatalogue, ReadsTheFilesOfTheProgramFolder) {
    TempProgramFolder dir;
    // LF-only lines, a sub-folder and a link in levelshots, 20,000 entries.
    QByteArray text;
    // Even i gives an ffa entry and odd i a ctf entry, so each list gets 10,000. Names are padded
    // to five digits (m00000 to m19999), so after sorting each list starts with m00000 and m00001
    // respectively.
    for (int i = 0; i < 20000; ++i)
        text +=
            (Entry(QStringLiteral("m%1").arg(i, 5, 10, QChar(u'0')), "L", i % 2 ? "ctf" : "ffa").join("\n") +
             "\n")
                .toLatin1();
    dir.Write("Maplist.dat", text);
    dir.Write("levelshots/m00000.jpg", "x");
    dir.Write("levelshots/m00001.tga", "x");
    // A sub-folder whose name has a dot, a link to a levelshot and a dangling link: none of them
    // may become an ALL_Maps item, which must hold only the two plain files.
    QDir(dir.Path()).mkpath("levelshots/sub.folder");
    QFile::link(dir.File("levelshots/m00000.jpg"), dir.File("levelshots/link.jpg"));
    QFile::link(dir.File("nowhere"), dir.File("levelshots/dangling"));
    // Reads Maplist.dat and the levelshots folder from the program folder given.
    const MapCatalogueLoad r = LoadMapCatalogueFiles(dir.Path());
    ASSERT_EQ(r.outcome, MapCatalogueLoad::Loaded);
    EXPECT_EQ(r.lists[FFA_Maps].size(), 10000);
    EXPECT_EQ(r.lists[CTF_Maps].size(), 10000);
    EXPECT_EQ(r.lists[FFA_Maps][0], (MapListItem{"m00000", "L", "m00000.jpg"}));
    EXPECT_EQ(r.lists[CTF_Maps][0], (MapListItem{"m00001", "L", "m00001.tga"}));
    EXPECT_EQ(Texts(r.lists[ALL_Maps]), (QStringList{"m00000", "m00001"}));

    // The same folder is read three more times. An empty file gives EmptyCatalogue. No file gives
    // error 53, as a missing catalogue does in BuildMapLists. A folder named Maplist.dat fails
    // instead of reading as empty.
    dir.Write("Maplist.dat", "");
    EXPECT_EQ(LoadMapCatalogueFiles(dir.Path()).outcome, MapCatalogueLoad::EmptyCatalogue);
    QFile::remove(dir.File("Maplist.dat"));
    EXPECT_EQ(LoadMapCatalogueFiles(dir.Path()).errorNumber, 53);
    QDir(dir.Path()).mkpath("Maplist.dat");  // a folder in the file's place
    EXPECT_EQ(LoadMapCatalogueFiles(dir.Path()).outcome, MapCatalogueLoad::Failed);
}
