/*
 * Supplies the fixed table of performance limits that benchmark figures are held against, some
 * absolute and some relative to a second benchmark. One benchmark can have several rows, so its
 * name alone does not identify a goal.
 */
#include "bench/BenchGoals.h"

const std::vector<BenchGoal>& BenchGoals() {
    // Rows fill BenchGoal by position, so reordering that struct's fields would shift the values
    // here. A limit is in its metric's own unit: per_volume is in seconds, so 20e-9 means 20 ns.
    // With a compareTo name it is a plain ratio: 25 us against a hand loop's 10 us gives 2.5,
    // within 3.0.
    static const std::vector<BenchGoal> goals = {
        {"BM_UpdateDispatch", "ns_per_item", "<=", 5.0, "", "Update dispatch per component"},
        {"BM_UpdateDispatch", "ns", "<=", 3.0, "BM_UpdateHandLoop",
         "Update dispatch vs a hand-written loop (ratio)"},
        {"BM_RoutineResume", "ns_per_item", "<=", 10.0, "", "routine resume"},
        {"BM_LoadScene2000", "ms", "<=", 16.0, "", "load a 2,000-object scene file"},
        {"BM_GameSceneFrame", "us", "<=", 83.0, "", "one frame of play in the game scene, full layout"},
        {"BM_GameSceneFrame", "allocs_per_frame", "<=", 0.0, "",
         "heap allocations per steady game-scene frame"},
        {"BM_LevelReload", "ms", "<=", 16.0, "", "reload the game scene (next level)"},
        {"BM_Tweens10k", "us", "<=", 100.0, "", "advance 10,000 live tweens one frame"},
        {"BM_Tweens10k", "allocs_per_frame", "<=", 0.0, "", "heap allocations per tween frame"},
        {"BM_TriggerVolumes/1000", "per_volume", "<=", 20e-9, "",
         "trigger detection s per volume, 1,000 volumes"},
        {"BM_TriggerVolumes/16000", "per_volume", "<=", 20e-9, "",
         "trigger detection s per volume, 16,000 volumes"},
        // 1.3x per doubling over four doublings.
        {"BM_TriggerVolumes/16000", "per_volume", "<=", 1.3 * 1.3 * 1.3 * 1.3,
         "BM_TriggerVolumes/1000", "per-volume cost, 16,000 vs 1,000 volumes (ratio)"},
        {"BM_SplinePointAtDistance", "ns", "<=", 500.0, "",
         "spline point at a distance (200 points)"},
        {"BM_SplineClosestDistance", "us", "<=", 20.0, "", "spline closest distance (200 points)"},
        {"BM_PrefsWriteWal", "items_per_second", ">=", 20000.0, "",
         "settings writes per second (WAL)"},
        {"BM_PrefsWriteRollbackFull", "ns", ">=", 20.0, "BM_PrefsWriteWal",
         "WAL speed-up over rollback journal + FULL sync (ratio)"},
        {"BM_PrefsReadMemory", "ns", "<=", 50.0, "", "settings read from memory"},
        {"BM_SceneryPlaceLevel", "ms", "<=", 5.0, "", "place a level's scenery (250 m track)"},
    };
    // The vector is static, built on the first call, so the reference outlives the call and later
    // calls return the same table.
    return goals;
}
