/*
 * Loads scenes and prefabs from JSON and checks the live objects that come out, or the exact error
 * lines when the content is faulty. The fixture registers two component types under the names the
 * JSON uses and points the content root at the checked-in folder. Tests that write their own files
 * go through Scratch(), which moves the root to a temporary copy first. A component that notes
 * what it saw in Awake shows whether references and values were in place before hooks ran. The
 * last two tests skip files and drive the field reader and the type registry directly.
 */
#include "engine/scene/ContentLoader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ContentRootScope.h"
#include "EngineTest.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ValueCodec.h"

namespace {
enum class Mood { Calm, Angry };
}
// The names pair with the enumerators in order, so "Angry" reads as Mood::Angry. The error for a
// bad name lists them in this same order.
CHITIN_ENUM(Mood, "Calm", "Angry");

namespace {
namespace fs = std::filesystem;

// A plain record rather than a component. Mover holds it both singly and in a list, so both ways
// of nesting are read. The default weight of 1 shows when a file leaves the field out.
struct Waypoint {
    std::string label;
    Vector3 at;
    int weight = 1;
    static void Describe(TypeBuilder<Waypoint>& t) {
        t.Field("label", &Waypoint::label)
            .Field("at", &Waypoint::at)
            .Field("weight", &Waypoint::weight);
    }
};

class Target : public Component {
public:
    // The tests expect 7, 3 and 11 from content. A reading of 10 therefore means the file's value
    // never arrived.
    int hp = 10;
    static void Describe(TypeBuilder<Target>& t) { t.Field("hp", &Target::hp); }
};

// Carries one field for each kind of value the loader tests read: plain values, an enum, math
// types, references to objects and to components, a prefab, records, lists and a curve.
// hpSeenInAwake is left out of Describe, so content cannot set it.
class Mover : public Component {
public:
    float speed = 1.f;
    int count = 0;
    bool fast = false;
    std::string title;
    Mood mood = Mood::Calm;
    Color tint;
    Vector3 offset;
    Quaternion turn;
    Ref<GameObject> target;
    Ref<Target> victim;
    Prefab spawn;
    std::vector<Waypoint> path;
    Waypoint home;
    std::vector<int> numbers;
    AnimationCurve curve;
    std::vector<Ref<GameObject>> marks;

    int hpSeenInAwake = -1;  // references are resolved before any hook runs

    static void Describe(TypeBuilder<Mover>& t) {
        t.Field("speed", &Mover::speed)
            .Field("count", &Mover::count)
            .Field("fast", &Mover::fast)
            .Field("title", &Mover::title)
            .Field("mood", &Mover::mood)
            .Field("tint", &Mover::tint)
            .Field("offset", &Mover::offset)
            .Field("turn", &Mover::turn)
            .Field("target", &Mover::target)
            .Field("victim", &Mover::victim)
            .Field("spawn", &Mover::spawn)
            .Field("path", &Mover::path)
            .Field("home", &Mover::home)
            .Field("numbers", &Mover::numbers)
            .Field("curve", &Mover::curve)
            .Field("marks", &Mover::marks);
    }
    // Records the victim's hp at the moment Awake runs. It stays -1 if the reference was still
    // empty, and would be 10 if the reference was resolved but the victim's own fields were not
    // yet read.
    void Awake() override {
        if (victim) hpSeenInAwake = victim->hp;
    }
};

// Counts the frames it was updated in. It is added from code and never named in a scene file, so
// it is not registered.
class Ticker : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Rotations and nested poses pick up float rounding, so each axis may be off by 1e-4. The text
// names the failing check, since the reported line is the one in here.
void ExpectNearContentLoader(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct ContentLoaderTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        // Scene files refer to components by these names, and the expected error texts quote them
        // as well.
        Registry::Get().Add<Target>("TestTarget");
        Registry::Get().Add<Mover>("TestMover");
        content = std::make_unique<ContentRootScope>(ContentRootScope::Fixture());
    }
    // The order matters. Objects go while the test's content root is still set, then the scope
    // puts the old root back, and only then is the folder deleted, so the root never points at a
    // folder that is gone. The error code keeps a failed removal from throwing.
    void TearDown() override {
        EngineTest::TearDown();
        content.reset();
        std::error_code ec;
        if (!scratch.empty()) fs::remove_all(scratch, ec);
    }

    // A writable copy of the fixture content, for scene files written by a test.
    fs::path Scratch() {
        // The copy is made on the first call and kept for the rest of the test, so later calls
        // return the same folder with whatever was written to it.
        if (scratch.empty()) {
            std::string pattern = (fs::temp_directory_path() / "chitin-content-XXXXXX").string();
            // mkdtemp replaces the X characters in the string itself, so pattern holds the real
            // folder name afterwards. On failure it returns null and the caller gets an empty
            // path.
            if (!mkdtemp(pattern.data())) return {};
            scratch = pattern;
            fs::copy(ContentRootScope::Fixture(), scratch, fs::copy_options::recursive);
            content.reset();  // first, so the new scope remembers the root from before the test
            // make_unique builds the new scope before the assignment destroys an old one. Had the
            // fixture scope still been alive, its destructor would run last and set the root from
            // before the test over the scratch folder.
            content = std::make_unique<ContentRootScope>(scratch);
        }
        return scratch;
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded on the next line. An existing file of that name is overwritten, which lets tests
    // reuse "x". Calling this also moves the content root to the scratch copy.
    void WriteScene(const std::string& name, const std::string& text) {
        std::ofstream(Scratch() / "scenes" / (name + ".json")) << text;
    }
    void WritePrefab(const std::string& name, const std::string& text) {
        std::ofstream(Scratch() / "prefabs" / (name + ".json")) << text;
    }

    // Finds an object by a path that must begin with a slash. For "/Arena/Box/Lid" the second
    // slash is at 6, so the root is "Arena" and the rest, "Box/Lid", is looked up below it.
    // "/Hero" has no second slash and returns the root itself. A name that is not found gives
    // null.
    static GameObject* At(const char* path) {
        std::string p(path);
        size_t slash = p.find('/', 1);
        GameObject* root = GameObject::Find(p.substr(1, slash - 1));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(p.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }

    std::unique_ptr<ContentRootScope> content;
    fs::path scratch;
};

TEST_F(ContentLoaderTest, SceneFieldsOfEveryKindLoad) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Loader"));
    GameObject* hero = At("/Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(hero->layer, 6);
    ExpectNearContentLoader(hero->transform()->position(), {1, 2, 3}, "position");
    // Forward pointing along right is a quarter turn about the y axis, a check that does not
    // depend on how the quaternion is stored.
    ExpectNearContentLoader(hero->transform()->forward(), Vector3::right(), "rotation");
    ExpectNearContentLoader(hero->transform()->localScale(), {2, 2, 2}, "scale");

    Mover* m = hero->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->count, 3);
    EXPECT_TRUE(m->fast);
    EXPECT_EQ(m->title, "hero");
    EXPECT_EQ(m->mood, Mood::Angry);
    EXPECT_FLOAT_EQ(m->tint.r, 1.f);
    // 128/255 is about 0.502. An alpha given in eighths of a byte's range has no exact half, so
    // the expected value is written as the fraction.
    EXPECT_NEAR(m->tint.a, 128.f / 255.f, 1e-6f);
    ExpectNearContentLoader(m->offset, {0, 1, 0}, "offset");
    ExpectNearContentLoader(m->turn * Vector3::right(), Vector3::up(), "turn");
    EXPECT_EQ(m->target.get(), At("/Arena/Goal"));
    ASSERT_TRUE(m->victim);
    // A component reference is written as the path of its object, and the loader picks the
    // component of the field's type on it.
    EXPECT_EQ(m->victim->gameObject(), At("/Arena/Goal"));
    // The victim sits on another object, yet its hp was already the file's 7 when this Awake ran,
    // so every value is read and every reference resolved before hooks start.
    EXPECT_EQ(m->hpSeenInAwake, 7);
    EXPECT_EQ(m->spawn.name(), "Crate");
    ASSERT_EQ(m->path.size(), 2u);
    EXPECT_EQ(m->path[0].label, "a");
    EXPECT_EQ(m->path[0].weight, 1);  // left out: the default stays
    EXPECT_EQ(m->path[1].weight, 5);
    ExpectNearContentLoader(m->path[1].at, {2, 0, 0}, "record in a list");
    EXPECT_EQ(m->home.label, "home");
    EXPECT_EQ(m->home.weight, 2);
    EXPECT_EQ(m->numbers, (std::vector<int>{1, 2, 3}));
    // The curve is judged by its value halfway rather than by its keys.
    EXPECT_FLOAT_EQ(m->curve.Evaluate(0.5f), 1.f);
}

TEST_F(ContentLoaderTest, PrefabInstancesTakeOverridesAndKeepReferencesInside) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Loader"));
    GameObject* box = At("/Arena/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->tag, "Finish");  // from the template
    ExpectNearContentLoader(box->transform()->localPosition(), {5, 0, 0}, "overridden position");
    ASSERT_EQ(box->GetComponents<Mover>().size(), 1u);  // the override merged into the template's
    Mover* m = box->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(m->speed, 9.f);
    // The template's reference has to land on this instance's own lid, not on the template or
    // another copy.
    EXPECT_EQ(m->target.get(), At("/Arena/Box/Lid"));
    EXPECT_EQ(m->hpSeenInAwake, 3);
    EXPECT_NE(At("/Arena/Box/Sticker"), nullptr);  // children added by the instance

    // A prefab inside a prefab, pointed into by its holder.
    Mover* tower = At("/Arena/Stack")->GetComponent<Mover>();
    EXPECT_EQ(tower->target.get(), At("/Arena/Stack/Base/Lid"));
    EXPECT_EQ(At("/Arena/Stack/Base")->GetComponent<Mover>()->target.get(),
              At("/Arena/Stack/Base/Lid"));
    ExpectNearContentLoader(At("/Arena/Stack/Base/Lid")->transform()->position(), {0, 3, 0},
                            "nested pose");
    // A single Target shows that the inner override changed the existing component instead of
    // adding a second one beside it.
    ASSERT_EQ(At("/Arena/Stack/Base/Lid")->GetComponents<Target>().size(), 1u);
    EXPECT_EQ(At("/Arena/Stack/Base/Lid")->GetComponent<Target>()->hp, 11);  // inner override
}

TEST_F(ContentLoaderTest, InstantiatedPrefabsAreSeparateAndAwakeAtOnce) {
    Prefab crate = Resources::Load("Crate");
    ASSERT_TRUE(crate);
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* a = Instantiate(crate);
    // The position and rotation are in world space even with a parent. The parent stands at x =
    // 10, so the copy needs a local x of -10 to end up at (0, 0, 5) as checked below.
    GameObject* b =
        Instantiate(crate, Vector3{0, 0, 5}, Quaternion::Euler(0, 180, 0), parent->transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Mover* ma = a->GetComponent<Mover>();
    Mover* mb = b->GetComponent<Mover>();
    // Each copy's reference must lead to its own child; a shared target would fail one of these
    // two checks.
    EXPECT_EQ(ma->target->transform()->parent(), a->transform());
    EXPECT_EQ(mb->target->transform()->parent(), b->transform());
    // No frame has run since Instantiate, so Awake must have been called inside it, after the
    // references were set.
    EXPECT_EQ(ma->hpSeenInAwake, 3);
    EXPECT_EQ(mb->hpSeenInAwake, 3);
    ExpectNearContentLoader(b->transform()->position(), {0, 0, 5}, "world position");
    ExpectNearContentLoader(b->transform()->forward(), Vector3::back(), "world rotation");
    EXPECT_EQ(b->transform()->parent(), parent->transform());
    // An empty prefab is not fatal: the call returns null and leaves a line in the log.
    EXPECT_EQ(Instantiate(Prefab()), nullptr);
    EXPECT_TRUE(Logged("empty prefab"));
}

TEST_F(ContentLoaderTest, CopyOfALiveObjectRemapsReferencesInsideAndKeepsOnesOutside) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Loader"));
    GameObject* box = At("/Arena/Box");
    box->GetComponent<Mover>()->target = At("/Hero");  // points outside the copied subtree
    box->GetComponent<Mover>()->speed = 4.f;           // live values are what get copied

    GameObject* copy = Instantiate(box);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Box(Clone)");
    Mover* m = copy->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(m->speed, 4.f);
    EXPECT_EQ(m->target.get(), At("/Hero"));  // outside: kept
    ASSERT_TRUE(m->victim);
    EXPECT_EQ(m->victim->transform()->parent(), copy->transform());  // inside: remapped
    // The copy's victim must be a new component; sharing the original's would let one box change
    // the other's target.
    EXPECT_NE(m->victim.get(), box->GetComponent<Mover>()->victim.get());
    EXPECT_EQ(m->hpSeenInAwake, 3);
    ExpectNearContentLoader(copy->transform()->position(), box->transform()->position(),
                            "copy in place");

    // Passing a component copies the whole object it sits on and returns the matching component of
    // the copy.
    Mover* hero =
        Instantiate(At("/Hero")->GetComponent<Mover>(), Vector3{0, 0, 0}, Quaternion::identity());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->path.size(), 2u);
    EXPECT_EQ(hero->home.label, "home");
    EXPECT_EQ(hero->spawn, At("/Hero")->GetComponent<Mover>()->spawn);
    // The goal is not below the hero, so the copy still refers to the original goal.
    EXPECT_EQ(hero->target.get(), At("/Arena/Goal"));

    // A child copied out of its parent lands where the original is in the world.
    GameObject* lid = Instantiate(At("/Arena/Box/Lid"));
    ASSERT_NE(lid, nullptr);
    // The copy has no parent, so its local values must be worked out again from the world pose;
    // taking over the lid's local values would lose what its parents add.
    EXPECT_EQ(lid->transform()->parent(), nullptr);
    ExpectNearContentLoader(lid->transform()->position(), {5, 1, 0}, "child copy world position");
}

// Each case writes one faulty scene, loads it and looks for one expected line made up of the file,
// a JSON pointer to the faulty value and the reason. Nothing built before the fault was met may
// remain.
TEST_F(ContentLoaderTest, FaultsAreReportedWithFileAndPointer) {
    struct Case {
        const char* what;
        std::string scene;
        std::string error;  // one of the reported lines, in full unless `prefixOnly`
        bool prefixOnly = false;
    };
    // Errors name the file relative to the content root's parent folder, so the expected text does
    // not contain the random name of the scratch folder.
    const std::string at = "content/scenes/x.json: ";
    // 100,000 levels of children: refused when read, before anything walks the tree.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 100000; ++i)
        deep += R"({"children": [)";
    // Closes as many levels as were opened. The text is well formed, so depth is the only reason
    // left to refuse it.
    for (int i = 0; i < 100000; ++i)
        deep += "]}";
    deep += "]}";
    // Indexes in a pointer count from zero, and a slash inside a key is written ~1, so the key
    // "Lid/Knob" appears as Lid~1Knob. The number cases differ in where they fail: 1e400 does not
    // fit a double and the parser refuses the file, while 1e300 and -1e39 fit a double but not a
    // float (about 3.4e38), so the field reader refuses them and can name the field or element.
    const std::vector<Case> cases = {
        {"wrong kind",
         R"({"objects": [{}, {}, {}, {"components": [{"type": "TestMover", "speed": "fast"}]}]})",
         at + "/objects/3/components/0/speed: expected a number, got text"},
        {"unknown type", R"({"objects": [{"components": [{"type": "NoSuch"}]}]})",
         at + "/objects/0/components/0/type: unknown component type \"NoSuch\""},
        {"unknown field", R"({"objects": [{"components": [{"type": "TestMover", "sped": 1}]}]})",
         at + "/objects/0/components/0/sped: unknown field of TestMover"},
        {"unknown object key", R"({"objects": [{"nmae": "A"}]})",
         at + "/objects/0/nmae: unknown object key"},
        {"dangling reference",
         R"({"objects": [{"components": [{"type": "TestMover", "target": "/Nowhere/Else"}]}]})",
         at + "/objects/0/components/0/target: no object at \"/Nowhere/Else\""},
        {"reference to an object without the component",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "victim": "/A"}]}]})",
         at + "/objects/0/components/0/victim: \"/A\" has no TestTarget"},
        {"reference given as a number",
         R"({"objects": [{"components": [{"type": "TestMover", "target": 1}]}]})",
         at + "/objects/0/components/0/target: expected a path such as \"/Canvas/Button\", got a "
              "whole number"},
        {"bad enum name",
         R"({"objects": [{"components": [{"type": "TestMover", "mood": "Sleepy"}]}]})",
         at + "/objects/0/components/0/mood: expected one of Calm, Angry, got \"Sleepy\""},
        {"fault inside a record in a list",
         R"({"objects": [{"components": [{"type": "TestMover", "path": [{}, {"weight": 1.5}]}]}]})",
         at + "/objects/0/components/0/path/1/weight: expected a whole number, got a number"},
        {"unknown record field",
         R"({"objects": [{"components": [{"type": "TestMover", "home": {"lable": "x"}}]}]})",
         at + "/objects/0/components/0/home/lable: unknown field of", true},
        {"unknown prefab", R"({"objects": [{"prefab": "Nope"}]})",
         at + "/objects/0/prefab: no prefab named \"Nope\" (content/prefabs/Nope.json)"},
        {"unknown prefab in a field",
         R"({"objects": [{"components": [{"type": "TestMover", "spawn": "Nope"}]}]})",
         at +
             "/objects/0/components/0/spawn: no prefab named \"Nope\" (content/prefabs/Nope.json)"},
        {"prefab that contains itself", R"({"objects": [{"prefab": "Loop"}]})",
         "content/prefabs/Loop.json: /children/0/prefab: prefab \"Loop\" contains itself"},
        {"prefab that is not valid JSON", R"({"objects": [{"prefab": "Bad"}]})",
         at + "/objects/0/prefab: content/prefabs/Bad.json: not valid JSON", true},
        {"scene that is not valid JSON", R"({"objects": [})", at + "not valid JSON", true},
        {"no objects list", R"({"things": []})",
         at + "/objects: a scene file holds an \"objects\" list"},
        {"unknown layer", R"({"objects": [{"layer": "Lava"}]})",
         at + "/objects/0/layer: expected a layer name from build.json or 0..31"},
        {"override of an object the prefab lacks",
         R"({"objects": [{"prefab": "Crate", "overrides": {"Lid/Knob": []}}]})",
         at + "/objects/0/overrides/Lid~1Knob: no object \"Lid/Knob\" in the prefab"},
        {"overrides outside a prefab instance", R"({"objects": [{"overrides": {}}]})",
         at + "/objects/0/overrides: overrides belong to a prefab instance"},
        {"number beyond a double",
         R"({"objects": [{"components": [{"type": "TestMover", "speed": 1e400}]}]})",
         at + "not valid JSON", true},
        {"number beyond a float",
         R"({"objects": [{"components": [{"type": "TestMover", "speed": 1e300}]}]})",
         at + "/objects/0/components/0/speed: number out of range"},
        {"vector element beyond a float",
         R"({"objects": [{"components": [{"type": "TestMover", "offset": [0, -1e39, 0]}]}]})",
         at + "/objects/0/components/0/offset/1: number out of range"},
        {"children nested too deep", deep, at + "not valid JSON: nested deeper than 256 levels"},
        {"component that is not an object", R"({"objects": [{"components": [5]}]})",
         at + "/objects/0/components/0: expected an object with a \"type\""},
        {"component without a type", R"({"objects": [{"components": [{"enabled": true}]}]})",
         at + "/objects/0/components/0: expected an object with a \"type\""},
        {"component type that is not text", R"({"objects": [{"components": [{"type": 3}]}]})",
         at + "/objects/0/components/0: expected an object with a \"type\""},
        {"enabled that is not true or false",
         R"({"objects": [{"components": [{"type": "TestMover", "enabled": 1}]}]})",
         at + "/objects/0/components/0/enabled: expected true or false, got a whole number"},
        {"object key as long as a known one", R"({"objects": [{"prefax": "Crate"}]})",
         at + "/objects/0/prefax: unknown object key"},
        {"transform as a component", R"({"objects": [{"components": [{"type": "Transform"}]}]})",
         at + "/objects/0/components/0/type: the transform is set with position, rotation and "
              "scale"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so every load has to read it afresh.
        WriteScene("x", c.scene);
        std::vector<std::string> errors;
        EXPECT_FALSE(SceneManager::LoadSceneNow("x", LoadSceneMode::Single, &errors)) << c.what;
        bool found = false;
        // A faulty scene may report several lines, and any one of them may be the match.
        for (const std::string& e : errors) {
            // rfind with position 0 only tries the start of the string, which makes it a
            // starts-with test.
            found |= c.prefixOnly ? e.rfind(c.error, 0) == 0 : e == c.error;
        }
        EXPECT_TRUE(found) << c.what << "\nwanted: " << c.error << "\ngot:\n"
                           << ::testing::PrintToString(errors);
        // No case in this test loads, so there is no earlier scene whose objects could be counted
        // here.
        EXPECT_EQ(Engine::Get().objectCount(), 0u) << c.what << ": a failed build leaves nothing";
    }
}

TEST_F(ContentLoaderTest, AnInstanceOverrideReplacesTheTemplatesReferencesWhole) {
    // The template's references are collected before the instance's override rewrites the same
    // fields: a list that grows moves its storage, one that shrinks drops entries, and a
    // reference set to nothing stays empty. None of the template's targets may come back.
    WritePrefab("Marked", R"({"name": "Marked",
        "components": [{"type": "TestMover", "target": "/Marked/A",
                        "marks": ["/Marked/A", "/Marked/B", "/Marked/C"]}],
        "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
    struct Case {
        const char* what;
        const char* overrides;
        std::vector<const char*> marks;  // names below the instance, "" for an empty entry
        const char* target;
    };
    const std::vector<Case> cases = {
        {"a longer list",
         R"("marks": ["/Marked/C", "/Marked/B", "/Marked/A", "/Marked/C",
                                       "/Marked/B", "/Marked/A", "/Marked/C", "/Marked/B"])",
         {"C", "B", "A", "C", "B", "A", "C", "B"},
         "A"},
        {"a shorter list", R"("marks": ["/Marked/B"])", {"B"}, "A"},
        {"an emptied entry", R"("marks": [null, "/Marked/C"])", {"", "C"}, "A"},
        {"an empty list", R"("marks": [])", {}, "A"},
        {"a reference set to nothing", R"("target": null)", {"A", "B", "C"}, ""},
        {"a reference moved", R"("target": "/Marked/B")", {"A", "B", "C"}, "B"},
    };
    for (const Case& c : cases) {
        // The override text is put inside the component's braces. The closing string then ends the
        // component, its list, the object, the objects list and the file, in that order.
        WriteScene("x", std::string(R"({"objects": [{"prefab": "Marked",
            "components": [{"type": "TestMover", )") +
                            c.overrides + "}]}]}");
        std::vector<std::string> errors;
        ASSERT_TRUE(SceneManager::LoadSceneNow("x", LoadSceneMode::Single, &errors))
            << c.what << ": " << ::testing::PrintToString(errors);
        GameObject* root = At("/Marked");
        ASSERT_NE(root, nullptr) << c.what;
        // One Mover means the instance's entry was merged into the template's. With two,
        // GetComponent might return the one that was not overridden.
        ASSERT_EQ(root->GetComponents<Mover>().size(), 1u) << c.what;
        Mover* m = root->GetComponent<Mover>();
        // Turns an expected name into the object below this instance. The empty name gives null,
        // the same as an empty reference, so both kinds of entry go through one comparison.
        auto below = [&](const char* name) -> GameObject* {
            if (!*name) return nullptr;
            Transform* t = root->transform()->Find(name);
            return t ? t->gameObject() : nullptr;
        };
        // The sizes must agree before the loop, which indexes marks by the expected count.
        ASSERT_EQ(m->marks.size(), c.marks.size()) << c.what;
        for (size_t i = 0; i < c.marks.size(); ++i)
            EXPECT_EQ(m->marks[i].get(), below(c.marks[i])) << c.what << ", entry " << i;
        EXPECT_EQ(m->target.get(), below(c.target)) << c.what;
    }
}

TEST_F(ContentLoaderTest, SceneNamesStayInsideTheSceneFolder) {
    // A name from the command line must not reach files outside content/scenes.
    WriteScene("x", R"({"objects": [{"name": "Inside"}]})");
    // A valid scene placed one level above the scenes folder. If the name were simply joined to
    // the folder, "../outside" would load it and the object "Outside" would appear.
    std::ofstream(Scratch() / "outside.json") << R"({"objects": [{"name": "Outside"}]})";
    // The names try a step up, an absolute path, a backslash, a step up hidden behind a folder,
    // and nothing at all. An absolute path matters because joining one to a std::filesystem::path
    // replaces the folder in front of it.
    for (const char* name : {"../outside", "/etc/passwd", "..\\outside", "a/../../outside", ""}) {
        std::vector<std::string> errors;
        EXPECT_FALSE(SceneManager::LoadSceneNow(name, LoadSceneMode::Single, &errors)) << name;
        ASSERT_FALSE(errors.empty()) << name;
        EXPECT_NE(errors.front().find("is not a scene name"), std::string::npos) << errors.front();
        EXPECT_EQ(GameObject::Find("Outside"), nullptr) << name;
    }
    // A plain name still loads from the same folder, so the refusals above come from the names and
    // not from the setup.
    EXPECT_TRUE(SceneManager::LoadSceneNow("x"));
}

TEST_F(ContentLoaderTest, CommentsAreAllowedAndValidationRunsNoHooks) {
    WriteScene("commented", R"(// a note
{
  /* objects follow */
  "objects": [{"name": "A", "components": [{"type": "TestMover"}]}] // trailing note
})");
    std::vector<std::string> errors;
    // Scenes are validated by file path, prefabs by name. Neither may leave objects behind, which
    // the two counts check.
    EXPECT_TRUE(ContentLoader::ValidateScene(Scratch() / "scenes/commented.json", errors));
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    EXPECT_EQ(Engine::Get().objectCount(), 0u);
    EXPECT_TRUE(ContentLoader::ValidatePrefab("Tower", errors));
    EXPECT_FALSE(ContentLoader::ValidatePrefab("Loop", errors));
    EXPECT_EQ(Engine::Get().objectCount(), 0u);
    // The comments must also be accepted by a real load, not only by validation.
    ASSERT_TRUE(SceneManager::LoadSceneNow("commented"));
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(ContentLoaderTest, AFaultySceneLeavesTheCurrentSceneLoadedAndRunning) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Loader"));
    Ticker* ticker = At("/Hero")->AddComponent<Ticker>();
    // The first object is fine and the second is faulty, so "New" may already have been built when
    // the fault is found and must then be removed again.
    WriteScene("x", R"({"objects": [{"name": "New"}, {"components": [{"type": "NoSuch"}]}]})");
    // Counted after the ticker is added and before the load is requested, so the number must be
    // unchanged afterwards.
    const size_t objects = Engine::Get().objectCount();
    // This form only requests the load, which happens during the following frames. It takes no
    // error list, so the fault is looked for in the log.
    SceneManager::LoadScene("x");
    Frames(3);
    EXPECT_TRUE(Logged("unknown component type"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Loader");
    EXPECT_EQ(Engine::Get().objectCount(), objects);
    EXPECT_EQ(GameObject::Find("New"), nullptr);
    // Three frames, three updates: the frame with the failed load did not skip the running scene.
    EXPECT_EQ(ticker->updates, 3);
}

TEST_F(ContentLoaderTest, FieldsReadFromSomethingOtherThanAnObjectAreRefused) {
    Mover* mover = GameObject::Create("m")->AddComponent<Mover>();
    const TypeInfo& type = *Registry::Get().Find("TestMover");
    std::vector<std::string> errors;
    // The context carries the name shown in front of each error and the list they go to. The two
    // null members are enough here, as no field is ever reached.
    ValueCodec::Context ctx{"f", &errors, nullptr, nullptr};
    EXPECT_TRUE(ValueCodec::ReadFields(type, static_cast<Component*>(mover), Json(), ctx, "/c"))
        << "null sets nothing";
    EXPECT_FALSE(ValueCodec::ReadFields(type, static_cast<Component*>(mover),
                                        Json::parse(R"([{"speed": 2}])"), ctx, "/c"));
    EXPECT_FALSE(ValueCodec::ReadFields(type, static_cast<Component*>(mover), Json(7), ctx, "/c"));
    // Exactly two lines: the null read before them added none.
    EXPECT_EQ(errors, (std::vector<std::string>{"f: /c: expected an object, got a list",
                                                "f: /c: expected an object, got a whole number"}));
    // The list held an object with speed 2. It must be refused as a whole, not searched for
    // fields.
    EXPECT_EQ(mover->speed, 1.f);
}

TEST_F(ContentLoaderTest, ATypeUsedBeforeItWasRegisteredStillGetsItsDescription) {
    class Late : public Component {
    public:
        int value = 0;
        static void Describe(TypeBuilder<Late>& t) { t.Field("value", &Late::value); }
    };
    // Using the type first makes the engine create its type information without a name or fields.
    // The class is local to this test, so nothing else can have registered it earlier.
    Late* early = GameObject::Create("early")->AddComponent<Late>();
    const TypeInfo& info = Registry::Get().Add<Late>("TestLate");
    // Registering must fill in the same record the live component already refers to. A second
    // record would leave that component with one that has no name and no fields.
    EXPECT_EQ(&early->type(), &info);
    EXPECT_EQ(info.name, "TestLate");
    EXPECT_NE(info.FindField("value"), nullptr);
    EXPECT_EQ(Registry::Get().Find("TestLate"), &info);
    EXPECT_TRUE(info.create);
}
}  // namespace
