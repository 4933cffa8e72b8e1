// Loading a large document into the main window's ten lists and saving it back, next to reading
// and writing its bytes alone and to the pure parse and build of the same document.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <memory>

#include "BenchProgram.h"
#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "app/ListColumns.h"
#include "GeneratedDocument.h"
#include "documents/ConfigDocument.h"
#include "documents/DocumentLists.h"
#include "platform/TextFile.h"

namespace {

// A program folder with the main window, as the program has it after start-up.
struct Program : BenchProgram {
    Frm_Tarvane* w = nullptr;
    QString path;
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
    }
};

Program& Shared() {
    static Program p;
    return p;
}

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * Shared().bytes.size());
}

void BM_ReadFileBytes(benchmark::State& state) {
    Program& p = Shared();
    for (auto _ : state) {
        QFile file(p.path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
    SetBytes(state);
}

void BM_ParseDocument(benchmark::State& state) {
    Program& p = Shared();
    for (auto _ : state) {
        ConfigDocumentData d;
        benchmark::DoNotOptimize(LoadConfigDocument(p.path, d));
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

// The column fit alone, after a load, with the texts measured from the font; and the same columns
// measured cell by cell through the lists' item delegate, as the fit did before.
void BM_AutoSizeColumns(benchmark::State& state) {
    Program& p = Shared();
    p.w->documents->ClearCategoryLists();
    p.w->documents->LoadConfigDocument(p.path);
    for (auto _ : state) AutoSizeListColumns(p.w->Lists());
}

void BM_AutoSizeColumnsThroughDelegate(benchmark::State& state) {
    Program& p = Shared();
    p.w->documents->ClearCategoryLists();
    p.w->documents->LoadConfigDocument(p.path);
    for (auto _ : state) {
        for (QTreeWidget* list : p.w->Lists().All()) {
            if (list->topLevelItemCount() == 0) continue;
            list->header()->setResizeContentsPrecision(-1);
            for (int column = 1; column < qMin(list->columnCount(), 6); ++column)
                benchmark::DoNotOptimize(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column));
        }
    }
}

void BM_ClearLists(benchmark::State& state) {
    Program& p = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        p.w->documents->ClearCategoryLists();
        p.w->documents->LoadConfigDocument(p.path);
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

void BM_BuildAndWriteDocument(benchmark::State& state) {
    Program& p = Shared();
    const ConfigDocumentData doc = MakeDocument();
    const QString target = p.w->documents->DocumentFilePath(QStringLiteral("Data3.tvx"));
    for (auto _ : state) benchmark::DoNotOptimize(SaveConfigDocument(target, doc));
    SetBytes(state);
}

void BM_SaveFromLists(benchmark::State& state) {
    Program& p = Shared();
    p.w->documents->ClearCategoryLists();
    p.w->documents->LoadConfigDocument(p.path);
    const QString target = p.w->documents->DocumentFilePath(QStringLiteral("Data4.tvx"));
    for (auto _ : state)
        if (!p.w->documents->SaveConfigDocument(target)) state.SkipWithError("save failed");
    SetBytes(state);
}

}  // namespace

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoLists)->Arg(0)->Arg(1)->ArgName("autosize")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSizeColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSizeColumnsThroughDelegate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndWriteDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFromLists)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
