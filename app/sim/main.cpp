// chitin-sim: the game without a window, for tests, bots and tools.

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include "app/sim/AdsScenarioSteps.h"
#include "app/sim/AnalyticsScenarioSteps.h"
#include "app/sim/GameScenarioSteps.h"
#include "app/sim/RaceScenarioSteps.h"
#include "app/sim/SimCommands.h"
#include "engine/core/Debug.h"
#include "game/GameBoot.h"

namespace {
// Refuses what CLI11 would take silently: "-1" read into an unsigned wraps, "nan" passes a
// range check, and an empty folder name means the working directory.
const CLI::Validator kSimWholeNumber(
    [](std::string& s) -> std::string {
        // Digits only, so a sign, a space or a decimal point is refused. The search finds nothing
        // wrong in an empty string, which is why that is tested apart.
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
            return "expected a whole number of 0 or more, got \"" + s + "\"";
        // For CLI11 an empty string means the value passed; any other text is the error shown to
        // the user.
        return {};
    },
    "UINT");
const CLI::Validator kSimFinite(
    [](std::string& s) -> std::string {
        char* end = nullptr;
        // Reading stops at the first character that does not fit, so "5s" leaves `end` on the "s"
        // and is refused. "1e999" overflows to infinity and fails the finite test. An empty string
        // would read as 0 with nothing left over, hence its own test.
        double v = std::strtod(s.c_str(), &end);
        if (s.empty() || *end != '\0' || !std::isfinite(v))
            return "expected a finite number, got \"" + s + "\"";
        return {};
    },
    "NUMBER");
const CLI::Validator kSimNotEmpty(
    [](std::string& s) -> std::string { return s.empty() ? "must not be empty" : ""; }, "PATH");

int SimMain(int argc, char** argv);
}  // namespace

int main(int argc, char** argv) {
    // Anything a command did not handle ends the run with its message, not an abort.
    try {
        return SimMain(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "chitin-sim: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "chitin-sim: unexpected fault\n";
    }
    // Differs from the 2 that SimMain gives when the game cannot start, so a script can tell the
    // two apart.
    return 3;
}

namespace {
int SimMain(int argc, char** argv) {
    CLI::App app{"chitin-sim: runs Chitin headless (tools, tests, bots)"};
    // Exactly one command per run, so at most one branch of the dispatch further down applies.
    app.require_subcommand(1);
    BootOptions boot;
    std::string dataDir, contentDir;
    uint64_t seed = 1;
    app.add_option("--data-dir", dataDir,
                   "settings folder (default: CHITIN_DATA_DIR, else $XDG_DATA_HOME/chitin)")
        ->check(kSimNotEmpty);
    app.add_option("--content", contentDir, "content folder (default: the repository's content/)")
        ->check(kSimNotEmpty);
    auto* seedOpt =
        app.add_option("--seed", seed, "random seed (default: 1)")->check(kSimWholeNumber);

    PrefsArgs prefs;
    auto* prefsCmd = app.add_subcommand("prefs", "read and write the settings store");
    // Exactly one here too; its name later becomes prefs.action.
    prefsCmd->require_subcommand(1);
    auto* set = prefsCmd->add_subcommand("set", "set KEY int|float|string VALUE");
    set->add_option("key", prefs.key)->required();
    set->add_option("kind", prefs.kind)
        ->required()
        ->check(CLI::IsMember({"int", "float", "string"}));
    set->add_option("value", prefs.value)->required();
    auto* get = prefsCmd->add_subcommand("get", "print KIND VALUE of KEY");
    get->add_option("key", prefs.key)->required();
    prefsCmd->add_subcommand("list", "print every key");
    auto* del = prefsCmd->add_subcommand("delete", "delete KEY");
    del->add_option("key", prefs.key)->required();

    auto* validate = app.add_subcommand("validate", "check every content file");

    std::string scene;
    double seconds = 5.0;
    auto* run = app.add_subcommand("run", "load a scene and run it headless at 1/60 s frames");
    run->add_option("--scene", scene, "scene name")->required();
    // Both checks must pass. The upper limit is one day, which is 5,184,000 frames at 1/60 s.
    run->add_option("--seconds", seconds, "simulated seconds")
        ->check(kSimFinite & CLI::Range(0.0, 86400.0));

    bool json = false;
    std::string filter;
    auto* bench = app.add_subcommand("bench", "measure the headline figures against their goals");
    bench->add_flag("--json", json, "print JSON instead of a table");
    bench->add_option("--filter", filter, "only benchmarks matching this regular expression");

    std::vector<std::string> scenarioFiles;
    auto* scenario = app.add_subcommand("scenario", "run scenario files (integration tests)");
    scenario->add_option("files", scenarioFiles, "scenario files")
        ->required()
        ->check(CLI::ExistingFile);

    PlayArgs playArgs;
    auto* play = app.add_subcommand("play", "an autoplay bot plays track levels, then a summary");
    // Required unless the run is the lizard's, which ends when the lizard falls, or races.
    auto* levelsOpt = play->add_option("--levels", playArgs.levels, "levels to complete")
                          ->check(CLI::Range(1, 100000));
    // The range starts at 1, so a count of 0 can stand for "not given" in the tests after parsing.
    auto* raceOpt = play->add_option("--race", playArgs.races, "races to win instead of levels")
                        ->check(CLI::Range(1, 10000));
    // Giving both is a parse error, so a race run never carries a level count typed by the user.
    levelsOpt->excludes(raceOpt);
    play->add_flag("--open-world", playArgs.openWorld,
                   "after the levels (one unless --levels says), roam the open world");
    play->add_option("--revive", playArgs.revive, "a failed level: watch the revive ad, or retry")
        ->check(CLI::IsMember({"watch", "skip"}));
    play->add_flag("--lizard", playArgs.lizard,
                   "take the lizard offer after a planet and fight it until it is beaten");
    play->fallthrough();  // --seed and --data-dir may follow the command

    // Returns from SimMain on --help or a bad command line, before a folder is made or the game is
    // started.
    CLI11_PARSE(app, argc, argv);
    // Whether --levels is needed depends on the other options, so this is tested after parsing
    // instead of marking the option as required.
    if (play->parsed() && levelsOpt->count() == 0 && raceOpt->count() == 0 && !playArgs.lizard &&
        !playArgs.openWorld) {
        std::cerr << "--levels is required (or --race, --lizard, --open-world)\nRun with --help "
                     "for more information.\n";
        return 106;  // what the parser answers for a missing required option
    }

    boot.dataDir = dataDir;
    std::filesystem::path playTempDir;
    if ((scenario->parsed() || play->parsed()) && dataDir.empty()) {
        // Scenarios and bots start from cleared settings: never the player's own folder unless
        // asked.
        std::string tmpl = (std::filesystem::temp_directory_path() /
                            (play->parsed() ? "chitin-play-XXXXXX" : "chitin-scenario-XXXXXX"))
                               .string();
        // Creates a folder with a fresh name and writes that name over the X's in `tmpl`, so the
        // string must be writable and holds the real path afterwards. Runs side by side each get
        // their own.
        if (!mkdtemp(tmpl.data())) {
            std::cerr << "chitin-sim: cannot make a temporary data folder\n";
            return 2;
        }
        boot.dataDir = tmpl;
        // Set only for a folder made here for a play run, and only this path is deleted at the
        // end. A folder given with --data-dir is therefore never removed, and a scenario's
        // temporary folder stays on disk.
        if (play->parsed()) playTempDir = tmpl;
    }
    boot.contentDir = contentDir;
    boot.seed = seed;
    (void)seedOpt;
    // Checking content and benchmarks ask for no settings store; the other commands do.
    boot.openPrefs = !validate->parsed() && !bench->parsed();
    // Set before Boot, so it already holds for what is logged during start-up.
    if (bench->parsed() || scenario->parsed() || play->parsed()) Debug::SetEcho(false);
    std::string error;
    if (!GameBoot::Boot(boot, error)) {
        std::cerr << "chitin-sim: " << error << "\n";
        return 2;
    }
    // The steps are registered before the dispatch, since RunScenarioCommand runs the scenario
    // files from there.
    RegisterAdsScenarioSteps();
    RegisterAnalyticsScenarioSteps();
    RegisterGameScenarioSteps();
    RegisterRaceScenarioSteps();
    int code = 0;
    if (prefsCmd->parsed()) {
        // Called without a filter, this gives the subcommands that were parsed. Exactly one is
        // required, so the loop runs once: `prefs set volume int 1` makes the action "set".
        for (auto* sub : prefsCmd->get_subcommands())
            prefs.action = sub->get_name();
        code = RunPrefsCommand(prefs);
    } else if (validate->parsed()) {
        code = RunValidateCommand();
    } else if (run->parsed()) {
        code = RunSceneCommand(scene, seconds);
    } else if (scenario->parsed()) {
        code = RunScenarioCommand(scenarioFiles);
    } else if (bench->parsed()) {
        code = RunBenchCommand(json, filter);
    } else if (play->parsed()) {
        // The open world is entered from a finished level: one, unless --levels says more.
        if (playArgs.openWorld && playArgs.levels == 0) playArgs.levels = 1;
        // Races are tested before levels, because the line above can set levels to 1 although
        // --levels was not given.
        if (playArgs.races > 0) {
            code = RunRacePlay(playArgs);
        } else if (playArgs.levels > 0 || playArgs.lizard || playArgs.openWorld) {
            code = RunPlayCommand(playArgs);
        } else {
            std::cerr << "chitin-sim play: give --levels N, --race N or --lizard\n";
            code = 2;
        }
    }
    // Comes before the temporary folder is deleted, so the game is shut down before its data
    // folder goes.
    GameBoot::Shutdown();
    if (!playTempDir.empty()) {
        std::error_code ec;
        // With an error code remove_all reports failure instead of throwing, so a folder that
        // cannot be deleted does not replace the command's own exit code.
        std::filesystem::remove_all(playTempDir, ec);
    }
    return code;
}
}  // namespace
