// The map picker's load step on a generated catalogue of 5,000 maps with 5,000 levelshot files, against
// the pure reading and parsing of the same files; and the same load at 500, 5,000 and 50,000 maps, whose
// cost per map must not grow with the catalogue.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <memory>

#include "BenchMain.h"
#include "BenchProgram.h"
#include "app/Frm_Tarvane.h"
#include "map_rotation/Frm_EditMap.h"
#include "map_rotation/MapCatalogue.h"
#include "platform/TextFile.h"

namespace {

// The full run builds 5,000 maps; a short run builds 500.
const int kMaps = BenchSize(5000, 500);

// A program folder holding a Maplist.dat of `maps` entries and one empty levelshot file per map,
// with the map picker ready to load them.
struct Program : BenchProgram {
    Frm_EditMap* picker = nullptr;
    QStringList lines;
    // These views point into the strings of `lines`, so `lines` must stay unchanged while the
    // parse benchmarks use them.
    std::vector<QStringView> lineViews;  // as the load hands them to the parse
    QStringList files;
    int maps = 0;

    explicit Program(int count = kMaps) : maps(count) {
        QDir(dir.path()).mkpath(QStringLiteral("levelshots"));
        const char* const types[] = {"\"ffa tourney\"", "\"ctf\"", "\"team ctf oneflag\"", "\"ffa\"",
                                     "\"single\""};
        // A step prime to the count, so the names come in no order.
        const int step = count % 7919 ? 7919 : 7907;
        for (int i = 0; i < count; ++i) {
            // The 64-bit product keeps counts beyond about 271,000 from overflowing an int; the
            // number is zero-padded to five digits.
            const QString map =
                QStringLiteral("map%1").arg((static_cast<qint64>(i) * step) % count, 5, 10, QChar(u'0'));
            // Each map is a six-line block: an opening brace, three keyed lines whose key is
            // padded to 23 columns, a closing brace, and a blank line. The type cycles through the
            // five strings by i % 5.
            lines << "{" << QStringLiteral("map").leftJustified(23) + '"' + map + '"'
                  << QStringLiteral("longname").leftJustified(23) + QStringLiteral("\"Map number %1\"").arg(i)
                  << QStringLiteral("bots").leftJustified(23) + "\"sarge grunt\""
                  << QStringLiteral("type").leftJustified(23) + types[i % 5] << "}"
                  << "";
            // The temporary QFile creates an empty file and closes it right away. Odd maps get a
            // .jpg levelshot and even maps a .tga.
            QFile(dir.filePath("levelshots/" + map + (i % 2 ? ".jpg" : ".tga"))).open(QIODevice::WriteOnly);
        }
        WriteTextLines(dir.filePath(QStringLiteral("Maplist.dat")), lines);
        // The levelshots are listed once here, so BM_ParseOnly times the parse without the folder
        // listing.
        files = ListLevelshotFiles(dir.filePath(QStringLiteral("levelshots")));
        lineViews.assign(lines.begin(), lines.end());
        Start();
        app->FrmTarvane();
        picker = &app->FrmEditMap();
        picker->SetAddPresets();
    }
};

// The shared program is built on first use and serves the three benchmarks and ComparePaired.
SharedProgram<Program> Shared;

void BM_PickerLoad(benchmark::State& state) {
    Program& p = Shared();
    for (auto _ : state) p.picker->LoadMapCatalogue();
    // The check runs after the timed loop, so it adds nothing to the measured time.
    if (p.picker->ListModel(FFA_Maps).Count() == 0) state.SkipWithError("nothing loaded");
}

void BM_ReadAndParse(benchmark::State& state) {
    Program& p = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(LoadMapCatalogueFiles(p.dir.path()));
}

void BM_ParseOnly(benchmark::State& state) {
    Program& p = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(BuildMapLists(p.files, true, p.lineViews));
}

BENCHMARK(BM_PickerLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// False when the picker loaded no maps.
bool ComparePaired() {
    Program& p = Shared();
    std::printf("\nMap picker load of %d maps and %d levelshots, in turns (ABAB...):\n", kMaps, kMaps);
    // Only the ratio against reading and parsing is held to a bound (4.0); the ratio against
    // parsing alone is reported without one.
    PrintPaired("picker load / reading and parsing the files",
                RunPaired([&] { p.picker->LoadMapCatalogue(); },
                          [&] { benchmark::DoNotOptimize(LoadMapCatalogueFiles(p.dir.path())); }),
                4.0);
    PrintPaired("picker load / parsing alone",
                RunPaired([&] { p.picker->LoadMapCatalogue(); },
                          [&] { benchmark::DoNotOptimize(BuildMapLists(p.files, true, p.lineViews)); }),
                0);
    const bool loaded = p.picker->ListModel(FFA_Maps).Count() > 0;
    if (!loaded) std::printf("FAILED: the picker loaded no maps\n");
    // The shared folder is ended here; CompareSizes builds three programs of its own.
    Shared.End();
    return loaded;
}

// The load at three catalogue sizes, each in a program folder of its own, in turns.
void CompareSizes() {
    std::printf("\nMap picker load per map, by catalogue size (in turns):\n");
    ProgramsBySize<Program> programs(
        {500, BenchSize(5000, 1000), BenchSize(50000, 2000)}, &Program::maps, [](Program& q) {
            const double ms = TimeMs([&q] { q.picker->LoadMapCatalogue(); });
            // Each timed load is also checked against the size it was built with.
            Check(q.picker->ListModel(ALL_Maps).Count() == q.maps, "the picker lists every map");
            return ms;
        });
    const GrowthResult growth =
        RunSizesInTurns(programs.sizes, {.minPairs = 7, .maxPairs = 40, .minSeconds = 3.0});
    PrintGrowth("map picker load", growth, 1.3, "map");
    // runMs.back() is the largest size, 50,000 maps in a full run, held to 150 ms.
    PrintTime("map picker load of 50,000 maps", growth.runMs.back(), 150);
    Program& largest = programs.Largest();
    PrintPaired("  the same / reading and parsing its files alone",
                RunPaired([&] { largest.picker->LoadMapCatalogue(); },
                          [&] { benchmark::DoNotOptimize(LoadMapCatalogueFiles(largest.dir.path())); },
                          {.minPairs = 7, .maxPairs = 20, .minSeconds = 2.0}),
                2.0);
    // The floor: the catalogue's bytes read and the levelshot folder listed, nothing made of them.
    const auto readFiles = [&largest] {
        // The floor does the least the load must: it lists the levelshots and reads Maplist.dat up
        // to kMapListMaxBytes, with no parse and no model.
        const QDir d(largest.dir.path());
        benchmark::DoNotOptimize(ListLevelshotFiles(d.filePath(QStringLiteral("levelshots"))));
        benchmark::DoNotOptimize(
            ReadRegularFile(d.filePath(QStringLiteral("Maplist.dat")), kMapListMaxBytes));
    };
    const PairedResult floor = RunPaired([&] { largest.picker->LoadMapCatalogue(); }, readFiles,
                                         {.minPairs = 7, .maxPairs = 20, .minSeconds = 2.0});
    PrintPaired("  the same / reading its files alone (the floor)", floor, 0);
    PrintTime("  the floor: reading the files of 50,000 maps", floor.bMs, 0);
}

}  // namespace

// ComparePaired must run first, because it ends the shared program before CompareSizes builds its
// larger ones. Only its result sets the exit status.
int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv, [] {
        const bool loaded = ComparePaired();
        CompareSizes();
        return loaded;
    });
}
