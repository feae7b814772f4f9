#pragma once
// Runs scenario files: a deterministic script of inputs with expectations on fields, settings
// and what the game reported. The project's integration tests are written in this format.
//
// {
//   "seed": 3, "prefs": {"Coin": {"int": 40}}, "scene": "InsectScene",
//   "steps": [ {"seconds": 1.5}, {"press": "/Canvas/Home/TapToPlay"},
//              {"expect": {"/Player:CharacterController.currentLevel": 1, "pref:Coin": 40}} ]
// }

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ScenarioRunner {
public:
    using Json = nlohmann::json;

    // A step kind beyond the built-in ones ("ads", "pointer", …). Returns false with a message
    // when the step is malformed.
    using StepHandler = std::function<bool(const Json& value, std::string& error)>;
    // An expectation prefix ("sound:", "event:", …): given the text after the prefix and the
    // expected JSON, sets `found` and returns whether it matches.
    using ExpectHandler =
        std::function<bool(const std::string& rest, const Json& expected, Json& found)>;

    static void AddStep(const std::string& key, StepHandler handler);
    static void AddExpectation(const std::string& prefix, ExpectHandler handler);

    struct Result {
        int passed = 0;
        int failed = 0;
        std::vector<std::string> messages;  // one per failure
    };

    // Runs one file on a fresh engine. Settings are cleared before the file's own are set.
    static Result RunFile(const std::string& path);

    // Field access by "/Object/Path:Component.field[.sub|.index]", for tools and tests.
    static bool ReadField(const std::string& path, Json& out, std::string& error);
    static bool WriteField(const std::string& path, const Json& value, std::string& error);
    static bool CallMethod(const std::string& path, std::string& error);
};
