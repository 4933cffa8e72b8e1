// Loading a large document into the main window's ten lists and saving it back, next to the pure parse
// and the atomic write of the same bytes; and the column fit of the shipped template next to its load.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <memory>

#include "BenchProgram.h"
#include "GeneratedDocument.h"
#include "Paired.h"
#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "app/ListColumns.h"
#include "documents/ConfigDocument.h"
#include "documents/DocumentLists.h"
#include "platform/TextFile.h"

namespace {

// A program folder with the main window, as the program has it after start-up.
struct Program : BenchProgram {
    Frm_Tarvane* w = nullptr;
    QString path;      // the 10,000-row document
    QString template_;  // the shipped template
    QByteArray bytes;

    Program() {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        Start();
        w = &app->FrmTarvane();
        Frm_Settings::SetCheckValue(app->FrmSettings().Check5, 0);
        w->documents->SetDocumentUiState(DocumentUiState::DocumentOpenState);
        w->TabMain->SetCurrentTab(1);
        w->show();
        path = w->documents->DocumentFilePath(QStringLiteral("Data1.tvx"));
        bytes = SerializeConfigDocument(MakeDocument()).bytes;
        WriteFileAtomically(path, bytes);
        template_ = w->documents->DocumentFilePath(QStringLiteral("Default.tvx"));
        QFile::copy(QStringLiteral(TARVANE_SOURCE_DATA "/configs/Default.tvx"), template_);
    }
    // A load into emptied lists; false when it failed.
    bool Reload(const QString& file) {
        w->documents->ClearCategoryLists();
        return w->documents->LoadConfigDocument(file);
    }
};

std::unique_ptr<Program> shared;  // ended before the application object

Program& Shared() {
    if (!shared) shared = std::make_unique<Program>();
    return *shared;
}

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * Shared().bytes.size());
}

void BM_ParseDocument(benchmark::State& state) {
    Program& p = Shared();
    for (auto _ : state) {
        ConfigDocumentData d;
        benchmark::DoNotOptimize(ParseConfigDocument(p.bytes, d));
    }
    SetBytes(state);
}

// What a tree selection spends on the load: the lists are emptied (not timed) and filled from the file.
void BM_LoadIntoLists(benchmark::State& state) {
    Program& p = Shared();
    Frm_Settings::SetCheckValue(p.app->FrmSettings().Check5, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        p.w->documents->ClearCategoryLists();
        state.ResumeTiming();
        if (!p.w->documents->LoadConfigDocument(p.path)) state.SkipWithError("load failed");
    }
    Frm_Settings::SetCheckValue(p.app->FrmSettings().Check5, 0);
    SetBytes(state);
}

void BM_AutoSizeColumns(benchmark::State& state) {
    Program& p = Shared();
    if (!p.Reload(p.path)) state.SkipWithError("load failed");
    for (auto _ : state) AutoSizeListColumns(p.w->Lists());
}

void BM_ClearLists(benchmark::State& state) {
    Program& p = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        p.Reload(p.path);
        state.ResumeTiming();
        p.w->documents->ClearCategoryLists();
    }
}

void BM_WriteFileBytes(benchmark::State& state) {
    Program& p = Shared();
    const QString target = p.w->documents->DocumentFilePath(QStringLiteral("Data2.tvx"));
    for (auto _ : state) benchmark::DoNotOptimize(WriteFileAtomically(target, p.bytes));
    SetBytes(state);
}

void BM_SaveFromLists(benchmark::State& state) {
    Program& p = Shared();
    if (!p.Reload(p.path)) state.SkipWithError("load failed");
    const QString target = p.w->documents->DocumentFilePath(QStringLiteral("Data4.tvx"));
    for (auto _ : state)
        if (!p.w->documents->SaveConfigDocument(target)) state.SkipWithError("save failed");
    SetBytes(state);
}

void ComparePaired() {
    Program& p = Shared();
    Frm_Settings::SetCheckValue(p.app->FrmSettings().Check5, 0);
    std::printf("\nIn turns (ABAB...), median ratio of the pairs:\n");

    const auto loadLists = [&p](const QString& file) {
        p.w->documents->ClearCategoryLists();
        bool ok = false;
        const double ms = TimeMs([&] { ok = p.w->documents->LoadConfigDocument(file); });
        Check(ok, "a load into the lists");
        return ms;
    };
    const auto parse = [&p] {
        ConfigDocumentData d;
        Check(ParseConfigDocument(p.bytes, d).ok(), "the parse");
        benchmark::DoNotOptimize(d.Server.data());
    };
    PrintPaired("10,000-row document into the lists / pure parse",
                RunPairedTimed([&] { return loadLists(p.path); }, [&] { return TimeMs(parse); }), 3.0);

    Check(p.Reload(p.path), "a load into the lists");
    const QString saved = p.w->documents->DocumentFilePath(QStringLiteral("Data4.tvx"));
    const QString written = p.w->documents->DocumentFilePath(QStringLiteral("Data2.tvx"));
    PrintPaired("save from the lists / atomic write of the same bytes",
                RunPaired([&] { Check(p.w->documents->SaveConfigDocument(saved), "the save"); },
                          [&] { Check(WriteFileAtomically(written, p.bytes), "the write"); }),
                2.0);
    QFile a(saved), b(written);
    Check(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll(),
          "the save wrote the document's bytes");

    // The fit on the lists as a load of the template leaves them; each load makes new rows.
    Check(p.Reload(p.template_), "a load of the template");
    const int rows = p.w->Server->topLevelItemCount();
    PrintPaired("column auto-size of Default.tvx / loading it",
                RunPairedTimed([&] { return TimeMs([&] { AutoSizeListColumns(p.w->Lists()); }); },
                               [&] { return loadLists(p.template_); }),
                2.0);
    Check(rows > 0 && p.w->Server->topLevelItemCount() == rows, "the template's rows are in the lists");
}

}  // namespace

BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoLists)->Arg(0)->Arg(1)->ArgName("autosize")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSizeColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFromLists)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QuietOffscreenNotes();
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    ComparePaired();
    shared.reset();
    benchmark::Shutdown();
    return CheckFailures() ? 1 : 0;
}
