#pragma once
// Points the loader at a test content folder for one test and puts the old one back after.

#include <filesystem>

#include "engine/scene/BuildList.h"
#include "engine/scene/Resources.h"

class ContentRootScope {
public:
    explicit ContentRootScope(const std::filesystem::path& root)
        : previous_(Resources::ContentRoot()) {
        Resources::SetContentRoot(root);
        BuildList::Reload();
    }
    ~ContentRootScope() {
        Resources::SetContentRoot(previous_);
        BuildList::Reload();
    }
    ContentRootScope(const ContentRootScope&) = delete;
    ContentRootScope& operator=(const ContentRootScope&) = delete;

    // The fixture content checked in beside these tests.
    static std::filesystem::path Fixture() {
        return std::filesystem::path(CHITIN_SOURCE_DIR) / "tests/engine/scene/content";
    }

private:
    std::filesystem::path previous_;
};
