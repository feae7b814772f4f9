#pragma once
// Named float axes one component writes and another reads ("Horizontal" from the drag
// controller to the swerve behaviour). A value stays until it is written again: nothing resets
// it between frames, so a reader sees this frame's value whether it runs before or after the
// writer (before: last frame's, after: this frame's).
//
// "Horizontal" and "Vertical" always exist. Reading any other axis nobody has written or
// registered gives 0 and one warning per name, which catches misspelt axis names in content.

#include <string>
#include <string_view>
#include <vector>

class VirtualAxes {
public:
    // Creates the axis at 0 if it is new; keeps its value otherwise.
    static void Register(std::string_view name);
    static bool Exists(std::string_view name);
    // Non-finite values are stored as 0 (with a warning): one bad frame must not stick.
    static void Set(std::string_view name, float value);
    static float Get(std::string_view name);
    static std::vector<std::string> Names();
    // Back to just "Horizontal" and "Vertical" at 0.
    static void Clear();
};
