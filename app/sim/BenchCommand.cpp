/*
 * Runs the registered Google Benchmark cases in-process and measures them against the list from
 * BenchGoals, as a table or as JSON. A collecting reporter stores each iteration run under its
 * bare name. Each goal then looks up its benchmark by that name, turns the run into the wanted
 * metric and, where it names a second benchmark, divides by that one's figure. A value of -1
 * stands for "not measured" from the lookup through to the output.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/sim/SimCommands.h"
#include "bench/BenchGoals.h"

namespace {
struct Figure {
    // Held in nanoseconds whatever unit the benchmark reports in, so that Metric can convert from
    // one base.
    double ns = 0.0;  // real time per iteration
    std::map<std::string, double> counters;
};

// Goals name the bare benchmark and its arguments: the options a benchmark is registered with
// ("/min_time:0.300", "/iterations:20", "/real_time", "/manual_time") are dropped.
std::string BareName(const std::string& full) {
    std::string out;
    size_t start = 0;
    // Using <= lets an empty last part through after a trailing slash; start then equals the size,
    // which substr still accepts.
    while (start <= full.size()) {
        size_t slash = full.find('/', start);
        std::string part = full.substr(start, slash == std::string::npos ? slash : slash - start);
        // Any part holding a colon counts as an option, so a benchmark's own name must not contain
        // one.
        const bool option =
            part.find(':') != std::string::npos || part == "real_time" || part == "manual_time";
        // For example "BM_Scan/64/min_time:0.300/real_time" becomes "BM_Scan/64": the argument
        // stays and both options go.
        if (!option) out += (out.empty() ? "" : "/") + part;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

// Collects every run instead of printing Google Benchmark's own table.
class Collector : public benchmark::BenchmarkReporter {
public:
    std::map<std::string, Figure> figures;

    // Returning false here would make the library skip the benchmarks altogether.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Failed runs carry no usable time, and aggregates such as mean or stddev would
            // overwrite the real figure under the same name.
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            Figure f;
            // The adjusted time is per iteration in the benchmark's own unit; 2.5 reported in
            // microseconds is stored as 2500 ns.
            f.ns = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kNanosecond    ? 1.0
                                              : r.time_unit == benchmark::kMicrosecond ? 1e3
                                              : r.time_unit == benchmark::kMillisecond ? 1e6
                                                                                       : 1e9);
            for (const auto& [name, c] : r.counters)
                f.counters[name] = c.value;
            // A later run with the same bare name replaces the earlier one, so repetitions leave
            // the last figure standing.
            figures[BareName(r.benchmark_name())] = f;
        }
    }
};

// Returns -1 when the figure lacks what the metric needs. Names other than the four time metrics
// are looked up as counters, where a plain 0 is a valid measurement.
double Metric(const Figure& f, const std::string& metric) {
    if (metric == "ns") return f.ns;
    if (metric == "us") return f.ns / 1e3;
    if (metric == "ms") return f.ns / 1e6;
    if (metric == "ns_per_item") {
        // Seconds per item as a counter, or items per second from SetItemsProcessed.
        if (auto per = f.counters.find("per_item"); per != f.counters.end()) {
            // A per_item counter takes precedence over the library's rate, even when it is not
            // positive and yields -1.
            return per->second > 0.0 ? per->second * 1e9 : -1.0;
        }
        auto ips = f.counters.find("items_per_second");
        // The rate is inverted: 2,000,000 items per second gives 500 ns per item.
        return ips == f.counters.end() || ips->second <= 0.0 ? -1.0 : 1e9 / ips->second;
    }
    auto it = f.counters.find(metric);
    return it == f.counters.end() ? -1.0 : it->second;
}
}  // namespace

// Returns 0 whether or not the goals are met; the verdicts are in the output alone.
int RunBenchCommand(bool json, const std::string& filter) {
    // The pattern "." matches every non-empty name, so an empty filter runs everything.
    std::string filterArg = "--benchmark_filter=" + (filter.empty() ? std::string(".") : filter);
    std::string minTime = "--benchmark_min_time=0.05";
    // Initialize takes writable, null-terminated arguments, hence a char array and string data
    // rather than literals; the strings stay alive until the function returns.
    char prog[] = "chitin-sim";
    char* argv[] = {prog, filterArg.data(), minTime.data(), nullptr};
    int argc = 3;
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    nlohmann::json out = nlohmann::json::array();
    if (!json) std::printf("%-58s %14s %10s  %s\n", "figure", "measured", "goal", "meets");
    for (const BenchGoal& g : BenchGoals()) {
        // Every goal gets its row; one whose benchmark did not run (filtered out, or a figure
        // it does not report) says so and counts as missed.
        double value = -1.0;
        if (auto it = collector.figures.find(g.benchmark); it != collector.figures.end()) {
            value = Metric(it->second, g.metric);
            if (!g.compareTo.empty()) {
                auto other = collector.figures.find(g.compareTo);
                double base =
                    other == collector.figures.end() ? -1.0 : Metric(other->second, g.metric);
                // Ratios are written so that bigger means "this many times the other".
                value = base > 0.0 && value >= 0.0 ? value / base : -1.0;
            }
        }
        const bool measuredOk = value >= 0.0;
        // Any operator other than "<=" is treated as "at least". An unmeasured value fails first,
        // since -1 would otherwise satisfy every "<=" goal.
        const bool meets = measuredOk && (g.op == "<=" ? value <= g.limit : value >= g.limit);
        std::string unit = g.compareTo.empty() ? g.metric : "x";
        if (json) {
            // An unmeasured value is written as null, keeping -1 out of the JSON where it could
            // pass for a result.
            out.push_back({{"figure", g.what},
                           {"benchmark", g.benchmark},
                           {"value", measuredOk ? nlohmann::json(value) : nlohmann::json()},
                           {"unit", unit},
                           {"goal", g.op + " " + std::to_string(g.limit)},
                           {"meets", meets}});
        } else {
            char measured[64], goal[64];
            if (measuredOk) {
                std::snprintf(measured, sizeof measured, "%.3g %s", value, unit.c_str());
            } else {
                std::snprintf(measured, sizeof measured, "not measured");
            }
            std::snprintf(goal, sizeof goal, "%s %g", g.op.c_str(), g.limit);
            std::printf("%-58s %14s %10s  %s\n", g.what.c_str(), measured, goal,
                        meets ? "yes" : "NO");
        }
    }
    if (json) std::cout << out.dump(2) << "\n";
    benchmark::Shutdown();
    return 0;
}
