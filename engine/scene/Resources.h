#pragma once
// Templates by name from content/prefabs/, parsed once and kept for the run.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Prefab.h"

class Resources {
public:
    // The content folder: the --content option, else CHITIN_CONTENT_DIR, else the source tree's.
    static const std::filesystem::path& ContentRoot();
    static void SetContentRoot(std::filesystem::path root);

    // "Levels/Level3" → content/prefabs/Levels/Level3.json. Empty (and *error set) if missing or
    // unreadable; the message names the file.
    static Prefab Load(std::string_view name, std::string* error = nullptr);
    // Every prefab name under content/prefabs, sorted.
    static std::vector<std::string> AllPrefabNames();
    // Forgets parsed prefabs and scene files.
    static void ClearCache();

    // A prefab or scene name that stays inside its folder: not empty, no "..", no absolute
    // path, no backslash or NUL.
    static bool IsSafeName(std::string_view name);

    // A path relative to the content root, for messages ("prefabs/Coin.json").
    static std::string Relative(const std::filesystem::path& p);
};
