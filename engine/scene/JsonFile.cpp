#include "engine/scene/JsonFile.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {
struct Cached {
    std::string text;  // compared whole: a timestamp can miss an edit made within its tick
    std::shared_ptr<const nlohmann::json> json;
};
std::map<std::string, Cached>& JsonFileCache() {
    static std::map<std::string, Cached> cache;
    return cache;
}

bool ReadText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = std::move(ss).str();
    return true;
}
}  // namespace

namespace JsonFile {
std::optional<nlohmann::json> Parse(const std::string& text, const std::string& label,
                                    std::string& error) {
    // Nesting is refused before it is built: every reader walks the tree recursively, and
    // deep files (a scene 10,000 children deep) exhaust the stack or the memory.
    bool tooDeep = false;
    auto limitDepth = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using E = nlohmann::json::parse_event_t;
        if ((event == E::object_start || event == E::array_start) && depth >= kMaxDepth) {
            tooDeep = true;
            throw std::length_error("nested too deep");
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        // out_of_range too: a number too big for a double (1e400).
        error = label + ": not valid JSON: " + e.what();
    } catch (const std::length_error&) {
        if (!tooDeep) throw;
        error =
            label + ": not valid JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels";
    }
    return std::nullopt;
}

std::optional<nlohmann::json> Read(const std::filesystem::path& path, std::string& error) {
    return Read(path, path.string(), error);
}

std::optional<nlohmann::json> Read(const std::filesystem::path& path, const std::string& label,
                                   std::string& error) {
    std::string text;
    if (!ReadText(path, text)) {
        error = label + ": cannot be read";
        return std::nullopt;
    }
    return Parse(text, label, error);
}

std::shared_ptr<const nlohmann::json> ReadCached(const std::filesystem::path& path,
                                                 const std::string& label, std::string& error) {
    std::string text;
    if (!ReadText(path, text)) {
        error = label + ": cannot be read";
        JsonFileCache().erase(path.string());
        return nullptr;
    }
    Cached& slot = JsonFileCache()[path.string()];
    if (slot.json && slot.text == text) return slot.json;
    auto parsed = Parse(text, label, error);
    if (!parsed) {
        JsonFileCache().erase(path.string());
        return nullptr;
    }
    slot.text = std::move(text);
    slot.json = std::make_shared<const nlohmann::json>(std::move(*parsed));
    return slot.json;
}

void ClearCache() {
    JsonFileCache().clear();
}
}  // namespace JsonFile
