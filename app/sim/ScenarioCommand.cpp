/*
 * Runs the scenario files in order, prints their messages and adds up their counts; one failure
 * makes the exit code 1, and an empty list gives 0.
 */
#include <iostream>

#include "app/sim/ScenarioRunner.h"
#include "app/sim/SimCommands.h"

int RunScenarioCommand(const std::vector<std::string>& files) {
    int passed = 0, failed = 0;
    for (const auto& f : files) {
        ScenarioRunner::Result r = ScenarioRunner::RunFile(f);
        for (const auto& m : r.messages)
            std::cout << m << "\n";
        passed += r.passed;
        failed += r.failed;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
