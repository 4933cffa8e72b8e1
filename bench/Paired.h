#pragma once
// Two ways of doing the same work, timed in turns (ABAB..., the one that goes first alternating), each
// turn by itself. On a shared machine whose load changes from second to second only this gives a fair
// ratio: both sides see the same load. The verdict is the median of the per-pair ratios, with its
// spread (the middle half of the pairs).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A short run (TARVANE_BENCH_SHORT=1, as CI runs every benchmark program): each comparison runs once, at
// small sizes, and no target is checked. It shows that every benchmark still runs and its checks hold.
inline bool BenchShort() {
    static const bool isShort = [] {
        const char* v = std::getenv("TARVANE_BENCH_SHORT");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return isShort;
}
// The size a comparison uses: `full`, or `small` in a short run.
inline int BenchSize(int full, int small) { return BenchShort() ? small : full; }
// A google-benchmark MinTime: `seconds`, or the least there is in a short run (one iteration).
inline double BenchMinSeconds(double seconds) { return BenchShort() ? 1e-9 : seconds; }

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
    // One warm-up run of each, which also tells how many runs make a turn; a short run stops there.
    const double aOnce = a(), bOnce = b();
    if (BenchShort()) return SummarizePairs({aOnce}, {bOnce});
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
inline PairedResult RunPaired(const std::function<void()>& a, const std::function<void()>& b,
                              PairedOptions o = {}) {
    return RunPairedTimed([&a] { return TimeMs(a); }, [&b] { return TimeMs(b); }, o);
}

// One line: the label, the median ratio, its spread, both medians and the target with its verdict.
// target <= 0 means the ratio is for information; unit names what the two medians count.
inline void PrintPaired(const std::string& label, const PairedResult& r, double target,
                        const char* unit = "ms") {
    if (!r.ran) {
        std::printf("%-52s no ratio: neither side ran\n", label.c_str());
        return;
    }
    char verdict[64] = "for information";
    if (target > 0 && BenchShort())
        std::snprintf(verdict, sizeof verdict, "short run, target not checked");
    else if (target > 0)
        std::snprintf(verdict, sizeof verdict, "target <= %.3gx, %s", target,
                      r.ratio <= target ? "met" : "NOT MET");
    std::printf("%-52s %6.2fx  (middle half %.2f-%.2f, %d pairs; %.3g vs %.3g %s)  %s\n", label.c_str(),
                r.ratio, r.low, r.high, r.pairs, r.aMs, r.bMs, unit, verdict);
    std::fflush(stdout);
}

// The heading over a program's paired lines.
inline void PrintInTurnsHeading() { std::printf("\nIn turns (ABAB...), median ratio of the pairs:\n"); }

// Prints why a comparison did not run, without failing the run.
inline void PrintNoRatio(const std::string& label, const std::string& why) {
    std::printf("%-52s no ratio: %s\n", label.c_str(), why.c_str());
    std::fflush(stdout);
}

// The same work at several sizes, timed in rounds: each round runs every size once (a turn repeats a
// small size until it lasts about minTurnMs), the size that goes first moving on each round, so all sizes
// see the same load. The verdict is the growth: the time per item at the largest size over the time per
// item at the smallest, taken within each round, its median and middle half over the rounds.
struct SizedWork {
    std::string size;             // the size as the figures name it ("20,000")
    double items = 0;             // how many items one run handles (the time per item divides by it)
    std::function<double()> run;  // runs the work once; the milliseconds of the part that counts
};

struct GrowthResult {
    bool ran = false;
    std::vector<std::string> sizes;  // as SizedWork names them
    std::vector<double> runMs;       // median milliseconds of one run, per size
    std::vector<double> perItemUs;   // median microseconds per item, per size
    double growth = 0, low = 0, high = 0;
    int rounds = 0;
};

inline GrowthResult RunSizesInTurns(const std::vector<SizedWork>& sizes, PairedOptions o = {}) {
    GrowthResult r;
    const size_t n = sizes.size();
    if (n < 2) return r;
    std::vector<int> reps(n);
    std::vector<std::vector<double>> ms(n);
    std::vector<double> growths;
    for (size_t s = 0; s < n; ++s) {
        const double once = sizes[s].run();  // warm-up
        reps[s] = std::max(1, static_cast<int>(o.minTurnMs / std::max(1e-6, once)));
        if (BenchShort()) ms[s].push_back(once);  // a short run's one round
    }
    if (BenchShort() && ms.front().front() > 0)
        growths.push_back(ms.back().back() / sizes.back().items / (ms.front().front() / sizes.front().items));
    double spent = 0;
    for (int round = 0;
         !BenchShort() && round < o.maxPairs && (round < o.minPairs || spent < o.minSeconds * 1000);
         ++round) {
        std::vector<double> perItem(n);
        for (size_t k = 0; k < n; ++k) {
            const size_t s = (static_cast<size_t>(round) + k) % n;
            double total = 0;
            for (int i = 0; i < reps[s]; ++i) total += sizes[s].run();
            spent += total;
            ms[s].push_back(total / reps[s]);
            perItem[s] = total / reps[s] * 1000.0 / sizes[s].items;
        }
        if (perItem.front() > 0) growths.push_back(perItem.back() / perItem.front());
    }
    r.ran = !growths.empty();
    r.rounds = static_cast<int>(growths.size());
    r.growth = paired_detail::Quantile(growths, 0.5);
    r.low = paired_detail::Quantile(growths, 0.25);
    r.high = paired_detail::Quantile(growths, 0.75);
    for (size_t s = 0; s < n; ++s) {
        r.sizes.push_back(sizes[s].size);
        r.runMs.push_back(paired_detail::Quantile(ms[s], 0.5));
        r.perItemUs.push_back(r.runMs.back() * 1000.0 / sizes[s].items);
    }
    return r;
}

// A count with thousands separators: 327,660.
inline std::string Thousands(double value) {
    std::string digits = std::to_string(static_cast<long long>(value + 0.5)), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// A time of microseconds in the unit that suits it.
inline std::string Duration(double us) {
    char text[32];
    if (us >= 100000.0)
        std::snprintf(text, sizeof text, "%.0f ms", us / 1000.0);
    else if (us >= 1000.0)
        std::snprintf(text, sizeof text, "%.3g ms", us / 1000.0);
    else if (us >= 1.0)
        std::snprintf(text, sizeof text, "%.3g us", us);
    else
        std::snprintf(text, sizeof text, "%.3g ns", us * 1000.0);
    return text;
}

// Two lines: the time per item at each size, then the growth with its spread and the target's verdict
// (growthTarget <= 0: for information).
inline void PrintGrowth(const std::string& label, const GrowthResult& r, double growthTarget,
                        const char* item) {
    if (!r.ran) {
        std::printf("%-52s no growth figure: nothing ran\n", label.c_str());
        return;
    }
    std::string sizes;
    for (size_t s = 0; s < r.sizes.size(); ++s)
        sizes += (s ? ",  " : "") + r.sizes[s] + ": " + Duration(r.perItemUs[s]);
    std::printf("%-52s per %s at %s\n", label.c_str(), item, sizes.c_str());
    char verdict[64] = "for information";
    if (growthTarget > 0 && BenchShort())
        std::snprintf(verdict, sizeof verdict, "short run, target not checked");
    else if (growthTarget > 0)
        std::snprintf(verdict, sizeof verdict, "target <= %.3gx, %s", growthTarget,
                      r.growth <= growthTarget ? "met" : "NOT MET");
    std::printf("%-52s %6.2fx  (middle half %.2f-%.2f, %d rounds; largest over smallest per %s)  %s\n",
                "  growth", r.growth, r.low, r.high, r.rounds, item, verdict);
    std::fflush(stdout);
}

// One line: a median time of one run against a bound (targetMs <= 0: for information).
inline void PrintTime(const std::string& label, double ms, double targetMs) {
    char verdict[64] = "for information";
    if (targetMs > 0 && BenchShort())
        std::snprintf(verdict, sizeof verdict, "short run, target not checked");
    else if (targetMs > 0)
        std::snprintf(verdict, sizeof verdict, "target < %s, %s", Duration(targetMs * 1000).c_str(),
                      ms < targetMs ? "met" : "NOT MET");
    std::printf("%-52s %s  %s\n", label.c_str(), Duration(ms * 1000).c_str(), verdict);
    std::fflush(stdout);
}
