/*
 * Writes JSON objects to a file, one per line, and reads such files back. Open appends to what is
 * already there, Append does nothing while the writer is closed, and Read works on its own stream,
 * skipping lines that do not parse to an object.
 */
#include "platform/analytics/JsonLinesFile.h"

#include "engine/core/Debug.h"

bool JsonLinesFile::Open(const std::filesystem::path& path) {
    if (path == path_ && out_.is_open()) return true;
    Close();
    if (path.empty()) return false;
    // The error code only stops an exception; a folder that could not be made shows up as a failed
    // open below.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_.is_open()) {
        Debug::LogWarning("Records stay in memory: cannot write {}", path.string());
        return false;
    }
    path_ = path;
    return true;
}

void JsonLinesFile::Close() {
    if (out_.is_open()) out_.close();
    // Clears the failure bits an unsuccessful open leaves, so the stream can be used again.
    out_.clear();
    path_.clear();
}

void JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    if (!out_.is_open()) return;
    // Replacing invalid UTF-8 keeps one bad name from throwing away the whole record.
    out_ << record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
}

std::vector<nlohmann::ordered_json> JsonLinesFile::Read(const std::filesystem::path& path,
                                                        size_t* skipped) {
    std::vector<nlohmann::ordered_json> out;
    size_t bad = 0;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // With exceptions turned off, a damaged line comes back as a discarded value and reading
        // goes on with the next line.
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            ++bad;
            continue;
        }
        out.push_back(std::move(j));
    }
    if (skipped) *skipped = bad;
    return out;
}
