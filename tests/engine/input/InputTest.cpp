/*
 * Feeds raw pointer, key and axis events into the input system and checks what game code reads
 * through Input after each frame. Events wait in the feed's queue until Frames runs; the frame
 * then latches them, letting at most one press or release per finger or key through and leaving
 * the rest for later frames. Tests therefore queue events first, run a frame and then read. The
 * input system is one shared instance, so cases that need a clean start reset the engine and add
 * the system again.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualAxes.h"
#include "engine/scene/EngineTest.h"
#include "engine/ui/EventSystem.h"

namespace {
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Get().AddSystem(&InputSystem::Instance());
    }
    static InputFeed& feed() { return InputSystem::Instance().feed(); }

    // What the primary pointer reads this frame, as one comparable line.
    static std::string Pointer() {
        // A press frame gives "DH- touches=1 Began", as down and held are both true. The release
        // frame gives "--U touches=1 Ended": held is already false, but the touch is still counted
        // for that frame.
        std::string s;
        s += Input::GetMouseButtonDown(0) ? "D" : "-";
        s += Input::GetMouseButton(0) ? "H" : "-";
        s += Input::GetMouseButtonUp(0) ? "U" : "-";
        s += " touches=" + std::to_string(Input::touchCount());
        if (Input::touchCount() > 0) {
            // Indexed by the numeric value of the phase, so the names must stay in the order of
            // TouchPhase; a phase without an entry here would read past the array.
            static const char* kPhase[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            s += std::string(" ") + kPhase[static_cast<int>(Input::GetTouch(0).phase)];
        }
        return s;
    }
};

TEST_F(InputTest, PointerReadsOneTransitionPerFrame) {
    struct Step {
        std::vector<char> events;  // d down, m move, u up (in queue order, before the frame)
        std::string expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> frames;
    };
    const std::vector<Case> cases = {
        {"press, hold, move, release",
         {{{'d'}, "DH- touches=1 Began"},
          {{}, "-H- touches=1 Stationary"},
          {{'m'}, "-H- touches=1 Moved"},
          {{'u'}, "--U touches=1 Ended"},
          {{}, "--- touches=0"}}},
        {"tap within one frame: down now, up next frame",
         {{{'d', 'u'}, "DH- touches=1 Began"}, {{}, "--U touches=1 Ended"}, {{}, "--- touches=0"}}},
        {"release and press again within one frame",
         {{{'d'}, "DH- touches=1 Began"},
          {{'u', 'd'}, "--U touches=1 Ended"},
          {{}, "DH- touches=1 Began"}}},
        {"two taps queued in one frame take four frames",
         {{{'d', 'u', 'd', 'u'}, "DH- touches=1 Began"},
          {{}, "--U touches=1 Ended"},
          {{}, "DH- touches=1 Began"},
          {{}, "--U touches=1 Ended"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A finger still held at the end of one case must not leak into the next; the third case,
        // for one, ends with the pointer down.
        Engine::Reset();
        Engine::Get().AddSystem(&InputSystem::Instance());
        // Kept across the frames of a case. Each 'm' goes 30 further right, so a move is a real
        // change of position, and a later 'u' lifts at the place last moved to.
        float x = 100.f;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (char e : c.frames[f].events) {
                if (e == 'd') feed().PointerDown({x, 200.f});
                if (e == 'm') feed().PointerMove({x += 30.f, 200.f});
                if (e == 'u') feed().PointerUp({x, 200.f});
            }
            // A step without events still runs a frame, which is how held-back events come out:
            // after {'d', 'u'} the first frame shows the press and the next, with nothing new
            // queued, shows the release.
            Frames(1);
            EXPECT_EQ(Pointer(), c.frames[f].expected) << "frame " << f;
        }
    }
}

TEST_F(InputTest, TouchCarriesPositionsAndDeltas) {
    feed().PointerDown({10.f, 20.f});
    Frames(1);
    // A touch that has just begun has no earlier position to measure from, so its delta is zero.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0.f, 0.f));
    feed().PointerMove({15.f, 22.f});
    feed().PointerMove({40.f, 60.f});
    // Both moves fall in one frame and are merged. The position is the last one, and the delta
    // runs from the previous frame's (10, 20) to (40, 60), giving (30, 40) and not the (25, 38) of
    // the second move alone.
    Frames(1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.position, Vector2(40.f, 60.f));
    EXPECT_EQ(t.deltaPosition, Vector2(30.f, 40.f));
    EXPECT_EQ(t.pressPosition, Vector2(10.f, 20.f));
    EXPECT_EQ(Input::mousePosition(), Vector3(40.f, 60.f, 0.f));
    // A release that moved reports where it ended.
    feed().PointerUp({50.f, 60.f});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50.f, 60.f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, MovesAfterADeferredReleaseWaitWithIt) {
    feed().PointerDown({0.f, 0.f});
    feed().PointerUp({5.f, 0.f});
    feed().PointerMove({300.f, 300.f});  // hover after the release, same queue
    Frames(1);
    // The press used up this frame, so the release waits and its position waits with it: the touch
    // reads neither (5, 0) nor (300, 300) yet.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.f, 0.f));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(5.f, 0.f));
    // Once the release is through, the hover queued behind it applies in the same frame. The ended
    // touch keeps the point where it lifted while the mouse goes on.
    EXPECT_EQ(Input::mousePosition(), Vector3(300.f, 300.f, 0.f));
}

TEST_F(InputTest, HoverMovesTheMouseWithoutATouch) {
    feed().PointerMove({70.f, 80.f});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(70.f, 80.f, 0.f));
}

TEST_F(InputTest, SecondFingerIsATouchButNotTheMouse) {
    feed().PointerDown({10.f, 10.f}, 0);
    Frames(1);
    feed().PointerDown({500.f, 500.f}, 1);
    // Finger 0 lifts in the same frame in which finger 1 lands. Both show at once, because the
    // limit of one change per frame counts for each finger separately.
    feed().PointerUp({10.f, 10.f}, 0);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The mouse follows finger 0 and stays where that finger lifted; finger 1 at (500, 500) does
    // not take it over.
    EXPECT_EQ(Input::mousePosition(), Vector3(10.f, 10.f, 0.f));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The ended touch is gone a frame later and finger 1 slides from index 1 to index 0. An index
    // does not identify a finger from frame to frame; fingerId does.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, KeysFollowTheSameFrameRule) {
    feed().KeyDown(KeyCode::Escape);
    feed().KeyUp(KeyCode::Escape);
    feed().KeyDown(KeyCode::Space);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));  // other keys are not held back
    EXPECT_TRUE(Input::anyKeyDown());
    // Nothing new is queued, so this frame delivers the Escape release held back from the last
    // one. Key up and key held are never both true for it here.
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, FocusLossCancelsFingersAndReleasesKeys) {
    feed().PointerDown({10.f, 10.f});
    feed().KeyDown(KeyCode::A);
    Frames(1);
    // Cancelling ends the touch as Canceled instead of Ended, so the two can be told apart, while
    // the mouse button and the key still report an ordinary release.
    feed().CancelAll();
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, BadInputIsRefusedButReleasesAlwaysGetThrough) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // None of these four may leave a touch or a held key behind: a NaN position, a negative finger
    // id, button 7, and Count, which is the number of keys and not a key.
    feed().PointerDown({nan, 1.f});
    feed().PointerDown({1.f, 1.f}, -3);
    feed().MouseButtonDown(7);
    feed().KeyDown(KeyCode::Count);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKey());

    feed().PointerDown({1.f, 1.f});
    Frames(1);
    // A release with an unusable position still has to end the press; if it were dropped, the
    // button would stay held.
    feed().PointerUp({nan, nan});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(3));
    // An index past the list gives a touch that reads as Canceled and logs the index, so a caller
    // that goes by the phase does not take it for a live finger.
    Touch none = Input::GetTouch(5);
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
    EXPECT_TRUE(Logged("GetTouch: index 5 out of range"));
}

TEST_F(InputTest, LatchesOnceWhicheverSystemAsksFirst) {
    // The UI system installed first asks for the latch itself; the input system must not latch
    // a second time in the same frame (that would eat the down flag).
    Engine::Reset();
    Engine::Get().AddSystem(&EventSystem::Instance());
    Engine::Get().AddSystem(&InputSystem::Instance());
    feed().PointerDown({1.f, 1.f});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
        auto key = static_cast<KeyCode>(k);
        // Two keys sharing one name would fail here, since the name can lead back to only one of
        // them.
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::F12), "F12");
    // Only the exact name is accepted. An unknown one gives an empty optional instead of some
    // default key.
    EXPECT_FALSE(KeyCodeFromName("Esc").has_value());
}

// Writes and reads the axis in Update, in a fixed order relative to each other.
std::vector<float>* reads = nullptr;
// Appends to the shared list, so the order of entries from several readers records the order in
// which they updated. The list must be alive whenever a frame runs with this component in the
// scene.
class AxisReader : public Component {
public:
    void Update() override { reads->push_back(Input::GetAxis("Horizontal")); }
};
class AxisWriter : public Component {
public:
    float value = 0.f;
    void Update() override { VirtualAxes::Set("Horizontal", value); }
};

TEST_F(InputTest, AxisWrittenInAFrameIsReadThatFrameOrTheNext) {
    std::vector<float> r;
    reads = &r;
    GameObject* go = GameObject::Create("axes");
    go->AddComponent<AxisReader>();  // updates before the writer
    auto* writer = go->AddComponent<AxisWriter>();
    go->AddComponent<AxisReader>();  // updates after it
    writer->value = 0.5f;
    Frames(1);
    writer->value = -1.f;
    Frames(1);
    writer->SetEnabled(false);  // nobody writes: the value stays
    Frames(1);
    // Each frame adds two values, first from the reader ahead of the writer, then from the one
    // behind it. Frame one gives 0 and 0.5, frame two the old 0.5 and then -1, and frame three,
    // with the writer off, -1 twice.
    EXPECT_EQ(r, (std::vector<float>{0.f, 0.5f, 0.5f, -1.f, -1.f, -1.f}));
    // The list is a local about to go out of scope, so the global must not keep pointing at it.
    reads = nullptr;
}

TEST_F(InputTest, AxesRegistryEdgeCases) {
    // A standard axis that nobody has written reads 0 and is no reason for a warning.
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    EXPECT_FALSE(Logged("no axis"));
    // An unknown axis also reads 0. It is read twice to show that the warning is logged once and
    // not on each read.
    EXPECT_EQ(Input::GetAxisRaw("Horizonatl"), 0.f);
    EXPECT_EQ(Input::GetAxisRaw("Horizonatl"), 0.f);
    int warnings = 0;
    for (const auto& line : Debug::Recorded())
        warnings += line.find("'Horizonatl'") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    // An infinite value is not passed on to readers, and it does not spoil the axis: the finite
    // write that follows is read back as usual.
    VirtualAxes::Set("Steer", std::numeric_limits<float>::infinity());
    EXPECT_EQ(Input::GetAxis("Steer"), 0.f);
    VirtualAxes::Set("Steer", 0.25f);
    EXPECT_EQ(Input::GetAxis("Steer"), 0.25f);
    // A fresh engine starts with only the two standard axes, at 0.
    Engine::Reset();
    EXPECT_FALSE(VirtualAxes::Exists("Steer"));
    EXPECT_TRUE(VirtualAxes::Exists("Horizontal"));
}
}  // namespace
