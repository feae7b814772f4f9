/*
 * Finds a clip by name in a process-wide cache, or builds it by reading a JSON recipe, parsing it
 * and rendering it to samples. Each failing step yields a silent clip plus a message, and that
 * pair is cached like a success. A broken sound is therefore neither read nor logged again until
 * ClearCache.
 */
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Debug.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Resources.h"

namespace fs = std::filesystem;

namespace {
struct Entry {
    AudioClipHandle clip;
    std::string error;
};

// The transparent comparator lets Load search with a string_view without building a std::string
// for each lookup.
std::map<std::string, Entry, std::less<>>& Cache() {
    static std::map<std::string, Entry, std::less<>> cache;
    return cache;
}

bool SafeName(std::string_view name) {
    // Names come from content and scenario files; keep them inside the sounds folder.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) {
        return false;
    }
    // Goes part by part, so "ui/../x" is refused while a name like "a..b" passes.
    for (const auto& part : fs::path(std::string(name))) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

Entry Make(const std::string& name) {
    auto fail = [&](std::string message) { return Entry{AudioClip::Silent(name), message}; };
    if (!SafeName(name)) return fail("\"" + name + "\" is not a sound name");
    // The extension is appended, not replaced, so a name with a dot survives: "step.1" maps to
    // "step.1.json".
    fs::path file = Resources::ContentRoot() / "sounds" / (name + ".json");
    std::string label = Resources::Relative(file);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return fail("no sound named \"" + name + "\" (" + label + ")");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(label + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto json = JsonFile::Parse(text.str(), label, error);
    if (!json) return fail(error);
    auto recipe = SoundRecipe::Parse(*json, label, error);
    if (!recipe) return fail(error);
    return Entry{Synthesizer::Render(*recipe, name), {}};
}
}  // namespace

AudioClipHandle AudioClips::Load(std::string_view name, std::string* error) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it == cache.end()) {
        Entry made = Make(std::string(name));
        if (!made.error.empty())
            Debug::LogError("sound \"{}\" plays as silence: {}", name, made.error);
        it = cache.emplace(std::string(name), std::move(made)).first;
    }
    // Written on success too, which clears any message left in the caller's string by an earlier
    // call.
    if (error) *error = it->second.error;
    return it->second.clip;
}

std::vector<std::string> AudioClips::AllNames() {
    std::vector<std::string> names;
    fs::path dir = Resources::ContentRoot() / "sounds";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return names;
    // The error_code overloads keep an unreadable folder from throwing; the walk ends there and
    // the names found so far are returned.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Yields what Load accepts: the path below the folder, without ".json" and with forward
        // slashes on every platform.
        fs::path rel = it->path().lexically_relative(dir).replace_extension();
        names.push_back(rel.generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Handles already given out keep their clips alive; only later loads build new ones.
void AudioClips::ClearCache() {
    Cache().clear();
}
