#pragma once
// Content files are JSON with // and /* */ comments.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace JsonFile {
// The parsed file, or nullopt with a message naming the file and the place of the fault.
std::optional<nlohmann::json> Read(const std::filesystem::path& path, std::string& error);
std::optional<nlohmann::json> Parse(const std::string& text, const std::string& label,
                                    std::string& error);
}  // namespace JsonFile
