#include "engine/scene/JsonFile.h"

#include <fstream>
#include <map>
#include <sstream>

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

// The library's tree builder with nesting refused before it is built: every reader walks the
// tree recursively, and deep files (a scene 10,000 children deep) exhaust the stack or the
// memory. (The library's parse callback would do too, but it rescans each parent on every
// closing brace, which makes large files quadratic.)
class JsonFileDepthLimit : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
    explicit JsonFileDepthLimit(nlohmann::json& out) : Base(out, true) {}

    bool start_object(std::size_t n) { return Enter() && Base::start_object(n); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t n) { return Enter() && Base::start_array(n); }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }
    bool tooDeep() const { return tooDeep_; }

private:
    bool Enter() {
        if (++depth_ <= JsonFile::kMaxDepth) return true;
        tooDeep_ = true;
        return false;
    }
    int depth_ = 0;
    bool tooDeep_ = false;
};
}  // namespace

namespace JsonFile {
std::optional<nlohmann::json> Parse(const std::string& text, const std::string& label,
                                    std::string& error) {
    try {
        nlohmann::json out;
        JsonFileDepthLimit sax(out);
        const bool ok = nlohmann::json::sax_parse(text, &sax, nlohmann::json::input_format_t::json,
                                                  /*strict=*/true, /*ignore_comments=*/true);
        if (ok) return out;
        error = label + ": not valid JSON: " +
                (sax.tooDeep() ? "nested deeper than " + std::to_string(kMaxDepth) + " levels"
                               : std::string("parse failed"));
    } catch (const nlohmann::json::exception& e) {
        // out_of_range too: a number too big for a double (1e400).
        error = label + ": not valid JSON: " + e.what();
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
