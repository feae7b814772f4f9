/*
 * Loads prefabs from the test's own content folder, hangs them under a canvas built in code and
 * checks what the stored values became after one frame. Calls stored on a button find their target
 * by name, so SetUp registers ClickCounter before a prefab that holds it is loaded. The tests then
 * press the button directly or through a simulated finger, and read the counter or the log.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/ContentRootScope.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
class ClickCounter : public Component {
public:
    int count = 0;
    void Count() { ++count; }
    void CountTwice() { count += 2; }
    static void Describe(TypeBuilder<ClickCounter>& t) {
        // These strings are the names that content uses. The two methods add different amounts, so
        // a total of 3 fits one call of each.
        t.Method("Count", &ClickCounter::Count).Method("CountTwice", &ClickCounter::CountTwice);
    }
};

class UiContentTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Registry::Get().Add<ClickCounter>("ClickCounter");
    }
    GameObject* Load(const char* name, GameObject* parent) {
        Prefab p = Resources::Load(name);
        // An ASSERT cannot be used in a function that returns a value, so a failed load is noted
        // here and comes back as nullptr, which callers must check before use.
        EXPECT_TRUE(p) << name;
        return p ? Instantiate(p, parent->transform()) : nullptr;
    }
    ContentRootScope scope{std::filesystem::path(CHITIN_SOURCE_DIR) / "tests/engine/ui/content"};
};

TEST_F(UiContentTest, PanelFromContentLaysOutAndItsButtonCallsByName) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = Load("PlayPanel", canvas);
    ASSERT_NE(panel, nullptr);
    Frames(1);

    auto* bar = panel->transform()->Find("Bar")->gameObject()->GetComponent<Image>();
    // 160 + 400 / 2 = 360, half of the 720 pixel width, so the bar is centred across the screen.
    EXPECT_EQ(bar->rectTransform()->worldRect(), Rect(160.f, 1160.f, 400.f, 40.f));
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_EQ(bar->fillAmount(), 1.f);  // 3 in the file
    EXPECT_NEAR(bar->color.a, 128.f / 255.f, 1e-6f);
    auto* label = panel->transform()->Find("Play/Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->plainText(), "Play now");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);

    auto* counter = panel->transform()->Find("Counter")->gameObject()->GetComponent<ClickCounter>();
    auto* play = panel->transform()->Find("Play")->gameObject()->GetComponent<Button>();
    EXPECT_TRUE(play->Press());
    EXPECT_EQ(counter->count, 3);
    // A real finger on the button's centre, (360, 440) on the screen, does the same.
    Tap({360.f, 440.f});
    EXPECT_EQ(counter->count, 6);
}

TEST_F(UiContentTest, ABrokenContentCallIsReportedAndSkipped) {
    GameObject* button = Load("BrokenButton", MakeCanvas());
    ASSERT_NE(button, nullptr);
    Frames(1);
    // The bad call is reported during the first frame, before a press, with the object's path and
    // the call's index. The press still returns true and logs a line of its own.
    EXPECT_TRUE(
        Logged("/Canvas/BrokenButton: onClick/0 will not run: no component of "
               "/Canvas/BrokenButton has a method 'Explode'"));
    EXPECT_TRUE(button->GetComponent<Button>()->Press());
    EXPECT_TRUE(Logged("cannot call 'Explode'"));
}

TEST_F(UiContentTest, InstantiatedAtAPoseTheTransformWins) {
    GameObject* canvas = MakeCanvas();
    Prefab p = Resources::Load("BrokenButton");
    ASSERT_TRUE(p);
    GameObject* go =
        Instantiate(p, Vector3(100.f, 200.f, 0.f), Quaternion::identity(), canvas->transform());
    Frames(1);
    EXPECT_EQ(go->GetComponent<RectTransform>()->worldCenter(), Vector2(100.f, 200.f));
}
}  // namespace
