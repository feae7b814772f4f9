#pragma once
// An append-only file of JSON objects, one per line, for records a developer reads by hand
// (analytics.jsonl, attribution.jsonl). Each line is flushed when written, so a crash loses at
// most the line being written. A file that cannot be opened leaves the writer closed with a
// warning; records then stay in memory only. Not thread-safe: its owner locks.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class JsonLinesFile {
public:
    // Appends to path (creating its folder); an empty path closes the writer. True when open.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool isOpen() const { return out_.is_open(); }
    const std::filesystem::path& path() const { return path_; }

    void Append(const nlohmann::ordered_json& record);

    // Every well-formed object line of a file; `skipped` counts the damaged ones.
    static std::vector<nlohmann::ordered_json> Read(const std::filesystem::path& path,
                                                    size_t* skipped = nullptr);

private:
    std::filesystem::path path_;
    std::ofstream out_;
};
