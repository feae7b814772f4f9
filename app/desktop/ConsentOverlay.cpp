/*
 * Asks a yes-or-no privacy question on a card over the game and passes the answer to the callback
 * given to Show. The stored callback doubles as the open flag: while it is set the form draws
 * itself and takes the pointer, and Answer clears it. PointerUp and Draw both get their rectangles
 * from Buttons, so what is drawn is what can be pressed.
 */
#include "app/desktop/ConsentOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/Debug.h"

namespace {
bool ConsentInside(Vector2 p, Vector2 min, Vector2 max) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}
}  // namespace

void ConsentOverlay::Show(std::function<void(bool)> done) {
    // A second question while one is open answers nothing for the first: it is refused.
    if (done_) Answer(false);
    // An empty callback leaves the form closed, since done_ is what marks it open.
    done_ = std::move(done);
    pressed_ = false;
    Debug::Log("consent form shown");
}

void ConsentOverlay::Answer(bool agreed) {
    if (!done_) return;
    // Moved out and cleared before the call, so the form already counts as closed when the
    // callback runs and a new question shown from inside it is kept.
    auto done = std::move(done_);
    done_ = nullptr;
    pressed_ = false;
    Debug::Log("consent form answered: {}", agreed ? "agreed" : "refused");
    done(agreed);
}

void ConsentOverlay::Buttons(Vector2 d, Vector2& aMin, Vector2& aMax, Vector2& rMin,
                             Vector2& rMax) {
    // Two equal buttons side by side, refusing as easy to find and press as agreeing.
    const float w = d.x * 0.36f, h = std::max(48.f, d.y * 0.07f);
    const float y = d.y * 0.66f;
    rMin = Vector2(d.x * 0.1f, y);
    rMax = Vector2(rMin.x + w, y + h);
    aMin = Vector2(d.x * 0.9f - w, y);
    aMax = Vector2(d.x * 0.9f, y + h);
}

bool ConsentOverlay::PointerDown(Vector2) {
    if (!done_) return false;
    pressed_ = true;
    return true;
}

bool ConsentOverlay::PointerUp(Vector2 p, Vector2 display) {
    if (!done_) return false;
    // A release whose press came before the form opened is swallowed and answers nothing.
    if (!pressed_) return true;
    pressed_ = false;
    Vector2 aMin, aMax, rMin, rMax;
    Buttons(display, aMin, aMax, rMin, rMax);
    if (ConsentInside(p, aMin, aMax)) {
        Answer(true);
    } else if (ConsentInside(p, rMin, rMax)) {
        Answer(false);
    }
    // A release outside both buttons leaves the question open and is still kept from the game.
    return true;
}

void ConsentOverlay::Draw(ImDrawList* list, ImFont* font, Vector2 d) const {
    if (!done_) return;
    list->AddRectFilled(ImVec2(0, 0), ImVec2(d.x, d.y), IM_COL32(10, 12, 20, 235));
    const ImVec2 cmin(d.x * 0.05f, d.y * 0.22f), cmax(d.x * 0.95f, d.y * 0.78f);
    list->AddRectFilled(cmin, cmax, IM_COL32(245, 245, 240, 255), d.x * 0.03f);
    const float big = std::max(18.f, d.x * 0.065f), small = std::max(13.f, d.x * 0.038f);
    const ImU32 ink = IM_COL32(33, 37, 48, 255);
    const char* title = "Your privacy";
    const ImVec2 tsz = font->CalcTextSizeA(big, 1e9f, 0.f, title);
    list->AddText(font, big, ImVec2((d.x - tsz.x) * 0.5f, cmin.y + d.y * 0.04f), ink, title);
    const char* body =
        "Chitin is free because it shows ads. May our ad partners use data from this device "
        "to show ads that suit you? If you refuse, you still see ads, only not personalised "
        "ones. You can read more behind the PRIVACY button.";
    const float margin = d.x * 0.1f;
    list->AddText(font, small, ImVec2(margin, cmin.y + d.y * 0.12f), ink, body, nullptr,
                  d.x - 2.f * margin);
    Vector2 aMin, aMax, rMin, rMax;
    Buttons(d, aMin, aMax, rMin, rMax);
    auto button = [&](Vector2 min, Vector2 max, const char* label, ImU32 fill) {
        list->AddRectFilled(ImVec2(min.x, min.y), ImVec2(max.x, max.y), fill,
                            (max.y - min.y) * 0.3f);
        const float ls = (max.y - min.y) * 0.42f;
        const ImVec2 lsz = font->CalcTextSizeA(ls, 1e9f, 0.f, label);
        list->AddText(font, ls,
                      ImVec2((min.x + max.x - lsz.x) * 0.5f, (min.y + max.y - lsz.y) * 0.5f),
                      IM_COL32_WHITE, label);
    };
    button(rMin, rMax, "Refuse", IM_COL32(70, 80, 100, 255));
    button(aMin, aMax, "Accept", IM_COL32(46, 125, 50, 255));
}
