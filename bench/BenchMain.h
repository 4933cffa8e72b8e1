#pragma once
// What every benchmark program's main does: google-benchmark's runs, then the program's own comparisons;
// for the ones with windows or pictures, on the offscreen platform under an application object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "Paired.h"

// The offscreen platform says at every shown window that it cannot pass size hints on, and Qt that a
// machine without a desktop session has no runtime folder; the benchmarks' output keeps to their figures.
// Installed before the application is made, which is when the second is said.
inline void QuietOffscreenNotes() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QLatin1String("does not support propagateSizeHints")) ||
            text.contains(QLatin1String("XDG_RUNTIME_DIR not set")))
            return;
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    });
}

// google-benchmark's Initialize; in a short run each of its benchmarks runs one iteration.
inline void InitializeBenchmarks(int& argc, char** argv) {
    static char oneIteration[] = "--benchmark_min_time=0";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    if (BenchShort()) args.push_back(oneIteration);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // What Initialize did not take stays for the caller, as with argv itself.
    std::copy(args.begin(), args.begin() + count + 1, argv);
    argc = count;
}

// `first` runs before google-benchmark's runs, `comparisons` after them and returns false on a failure; a
// failed Check fails the run too. The exit code: 0 when all held.
inline int RunBenchmarks(int& argc, char** argv, const std::function<bool()>& comparisons,
                         const std::function<void()>& first = {}) {
    InitializeBenchmarks(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (first) first();
    benchmark::RunSpecifiedBenchmarks();
    const bool ok = comparisons();
    benchmark::Shutdown();
    return ok && CheckFailures() == 0 ? 0 : 1;
}

// The same under an Application on the offscreen platform, with `notes` as the message handler. What the
// comparisons make of windows they end before they return: the application object goes last.
template <class Application = QApplication>
int RunOffscreenBenchmarks(int& argc, char** argv, const std::function<bool()>& comparisons,
                           const std::function<void()>& first = {}, void (*notes)() = QuietOffscreenNotes) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    notes();
    Application app(argc, argv);
    return RunBenchmarks(argc, argv, comparisons, first);
}
