/*
 * Turns the debug echo off and registers the component types, then lets the benchmark library
 * parse its flags and run.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/scene/Registry.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    Debug::SetEcho(false);
    RegisterAllTypes(Registry::Get());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
