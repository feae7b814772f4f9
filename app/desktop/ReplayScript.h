#pragma once
// Plays the input steps of a scenario file into the running game, frame by frame, so a bug
// report's script can be watched in the window. Steps that are not input (expectations,
// field writes, ad policy) are skipped with one note each: a replay shows, it does not judge.
//
// Input steps: {"frames": N}, {"seconds": S} (at 60 frames a second), {"press": "/Obj/Path"},
// {"pointer": "down"|"move"|"up", "at": [x, y]}, {"key": "Escape"}. The file's "seed",
// "scene" and "prefs" are honoured at start.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ReplayScript {
public:
    bool Load(const std::filesystem::path& path, std::string& error);

    std::optional<uint64_t> seed() const { return seed_; }
    const std::string& scene() const { return scene_; }
    // Writes the file's settings into the open store; false with a message on a bad entry.
    bool ApplyPrefs(std::string& error) const;

    // Runs the steps due this frame (call once per frame, before the engine's tick). Failed
    // steps (a button not there) are logged and the replay goes on.
    void Advance();
    bool finished() const { return next_ >= steps_.size() && wait_ == 0; }
    size_t stepIndex() const { return next_; }

private:
    std::vector<nlohmann::json> steps_;
    nlohmann::json prefs_ = nlohmann::json::object();
    std::optional<uint64_t> seed_;
    std::string scene_;
    size_t next_ = 0;
    long wait_ = 0;
};
