#pragma once
// Content files are JSON with // and /* */ comments.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace JsonFile {
// Deeper files are refused; content uses fewer than 20 levels.
inline constexpr int kMaxDepth = 256;

// The parsed file, or nullopt with a message naming the file and the place of the fault.
std::optional<nlohmann::json> Read(const std::filesystem::path& path, std::string& error);
// The same, with messages naming the file as label ("content/scenes/Level.json").
std::optional<nlohmann::json> Read(const std::filesystem::path& path, const std::string& label,
                                   std::string& error);
std::optional<nlohmann::json> Parse(const std::string& text, const std::string& label,
                                    std::string& error);
// Like Read, but keeps what it parsed: reading an unchanged file again (a scene reloaded on a
// level restart) costs a file read and a compare instead of a parse. Null on a fault.
std::shared_ptr<const nlohmann::json> ReadCached(const std::filesystem::path& path,
                                                 const std::string& label, std::string& error);
void ClearCache();
}  // namespace JsonFile
