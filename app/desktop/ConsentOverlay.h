#pragma once
// The privacy question of the simulated consent SDK, drawn over the game: a card with the
// question and two buttons. The answer goes back exactly once; while it shows, the pointer
// belongs to it.

#include <functional>

#include "engine/math/Vector3.h"
#include "platform/consent/ConsentFormPresenter.h"

struct ImDrawList;
struct ImFont;

class ConsentOverlay : public ConsentFormPresenter {
public:
    void Show(std::function<void(bool agreed)> done) override;

    bool active() const { return static_cast<bool>(done_); }
    // Pointer in the view's ImGui units; true when the overlay took it.
    bool PointerDown(Vector2 point);
    bool PointerUp(Vector2 point, Vector2 display);
    void Draw(ImDrawList* list, ImFont* font, Vector2 display) const;

    // The two buttons for the given display size.
    static void Buttons(Vector2 display, Vector2& acceptMin, Vector2& acceptMax, Vector2& refuseMin,
                        Vector2& refuseMax);
    // Ends the question with this answer (also for the inspector and tests).
    void Answer(bool agreed);

private:
    bool pressed_ = false;
    std::function<void(bool)> done_;
};
