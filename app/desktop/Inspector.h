#pragma once
// The developer's window behind F1: the scene hierarchy, the selected object's registered
// fields (editable), time scale and frame timings, the settings store, the analytics log and
// the ad simulation policy. Never open unless asked for.

#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

class Inspector {
public:
    bool visible = false;

    // Frame timings in milliseconds, fed by the frame loop.
    void RecordFrame(float gameMs, float renderMs, float frameMs);
    void Draw();

private:
    void DrawHierarchy();
    void DrawObject(GameObject& go);
    void DrawSelected();
    void DrawTime();
    void DrawSettings();
    void DrawAnalytics();
    void DrawAds();

    Ref<GameObject> selected_;
    static constexpr int kHistory = 240;
    std::array<float, kHistory> frameMs_{}, gameMs_{}, renderMs_{};
    int head_ = 0;
    int filled_ = 0;
    // Settings editor.
    std::array<char, 128> newKey_{};
    std::array<char, 256> newValue_{};
    int newKind_ = 0;
    std::string editKey_;
    std::array<char, 256> editValue_{};
};
