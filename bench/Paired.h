#pragma once
// Two ways of doing the same work, timed in turns (ABAB..., the one that goes first alternating), each
// turn by itself. On a shared machine whose load changes from second to second only this gives a fair
// ratio: both sides see the same load. The verdict is the median of the per-pair ratios, with its
// spread (the middle half of the pairs).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct PairedOptions {
    int minPairs = 7;
    int maxPairs = 400;
    double minSeconds = 1.0;  // keep taking pairs until both sides spent this long, within maxPairs
    double minTurnMs = 2.0;   // a turn repeats its side until it lasts about this long
};

struct PairedResult {
    bool ran = false;
    double ratio = 0, low = 0, high = 0;  // median and quartiles of a / b
    double aMs = 0, bMs = 0;              // median time of one run of each side
    int pairs = 0;
};

namespace paired_detail {
inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}
}  // namespace paired_detail

// The verdict over the figures of both sides, taken in pairs: as[i] and bs[i] ran in the same turn.
inline PairedResult SummarizePairs(const std::vector<double>& as, const std::vector<double>& bs) {
    std::vector<double> ratios;
    for (size_t i = 0; i < as.size() && i < bs.size(); ++i)
        if (bs[i] > 0) ratios.push_back(as[i] / bs[i]);
    PairedResult r;
    r.ran = !ratios.empty();
    r.pairs = static_cast<int>(ratios.size());
    r.ratio = paired_detail::Quantile(ratios, 0.5);
    r.low = paired_detail::Quantile(ratios, 0.25);
    r.high = paired_detail::Quantile(ratios, 0.75);
    r.aMs = paired_detail::Quantile(as, 0.5);
    r.bMs = paired_detail::Quantile(bs, 0.5);
    return r;
}

// A failed step of a comparison: said at once, and the program's exit code tells at the end. A figure
// over work that did nothing would mislead.
inline int& CheckFailures() {
    static int failures = 0;
    return failures;
}
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::printf("FAILED: %s\n", what);
    ++CheckFailures();
}

// a and b each run the work once and return the milliseconds of the part that counts (work around it,
// such as emptying the lists before a load, stays out of the figure). They are called in turns.
inline PairedResult RunPairedTimed(const std::function<double()>& a, const std::function<double()>& b,
                                   PairedOptions o = {}) {
    // One warm-up run of each, which also tells how many runs make a turn.
    const double aOnce = a(), bOnce = b();
    const int reps = std::max(1, static_cast<int>(o.minTurnMs / std::max(1e-6, std::min(aOnce, bOnce))));
    double spent = 0;
    const auto turn = [&](const std::function<double()>& f) {
        double total = 0;
        for (int i = 0; i < reps; ++i) total += f();
        spent += total;
        return total / reps;
    };
    std::vector<double> as, bs;
    for (int p = 0; p < o.maxPairs && (p < o.minPairs || spent < o.minSeconds * 1000); ++p) {
        double ta, tb;
        if (p % 2 == 0) {
            ta = turn(a);
            tb = turn(b);
        } else {
            tb = turn(b);
            ta = turn(a);
        }
        as.push_back(ta);
        bs.push_back(tb);
    }
    return SummarizePairs(as, bs);
}

// Milliseconds one call of f takes.
inline double TimeMs(const std::function<void()>& f) {
    const auto s = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s).count();
}

// a and b each run the whole work once, all of it timed.
inline PairedResult RunPaired(const std::function<void()>& a, const std::function<void()>& b, PairedOptions o = {}) {
    return RunPairedTimed([&a] { return TimeMs(a); }, [&b] { return TimeMs(b); }, o);
}

// One line: the label, the median ratio, its spread, both medians and the target with its verdict.
// target <= 0 means the ratio is for information; unit names what the two medians count.
inline void PrintPaired(const std::string& label, const PairedResult& r, double target, const char* unit = "ms") {
    if (!r.ran) {
        std::printf("%-52s no ratio: neither side ran\n", label.c_str());
        return;
    }
    char verdict[64] = "for information";
    if (target > 0)
        std::snprintf(verdict, sizeof verdict, "target <= %.3gx, %s", target, r.ratio <= target ? "met" : "NOT MET");
    std::printf("%-52s %6.2fx  (middle half %.2f-%.2f, %d pairs; %.3g vs %.3g %s)  %s\n", label.c_str(), r.ratio,
                r.low, r.high, r.pairs, r.aMs, r.bMs, unit, verdict);
    std::fflush(stdout);
}

// Prints why a comparison did not run, without failing the run.
inline void PrintNoRatio(const std::string& label, const std::string& why) {
    std::printf("%-52s no ratio: %s\n", label.c_str(), why.c_str());
    std::fflush(stdout);
}
