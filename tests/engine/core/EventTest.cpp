#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/EngineTest.h"
#include "engine/scene/Objects.h"

namespace {
std::vector<std::string> heard;

class Listener : public Component {
public:
    std::string label;
    void OnScore(int points) { heard.push_back(label + ":" + std::to_string(points)); }
};

struct Plain {
    int total = 0;
    void Add(int points) { total += points; }
};

struct EventTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        heard.clear();
    }
    static Listener* MakeListener(const char* label) {
        Listener* l = GameObject::Create(label)->AddComponent<Listener>();
        l->label = label;
        return l;
    }
};

TEST_F(EventTest, EditsDuringARaiseTakeEffectFromTheNextRaise) {
    struct Case {
        const char* what;
        std::vector<std::string> firstRaise, secondRaise;
    };
    // Each case wires the same three handlers, differing in what "b" does when called.
    const std::vector<Case> cases = {
        {"add", {"a", "b", "c"}, {"a", "b", "c", "new"}},
        {"remove self", {"a", "b", "c"}, {"a", "c"}},
        {"remove a later one", {"a", "b", "c"}, {"a", "b"}},
        {"clear", {"a", "b", "c"}, {}},
    };
    for (const Case& k : cases) {
        Event<> e;
        std::vector<std::string> got;
        Event<>::Token tb = 0, tc = 0;
        const std::string what = k.what;
        e += [&] { got.push_back("a"); };
        tb = e += [&] {
            got.push_back("b");
            if (what == "add") e += [&] { got.push_back("new"); };
            if (what == "remove self") e -= tb;
            if (what == "remove a later one") e -= tc;
            if (what == "clear") e.Clear();
        };
        tc = e += [&] { got.push_back("c"); };
        e.Invoke();
        EXPECT_EQ(got, k.firstRaise) << k.what;
        got.clear();
        e.Invoke();  // "b" adds one more again, but only the first one is heard yet
        EXPECT_EQ(got, k.secondRaise) << k.what;
    }
}

TEST_F(EventTest, HandlersBoundToADestroyedObjectAreSkipped) {
    Event<int> scored;
    Listener* kept = MakeListener("kept");
    Listener* gone = MakeListener("gone");
    Listener* bound = MakeListener("bound");
    scored.Bind(kept, &Listener::OnScore);
    scored.Bind(gone, &Listener::OnScore);
    scored.AddBound(bound, [](int p) { heard.push_back("lambda:" + std::to_string(p)); });
    scored(1);
    Destroy(gone->gameObject());
    Destroy(bound);
    Frames(1);
    scored(2);
    // The freed slots are reused; the dead handlers must stay silent.
    MakeListener("newcomer");
    MakeListener("another");
    scored(3);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"kept:1", "gone:1", "lambda:1", "kept:2", "kept:3"}));
}

// Every load binds a level's worth of objects again: the handlers of destroyed ones must not
// pile up, while the live ones (plain handlers included) all stay and are heard once.
TEST_F(EventTest, HandlersOfDestroyedObjectsDoNotPileUpOverLoads) {
    Event<int> scored;
    int plain = 0;
    scored += [&](int) { ++plain; };
    Listener* kept = MakeListener("kept");
    scored.Bind(kept, &Listener::OnScore);
    for (int load = 0; load < 20; ++load) {
        std::vector<Listener*> level;
        for (int i = 0; i < 50; ++i) {
            level.push_back(MakeListener("level"));
            scored.Bind(level.back(), &Listener::OnScore);
        }
        for (Listener* l : level)
            Destroy(l->gameObject());
        Frames(1);
    }
    EXPECT_LE(scored.Count(), 2u + 2u * 50u);
    heard.clear();
    scored(7);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(heard, std::vector<std::string>{"kept:7"});
}

TEST_F(EventTest, UnbindRemovesOnlyThatPair) {
    Event<int> e;
    Plain a, b;
    e.Bind(&a, &Plain::Add);
    e.Bind(&b, &Plain::Add);
    e.Invoke(1);
    e.Unbind(&a, &Plain::Add);
    e.Unbind(&a, &Plain::Add);  // a second time finds nothing
    e.Invoke(10);
    EXPECT_EQ(a.total, 1);
    EXPECT_EQ(b.total, 11);
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, ClearAndEmptyEvents) {
    Event<const std::string&> e;
    e.Invoke("nobody listens");  // harmless
    EXPECT_TRUE(e.Empty());
    int calls = 0;
    e += [&](const std::string&) { ++calls; };
    e -= 12345;  // an unknown token is ignored
    e.Invoke("x");
    e.Clear();
    e.Invoke("y");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(e.Empty());
    e += [&](const std::string&) { ++calls; };  // usable again after Clear
    e.Invoke("z");
    EXPECT_EQ(calls, 2);
}
}  // namespace
