// The map scan of OpenArena's archives (a Quake III game folder of links to them) against the same unzip
// runs started alone, and against one unzip run per archive for both kinds of member, started alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "map_rotation/ArchiveScan.h"
#include "map_rotation/MapScanRun.h"
#include "platform/Processes.h"
#include "Paired.h"

namespace {

const char* const kArchives[] = {"pak0",          "pak1-maps", "pak2-players", "pak2-players-mature",
                                 "pak4-textures", "pak5-TA",   "pak6-misc",    "pak6-patch085",
                                 "pak6-patch088"};

// Records every run while running it for real, and the time spent in the runs.
class RecordingProcesses : public RealProcesses {
public:
    int RunAndWait(const QString& program, const QStringList& arguments, const QString& folder) override {
        runs.append({program, arguments});
        QElapsedTimer t;
        t.start();
        const int code = RealProcesses::RunAndWait(program, arguments, folder);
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
            ok = ok && QFileInfo::exists(target) && QFile::link(target, game() + QStringLiteral("baseq3/pak%1.pk3").arg(i++));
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
        const MapScanResult r = RunMapScan(processes, g.game(), g.dir.path() + "/program");
        if (!r.ok) state.SkipWithError(r.failure.toStdString().c_str());
    }
    // The part of the scan spent inside the unzip runs themselves.
    state.counters["unzip_ms"] =
        benchmark::Counter(processes.runNanoseconds / 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MapScan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
        processes.RunAndWait(unzip,
                             {"-o", "-C", "-LL", "-qqq", archive, "levelshots/*", "scripts/*.arena", "-d", out.path()},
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
BENCHMARK(BM_UnzipRunsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_OnePassRunsAlone(benchmark::State& state) {
    GameFolder g;
    if (!g.ok) {
        state.SkipWithError("openarena-server is not installed");
        return;
    }
    const QString unzip = FindUnzip();
    for (auto _ : state) OnePassRunsAlone(g, unzip);
}
BENCHMARK(BM_OnePassRunsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
        const MapScanResult r = RunMapScan(processes, g.game(), g.dir.path() + "/program");
        if (!r.ok) {
            std::printf("FAILED: the map scan: %s\n", qPrintable(r.failure));
            ok = false;
        }
    };
    const PairedOptions o{7, 60, 3.0, 0};
    PrintPaired(label, RunPaired(scan, [&] { OnePassRunsAlone(g, unzip); }, o), 1.1);
    const auto runs = RecordScanRuns(g);
    PrintPaired("map scan / the same unzip runs started alone", RunPaired(scan, [&] { UnzipRunsAlone(g, runs); }, o),
                0);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const bool ok = ComparePaired();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
