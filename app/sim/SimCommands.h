#pragma once
// The headless runner's commands. Each returns the process exit code.

#include <string>
#include <vector>

struct PrefsArgs {
    std::string action;  // set, get, list, delete
    std::string key;
    std::string kind;
    std::string value;
};

struct PlayArgs {
    int levels = 0;                // track levels to complete; 0: races instead
    int races = 0;                 // races to win (--race)
    std::string revive = "watch";  // watch, skip
    bool lizard = false;           // take the lizard offer and play its attempts until it falls
    bool openWorld = false;        // then roam the open world
};

int RunPrefsCommand(const PrefsArgs& args);
int RunValidateCommand();
int RunSceneCommand(const std::string& scene, double seconds);
int RunBenchCommand(bool json, const std::string& filter);
int RunScenarioCommand(const std::vector<std::string>& files);
int RunPlayCommand(const PlayArgs& args);
// What every bot run starts with: viewers who watch each ad to the end (the run's seed deciding
// what the ad SDKs do), and the first scene of the build list, as a launch. 0, or the exit code.
int StartBotRun();
int RunRacePlay(const PlayArgs& args);
