#pragma once
// The large documents the benchmarks load and save.
#include <benchmark/benchmark.h>

#include "Paired.h"
#include "documents/ConfigDocument.h"

inline SettingRow MakeSettingRow(int i) {
    const QString n = QString::number(i);
    return {i % 25 == 0 ? QStringLiteral("//") : QStringLiteral("seta"),
            "sv_setting" + n,
            "value " + n,
            "Description of setting " + n,
            "Help text of setting " + n + ", telling the operator what it does and which values it takes.",
            i % 10 == 0 ? QStringLiteral("bold") : QString()};
}

// 10,000 settings rows over the eight settings lists, 500 bots and 500 maps.
inline ConfigDocumentData MakeDocument() {
    ConfigDocumentData d;
    for (int i = 0; i < 10000; ++i) d.Settings(kSettingsCategories[i % 8])->push_back(MakeSettingRow(i));
    for (int i = 0; i < 500; ++i) {
        const QString n = QString::number(i);
        d.Manual_Bots.push_back({"^1Bot^7" + n, "sarge", "Hurt Me Plenty", i % 2 ? "red" : "blue", "5"});
        d.Maps.push_back({"q3dm" + n, "15", "30", "8", "FFA"});
    }
    return d;
}

// `perList` rows in each of the ten lists (at most kMaxSavedRowsPerList, the largest document there is).
inline ConfigDocumentData MakeDocumentOfTenLists(int perList) {
    ConfigDocumentData d;
    for (Category c : kSettingsCategories) {
        RowStore<SettingRow>& list = *d.Settings(c);
        list.reserve(perList);
        for (int i = 0; i < perList; ++i) list.push_back(MakeSettingRow(i));
    }
    d.Manual_Bots.reserve(perList);
    d.Maps.reserve(perList);
    for (int i = 0; i < perList; ++i) {
        const QString n = QString::number(i);
        d.Manual_Bots.push_back({"^1Bot^7" + n, "sarge", "Hurt Me Plenty", i % 2 ? "red" : "blue", "5"});
        d.Maps.push_back({"q3dm" + n, "15", "30", "8", "FFA"});
    }
    return d;
}

// One parse of a document's bytes into a fresh document; false when it failed.
inline bool ParseOnce(const QByteArray& bytes) {
    ConfigDocumentData d;
    const bool ok = ParseConfigDocument(bytes, d).ok();
    benchmark::DoNotOptimize(d.Server.size());
    return ok;
}

// The parse as google-benchmark times it, with the bytes it reads.
inline void BenchmarkParse(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        ConfigDocumentData d;
        benchmark::DoNotOptimize(ParseConfigDocument(bytes, d));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
