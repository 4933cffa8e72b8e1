// The map scan of OpenArena's archives (a Quake III game folder of links to them) against the same unzip
// runs started alone, and against one unzip run per archive for both kinds of member, started alone; and
// the map scan of 9, 90 and 900 generated archives, to show how its cost per archive grows with their number.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "Paired.h"
#include "archive_scan/ArchiveScan.h"
#include "map_rotation/MapScanRun.h"
#include "platform/Processes.h"

namespace {

const char* const kArchives[] = {"pak0",          "pak1-maps", "pak2-players", "pak2-players-mature",
                                 "pak4-textures", "pak5-TA",   "pak6-misc",    "pak6-patch085",
                                 "pak6-patch088"};

// Records every run while running it for real, and the time spent in the runs: of runs that go several at
// once, the time until the last of them was handed back, less the time spent handling them.
class RecordingProcesses : public RealProcesses {
  public:
    void RunInTurn(int count, const std::function<RunRequest(int)>& request, int concurrent,
                   const std::function<bool(int index, int exitCode)>& done) override {
        QElapsedTimer t;
        t.start();
        qint64 handling = 0;
        RealProcesses::RunInTurn(
            count,
            [&](int i) {
                RunRequest r = request(i);
                runs.append({r.program, r.arguments});
                return r;
            },
            concurrent,
            [&](int i, int code) {
                QElapsedTimer h;
                h.start();
                const bool goOn = done(i, code);
                handling += h.nsecsElapsed();
                return goOn;
            });
        runNanoseconds += t.nsecsElapsed() - handling;
    }
    int RunAndWait(const QString& program, const QStringList& arguments, const QString& folder,
                   const RunWatch& watch = {}) override {
        runs.append({program, arguments});
        QElapsedTimer t;
        t.start();
        const int code = RealProcesses::RunAndWait(program, arguments, folder, watch);
        runNanoseconds += t.nsecsElapsed();
        return code;
    }
    QList<QPair<QString, QStringList>> runs;
    qint64 runNanoseconds = 0;
};

struct GameFolder {
    QTemporaryDir dir;
    QString game() const { return dir.path() + "/game/"; }
    bool ok = true;
    GameFolder() {
        QDir(dir.path()).mkpath("game/baseq3");
        QDir(dir.path()).mkpath("program");
        int i = 0;
        for (const char* a : kArchives) {
            const QString target = QStringLiteral("/usr/share/games/openarena/baseoa/") + a + ".pk3";
            ok = ok && QFileInfo::exists(target) &&
                 QFile::link(target, game() + QStringLiteral("baseq3/pak%1.pk3").arg(i++));
        }
    }
};

void BM_MapScan(benchmark::State& state) {
    GameFolder g;
    if (!g.ok) {
        state.SkipWithError("openarena-server is not installed");
        return;
    }
    RecordingProcesses processes;
    for (auto _ : state) {
        const ScanResult r = RunMapScan(processes, g.game(), g.dir.path() + "/program");
        if (!r.ok) state.SkipWithError(r.failure.toStdString().c_str());
    }
    // The part of the scan spent inside the unzip runs themselves.
    state.counters["unzip_ms"] =
        benchmark::Counter(processes.runNanoseconds / 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MapScan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(BenchMinSeconds(2.0));

// The same unzip runs that the scan makes, started alone with the same arguments and, as the scan's
// runs, with their output thrown away.
void UnzipRunsAlone(const GameFolder& g, const QList<QPair<QString, QStringList>>& runs) {
    RealProcesses processes;
    QTemporaryDir out(g.dir.path() + "/program/.alone-XXXXXX");
    for (const auto& run : runs) {
        QStringList args = run.second;
        args.last() = out.path();
        processes.RunAndWait(run.first, args, QString());
    }
}

// One unzip run per archive with both member patterns, started alone: what the scan cannot go below.
void OnePassRunsAlone(const GameFolder& g, const QString& unzip) {
    RealProcesses processes;
    QTemporaryDir out(g.dir.path() + "/program/.lean-XXXXXX");
    for (const QString& archive : ArchivesInFolder(g.game() + "baseq3"))
        processes.RunAndWait(
            unzip, {"-o", "-C", "-LL", "-qqq", archive, "levelshots/*", "scripts/*.arena", "-d", out.path()},
            QString());
}

QList<QPair<QString, QStringList>> RecordScanRuns(const GameFolder& g) {
    RecordingProcesses recorder;
    RunMapScan(recorder, g.game(), g.dir.path() + "/program");
    return recorder.runs;
}

void BM_UnzipRunsAlone(benchmark::State& state) {
    GameFolder g;
    if (!g.ok) {
        state.SkipWithError("openarena-server is not installed");
        return;
    }
    const auto runs = RecordScanRuns(g);
    for (auto _ : state) UnzipRunsAlone(g, runs);
}
BENCHMARK(BM_UnzipRunsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(BenchMinSeconds(2.0));

void BM_OnePassRunsAlone(benchmark::State& state) {
    GameFolder g;
    if (!g.ok) {
        state.SkipWithError("openarena-server is not installed");
        return;
    }
    const QString unzip = FindUnzip();
    for (auto _ : state) OnePassRunsAlone(g, unzip);
}
BENCHMARK(BM_OnePassRunsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(BenchMinSeconds(2.0));

// False when a scan failed.
bool ComparePaired() {
    const char* const label = "map scan of OpenArena's 9 archives / one run each";
    std::printf("\nIn turns (ABAB...), median ratio of the pairs:\n");
    GameFolder g;
    const QString unzip = FindUnzip();
    if (!g.ok || unzip.isEmpty()) {
        PrintNoRatio(label, !g.ok ? "OpenArena's archives are missing (install openarena-server)"
                                  : "unzip is not installed");
        return true;
    }
    bool ok = true;
    RealProcesses processes;
    const auto scan = [&] {
        const ScanResult r = RunMapScan(processes, g.game(), g.dir.path() + "/program");
        if (!r.ok) {
            std::printf("FAILED: the map scan: %s\n", qPrintable(r.failure));
            ok = false;
        }
    };
    const PairedOptions o{7, 60, 3.0, 0};
    PrintPaired(label,
                RunPaired(
                    scan, [&] { OnePassRunsAlone(g, unzip); }, o),
                1.1);
    const auto runs = RecordScanRuns(g);
    PrintPaired("map scan / the same unzip runs started alone",
                RunPaired(
                    scan, [&] { UnzipRunsAlone(g, runs); }, o),
                0);
    return ok;
}

// A game folder of generated map archives, each with 3 maps (a levelshot, a .bsp and an entry of its arena
// script each) and 20 other members (textures), as map packs hold them.
struct GeneratedGame {
    QTemporaryDir dir;
    bool ok = false;
    QString game() const { return dir.path() + "/game/"; }
    QString program() const { return dir.path() + "/program"; }
    explicit GeneratedGame(int archives) {
        QDir(dir.path()).mkpath("program");
        const char* script =
            "import os, random, sys, zipfile\n"
            "folder, n = sys.argv[1], int(sys.argv[2])\n"
            "os.makedirs(folder, exist_ok=True)\n"
            "r = random.Random(7)\n"
            "def noise(k): return bytes(r.getrandbits(8) for _ in range(k))\n"
            "for i in range(n):\n"
            "    with zipfile.ZipFile(os.path.join(folder, 'map%04d.pk3' % i), 'w', zipfile.ZIP_DEFLATED) as "
            "z:\n"
            "        arena = ''\n"
            "        for k in range(3):\n"
            "            name = 'm%04d_%d' % (i, k)\n"
            "            z.writestr('maps/%s.bsp' % name, noise(4000))\n"
            "            z.writestr('levelshots/%s.jpg' % name, noise(2000))\n"
            "            arena += '{\\r\\nmap \"%s\"\\r\\nlongname \"Map %d of pack %d\"\\r\\ntype \"ffa "
            "tourney\"\\r\\n}\\r\\n' % (name, k, i)\n"
            "        z.writestr('scripts/pack%04d.arena' % i, arena)\n"
            "        for j in range(20):\n"
            "            z.writestr('textures/pack%04d/t%02d.jpg' % (i, j), noise(1000))\n";
        ok = QProcess::execute("python3", {"-c", script, game() + "baseq3", QString::number(archives)}) == 0;
    }
};

// CPU seconds this process has used, children (the unzip runs) left out.
double OwnCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The scan's time per archive at 9, 90 and 900 archives, each size against one unzip run per archive
// started alone, all sizes in every round (their order turning), so a changing load falls on each alike.
// The growth is the median over the rounds of the time per archive at 900 over that at 9. The time of a
// scan outside its unzip runs, measured within the scan, is steady where the load is not.
bool CompareSizes() {
    const int sizes[] = {BenchSize(9, 3), BenchSize(90, 6), BenchSize(900, 9)};
    constexpr int kSizes = 3;
    std::printf(
        "\nMap scan of generated archives (3 maps and 20 other members each), in rounds over the sizes:\n");
    const QString unzip = FindUnzip();
    if (unzip.isEmpty()) {
        PrintNoRatio("map scan of 9, 90 and 900 archives", "unzip is not installed");
        return true;
    }
    std::vector<std::unique_ptr<GeneratedGame>> games;
    for (int n : sizes) {
        games.push_back(std::make_unique<GeneratedGame>(n));
        if (!games.back()->ok) {
            std::printf("FAILED: the archives could not be made (python3)\n");
            return false;
        }
    }
    bool ok = true;
    RecordingProcesses processes;
    std::vector<double> scanMs[kSizes], aloneMs[kSizes], cpuMs[kSizes], outsideMs[kSizes];
    const auto scan = [&](int s) {
        const double cpu = OwnCpuMs();
        processes.runs.clear();
        processes.runNanoseconds = 0;
        const double ms = TimeMs([&] {
            const ScanResult r = RunMapScan(processes, games[s]->game(), games[s]->program());
            if (!r.ok || !r.skippedArchives.isEmpty()) {
                std::printf("FAILED: the map scan of %d archives: %s\n", sizes[s],
                            r.ok ? "it skipped archives" : qPrintable(r.failure));
                ok = false;
            }
        });
        cpuMs[s].push_back(OwnCpuMs() - cpu);
        outsideMs[s].push_back(ms - processes.runNanoseconds / 1e6);
        return ms;
    };
    const auto alone = [&](int s) {
        return TimeMs([&] {
            RealProcesses p;
            QTemporaryDir out(games[s]->program() + "/.lean-XXXXXX");
            for (const QString& archive : ArchivesInFolder(games[s]->game() + "baseq3"))
                p.RunAndWait(unzip,
                             {"-P", "", "-o", "-C", "-LL", "-qqq", archive, "levelshots/*", "scripts/*.arena",
                              "-d", out.path()},
                             QString());
        });
    };
    // A warm-up of the smallest size, then rounds until at least 3 and about a minute.
    scan(0);
    alone(0);
    cpuMs[0].clear();
    outsideMs[0].clear();
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < BenchSize(9, 1) && ok; ++round) {
        if (round >= 3 && std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) break;
        for (int i = 0; i < kSizes; ++i) {
            const int s = round % 2 == 0 ? i : kSizes - 1 - i;
            if (round % 2 == 0) {
                scanMs[s].push_back(scan(s));
                aloneMs[s].push_back(alone(s));
            } else {
                aloneMs[s].push_back(alone(s));
                scanMs[s].push_back(scan(s));
            }
        }
    }
    for (int s = 0; s < kSizes; ++s) {
        const PairedResult r = SummarizePairs(scanMs[s], aloneMs[s]);
        char label[96];
        std::snprintf(label, sizeof label, "map scan of %d archives / one unzip run each", sizes[s]);
        PrintPaired(label, r, s == kSizes - 1 ? 1.15 : 0);
        std::printf(
            "    per archive: %.2f ms, of it outside the unzip runs %.3f ms; the scan's own CPU %.3f ms\n",
            r.aMs / sizes[s], paired_detail::Quantile(outsideMs[s], 0.5) / sizes[s],
            paired_detail::Quantile(cpuMs[s], 0.5) / sizes[s]);
    }
    // Per-archive figures of the largest size over the smallest, paired by round.
    const auto perArchive = [&](const std::vector<double>* v, int s) {
        std::vector<double> out;
        for (double ms : v[s]) out.push_back(ms / sizes[s]);
        return out;
    };
    PrintPaired("growth: time per archive at 900 / at 9",
                SummarizePairs(perArchive(scanMs, kSizes - 1), perArchive(scanMs, 0)), 1.15, "ms/archive");
    PrintPaired("growth: scan's own CPU per archive at 900 / at 9",
                SummarizePairs(perArchive(cpuMs, kSizes - 1), perArchive(cpuMs, 0)), 1.15, "ms/archive");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const bool ok = ComparePaired() & CompareSizes();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
