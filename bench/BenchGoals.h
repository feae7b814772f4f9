#pragma once
// The project's headline figures and their goals. Benchmarks report; nothing here fails a
// build. `chitin-sim bench` prints each figure beside its goal.

#include <string>
#include <vector>

struct BenchGoal {
    std::string benchmark;  // full benchmark name, e.g. "BM_UpdateDispatch/10000"
    std::string metric;     // "ns" (real time per iteration) or a counter name
    std::string op;         // "<=" or ">="
    double limit = 0.0;
    std::string compareTo;  // optional: the goal is on the ratio benchmark / compareTo
    std::string what;       // one line for the table
};

const std::vector<BenchGoal>& BenchGoals();
