#include "bench/BenchGoals.h"

const std::vector<BenchGoal>& BenchGoals() {
    static const std::vector<BenchGoal> goals = {
        {"BM_UpdateDispatch/10000", "ns_per_item", "<=", 5.0, "", "Update dispatch per component"},
        {"BM_UpdateDispatch/10000", "ns", "<=", 3.0, "BM_UpdateHandLoop/10000",
         "Update dispatch vs a hand-written loop (ratio)"},
        {"BM_RoutineResume/10000", "ns_per_item", "<=", 10.0, "", "routine resume"},
        {"BM_LoadScene2000", "ms", "<=", 16.0, "", "load a 2,000-object scene file"},
        {"BM_PrefsWriteWal", "items_per_second", ">=", 20000.0, "", "settings writes per second (WAL)"},
        {"BM_PrefsWriteRollbackFull", "ns", ">=", 20.0, "BM_PrefsWriteWal",
         "WAL speed-up over rollback journal + FULL sync (ratio)"},
        {"BM_PrefsReadMemory", "ns", "<=", 50.0, "", "settings read from memory"},
    };
    return goals;
}
