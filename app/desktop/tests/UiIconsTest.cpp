// The interface's icons: every glyph the table names is in the icon font (a wrong code point
// draws nothing at all), and every icon sprite the shipped content names is one we can draw.

#include <gtest/gtest.h>

#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/desktop/UiIcons.h"

TEST(UiIconsTest, EveryGlyphIconIsInTheMergedFont) {
    if (!std::filesystem::exists(UiIcons::kFontPath)) GTEST_SKIP() << "no icon font installed";
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFont* font = atlas->AddFontFromFileTTF(CHITIN_UI_FONT, 32.f);
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(UiIcons::MergeInto(atlas, 32.f));
    ASSERT_TRUE(atlas->Build());
    for (std::string_view sprite : UiIcons::Sprites()) {
        const UiIcons::Icon icon = UiIcons::Find(sprite);
        EXPECT_NE(icon.art, UiIcons::Art::None) << sprite;
        if (icon.art != UiIcons::Art::Glyph && icon.art != UiIcons::Art::Vibration) continue;
        const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(icon.codepoint));
        ASSERT_NE(g, nullptr) << sprite;
        EXPECT_GT(g->X1 - g->X0, 4.f) << sprite << " is blank";
    }
    // Text still comes from the text face, not the icons.
    EXPECT_NE(font->FindGlyphNoFallback('A'), nullptr);
    ImGui::DestroyContext(ctx);
}

TEST(UiIconsTest, IconSpritesInContentAreKnownAndPlainSpritesAreNot) {
    EXPECT_EQ(UiIcons::Find("").art, UiIcons::Art::None);
    EXPECT_EQ(UiIcons::Find("insect_01").art, UiIcons::Art::None);
    EXPECT_EQ(UiIcons::Find("square").art, UiIcons::Art::None);
    EXPECT_EQ(UiIcons::Find("coin").art, UiIcons::Art::Coin);
    EXPECT_EQ(UiIcons::Find("icon_coi").art, UiIcons::Art::None);

    const std::filesystem::path content = std::getenv("CHITIN_CONTENT_DIR")
                                              ? std::getenv("CHITIN_CONTENT_DIR")
                                              : CHITIN_GOLDEN_DIR "/../../content";
    // Every `"sprite": "icon_…"` of every content file (a plain search: content has no escapes
    // in sprite ids).
    std::set<std::string> named;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (size_t at = s.find("\"sprite\""); at != std::string::npos;
             at = s.find("\"sprite\"", at + 1)) {
            const size_t open = s.find('"', s.find(':', at) + 1);
            const size_t close = s.find('"', open + 1);
            if (open == std::string::npos || close == std::string::npos) break;
            const std::string id = s.substr(open + 1, close - open - 1);
            if (id.rfind("icon_", 0) != 0) continue;
            named.insert(id);
            EXPECT_NE(UiIcons::Find(id).art, UiIcons::Art::None) << entry.path() << " names " << id;
        }
    }
    for (const char* used :
         {"icon_settings", "icon_close", "icon_sound", "icon_vibration", "icon_hand"})
        EXPECT_TRUE(named.count(used)) << used << " is placed nowhere";
}

// Without the icon font every icon still draws a shape of its own (a lettered badge for the
// glyph ones), and a rectangle of no size draws nothing.
TEST(UiIconsTest, WithoutTheIconFontEveryIconStillDraws) {
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    ImFont* font = io.Fonts->AddFontFromFileTTF(CHITIN_UI_FONT, 32.f);
    ASSERT_NE(font, nullptr);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.DisplaySize = ImVec2(400, 400);
    io.DeltaTime = 1.f / 60.f;
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    for (std::string_view sprite : UiIcons::Sprites()) {
        const int before = list->VtxBuffer.Size;
        UiIcons::Draw(list, font, UiIcons::Find(sprite), sprite, ImVec2(10, 10), ImVec2(60, 50),
                      IM_COL32_WHITE);
        EXPECT_GT(list->VtxBuffer.Size - before, 8) << sprite;
    }
    const int before = list->VtxBuffer.Size;
    UiIcons::Draw(list, font, UiIcons::Find("icon_lock"), "icon_lock", ImVec2(10, 10),
                  ImVec2(10, 50), IM_COL32_WHITE);
    EXPECT_EQ(list->VtxBuffer.Size, before);
    // No font at all: the ring alone.
    UiIcons::Draw(list, nullptr, UiIcons::Find("icon_lock"), "icon_lock", ImVec2(10, 10),
                  ImVec2(60, 50), IM_COL32_WHITE);
    EXPECT_GT(list->VtxBuffer.Size, before);
    ImGui::EndFrame();
    ImGui::DestroyContext(ctx);
}
