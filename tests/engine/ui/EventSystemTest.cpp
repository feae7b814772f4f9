/*
 * Builds small canvases, feeds pointer input through the fixture and checks what EventSystem makes
 * of it. The hit tests ask only which element lies under a point, through Top. The gesture tests
 * feed a press, moves and a release, run frames so they are handled, and compare what the probe
 * components logged. The probes share one list that is emptied before each test, so a test with
 * two gestures has to clear it in between.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace {
std::vector<std::string> events;

// Records every pointer event it hears, with its own name.
class ProbeEventSystem : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    void Say(const char* what) { events.push_back(gameObject()->name + "." + what); }
    void OnPointerDown(PointerEventData&) override { Say("down"); }
    void OnPointerUp(PointerEventData&) override { Say("up"); }
    void OnPointerClick(PointerEventData&) override { Say("click"); }
    void OnBeginDrag(PointerEventData&) override { Say("begin"); }
    void OnDrag(PointerEventData&) override { Say("drag"); }
    void OnEndDrag(PointerEventData&) override { Say("end"); }
};

// Hears clicks but no drags, so a drag begun on it is left for an ancestor that handles drags.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override {
        events.push_back(gameObject()->name + ".click");
    }
};

// Takes drags but neither presses nor clicks. As the parent of a ClickOnly it makes the two
// compete for one gesture.
class DragOnly : public Component,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    void Say(const char* what) { events.push_back(gameObject()->name + "." + what); }
    void OnBeginDrag(PointerEventData&) override { Say("begin"); }
    void OnDrag(PointerEventData&) override { Say("drag"); }
    void OnEndDrag(PointerEventData&) override { Say("end"); }
};

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        events.clear();
    }
    // Turns the null that Raycast returns for a miss into "none", so hits and misses compare as
    // plain strings. No element in these tests may be given that name.
    static std::string Top(Vector2 at) {
        GameObject* go = EventSystem::Instance().Raycast(at);
        return go ? go->name : "none";
    }
};

TEST_F(EventSystemTest, TheElementDrawnOnTopIsHit) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* high = MakeCanvas("High", 5);
    const Vector2 c = FromCentre(0.f, 0.f);

    GameObject* a = MakeElement(low, "A", {0.f, 0.f}, {200.f, 200.f});
    EXPECT_EQ(Top(c), "A");
    MakeElement(low, "B", {50.f, 0.f}, {200.f, 200.f});  // a later sibling covers A
    EXPECT_EQ(Top(c), "B");
    // A spans -100 to 100 in x and B, shifted by 50, spans -50 to 150, so -90 falls on A alone.
    EXPECT_EQ(Top(FromCentre(-90.f, 0.f)), "A");         // where B does not reach
    MakeElement(a, "AChild", {0.f, 0.f}, {20.f, 20.f});  // under B: its parent is under B
    EXPECT_EQ(Top(c), "B");
    // A canvas with a higher sorting order wins though it comes first in the hierarchy.
    high->transform()->SetAsFirstSibling();
    MakeElement(high, "Dialog", {0.f, 0.f}, {10.f, 10.f});
    EXPECT_EQ(Top(c), "Dialog");
    auto all = EventSystem::Instance().RaycastAll(c);
    std::vector<std::string> names;
    for (GameObject* go : all)
        names.push_back(go->name);
    // Front to back: the higher canvas first, then the later sibling B, then A's child ahead of A
    // itself, since a child is drawn over its parent.
    EXPECT_EQ(names, (std::vector<std::string>{"Dialog", "B", "AChild", "A"}));
    EXPECT_EQ(Top(FromCentre(0.f, 500.f)), "none");
}

TEST_F(EventSystemTest, WhatLetsTapsThrough) {
    struct Case {
        const char* name;
        void (*change)(GameObject* cover);
    };
    const Case cases[] = {
        {"inactive cover", [](GameObject* c) { c->SetActive(false); }},
        {"inactive parent",
         [](GameObject* c) { c->transform()->parent()->gameObject()->SetActive(false); }},
        {"group that lets raycasts through",
         [](GameObject* c) { c->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"not a raycast target",
         [](GameObject* c) { c->GetComponent<Image>()->raycastTarget = false; }},
        {"disabled image", [](GameObject* c) { c->GetComponent<Image>()->SetEnabled(false); }},
        {"disabled canvas",
         [](GameObject* c) {
             // The root of the cover's hierarchy is the Front canvas. Back is a separate root, so
             // Below can still be hit.
             c->transform()->root()->gameObject()->GetComponent<Canvas>()->SetEnabled(false);
         }},
        {"world-space canvas",
         [](GameObject* c) {
             c->transform()->root()->gameObject()->GetComponent<Canvas>()->renderMode =
                 RenderMode::WorldSpace;
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // GoogleTest runs SetUp once per test, not per case, so the scene is built anew by hand
        // here. Otherwise covers and changes from earlier cases would pile up.
        Engine::Reset();
        UiTest::SetUp();
        GameObject* back = MakeCanvas("Back", 0);
        MakeElement(back, "Below", {0.f, 0.f}, {300.f, 300.f});
        GameObject* front = MakeCanvas("Front", 1);
        // Stands between Cover and its canvas, so that the inactive parent case has something to
        // switch off other than the canvas.
        GameObject* holder = MakeElement(front, "Holder", {0.f, 0.f}, {0.f, 0.f}, false);
        GameObject* cover = MakeElement(holder, "Cover", {0.f, 0.f}, {300.f, 300.f});
        // Shows that Cover does take the hit before the change. Without this check a cover that
        // never worked would pass every case.
        ASSERT_EQ(Top(FromCentre(0.f, 0.f)), "Cover");
        k.change(cover);
        EXPECT_EQ(Top(FromCentre(0.f, 0.f)), "Below");
    }
}

TEST_F(EventSystemTest, GroupsBelowAnIgnoringGroupStillBlock) {
    GameObject* canvas = MakeCanvas();
    MakeElement(canvas, "Below", {0.f, 0.f}, {300.f, 300.f});
    GameObject* panel = MakeElement(canvas, "Panel", {0.f, 0.f}, {0.f, 0.f}, false);
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* popup = MakeElement(panel, "Popup", {0.f, 0.f}, {100.f, 100.f});
    EXPECT_EQ(Top(FromCentre(0.f, 0.f)), "Below");
    // The popup's own group no longer inherits from Panel's, so its own setting decides and it
    // blocks again.
    popup->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_EQ(Top(FromCentre(0.f, 0.f)), "Popup");
}

TEST_F(EventSystemTest, MaskClipsHitsToItsRectangle) {
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeElement(canvas, "View", {0.f, 0.f}, {200.f, 200.f}, false);
    view->AddComponent<RectMask2D>();
    MakeElement(view, "Item", {0.f, 150.f}, {100.f, 200.f});  // half outside the view
    // View covers -100 to 100 in y and Item 50 to 250. At 90 both hold the point; 150 is the
    // middle of Item but outside View, so the hit is clipped away.
    EXPECT_EQ(Top(FromCentre(0.f, 90.f)), "Item");
    EXPECT_EQ(Top(FromCentre(0.f, 150.f)), "none");
}

TEST_F(EventSystemTest, PressSequenceReachesTheRightHandlers) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = MakeElement(canvas, "A", {-200.f, 0.f}, {200.f, 200.f});
    a->AddComponent<ProbeEventSystem>();
    GameObject* b = MakeElement(canvas, "B", {200.f, 0.f}, {200.f, 200.f});
    b->AddComponent<ProbeEventSystem>();
    // A label child with no handlers passes events up to its parent.
    MakeElement(a, "Label", {0.f, 0.f}, {50.f, 50.f});

    // The point lies on Label, in front of A, so A hears this only because events climb from the
    // element hit to an ancestor with handlers.
    Tap(FromCentre(-200.f, 0.f));
    EXPECT_EQ(events, (std::vector<std::string>{"A.down", "A.up", "A.click"}));

    // Down on A, dragged and released on B: A hears it all, nobody clicks.
    events.clear();
    feed().PointerDown(FromCentre(-200.f, 0.f));
    Frames(1);
    feed().PointerMove(FromCentre(-195.f, 0.f));  // under the drag threshold
    Frames(1);
    feed().PointerMove(FromCentre(200.f, 0.f));
    Frames(1);
    feed().PointerUp(FromCentre(200.f, 0.f));
    Frames(1);
    // Begin and the first drag both come from the one long move; the 5 pixel move leaves no entry.
    // The up goes to A, which was pressed, not to B under the pointer, and it arrives ahead of the
    // end of the drag.
    EXPECT_EQ(events, (std::vector<std::string>{"A.down", "A.begin", "A.drag", "A.up", "A.end"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentCancelsTheChildsClick) {
    // A scroll list: the list takes drags, its tiles take clicks.
    GameObject* canvas = MakeCanvas();
    GameObject* list = MakeElement(canvas, "List", {0.f, 0.f}, {400.f, 400.f});
    list->AddComponent<DragOnly>();
    GameObject* tile = MakeElement(list, "Tile", {0.f, 0.f}, {100.f, 100.f});
    tile->AddComponent<ClickOnly>();
    feed().PointerDown(FromCentre(0.f, 0.f));
    Frames(1);
    feed().PointerMove(FromCentre(0.f, 30.f));
    Frames(1);
    // Released back on the tile's centre, where a press without a drag would click. The missing
    // click is then due to the drag and not to where the finger came up.
    feed().PointerUp(FromCentre(0.f, 0.f));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"List.begin", "List.drag", "List.end"}));
    events.clear();
    Tap(FromCentre(0.f, 0.f));
    EXPECT_EQ(events, (std::vector<std::string>{"Tile.click"}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenDownAndUpAreOnItAndItIsInteractable) {
    GameObject* canvas = MakeCanvas();
    auto* ok = MakeElement(canvas, "Ok", {-200.f, 0.f}, {200.f, 100.f})->AddComponent<Button>();
    auto* no = MakeElement(canvas, "No", {200.f, 0.f}, {200.f, 100.f})->AddComponent<Button>();
    int okClicks = 0, noClicks = 0;
    ok->onClick += [&] { ++okClicks; };
    no->onClick += [&] { ++noClicks; };

    Tap(FromCentre(-200.f, 0.f));
    EXPECT_EQ(okClicks, 1);

    feed().PointerDown(FromCentre(-200.f, 0.f));
    Frames(1);
    // Move and release are queued with no frame between them. Neither button may count this, as Ok
    // got only the press and No only the release.
    feed().PointerMove(FromCentre(200.f, 0.f));
    feed().PointerUp(FromCentre(200.f, 0.f));
    Frames(2);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(noClicks, 0);

    ok->interactable = false;
    Tap(FromCentre(-200.f, 0.f));
    EXPECT_EQ(okClicks, 1);
    // Put back so that the group on the canvas is the only thing left that can stop the next tap.
    ok->interactable = true;
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Tap(FromCentre(-200.f, 0.f));
    EXPECT_EQ(okClicks, 1);
}

// Walks one button through the possible results. An obstacle is removed before the next check on
// the button, because with two at once it would be unclear which one the result names.
TEST_F(EventSystemTest, ClickByPathReportsWhyNothingHappened) {
    using R = EventSystem::ClickResult;
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeElement(canvas, "Play", {0.f, 0.f}, {200.f, 100.f});
    auto* button = go->AddComponent<Button>();
    MakeElement(go, "Label", {0.f, 0.f}, {100.f, 40.f})->AddComponent<Text>();
    int clicks = 0;
    button->onClick += [&] { ++clicks; };

    EXPECT_EQ(button->Press().result, R::Clicked);  // through its own label
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    EXPECT_EQ(button->Press().result, R::NotInteractable);
    button->interactable = true;

    // A later sibling the size of the whole screen, so it lies over the button. The report's
    // detail is the hierarchy path of what is in the way.
    GameObject* dim = MakeElement(canvas, "Dim", {0.f, 0.f}, {720.f, 1280.f});
    auto report = button->Press();
    EXPECT_EQ(report.result, R::Covered);
    EXPECT_EQ(report.detail, "/Canvas/Dim");
    dim->SetActive(false);

    go->SetActive(false);
    EXPECT_EQ(button->Press().result, R::Inactive);
    go->SetActive(true);
    // With no area the button cannot be hit at any point. The label has to go as well: it is 100
    // by 40 and would catch the press for its parent.
    go->GetComponent<RectTransform>()->sizeDelta = {0.f, 0.f};
    go->transform()->Find("Label")->gameObject()->SetActive(false);
    EXPECT_EQ(button->Press().result, R::Missed);

    GameObject* plain = MakeElement(canvas, "Picture", {0.f, 300.f}, {50.f, 50.f});
    EXPECT_EQ(EventSystem::Instance().Click(*plain).result, R::NoHandler);
    // Still the one click from the start: a press that reports a failure must not raise onClick.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointerOverAnElement) {
    GameObject* canvas = MakeCanvas();
    MakeElement(canvas, "Panel", {0.f, 0.f}, {100.f, 100.f});
    feed().PointerMove(FromCentre(0.f, 0.f));
    Frames(1);
    EXPECT_TRUE(EventSystem::Instance().IsPointerOverGameObject());
    EXPECT_FALSE(EventSystem::Instance().IsPointerOverGameObject(0));  // no finger down
    // Panel reaches only 50 from the centre, so this finger is down but over nothing. The pointer
    // has left the panel too, so both forms of the question answer no.
    feed().PointerDown(FromCentre(0.f, 300.f));
    Frames(1);
    EXPECT_FALSE(EventSystem::Instance().IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::Instance().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, HandlersRunBeforeUpdateOfTheSameFrame) {
    // Components that ask "did a press begin on me?" in Update must already know.
    struct Area : Component, IPointerDownHandler {
        bool inside = false;
        bool sawBoth = false;
        void OnPointerDown(PointerEventData&) override { inside = true; }
        void Update() override { sawBoth = sawBoth || (inside && Input::GetMouseButtonDown(0)); }
    };
    auto* area =
        MakeElement(MakeCanvas(), "Area", {0.f, 0.f}, {720.f, 1280.f})->AddComponent<Area>();
    feed().PointerDown(FromCentre(0.f, 0.f));
    // A single frame is the point: if handlers ran after Update, inside would still be false in
    // the only Update there is, and sawBoth would stay false.
    Frames(1);
    EXPECT_TRUE(area->sawBoth);
}
}  // namespace
