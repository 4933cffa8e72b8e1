// Loading and saving a large document, next to reading and writing its bytes alone.
#include <QFile>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "GeneratedDocument.h"
#include "documents/ConfigDocument.h"
#include "platform/TextFile.h"

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    ConfigDocumentData doc;
    std::vector<std::pair<qsizetype, qsizetype>> nonEmptyFields;  // offset and length in bytes
    Fixture() : path(dir.filePath("Data1.tvx")), doc(MakeDocument()) {
        bytes = SerializeConfigDocument(doc).bytes;
        WriteFileAtomically(path, bytes);
        qsizetype start = bytes.indexOf('\n') + 1;
        for (qsizetype i = start; i < bytes.size(); ++i) {
            if (bytes[i] == '\xA4' || bytes[i] == '\r') {
                if (i > start && bytes[start] != '0') nonEmptyFields.emplace_back(start, i - start);
                if (bytes[i] == '\r') ++i;
                start = i + 1;
            }
        }
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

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
    const QString path = f.dir.filePath("Data2.tvx");
    for (auto _ : state) benchmark::DoNotOptimize(WriteFileAtomically(path, f.bytes));
    SetBytes(state);
}

void BM_SaveConfigDocument(benchmark::State& state) {
    Fixture& f = Shared();
    const QString path = f.dir.filePath("Data3.tvx");
    for (auto _ : state) benchmark::DoNotOptimize(SaveConfigDocument(path, f.doc));
    SetBytes(state);
}

void BM_SerializeConfigDocument(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(SerializeConfigDocument(f.doc));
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
    const QString saved = f.dir.filePath("Data3.tvx"), written = f.dir.filePath("Data2.tvx");
    PrintPaired("save / atomic write of the same bytes",
                RunPaired([&] { Check(SaveConfigDocument(saved, f.doc).ok, "the save"); },
                          [&] { Check(WriteFileAtomically(written, f.bytes), "the write"); }),
                0);
}

}  // namespace

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadConfigDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseConfigDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldStringsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFileBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveConfigDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializeConfigDocument)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [] {
        ComparePaired();
        return true;
    });
}
