/*
 * Checks the build list, the scenes, the prefabs and the ads settings, gathering the errors of all
 * of them in one list so that a single run reports everything. The exit code is 1 if there is any
 * error, else 0.
 */
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/sim/SimCommands.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "game/ads/AdsIds.h"

namespace fs = std::filesystem;

int RunValidateCommand() {
    std::vector<std::string> errors = BuildList::Validate();
    int files = 1;  // build.json
    std::vector<fs::path> scenes;
    std::error_code ec;
    fs::path sceneDir = Resources::ContentRoot() / "scenes";
    if (fs::is_directory(sceneDir, ec)) {
        for (const auto& f : fs::directory_iterator(sceneDir, ec)) {
            if (f.path().extension() == ".json") scenes.push_back(f.path());
        }
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(scenes.begin(), scenes.end());
    for (const auto& s : scenes) {
        ++files;
        ContentLoader::ValidateScene(s, errors);
    }
    for (const auto& name : Resources::AllPrefabNames()) {
        ++files;
        ContentLoader::ValidatePrefab(name, errors);
    }
    fs::path adsConfig = Resources::ContentRoot() / "config" / "ads.json";
    // The ads settings are optional: without the file nothing is checked or counted. Passing `ec`
    // keeps a failed lookup from throwing.
    if (fs::exists(adsConfig, ec)) {
        ++files;
        AdsIds::Validate(adsConfig, errors);
    }
    if (!errors.empty()) {
        for (const auto& e : errors)
            std::cout << e << "\n";
        std::cout << errors.size() << " errors in " << files << " files\n";
        return 1;
    }
    std::cout << files << " files valid\n";
    return 0;
}
