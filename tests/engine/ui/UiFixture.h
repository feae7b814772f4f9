#pragma once
// A fresh engine with input and the UI event system installed, a portrait screen, and helpers
// to build interface in code and to touch it.

#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/scene/EngineTest.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::RestoreDefaults();
        RegisterUiTypes(Registry::Get());
        Engine::Get().AddSystem(&InputSystem::Instance());
        Engine::Get().AddSystem(&EventSystem::Instance());
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::RestoreDefaults();
    }

    static InputFeed& feed() { return InputSystem::Instance().feed(); }

    // A screen-space canvas spanning the 720 × 1280 screen at scale 1.
    static GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        Canvas* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        c->Apply();
        return go;
    }

    // An element centred at `centre` (canvas units from the parent's centre) of the given size.
    static GameObject* MakeElement(GameObject* parent, const std::string& name, Vector2 centre,
                                   Vector2 size, bool image = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(centre);
        if (image) go->AddComponent<Image>();
        return go;
    }

    // Screen pixels of a point given relative to the screen's centre.
    static Vector2 FromCentre(float x, float y) {
        return {Screen::width() * 0.5f + x, Screen::height() * 0.5f + y};
    }

    // A finger down and up within one frame, then two frames for the release.
    void Tap(Vector2 at) {
        feed().PointerDown(at);
        feed().PointerUp(at);
        Frames(2);
    }
};
