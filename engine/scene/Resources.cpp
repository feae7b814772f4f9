/*
 * Turns names into prefab templates by reading JSON under the content root, keeping one parsed
 * asset per name. Load stores only successes, so a name that failed is tried again on the next
 * call. Changing the root empties the cache, since the same name may then mean another file.
 * Prefabs handed out earlier share ownership of their asset and stay usable after that.
 */
#include "engine/scene/Resources.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "engine/scene/JsonFile.h"
#include "engine/scene/PrefabAsset.h"

namespace fs = std::filesystem;

namespace {
struct ResourcesState {
    fs::path root;
    // Hashed: every prefab field of every component read asks for its template by name.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const PrefabAsset>, NameHash, std::equal_to<>>
        cache;
};
ResourcesState& ResourcesSlot() {
    static ResourcesState s;
    return s;
}

}  // namespace

bool Resources::IsSafeName(std::string_view name) {
    // Names come from content and command lines; keep them inside their folder.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    // Compares whole path parts: "a/../b" is refused, while "Level..1" passes.
    for (const auto& part : fs::path(std::string(name))) {
        if (part == "..") return false;
    }
    return true;
}

// Settled on first use and then kept, so a later change of the environment has no effect. An empty
// variable counts as unset, and setting an empty root brings this choice back.
const fs::path& Resources::ContentRoot() {
    auto& s = ResourcesSlot();
    if (s.root.empty()) {
        const char* env = std::getenv("CHITIN_CONTENT_DIR");
        s.root = env && *env ? fs::path(env) : fs::path(CHITIN_SOURCE_DIR) / "content";
    }
    return s.root;
}

void Resources::SetContentRoot(fs::path root) {
    ResourcesSlot().root = std::move(root);
    ClearCache();
}

void Resources::ClearCache() {
    ResourcesSlot().cache.clear();
    JsonFile::ClearCache();
}

std::string Resources::Relative(const fs::path& p) {
    // Lexical: every path named here was built from the root, and fs::relative would ask the
    // file system for both paths on every message.
    fs::path rel = p.lexically_normal().lexically_relative(ContentRoot().lexically_normal());
    // With root /g/content, /g/content/prefabs/Coin.json becomes content/prefabs/Coin.json. The
    // prefix is fixed, whatever the root folder is called; a path outside the root is returned as
    // it is.
    if (rel.empty() || *rel.begin() == "..") return p.string();
    return (fs::path("content") / rel).string();
}

Prefab Resources::Load(std::string_view name, std::string* error) {
    auto& cache = ResourcesSlot().cache;
    if (auto it = cache.find(name); it != cache.end()) return Prefab(it->second);
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return Prefab();
    };
    if (!IsSafeName(name)) return fail("\"" + std::string(name) + "\" is not a prefab name");
    fs::path file = ContentRoot() / "prefabs" / (std::string(name) + ".json");
    std::error_code ec;
    // With an error code, a file system failure reads as a missing prefab instead of throwing.
    if (!fs::is_regular_file(file, ec)) {
        return fail("no prefab named \"" + std::string(name) + "\" (" + Relative(file) + ")");
    }
    std::string parseError;
    auto json = JsonFile::Read(file, Relative(file), parseError);
    if (!json) return fail(parseError);
    if (!json->is_object()) return fail(Relative(file) + ": a prefab file holds one object");
    auto asset = std::make_shared<PrefabAsset>();
    asset->name = std::string(name);
    asset->file = Relative(file);
    asset->root = std::move(*json);
    cache.emplace(asset->name, asset);
    return Prefab(asset);
}

std::vector<std::string> Resources::AllPrefabNames() {
    std::vector<std::string> out;
    fs::path dir = ContentRoot() / "prefabs";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A failure part way ends the walk, and the names found so far are returned.
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == ".json") {
            fs::path rel = it->path().lexically_relative(dir);  // no lookups per file
            // Drops only the last extension, which Load adds back: "a.b.json" is listed as "a.b".
            rel.replace_extension();
            out.push_back(rel.generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

const std::string& Prefab::name() const {
    // Static because the caller gets a reference, even from an empty prefab.
    static const std::string empty;
    return asset_ ? asset_->name : empty;
}
