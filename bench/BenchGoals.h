#pragma once
// The project's headline figures and their goals. Benchmarks report; nothing here fails a
// build. `chitin-sim bench` prints each figure beside its goal.

#include <string>
#include <vector>

struct BenchGoal {
    std::string benchmark;  // name and arguments, without options: "BM_TriggerVolumes/1000"
    // "ns", "us", "ms" (real time per iteration), "ns_per_item" (from SetItemsProcessed) or a
    // counter name such as "items_per_second".
    std::string metric;
    std::string op;  // "<=" or ">="
    double limit = 0.0;
    std::string compareTo;  // optional: the goal is on the ratio benchmark / compareTo
    std::string what;       // one line for the table
};

const std::vector<BenchGoal>& BenchGoals();
