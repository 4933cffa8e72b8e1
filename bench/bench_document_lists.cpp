// Loading a large document into the main window's ten lists and saving it back, next to the pure parse
// and the atomic write of the same bytes; the column fit of the shipped template next to its load; the
// load, save and switch at sizes up to the largest document there is, whose cost per row must not grow;
// and the memory a loaded row holds.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <algorithm>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "BenchProgram.h"
#include "GeneratedDocument.h"
#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "documents/ConfigDocument.h"
#include "documents/DocumentLists.h"
#include "platform/TextFile.h"
#include "services/MainTabs.h"
#include "settings_lists/SettingsListCommands.h"
#include "widgets/ListColumns.h"
#include "widgets/TabControl.h"

namespace {

// A program folder with the main window, as the program has it after start-up.
struct Program : BenchProgram {
    Frm_Tarvane* w = nullptr;
    QString path;       // the 10,000-row document
    QString template_;  // the shipped template
    QByteArray bytes;

    Program() {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        Start();
        w = &app->FrmTarvane();
        app->options().Change().autosizeColumnHeaders = 0;
        w->documents->Document().SetDocumentUiState(DocumentUiState::DocumentOpenState);
        w->TabMain->SetCurrentTab(1);
        w->show();
        path = w->documents->Document().DocumentFilePath(QStringLiteral("Data1.tvx"));
        bytes = SerializeConfigDocument(StoresOf(MakeDocument())).bytes;
        WriteFileAtomically(path, bytes);
        template_ = w->documents->Document().DocumentFilePath(QStringLiteral("Default.tvx"));
        QFile::copy(QStringLiteral(TARVANE_SOURCE_DATA "/configs/Default.tvx"), template_);
    }
    // A load into emptied lists; false when it failed.
    bool Reload(const QString& file) {
        w->documents->Document().ClearCategoryLists();
        return w->documents->Document().LoadRows(file).ok;
    }
};

SharedProgram<Program> Shared;

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * Shared().bytes.size());
}

void BM_ParseDocument(benchmark::State& state) { BenchmarkParse(state, Shared().bytes); }

// What a tree selection spends on the load: the lists are emptied (not timed) and filled from the file.
void BM_LoadIntoLists(benchmark::State& state) {
    Program& p = Shared();
    p.app->options().Change().autosizeColumnHeaders = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        p.w->documents->Document().ClearCategoryLists();
        state.ResumeTiming();
        if (!p.w->documents->Document().LoadRows(p.path)) state.SkipWithError("load failed");
    }
    p.app->options().Change().autosizeColumnHeaders = 0;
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
        p.w->documents->Document().ClearCategoryLists();
    }
}

void BM_WriteFileBytes(benchmark::State& state) {
    Program& p = Shared();
    const QString target = p.w->documents->Document().DocumentFilePath(QStringLiteral("Data2.tvx"));
    for (auto _ : state) benchmark::DoNotOptimize(WriteFileAtomically(target, p.bytes));
    SetBytes(state);
}

void BM_SaveFromLists(benchmark::State& state) {
    Program& p = Shared();
    if (!p.Reload(p.path)) state.SkipWithError("load failed");
    const QString target = p.w->documents->Document().DocumentFilePath(QStringLiteral("Data4.tvx"));
    for (auto _ : state)
        if (!p.w->documents->Document().SaveRowsTo(target)) state.SkipWithError("save failed");
    SetBytes(state);
}

void ComparePaired() {
    Program& p = Shared();
    p.app->options().Change().autosizeColumnHeaders = 0;
    PrintInTurnsHeading();

    const auto loadLists = [&p](const QString& file) {
        p.w->documents->Document().ClearCategoryLists();
        bool ok = false;
        const double ms = TimeMs([&] { ok = p.w->documents->Document().LoadRows(file).ok; });
        Check(ok, "a load into the lists");
        return ms;
    };
    const auto parse = [&p] { Check(ParseOnce(p.bytes), "the parse"); };
    PrintPaired("10,000-row document into the lists / pure parse",
                RunPairedTimed([&] { return loadLists(p.path); }, [&] { return TimeMs(parse); }), 1.3);

    Check(p.Reload(p.path), "a load into the lists");
    const QString saved = p.w->documents->Document().DocumentFilePath(QStringLiteral("Data4.tvx"));
    const QString written = p.w->documents->Document().DocumentFilePath(QStringLiteral("Data2.tvx"));
    PrintPaired("save from the lists / atomic write of the same bytes",
                RunPaired([&] { Check(p.w->documents->Document().SaveRowsTo(saved).ok, "the save"); },
                          [&] { Check(WriteFileAtomically(written, p.bytes), "the write"); }),
                1.3);
    QFile a(saved), b(written);
    Check(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll(),
          "the save wrote the document's bytes");

    // The fit on the lists as a load of the template leaves them; each load makes new rows.
    Check(p.Reload(p.template_), "a load of the template");
    const int rows = p.w->settingsCommands->Server->model()->rowCount();
    PrintPaired("column auto-size of Default.tvx / loading it",
                RunPairedTimed([&] { return TimeMs([&] { AutoSizeListColumns(p.w->Lists()); }); },
                               [&] { return loadLists(p.template_); }),
                2.0);
    Check(rows > 0 && p.w->settingsCommands->Server->model()->rowCount() == rows,
          "the template's rows are in the lists");
}

// Page faults of the process so far: each is a page of fresh memory from the system.
long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The lists' load, save and switch at 2,000, 20,000, 200,000 and 327,660 rows (the largest document:
// ten lists of 32,766), each size in turns with the others.
void CompareSizes() {
    Program& p = Shared();
    p.app->options().Change().autosizeColumnHeaders = 0;
    struct Sized {
        int rows;
        QString a, b;                         // two documents of that size, for the switch
        mutable double faults = 0, runs = 0;  // page faults of the timed steps, to tell fresh memory apart
    };
    std::vector<Sized> docs;
    const std::vector<int> perLists = BenchShort() ? std::vector<int>{20, 40, 60}
                                                   : std::vector<int>{200, 2000, 20000, kMaxSavedRowsPerList};
    for (int perList : perLists) {
        const QByteArray bytes = SerializeConfigDocument(StoresOf(MakeDocumentOfTenLists(perList))).bytes;
        Sized d{perList * 10,
                p.w->documents->Document().DocumentFilePath(QStringLiteral("Rows%1a.tvx").arg(perList)),
                p.w->documents->Document().DocumentFilePath(QStringLiteral("Rows%1b.tvx").arg(perList))};
        Check(WriteFileAtomically(d.a, bytes) && WriteFileAtomically(d.b, bytes), "the documents written");
        docs.push_back(d);
    }
    const QString saved = p.w->documents->Document().DocumentFilePath(QStringLiteral("Saved.tvx"));
    const auto rowsInLists = [&p] {
        int n = 0;
        for (const RowListModel* rows : p.w->documents->Document().Rows().All()) n += rows->Count();
        return n;
    };
    // Each run first fills the lists with a document of its size, untimed: the timed step then finds the
    // memory a document of that size left, as it does when the operator goes from one such document to
    // another, whatever size ran before it.
    const auto timed = [](const Sized& d, const std::function<void()>& step) {
        const long before = MinorFaults();
        const double ms = TimeMs(step);
        d.faults += double(MinorFaults() - before);
        d.runs += 1;
        return ms;
    };
    const auto load = [&](const Sized& d) {
        Check(p.Reload(d.a), "a load before the load");
        p.w->documents->Document().ClearCategoryLists();
        bool ok = false;
        const double ms = timed(d, [&] { ok = p.w->documents->Document().LoadRows(d.a).ok; });
        Check(ok && rowsInLists() == d.rows, "a load of every row");
        return ms;
    };
    // A save of the open document after a first one, as the operator saves again.
    const auto save = [&](const Sized& d) {
        Check(p.Reload(d.a) && p.w->documents->Document().SaveRowsTo(saved),
              "a load and a save before the save");
        bool ok = false;
        const double ms = timed(d, [&] { ok = p.w->documents->Document().SaveRowsTo(saved).ok; });
        Check(ok && QFileInfo(saved).size() == QFileInfo(d.a).size(), "the save of every row");
        return ms;
    };
    // What a selection of another document in the tree spends on the lists: emptying and filling them.
    const auto switchTo = [&](const Sized& d) {
        Check(p.Reload(d.a), "a load before the switch");
        bool ok = false;
        const double ms = timed(d, [&] {
            p.w->documents->Document().ClearCategoryLists();
            ok = p.w->documents->Document().LoadRows(d.b).ok;
        });
        Check(ok && rowsInLists() == d.rows, "the switch to every row");
        return ms;
    };
    std::printf("\nThe lists by document size, in turns (ten lists of equal length):\n");
    const PairedOptions rounds{.minPairs = 7, .maxPairs = 20, .minSeconds = 2.0};
    const struct {
        const char* label;
        std::function<double(const Sized&)> run;
    } lines[] = {
        {"load into the lists", load}, {"save from the lists", save}, {"switch (empty and load)", switchTo}};
    for (const auto& line : lines) {
        std::vector<SizedWork> sizes;
        for (const Sized& d : docs) {
            d.faults = d.runs = 0;
            sizes.push_back({Thousands(d.rows), double(d.rows), [&line, &d] { return line.run(d); }});
        }
        const GrowthResult r = RunSizesInTurns(sizes, rounds);
        PrintGrowth(std::string(line.label), r, 1.5, "row");
        std::string faults;
        for (const Sized& d : docs)
            faults += (faults.empty() ? "" : ",  ") + Thousands(d.rows) + ": " + Thousands(d.faults / d.runs);
        std::printf("%-52s %s\n", "  page faults a run (fresh memory)", faults.c_str());
        PrintTime(std::string("  ") + line.label + " at 200,000 rows", r.runMs[2], 500);
    }
    p.w->documents->Document().ClearCategoryLists();
}

// A switch to another document of 200,000 rows as the lists see it: the rows of the open document go and
// those of the other, read already, take their place in the models, and the shown list lays them out.
// The read of the file is the load's own cost, measured above.
void CompareSwap() {
    Program& p = Shared();
    p.app->options().Change().autosizeColumnHeaders = 0;
    const QByteArray bytes =
        SerializeConfigDocument(StoresOf(MakeDocumentOfTenLists(BenchSize(20000, 200)))).bytes;
    OpenDocument& document = p.w->documents->Document();
    // The operator's view: the tabs shown and the first list built, which lays the new rows out.
    p.w->TabMain->show();
    p.w->TabMain->SetCurrentTab(MainTab::CommandLine);
    RowListView* shown = p.w->Lists().CommandLine;
    Check(shown != nullptr, "the shown list built");
    std::vector<double> runs;
    for (int i = 0; i < BenchSize(9, 1); ++i) {
        ConfigDocumentData next;
        Check(ParseConfigDocument(bytes, next).ok(), "the next document read");
        ConfigDocumentData open;
        Check(ParseConfigDocument(bytes, open).ok(), "the open document read");
        document.ClearCategoryLists();
        AppendDocumentRows(document.Rows(), std::move(open));
        shown->doItemsLayout();
        runs.push_back(TimeMs([&] {
            document.ClearCategoryLists();
            AppendDocumentRows(document.Rows(), std::move(next));
            shown->doItemsLayout();
        }));
    }
    p.w->TabMain->hide();
    std::sort(runs.begin(), runs.end());
    std::printf("\nThe rows of a 200,000-row document swapped into the lists:\n");
    PrintTime("  switch of the models' rows (median of 9)", runs[runs.size() / 2], 20);
    document.ClearCategoryLists();
}

// The column fit after a load of a 200,000-row document, every list built as its tab shows it.
void CompareAutoSize() {
    Program& p = Shared();
    p.app->options().Change().autosizeColumnHeaders = 0;
    const QString path = p.w->documents->Document().DocumentFilePath(QStringLiteral("AutoSize.tvx"));
    Check(WriteFileAtomically(
              path, SerializeConfigDocument(StoresOf(MakeDocumentOfTenLists(BenchSize(20000, 200)))).bytes),
          "the document written");
    Check(p.Reload(path), "the load");
    const int current = p.w->TabMain->CurrentTab();
    p.w->TabMain->show();
    for (int tab = 0; tab < MainTab::Count; ++tab) p.w->TabMain->SetCurrentTab(tab);
    p.w->TabMain->SetCurrentTab(current);
    p.w->TabMain->hide();
    int lists = 0;
    for (RowListView* list : p.w->Lists().All()) lists += list != nullptr;
    Check(lists == 10, "every list built");
    std::vector<double> runs;
    for (int i = 0; i < BenchSize(7, 1); ++i)
        runs.push_back(TimeMs([&] { AutoSizeListColumns(p.w->Lists()); }));
    std::sort(runs.begin(), runs.end());
    std::printf("\nThe column fit after a load:\n");
    PrintTime("  column auto-size at 200,000 rows (median of 7)", runs[runs.size() / 2], 50);
    p.w->documents->Document().ClearCategoryLists();
}

// Memory a loaded document holds, counted by the allocator (bytes in use) and by the system (resident
// pages), from empty lists with the free memory given back; run first, so no earlier figure has grown the
// process.
void MeasureMemory() {
    Program& p = Shared();
    const QString path = p.w->documents->Document().DocumentFilePath(QStringLiteral("Memory.tvx"));
    const QString saved = p.w->documents->Document().DocumentFilePath(QStringLiteral("MemorySaved.tvx"));
    qint64 fileBytes = 0;
    {
        const QByteArray bytes =
            SerializeConfigDocument(StoresOf(MakeDocumentOfTenLists(BenchSize(10000, 100)))).bytes;
        fileBytes = bytes.size();
        Check(WriteFileAtomically(path, bytes), "the document written");
    }
    const auto inUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return double(m.uordblks + m.hblkhd);
    };
    const auto resident = [] {
        long pages = 0, residentPages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &residentPages) != 2) residentPages = 0;
            std::fclose(f);
        }
        return double(residentPages) * double(sysconf(_SC_PAGESIZE));
    };
    p.w->documents->Document().ClearCategoryLists();
    malloc_trim(0);
    const double useEmpty = inUse(), rssEmpty = resident();
    constexpr double kRows = 100000, kMB = 1024.0 * 1024.0;
    std::printf("\nMemory of a 100,000-row document (%.1f MB file), from empty lists:\n", fileBytes / kMB);
    const auto line = [&](const char* when) {
        std::printf("%-52s %4.0f bytes a row in use (%.1f MB), %.1f MB more resident\n", when,
                    (inUse() - useEmpty) / kRows, (inUse() - useEmpty) / kMB, (resident() - rssEmpty) / kMB);
    };
    Check(p.w->documents->Document().LoadRows(path).ok, "the load");
    line("loaded");
    Check(p.w->documents->Document().SaveRowsTo(saved).ok, "the save");
    line("after a save");
    Check(p.w->documents->Document().SaveRowsTo(saved).ok, "the save");
    line("after a second save");
    p.w->documents->Document().ClearCategoryLists();
    line("emptied again");
    std::fflush(stdout);
}

}  // namespace

BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoLists)->Arg(0)->Arg(1)->ArgName("autosize")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSizeColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFromLists)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(
        argc, argv,
        [] {
            ComparePaired();
            CompareSwap();
            CompareAutoSize();
            CompareSizes();
            Shared.End();
            return true;
        },
        MeasureMemory);
}
