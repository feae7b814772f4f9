#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/sim/SimCommands.h"
#include "bench/BenchGoals.h"

namespace {
struct Figure {
    double ns = 0.0;  // real time per iteration
    std::map<std::string, double> counters;
};

// Collects every run instead of printing Google Benchmark's own table.
class Collector : public benchmark::BenchmarkReporter {
public:
    std::map<std::string, Figure> figures;

    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            Figure f;
            f.ns = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kNanosecond    ? 1.0
                                              : r.time_unit == benchmark::kMicrosecond ? 1e3
                                              : r.time_unit == benchmark::kMillisecond ? 1e6
                                                                                       : 1e9);
            for (const auto& [name, c] : r.counters)
                f.counters[name] = c.value;
            std::string name = r.benchmark_name();
            // UseRealTime() and UseManualTime() append these; goals name the bare benchmark.
            for (const std::string suffix : {"/real_time", "/manual_time"}) {
                if (name.size() > suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    name.resize(name.size() - suffix.size());
                }
            }
            figures[name] = f;
        }
    }
};

double Metric(const Figure& f, const std::string& metric) {
    if (metric == "ns") return f.ns;
    if (metric == "us") return f.ns / 1e3;
    if (metric == "ms") return f.ns / 1e6;
    if (metric == "ns_per_item") {
        auto ips = f.counters.find("items_per_second");
        return ips == f.counters.end() || ips->second <= 0.0 ? -1.0 : 1e9 / ips->second;
    }
    auto it = f.counters.find(metric);
    return it == f.counters.end() ? -1.0 : it->second;
}
}  // namespace

int RunBenchCommand(bool json, const std::string& filter) {
    std::string filterArg = "--benchmark_filter=" + (filter.empty() ? std::string(".") : filter);
    std::string minTime = "--benchmark_min_time=0.05";
    char prog[] = "chitin-sim";
    char* argv[] = {prog, filterArg.data(), minTime.data(), nullptr};
    int argc = 3;
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    nlohmann::json out = nlohmann::json::array();
    if (!json) std::printf("%-58s %14s %10s  %s\n", "figure", "measured", "goal", "meets");
    for (const BenchGoal& g : BenchGoals()) {
        auto it = collector.figures.find(g.benchmark);
        if (it == collector.figures.end()) continue;
        double value = Metric(it->second, g.metric);
        if (!g.compareTo.empty()) {
            auto other = collector.figures.find(g.compareTo);
            if (other == collector.figures.end()) continue;
            double base = Metric(other->second, g.metric);
            value = base > 0.0 ? value / base : -1.0;
            // Ratios are written so that bigger means "this many times the other".
        }
        bool meets = g.op == "<=" ? value <= g.limit : value >= g.limit;
        if (value < 0.0) meets = false;
        std::string unit = g.compareTo.empty() ? g.metric : "x";
        if (json) {
            out.push_back({{"figure", g.what},
                           {"benchmark", g.benchmark},
                           {"value", value},
                           {"unit", unit},
                           {"goal", g.op + " " + std::to_string(g.limit)},
                           {"meets", meets}});
        } else {
            char measured[64], goal[64];
            std::snprintf(measured, sizeof measured, "%.3g %s", value, unit.c_str());
            std::snprintf(goal, sizeof goal, "%s %g", g.op.c_str(), g.limit);
            std::printf("%-58s %14s %10s  %s\n", g.what.c_str(), measured, goal,
                        meets ? "yes" : "NO");
        }
    }
    if (json) std::cout << out.dump(2) << "\n";
    benchmark::Shutdown();
    return 0;
}
