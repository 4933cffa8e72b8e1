// The configuration writer on a large generated document, against writing the same bytes alone.
#include <QTemporaryDir>

#include "BenchMain.h"
#include "platform/TextFile.h"
#include "records/RowStore.h"
#include "server_config/ServerConfigWriter.h"

namespace {

// 10,000 settings rows over the seven script lists (one in ten a separator), a command line of eight rows
// (the server reads at most 1,023 bytes of it), 200 maps, 64 bots, PunkBuster on; the rows kept as the open
// document keeps them, which the writer reads in place.
struct LargeDocument {
    // The rows are kept by category; `in.rows` is built from them at the end of the constructor,
    // and the writer reads them in place.
    ByCategory<RowStore> lists;
    ServerConfigInput in;
    LargeDocument() {
        in.modFolder = QStringLiteral("osp");
        // Row i goes to list i % 7, so the 10,000 rows split 1,429 each into the first four lists
        // and 1,428 each into the last three.
        RowStore<SettingRow>* settings[] = {&lists.Server, &lists.Network,       &lists.Game, &lists.Q3Mod,
                                            &lists.pb,     &lists.Bots_Settings, &lists.Info};
        for (int i = 0; i < 8; ++i)
            lists.CommandLine.push_back(
                {"+set", QStringLiteral("sv_setting_%1").arg(i), "value", "", "", ""});
        for (int i = 0; i < 10000; ++i) {
            SettingRow row;
            // Every tenth row (9, 19, 29, …) is a "//" separator: 1,000 of the 10,000.
            row.setType = i % 10 == 9 ? QStringLiteral("//") : QStringLiteral("seta");
            row.cvar = QStringLiteral("Sv_Setting_%1").arg(i);
            row.value = QStringLiteral("value number %1 with some text").arg(i);
            row.description = QStringLiteral("description");
            row.help = QStringLiteral("help text that the writer never reads");
            settings[i % 7]->push_back(row);
        }
        lists.CommandLine.push_back({"+set", "sv_cheats", "1", "", "", ""});
        lists.CommandLine.push_back({"+set", "sv_punkbuster", "1", "", "", ""});
        // Map i takes type i % 5, so each of the five types, including the one kept out of
        // rotation, gets 40 of the 200 maps.
        const char* types[] = {"FFA", "CTF", "Tournament", "Team", "Don't use in map rotation"};
        for (int i = 0; i < 200; ++i)
            lists.Maps.push_back({QStringLiteral("q3dm%1").arg(i), "20", "30", "8", types[i % 5]});
        const char* skills[] = {"I Can Win", "Bring It On", "Hurt Me Plenty", "Hardcore", "Nightmare!"};
        // The colour code cycles ^1 to ^7 (bot 9 is "^3Bot9"), the model name keeps its
        // surrounding spaces, and odd bots go to red and even ones to blue.
        for (int i = 0; i < 64; ++i)
            lists.Manual_Bots.push_back({QStringLiteral("^%1Bot%2").arg(i % 7 + 1).arg(i), "  sarge ",
                                         skills[i % 5], i % 2 ? "red" : "blue", QString::number(i)});
        in.tickedCfgFiles = {"server.cfg", "ffa.cfg"};
        in.rows = StoresOf(lists);
    }
    // Copying is deleted because `in.rows` is made from this object's own lists.
    LargeDocument(const LargeDocument&) = delete;
    LargeDocument& operator=(const LargeDocument&) = delete;
};

// The size of both outputs together, used for the bytes-processed figure and the output_bytes
// counter.
qint64 OutputBytes(const ServerConfigResult& r) { return r.serverConfig.size() + r.punkBusterConfig.size(); }

void BM_BuildServerConfig(benchmark::State& state) {
    const LargeDocument document;
    const ServerConfigInput& in = document.in;
    // Holds the size of the last iteration's output, which scales the throughput reported after
    // the loop.
    qint64 bytes = 0;
    for (auto _ : state) {
        ServerConfigResult r = BuildServerConfig(in);
        if (!r.ok) state.SkipWithError("the document was refused");
        bytes = OutputBytes(r);
        // Keeps the built result alive, since otherwise only its sizes are read.
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["output_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildServerConfig)->Unit(benchmark::kMillisecond);

// The whole write: build, then pbsv.cfg and Tarvane.cfg through QSaveFile.
void BM_WriteServerConfig(benchmark::State& state) {
    const LargeDocument document;
    const ServerConfigInput& in = document.in;
    QTemporaryDir dir;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Each iteration builds again and writes into the same directory, replacing the files of
        // the iteration before.
        const ServerConfigResult r = BuildServerConfig(in);
        if (!r.ok || !WriteServerConfigFiles(dir.path(), r)) state.SkipWithError("refused or write failed");
        bytes = OutputBytes(r);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_WriteServerConfig)->Unit(benchmark::kMillisecond);

// The same bytes, prepared beforehand, written into the same two files alone.
void BM_WriteSameBytesAlone(benchmark::State& state) {
    // The document is built once before timing, so the loop measures only the two atomic writes.
    const ServerConfigResult r = BuildServerConfig(LargeDocument().in);
    QTemporaryDir dir;
    for (auto _ : state) {
        // The `||` stops at the first failed write, so the second file is not attempted after the
        // first fails.
        if (!WriteFileAtomically(dir.filePath(kPunkBusterConfigFileName), r.punkBusterConfig) ||
            !WriteFileAtomically(dir.filePath(kServerConfigFileName), r.serverConfig))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * OutputBytes(r));
}
BENCHMARK(BM_WriteSameBytesAlone)->Unit(benchmark::kMillisecond);

// False when the writer refused the document or a write failed.
bool ComparePaired() {
    PrintInTurnsHeading();
    const LargeDocument document;
    const ServerConfigInput& in = document.in;
    const ServerConfigResult prepared = BuildServerConfig(in);
    // Separate directories keep the two sides from replacing each other's files between turns.
    QTemporaryDir a, b;
    // `ok` starts from the prepared build, and the `&&` chains keep it false once anything fails;
    // from then on, neither side writes again, though the first side still builds.
    bool ok = prepared.ok;
    PrintPaired("server config write / writing the same bytes alone",
                RunPaired(
                    [&] {
                        const ServerConfigResult r = BuildServerConfig(in);
                        ok = ok && r.ok && WriteServerConfigFiles(a.path(), r);
                    },
                    [&] {
                        ok = ok &&
                             WriteFileAtomically(b.filePath(kPunkBusterConfigFileName),
                                                 prepared.punkBusterConfig) &&
                             WriteFileAtomically(b.filePath(kServerConfigFileName), prepared.serverConfig);
                    }),
                0);
    // The failure is printed after the paired timings, which are shown even when a side stopped
    // writing.
    if (!ok) std::printf("FAILED: the writer refused the document or a write failed\n");
    return ok;
}

}  // namespace

// `ComparePaired`'s result decides success, so a refused document or failed write shows up in the
// program's outcome.
int main(int argc, char** argv) { return RunBenchmarks(argc, argv, ComparePaired); }
