// The layers of the source tree, checked on every #include: app → game → engine, platform;
// platform → engine; inside the engine, core and math stand alone and no two folders include
// each other in a circle.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// One quoted #include. The file is relative to the source root; the target is the text between the
// quotes, not resolved to a real path.
struct LayerInclude {
    std::string file;    // "engine/ui/Joystick.h"
    std::string target;  // "engine/ui/EventHandlers.h"
};

std::vector<LayerInclude> ProjectIncludes() {
    const fs::path root(CHITIN_SOURCE_DIR);
    // Only white space may come before the #, so an include behind // is not matched, nor is one
    // in angle brackets. The backslash before the last quote keeps the bracket and quote from
    // ending the raw string early.
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<LayerInclude> out;
    for (const char* top : {"engine", "platform", "game", "app"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            // The generic form has forward slashes on every platform, which TopOf and
            // EngineFolderOf rely on.
            const std::string rel = fs::relative(e.path(), root).generic_string();
            std::ifstream in(e.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);) {
                if (std::regex_search(line, m, include)) out.push_back({rel, m[1].str()});
            }
        }
    }
    return out;
}

std::string TopOf(const std::string& path) {
    // Without a slash find gives npos and the whole name comes back: "Foo.h" stays "Foo.h", which
    // is no layer.
    return path.substr(0, path.find('/'));
}
// "engine/ui/Canvas.h" → "ui"; files straight in engine/ (the set-up hub) give "".
std::string EngineFolderOf(const std::string& path) {
    const size_t a = path.find('/');
    const size_t b = path.find('/', a + 1);
    return b == std::string::npos ? "" : path.substr(a + 1, b - a - 1);
}

TEST(LayerRulesTest, NoIncludePointsUpTheLayers) {
    // What each top-level folder may include of the project.
    const std::map<std::string, std::set<std::string>> allowed = {
        {"engine", {"engine"}},
        {"platform", {"platform", "engine"}},
        {"game", {"game", "platform", "engine"}},
        {"app", {"app", "game", "platform", "engine"}},
    };
    const auto includes = ProjectIncludes();
    // An empty scan would find no faults and pass, so a wrong root has to fail here.
    ASSERT_GT(includes.size(), 100u) << "the sources were not found under " << CHITIN_SOURCE_DIR;
    std::vector<std::string> faults;
    for (const LayerInclude& i : includes) {
        const std::string to = TopOf(i.target);
        if (!allowed.count(to)) continue;  // a library header, or one beside the file
        // The lookup by file cannot throw: the scanned folders are the same four that are keys of
        // the map.
        if (!allowed.at(TopOf(i.file)).count(to)) faults.push_back(i.file + " → " + i.target);
        if (TopOf(i.file) == "engine" && to == "engine") {
            const std::string from = EngineFolderOf(i.file), dest = EngineFolderOf(i.target);
            const bool base = from == "core" || from == "math";
            // Core and math may include each other here; the circle test below catches it if both
            // do. A target straight in engine/ has an empty folder name and is refused too.
            if (base && dest != "core" && dest != "math")
                faults.push_back(i.file + " → " + i.target);
        }
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST(LayerRulesTest, EngineFoldersIncludeEachOtherInNoCircle) {
    std::map<std::string, std::set<std::string>> edges;
    std::map<std::pair<std::string, std::string>, std::string> example;
    for (const LayerInclude& i : ProjectIncludes()) {
        if (TopOf(i.file) != "engine" || TopOf(i.target) != "engine") continue;
        const std::string from = EngineFolderOf(i.file), to = EngineFolderOf(i.target);
        // Files straight in engine/ belong to no folder, and includes within one folder would look
        // like circles of length one.
        if (from.empty() || to.empty() || from == to) continue;
        edges[from].insert(to);
        // emplace keeps the first include found for a pair, enough to show where an edge comes
        // from.
        example.emplace(std::pair{from, to}, i.file + " → " + i.target);
    }
    // Depth-first: a folder met again while still on the path closes a circle.
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string circle;
    // A lambda cannot name itself, so it is handed itself as the second argument in order to
    // recurse.
    auto visit = [&](const std::string& n, auto& self) -> void {
        state[n] = 1;
        path.push_back(n);
        // For a folder with no outgoing edges this adds an empty entry. Inserting into a std::map
        // leaves iterators valid, so the loops already running over it go on unharmed.
        for (const std::string& m : edges[n]) {
            if (!circle.empty()) return;
            if (state[m] == 1) {
                // Writes out the circle from where m stands on the path. With the path a, b, c and
                // c including b, k is 1 and the lines are b to c, then c to b.
                for (size_t k = 0; k < path.size(); ++k) {
                    if (path[k] != m) continue;
                    for (size_t j = k; j < path.size(); ++j) {
                        const std::string& next = j + 1 < path.size() ? path[j + 1] : m;
                        circle += example[{path[j], next}] + "\n";
                    }
                }
                return;
            }
            if (state[m] == 0) self(m, self);
        }
        path.pop_back();
        // Marked done only after everything reachable from it was searched, so meeting it again by
        // another way is no circle.
        state[n] = 2;
    };
    for (const auto& [n, _] : edges) {
        if (state[n] == 0 && circle.empty()) visit(n, visit);
    }
    EXPECT_TRUE(circle.empty()) << "engine folders in a circle:\n" << circle;
}
}  // namespace
