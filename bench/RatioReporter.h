#pragma once
// A console reporter that keeps each benchmark's time, so that a run can print ratios at its end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints a / b when both ran.
    void PrintRatio(const std::string& label, const std::string& a, const std::string& b, const char* target,
                    const char* missing = "n/a") const {
        const auto ia = times_.find(a), ib = times_.find(b);
        if (ia == times_.end() || ib == times_.end() || ib->second <= 0) {
            std::printf("%-44s %s\n", label.c_str(), missing);
            return;
        }
        std::printf("%-44s %6.2fx   (target %s)\n", label.c_str(), ia->second / ib->second, target);
    }

private:
    std::map<std::string, double> times_;
};
