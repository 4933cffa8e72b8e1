// Loading and saving a large document, next to reading and writing its bytes alone.
#include <malloc.h>

#include <QFile>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "GeneratedDocument.h"
#include "documents/ConfigDocument.h"
#include "documents/DocumentLists.h"
#include "platform/HeapPolicy.h"
#include "platform/TextFile.h"

namespace {

// Holds the 10,000-row document three ways, as data, as rows in the open document's models and as
// the bytes written to Data1.tvx, plus the spans of its non-empty fields; the rows are appended
// from a copy so that doc stays whole for the load check in ComparePaired. dir must stay declared
// before path, whose initializer calls dir.filePath.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    ConfigDocumentData doc;
    DocumentRows rows;      // the same rows in the open document's models
    QByteArray saveBuffer;  // the last save's bytes, which the next one writes into
    // Filled by the constructor's scan, which starts after the first line, ends a field at each
    // 0xA4 byte or '\r' and steps over the '\n' after '\r'; a field counts only when it is
    // non-empty and does not begin with '0'.
    std::vector<std::pair<qsizetype, qsizetype>> nonEmptyFields;  // offset and length in bytes
    Fixture() : path(dir.filePath("Data1.tvx")), doc(MakeDocument()) {
        AppendDocumentRows(rows, ConfigDocumentData(doc));
        bytes = SerializeConfigDocument(StoresOf(doc)).bytes;
        WriteFileAtomically(path, bytes);
        qsizetype start = bytes.indexOf('\n') + 1;
        for (qsizetype i = start; i < bytes.size(); ++i) {
            // Example: after the first line, "ab\xA4" + "0\xA4" + "\r\n" gives (start, 2) for
            // "ab", skips "0" for its leading '0', and skips the empty span before '\r'.
            if (bytes[i] == '\xA4' || bytes[i] == '\r') {
                if (i > start && bytes[start] != '0') nonEmptyFields.emplace_back(start, i - start);
                if (bytes[i] == '\r') ++i;
                start = i + 1;
            }
        }
    }
};

// Built once, on the first call, which each benchmark makes before its timed loop; every benchmark
// and ComparePaired share it, so saveBuffer carries over from one to the next.
Fixture& Shared() {
    static Fixture f;
    return f;
}

// The largest document the benchmarks load: 20,000 rows in each of the ten lists.
const size_t kLargeRows = static_cast<size_t>(BenchSize(200000, 2000));
// Ten lists of kLargeRows / 10 rows each, serialized and written once; the bytes are kept only to
// report throughput.
struct LargeFixture {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    LargeFixture() : path(dir.filePath("Large.tvx")) {
        bytes = SerializeConfigDocument(StoresOf(MakeDocumentOfTenLists(kLargeRows / 10))).bytes;
        WriteFileAtomically(path, bytes);
    }
};

LargeFixture& Large() {
    static LargeFixture f;
    return f;
}

// A save as the open document makes it: the models' rows into the last save's bytes, written atomically.
bool Save(Fixture& f, const QString& path) {
    // The last save's buffer is moved in and the new bytes moved back even when the write fails,
    // so each call reuses one allocation; between these two lines f.saveBuffer is empty.
    ConfigSaveResult r = SerializeDocumentRows(f.rows, std::move(f.saveBuffer));
    const bool ok = r.ok && WriteFileAtomically(path, r.bytes);
    f.saveBuffer = std::move(r.bytes);
    return ok;
}

// glibc's count of bytes handed out from the heap arenas plus those in mmapped blocks, so large
// allocations are counted too.
double HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// Throughput by the 10,000-row file's size, so it suits only benchmarks on that file; the large
// ones set their own.
void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * Shared().bytes.size());
}

void BM_ReadFileBytes(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
    SetBytes(state);
}

void BM_LoadConfigDocument(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        ConfigDocumentData d;
        benchmark::DoNotOptimize(LoadConfigDocument(f.path, d));
    }
    SetBytes(state);
}

void BM_ParseConfigDocument(benchmark::State& state) { BenchmarkParse(state, Shared().bytes); }

void BM_LoadLargeDocument(benchmark::State& state) {
    LargeFixture& f = Large();
    for (auto _ : state) {
        ConfigDocumentData d;
        benchmark::DoNotOptimize(LoadConfigDocument(f.path, d));
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_ReadLargeFile(benchmark::State& state) {
    LargeFixture& f = Large();
    // The read alone, with no parse, as the floor for BM_LoadLargeDocument.
    for (auto _ : state) benchmark::DoNotOptimize(ReadRegularFile(f.path, kConfigDocumentMaxBytes));
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_ParseLargeDocument(benchmark::State& state) { BenchmarkParse(state, Large().bytes); }

// What a loaded row holds on the heap against its bytes in the file: the heap's growth over the load of
// the 200,000-row document, the document kept. More than 2.5 times the file's bytes fails.
void BM_MemoryOfLoadedRows(benchmark::State& state) {
    LargeFixture& f = Large();
    double perRow = 0;
    bool loaded = true;
    for (auto _ : state) {
        // Gives free heap memory back to the system before each count so that `before` starts as
        // low as it can.
        malloc_trim(0);
        const double before = HeapInUse();
        ConfigDocumentData d;
        // d lives to the end of the iteration, so the second count includes every loaded row;
        // loaded and perRow keep only the last of the three iterations.
        loaded = LoadConfigDocument(f.path, d).ok() && d.Maps.size() == kLargeRows / 10;
        // Example: a growth of 40,000,000 bytes over 200,000 rows is 200 bytes a row.
        perRow = (HeapInUse() - before) / kLargeRows;
    }
    // Example: a file of 60 bytes a row passes up to 150 heap bytes a row (ratio 2.5); 151 fails.
    const double filePerRow = double(f.bytes.size()) / kLargeRows, ratio = perRow / filePerRow;
    state.counters["heap_bytes_per_row"] = perRow;
    state.counters["file_bytes_per_row"] = filePerRow;
    state.counters["heap_over_file"] = ratio;
    if (!loaded)
        state.SkipWithError("the document did not load");
    else if (ratio > 2.5)
        state.SkipWithError("a loaded row holds more than 2.5 times its bytes in the file");
}

// What any list of QString fields costs: one string per non-empty field of the document, made and
// freed, with no parsing. Parsing cannot go below this.
void BM_FieldStringsOnly(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        std::vector<QString> strings;
        strings.reserve(f.nonEmptyFields.size());
        for (const auto& [offset, length] : f.nonEmptyFields)
            strings.push_back(QString::fromLatin1(f.bytes.constData() + offset, length));
        benchmark::DoNotOptimize(strings.data());
    }
    SetBytes(state);
}

void BM_WriteFileBytes(benchmark::State& state) {
    Fixture& f = Shared();
    // A separate file, so that Data1.tvx, which the reads and loads use, is never overwritten.
    const QString path = f.dir.filePath("Data2.tvx");
    for (auto _ : state) benchmark::DoNotOptimize(WriteFileAtomically(path, f.bytes));
    SetBytes(state);
}

void BM_SaveConfigDocument(benchmark::State& state) {
    Fixture& f = Shared();
    const QString path = f.dir.filePath("Data3.tvx");
    for (auto _ : state) benchmark::DoNotOptimize(Save(f, path));
    SetBytes(state);
}

void BM_SerializeConfigDocument(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        // The serialize alone, without the write; the buffer is handed back as in Save.
        ConfigSaveResult r = SerializeDocumentRows(f.rows, std::move(f.saveBuffer));
        benchmark::DoNotOptimize(r.bytes.data());
        f.saveBuffer = std::move(r.bytes);
    }
    SetBytes(state);
}

void ComparePaired() {
    Fixture& f = Shared();
    PrintInTurnsHeading();
    const auto read = [&f] {
        QFile file(f.path);
        Check(file.open(QIODevice::ReadOnly) && file.readAll().size() == f.bytes.size(), "the read");
    };
    const auto load = [&f] {
        ConfigDocumentData d;
        // The Server count checks that the load kept the fixture's rows.
        Check(LoadConfigDocument(f.path, d).ok() && d.Server.size() == f.doc.Server.size(), "the load");
    };
    const auto parse = [&f] { Check(ParseOnce(f.bytes), "the parse"); };
    const auto strings = [&f] {
        std::vector<QString> strings;
        strings.reserve(f.nonEmptyFields.size());
        for (const auto& [offset, length] : f.nonEmptyFields)
            strings.push_back(QString::fromLatin1(f.bytes.constData() + offset, length));
        benchmark::DoNotOptimize(strings.data());
    };
    PrintPaired("load of the 10,000-row document / reading its bytes", RunPaired(load, read), 0);
    PrintPaired("parse / making its field strings alone", RunPaired(parse, strings), 0);
    LargeFixture& large = Large();
    const auto largeLoad = [&large] {
        ConfigDocumentData d;
        Check(LoadConfigDocument(large.path, d).ok() && d.Maps.size() == kLargeRows / 10, "the large load");
    };
    const auto largeParse = [&large] { Check(ParseOnce(large.bytes), "the large parse"); };
    PrintPaired("load of 200,000 rows / their parse alone", RunPaired(largeLoad, largeParse), 1.3);
    // The same files as BM_SaveConfigDocument and BM_WriteFileBytes, so the paired runs write
    // where those benchmarks did.
    const QString saved = f.dir.filePath("Data3.tvx"), written = f.dir.filePath("Data2.tvx");
    PrintPaired("save / atomic write of the same bytes",
                RunPaired([&] { Check(Save(f, saved), "the save"); },
                          [&] { Check(WriteFileAtomically(written, f.bytes), "the write"); }),
                1.3);
}

}  // namespace

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadConfigDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseConfigDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLargeDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLargeDocument)->Unit(benchmark::kMillisecond);
// Fixed at three iterations, since each one loads the whole 200,000-row document and is kept for
// the count.
BENCHMARK(BM_MemoryOfLoadedRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FieldStringsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFileBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveConfigDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializeConfigDocument)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The heap behaves as in the program, which keeps what a load freed for the next one.
    KeepFreedMemoryForReuse();
    return RunBenchmarks(argc, argv, [] {
        ComparePaired();
        return true;
    });
}
