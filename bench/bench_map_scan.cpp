// The map scan of OpenArena's archives (a Quake III game folder of links to them) against the same unzip
// runs started alone, and against a leaner scan that extracts levelshots and scripts in one run per archive.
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

// The same unzip runs that the scan makes, started alone with the same arguments.
void BM_UnzipRunsAlone(benchmark::State& state) {
    GameFolder g;
    if (!g.ok) {
        state.SkipWithError("openarena-server is not installed");
        return;
    }
    RecordingProcesses recorder;
    RunMapScan(recorder, g.game(), g.dir.path() + "/program");
    for (auto _ : state) {
        QTemporaryDir out(g.dir.path() + "/program/.alone-XXXXXX");
        for (const auto& run : recorder.runs) {
            QStringList args = run.second;
            args.last() = out.path();
            QProcess::execute(run.first, args);
        }
    }
}
BENCHMARK(BM_UnzipRunsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One run per archive for both kinds of member: the same files, half the passes over the archives.
void BM_LeanerOnePassRuns(benchmark::State& state) {
    GameFolder g;
    if (!g.ok) {
        state.SkipWithError("openarena-server is not installed");
        return;
    }
    RealProcesses processes;
    const QString unzip = FindUnzip();
    for (auto _ : state) {
        QTemporaryDir out(g.dir.path() + "/program/.lean-XXXXXX");
        for (const QString& archive : ArchivesInFolder(g.game() + "baseq3"))
            ExtractMembers(processes, unzip, archive, {"levelshots/*", "scripts/*.arena"}, out.path());
        ExtractMembers(processes, unzip, g.game() + "baseq3/pak0.pk3", {"scripts/arenas.txt"}, out.path());
    }
}
BENCHMARK(BM_LeanerOnePassRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
