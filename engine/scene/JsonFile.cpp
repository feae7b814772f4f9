#include "engine/scene/JsonFile.h"

#include <fstream>
#include <sstream>

namespace JsonFile {
std::optional<nlohmann::json> Parse(const std::string& text, const std::string& label,
                                    std::string& error) {
    try {
        return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        error = label + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
}

std::optional<nlohmann::json> Read(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path.string(), error);
}
}  // namespace JsonFile
