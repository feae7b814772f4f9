/*
 * Reads scene and layer names from build.json and answers lookups by name or index from the kept
 * copy. Each query first calls LoadBuildList, which returns at once while the loaded flag is set;
 * Reload only clears that flag, so the file is read again at the next query. Problems are
 * collected in errors for Validate, and whatever could be read stays in use. A name's position in
 * its list is its index, so a bad entry keeps its slot.
 */
#include "engine/scene/BuildList.h"

#include "engine/core/Debug.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Resources.h"

namespace {
struct BuildListState {
    bool loaded = false;
    std::vector<std::string> scenes;
    std::vector<std::string> layers;
    std::vector<std::string> errors;
};
BuildListState& BuildListSlot() {
    static BuildListState s;
    return s;
}

// The empty fourth name holds its place, so that Water stays at index 4 and UI at 5.
const std::vector<std::string> kDefaultLayers = {"Default", "TransparentFX", "Ignore Raycast",
                                                 "",        "Water",         "UI"};

void LoadBuildList() {
    auto& s = BuildListSlot();
    if (s.loaded) return;
    s = BuildListState{};
    // Set before the file is read, so a missing or broken one is not tried again at each query,
    // only after Reload.
    s.loaded = true;
    // These names stand unless the file supplies a valid "layers" list, which replaces them as a
    // whole.
    s.layers = kDefaultLayers;
    auto file = Resources::ContentRoot() / "build.json";
    std::string label = Resources::Relative(file);
    std::string error;
    auto j = JsonFile::Read(file, label, error);
    if (!j) {
        s.errors.push_back(error);
        return;
    }
    if (!j->is_object()) {
        s.errors.push_back(label + ": /: expected an object");
        return;
    }
    // An unknown key is reported, but the known ones are still read.
    for (auto it = j->begin(); it != j->end(); ++it) {
        if (it.key() != "scenes" && it.key() != "layers") {
            s.errors.push_back(label + ": /" + it.key() + ": unknown key");
        }
    }
    // A missing key, a value that is not a list or a list that is too long leaves the output as it
    // was; only a usable list clears it.
    auto readList = [&](const char* key, std::vector<std::string>& out, size_t max) {
        if (!j->contains(key)) return;
        const auto& a = (*j)[key];
        if (!a.is_array() || a.size() > max) {
            s.errors.push_back(label + ": /" + key + ": expected a list of at most " +
                               std::to_string(max) + " names");
            return;
        }
        out.clear();
        for (size_t i = 0; i < a.size(); ++i) {
            if (!a[i].is_string()) {
                s.errors.push_back(label + ": /" + key + "/" + std::to_string(i) +
                                   ": expected a name");
                // An empty name fills the slot of a bad entry, so later names keep the indices
                // they have in the file.
                out.emplace_back();
            } else {
                out.push_back(a[i].get<std::string>());
            }
        }
    };
    readList("scenes", s.scenes, 1000);
    readList("layers", s.layers, 32);
    // A scene without a file is reported but stays in the list, so its index and those after it do
    // not shift.
    for (size_t i = 0; i < s.scenes.size(); ++i) {
        // With an error code the file test reports trouble as false instead of throwing.
        std::error_code ec;
        auto scene = Resources::ContentRoot() / "scenes" / (s.scenes[i] + ".json");
        if (!std::filesystem::is_regular_file(scene, ec)) {
            s.errors.push_back(label + ": /scenes/" + std::to_string(i) + ": no scene file " +
                               Resources::Relative(scene));
        }
    }
    for (const auto& e : s.errors)
        Debug::LogError(e);
}
}  // namespace

const std::vector<std::string>& BuildList::Scenes() {
    LoadBuildList();
    return BuildListSlot().scenes;
}

int BuildList::IndexOf(std::string_view sceneName) {
    const auto& scenes = Scenes();
    for (size_t i = 0; i < scenes.size(); ++i) {
        // If a name is listed twice, the first position is returned.
        if (scenes[i] == sceneName) return static_cast<int>(i);
    }
    return -1;
}

const std::string* BuildList::NameAt(int buildIndex) {
    const auto& scenes = Scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return nullptr;
    return &scenes[static_cast<size_t>(buildIndex)];
}

int BuildList::LayerIndex(std::string_view layerName) {
    LoadBuildList();
    const auto& layers = BuildListSlot().layers;
    for (size_t i = 0; i < layers.size(); ++i) {
        // Unnamed slots are skipped, so asking for an empty name gives -1 and not the first gap.
        if (!layers[i].empty() && layers[i] == layerName) return static_cast<int>(i);
    }
    return -1;
}

std::string BuildList::LayerName(int index) {
    LoadBuildList();
    const auto& layers = BuildListSlot().layers;
    // An index outside the list gives an empty string, the same answer as an unnamed slot.
    if (index < 0 || index >= static_cast<int>(layers.size())) return {};
    return layers[static_cast<size_t>(index)];
}

std::vector<std::string> BuildList::Validate() {
    LoadBuildList();
    return BuildListSlot().errors;
}

void BuildList::Reload() {
    // The old lists stay in place until the next query replaces them; from then on, references
    // from Scenes and pointers from NameAt obtained earlier must not be relied on.
    BuildListSlot().loaded = false;
}
