#pragma once
// The input steps of a scenario file, decoded once for both readers — the headless scenario
// runner and the desktop replay — so a replay does what the test did:
//   {"frames": N}, {"seconds": S} (60 frames a second; at most a day),
//   {"press": "/Obj/Path"} (through the real hit test: a covered or disabled button fails),
//   {"pointer": "down"|"move"|"up", "at": [x, y]} (screen pixels, origin bottom left),
//   {"key": "Escape"} (down now, up a frame later).

#include <string>

#include <nlohmann/json.hpp>

class InputStep {
public:
    enum class Result { NotInput, Done, Failed };

    // A step is an object with one key ("pointer" also takes "at"): its kind and value.
    // False with a message for anything else.
    static bool Split(const nlohmann::json& step, std::string& kind, const nlohmann::json*& value,
                      std::string& error);

    // Runs one step now if it is an input step. A wait gives its length in waitFrames (0 for
    // the others); the finger and key steps go to the input feed and the event system.
    static Result Run(const nlohmann::json& step, long& waitFrames, std::string& error);
};
