// The twelve shipped track layouts, read from the real content folder: each loads with a path,
// keeps its items within the insect's steering range, always leaves a lane a first form can
// steer into, ends where it should (its own end row up to level 5, the shared end point after),
// and carries enough food to grow. A player who never steers still gets through level 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/GameBoot.h"
#include "game/GameTypes.h"
#include "game/ads/AdController.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelObjectsPlacer.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/UIManager.h"
#include "game/interaction/Collectable.h"
#include "game/interaction/CompleteTrigger.h"
#include "game/interaction/EndPoint.h"
#include "game/interaction/Hurdle.h"
#include "game/interaction/ManageEndingPoint.h"
#include "game/interaction/MoltaraHurdle.h"
#include "game/interaction/SpikeHurdle.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"
#include "game/player/Gate.h"
#include "game/race/ChangeSplinePath.h"
#include "game/race/ResetSplinePath.h"
#include "tests/game/ShippedContentTest.h"

namespace {

constexpr int kLayoutCount = 12;
constexpr int kLayoutOwnEnds = 5;  // levels 1 to 5 end inside their layout
// The form a player who upgrades every level or two brings to each level.
constexpr int kLayoutExpectedStage[kLayoutCount] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
// Steering the bot can count on while the track runs at the top bought speed: the insect moves
// this far sideways per metre along the path.
constexpr float kLayoutSideSpeed = 3.f;
constexpr float kLayoutSideSlope = kLayoutSideSpeed / UpgardeManager::kMaxSpeed;
// The narrowest gap a player is asked to thread, measured for the insect's centre, and the room
// kept from a hurdle's edge and from a bug's (a player steers clear of hurdles by more).
constexpr float kLayoutMinGap = 0.3f;
constexpr float kLayoutHurdleRoom = 0.2f;
constexpr float kLayoutItemRoom = 0.1f;
constexpr float kLayoutStep = 0.05f;  // metres between the cross-sections checked
// The layouts with a rewarded side path.
constexpr int kLayoutSidePaths[] = {3, 6, 9};
// Steering room on the side path, each way from its centre line.
constexpr float kLayoutSideRoom = 0.5f;

// An object's footprint in the path's frame: along the path and to its right.
struct LayoutFootprint {
    float along0 = 0.f, along1 = 0.f;
    float side0 = 0.f, side1 = 0.f;
};

// A layout in path coordinates.
class LevelLayoutTest : public ShippedContentTest {
protected:
    using CharacterController = CharacterController3::CharacterController;
    using Collectable = InteractSyetem::Collectable;

    // The insect's body as the player template has it: half width, and how far it reaches
    // ahead of and behind its origin.
    struct Body {
        float halfWidth = 0.f, ahead = 0.f, behind = 0.f;
        float startX = 0.f;  // where it stands across the track when the run starts
    };
    static Body InsectBody() {
        GameObject* player = Instantiate(Resources::Load("Player/PlayerInsect"));
        EXPECT_NE(player, nullptr);
        Body b;
        if (!player) return b;
        auto* capsule = player->GetComponentInChildren<CapsuleCollider>(true);
        EXPECT_NE(capsule, nullptr);
        if (!capsule) return b;
        EXPECT_EQ(capsule->direction, 2) << "the body runs along the track";
        b.halfWidth = capsule->radius;
        b.startX = capsule->transform()->localPosition().x;
        b.ahead = capsule->center.z + capsule->height / 2.f;
        b.behind = capsule->height / 2.f - capsule->center.z;
        Destroy(player);
        return b;
    }

    static Vector3 Right(const SplinePath& path, float d) {
        return path.GetRotationAtDistance(d) * Vector3::right();
    }
    static Vector3 Forward(const SplinePath& path, float d) {
        return path.GetRotationAtDistance(d) * Vector3::forward();
    }
    static float Along(const SplinePath& path, const Vector3& p) {
        return path.GetClosestDistanceAlongPath(p);
    }
    static float Side(const SplinePath& path, const Vector3& p) {
        float d = Along(path, p);
        return Vector3::Dot(p - path.GetPointAtDistance(d), Right(path, d));
    }

    // The footprint of the first collider on the object: the corners of a box, the ends of a
    // capsule and the rim of a sphere, measured from the path point nearest the object.
    static LayoutFootprint Footprint(const SplinePath& path, GameObject* go) {
        Transform* t = go->transform();
        const float d = Along(path, t->position());
        const Vector3 origin = path.GetPointAtDistance(d);
        const Vector3 fwd = Forward(path, d), right = Right(path, d);
        std::vector<Vector3> points;
        float pad = 0.f;
        if (auto* box = go->GetComponent<BoxCollider>()) {
            for (float sx : {-0.5f, 0.5f})
                for (float sz : {-0.5f, 0.5f})
                    points.push_back(t->TransformPoint(
                        box->center + Vector3{sx * box->size.x, 0.f, sz * box->size.z}));
        } else if (auto* sphere = go->GetComponent<SphereCollider>()) {
            points.push_back(t->TransformPoint(sphere->center));
            pad = sphere->radius;
        } else if (auto* capsule = go->GetComponent<CapsuleCollider>()) {
            Vector3 axis{0.f, 0.f, 0.f};
            const float half = std::max(0.f, capsule->height / 2.f - capsule->radius);
            (capsule->direction == 0 ? axis.x : capsule->direction == 1 ? axis.y : axis.z) = half;
            points.push_back(t->TransformPoint(capsule->center + axis));
            points.push_back(t->TransformPoint(capsule->center - axis));
            pad = capsule->radius;
        } else {
            points.push_back(t->position());
        }
        LayoutFootprint f{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
        for (const Vector3& p : points) {
            const float a = d + Vector3::Dot(p - origin, fwd);
            const float s = Vector3::Dot(p - origin, right);
            f.along0 = std::min(f.along0, a - pad);
            f.along1 = std::max(f.along1, a + pad);
            f.side0 = std::min(f.side0, s - pad);
            f.side1 = std::max(f.side1, s + pad);
        }
        return f;
    }

    struct Layout {
        GameObject* root = nullptr;
        SplinePath* path = nullptr;
        float endRun = 0.f;  // where the run to the end row begins
    };
    static Layout Load(int index) {
        Layout l;
        l.root = Instantiate(Resources::Load("Levels/Level" + std::to_string(index)));
        if (l.root) l.path = l.root->GetComponentInChildren<SplinePath>(true);
        return l;
    }

    // What hurts a first form: hurdles of every kind, a lowering gate, and any fruit or bug
    // above level 1.
    static bool Blocks(GameObject* go) {
        if (auto* item = go->GetComponent<Collectable>()) {
            return item->collectionType == CollectionType::onGround && item->levelCount > 1;
        }
        if (auto* gate = go->GetComponent<CharacterController3::Gate>()) {
            return gate->gateType == CharacterController3::Gate::kLower;
        }
        return go->GetComponent<InteractSyetem::Hurdle>() ||
               go->GetComponent<InteractSyetem::SpikeHurdle>() ||
               go->GetComponent<Moltara::Hurdle>();
    }

    // Walks the track from its start to `until`, keeping the sideways band the insect can be in
    // (it steers at kLayoutSideSlope at most) that touches no blocker. Returns where the band
    // vanished, or a negative number when a way through exists.
    static float FirstDeadEnd(const SplinePath& path, const std::vector<GameObject*>& blockers,
                              const Body& body, float until) {
        using Band = std::pair<float, float>;
        const float lo = CharacterController3::CharacterBehaviour::kDefaultClampMin;
        const float hi = CharacterController3::CharacterBehaviour::kDefaultClampMax;
        std::vector<LayoutFootprint> prints;
        for (GameObject* b : blockers) {
            LayoutFootprint f = Footprint(path, b);
            const float room = b->GetComponent<Collectable>() ? kLayoutItemRoom : kLayoutHurdleRoom;
            f.side0 -= room;
            f.side1 += room;
            prints.push_back(f);
        }
        std::vector<Band> reach{{body.startX, body.startX}};
        for (float s = 0.f; s < until; s += kLayoutStep) {
            std::vector<Band> blocked;
            for (const LayoutFootprint& f : prints) {
                if (s + body.ahead >= f.along0 && s - body.behind <= f.along1) {
                    blocked.push_back({f.side0 - body.halfWidth, f.side1 + body.halfWidth});
                }
            }
            std::sort(blocked.begin(), blocked.end());
            std::vector<Band> open;
            float from = lo;
            for (const Band& b : blocked) {
                if (b.first > from) open.push_back({from, std::min(b.first, hi)});
                from = std::max(from, b.second);
            }
            if (from < hi) open.push_back({from, hi});
            std::vector<Band> next;
            for (const Band& r : reach) {
                for (const Band& o : open) {
                    if (o.second - o.first < kLayoutMinGap) continue;
                    const float a = std::max(r.first - kLayoutSideSlope * kLayoutStep, o.first);
                    const float b = std::min(r.second + kLayoutSideSlope * kLayoutStep, o.second);
                    if (b > a) next.push_back({a, b});
                }
            }
            if (next.empty()) return s;
            reach = std::move(next);
        }
        return -1.f;
    }

    // Stages gained by a player who eats, row by row, the biggest thing it can: things within a
    // couple of metres of each other stand side by side, and only one of them can be had.
    static int Growth(const SplinePath& path, std::vector<Collectable*> items, int stage) {
        std::sort(items.begin(), items.end(), [&](Collectable* a, Collectable* b) {
            return Along(path, a->transform()->position()) <
                   Along(path, b->transform()->position());
        });
        const int start = stage;
        int eaten = 0;
        size_t i = 0;
        while (i < items.size()) {
            const float rowStart = Along(path, items[i]->transform()->position());
            bool ate = false;
            for (; i < items.size() &&
                   Along(path, items[i]->transform()->position()) < rowStart + 2.f;
                 ++i) {
                if (items[i]->levelCount <= stage) ate = true;
            }
            if (ate && ++eaten % 4 == 0) ++stage;
        }
        return stage - start;
    }

    template <class T>
    static std::vector<T*> All(GameObject* root) {
        return root->GetComponentsInChildren<T>(true);
    }
};

TEST_F(LevelLayoutTest, EveryLayoutKeepsItsThingsOnTheTrackAndAlwaysLeavesAWayThrough) {
    const Body body = InsectBody();
    ASSERT_GT(body.halfWidth, 0.f);
    const float lo = CharacterController3::CharacterBehaviour::kDefaultClampMin;
    const float hi = CharacterController3::CharacterBehaviour::kDefaultClampMax;
    for (int i = 0; i < kLayoutCount; ++i) {
        SCOPED_TRACE("layout " + std::to_string(i));
        SetUp();
        Layout l = Load(i);
        ASSERT_NE(l.root, nullptr);
        ASSERT_NE(l.path, nullptr);
        const SplinePath& path = *l.path;
        ASSERT_GT(path.length(), 100.f);

        // Where the end run starts: the layout's own end, or the shared end's place.
        float endRun = -1.f;
        if (i < kLayoutOwnEnds) {
            auto ends = All<InteractSyetem::EndPoint>(l.root);
            ASSERT_EQ(ends.size(), 1u);
            endRun = Along(path, ends[0]->transform()->position());
        } else {
            auto* placer = l.root->GetComponent<LevelObjectsPlacer>();
            ASSERT_TRUE(placer && placer->endPointAttachedTarget);
            endRun = Along(path, placer->endPointAttachedTarget->position());
        }
        ASSERT_GT(endRun, 100.f);

        std::vector<GameObject*> blockers;
        std::vector<Collectable*> food;
        Transform* items = l.root->transform()->Find("Items");
        ASSERT_NE(items, nullptr);
        for (int c = 0; c < items->childCount(); ++c) {
            GameObject* go = items->GetChild(c)->gameObject();
            SCOPED_TRACE(go->name);
            const Vector3 p = go->transform()->position();
            const float d = Along(path, p);
            const float side = Side(path, p);
            EXPECT_GT(d, 5.f) << "the run starts clear";
            EXPECT_LT(d, endRun - 3.f) << "the end run is kept clear";
            EXPECT_GE(side, lo - 1e-3f) << "out of the insect's reach";
            EXPECT_LE(side, hi + 1e-3f) << "out of the insect's reach";
            EXPECT_NEAR(p.y, 0.f, 1e-3f);
            EXPECT_LT(Vector3::Distance(p, path.GetPointAtDistance(d) + Right(path, d) * side),
                      0.25f)
                << "beside the track, not past an end of it";
            if (Blocks(go)) blockers.push_back(go);
            if (auto* item = go->GetComponent<Collectable>()) {
                EXPECT_EQ(item->collectionType, CollectionType::onGround);
                food.push_back(item);
            }
        }
        const float deadEnd = FirstDeadEnd(path, blockers, body, endRun);
        EXPECT_LT(deadEnd, 0.f) << "every lane is blocked " << deadEnd << " m along the track";

        const int expected = kLayoutExpectedStage[i];
        EXPECT_GE(Growth(path, food, 1), 1) << "a first form finds food to grow";
        EXPECT_GE(Growth(path, food, expected), 2)
            << "an insect of form " << expected << " grows two forms";
    }
}

TEST_F(LevelLayoutTest, TheFirstFiveEndOnTheirOwnRowAndTheRestUseTheSharedEndPoint) {
    // The row of an end: its end run, the items in rising order ending on one no form can eat,
    // and the stop, all on the centre line of the path's straight end.
    auto checkRow = [](const SplinePath& path, GameObject* end) {
        auto runs = end->GetComponentsInChildren<InteractSyetem::EndPoint>(true);
        auto stops = end->GetComponentsInChildren<InteractSyetem::CompleteTrigger>(true);
        ASSERT_EQ(runs.size(), 1u);
        ASSERT_EQ(stops.size(), 1u);
        std::vector<Collectable*> row;
        for (Collectable* c : end->GetComponentsInChildren<Collectable>(true)) {
            if (c->collectionType == CollectionType::onEndPoint) row.push_back(c);
        }
        ASSERT_GE(row.size(), 8u);
        auto at = [&](Component* c) { return Along(path, c->transform()->position()); };
        std::sort(row.begin(), row.end(),
                  [&](Collectable* a, Collectable* b) { return at(a) < at(b); });
        float last = at(runs[0]);
        int level = 0;
        for (Collectable* c : row) {
            EXPECT_GT(at(c), last + 1.f);
            EXPECT_GE(c->levelCount, level) << "the row rises";
            EXPECT_NEAR(Side(path, c->transform()->position()), 0.f, 0.05f);
            last = at(c);
            level = c->levelCount;
        }
        EXPECT_GT(level, CharacterController::kMaxStage) << "the last item ends every run";
        EXPECT_GT(at(stops[0]), last);
        EXPECT_LT(at(stops[0]), path.length() - 2.f) << "the path carries the insect to the stop";
        EXPECT_NEAR(Side(path, runs[0]->transform()->position()), 0.f, 0.05f);
    };
    for (int i = 0; i < kLayoutCount; ++i) {
        SCOPED_TRACE("layout " + std::to_string(i));
        SetUp();
        Layout l = Load(i);
        ASSERT_TRUE(l.root && l.path);
        auto* placer = l.root->GetComponent<LevelObjectsPlacer>();
        const bool shared = placer && placer->endPointAttachedTarget;
        if (i < kLayoutOwnEnds) {
            EXPECT_FALSE(shared);
            checkRow(*l.path, l.root);
            continue;
        }
        ASSERT_TRUE(shared) << "from level 6 the shared end point stands in the layout";
        EXPECT_TRUE(All<InteractSyetem::EndPoint>(l.root).empty());
        EXPECT_TRUE(All<InteractSyetem::CompleteTrigger>(l.root).empty());
        auto shows = All<ManageEndingPoint>(l.root);
        ASSERT_EQ(shows.size(), 1u);
        const Vector3 target = placer->endPointAttachedTarget->position();
        EXPECT_LT(Along(*l.path, shows[0]->transform()->position()), Along(*l.path, target));
        GameObject* end =
            Instantiate(Resources::Load("EndPoint/EndPoint"), target, Quaternion::identity());
        ASSERT_NE(end, nullptr);
        checkRow(*l.path, end);
    }
}

// A side path leaves the track within the insect's reach through a pad beside the centre line,
// carries its food out of reach of the main track, meets the track's centre line again and ends
// on its exit, before the end run and before the side path itself runs out.
TEST_F(LevelLayoutTest, SidePathsLeaveAndRejoinTheTrackWithTheirFoodOutOfTheMainTracksReach) {
    const Body body = InsectBody();
    const float lo = CharacterController3::CharacterBehaviour::kDefaultClampMin;
    for (int i : kLayoutSidePaths) {
        SCOPED_TRACE("layout " + std::to_string(i));
        SetUp();
        Layout l = Load(i);
        ASSERT_TRUE(l.root && l.path);
        Transform* sideRoot = l.root->transform()->Find("RewardedPath");
        ASSERT_NE(sideRoot, nullptr);
        EXPECT_EQ(sideRoot->gameObject()->tag, "RewardedPath");
        auto* side = sideRoot->gameObject()->GetComponent<SplinePath>();
        ASSERT_NE(side, nullptr);
        ASSERT_NE(side, l.path) << "the main track stays the level's path";
        const SplinePath& track = *l.path;

        auto entrances = All<ChangeSplinePath>(l.root);
        ASSERT_EQ(entrances.size(), 1u);
        ChangeSplinePath* entrance = entrances[0];
        ASSERT_TRUE(entrance->resetPath && entrance->adIcon);
        ASSERT_NE(entrance->resetPath->GetComponent<ResetSplinePath>(), nullptr);
        const LayoutFootprint gate = Footprint(track, entrance->gameObject());
        EXPECT_GT(gate.side1 + body.halfWidth, lo + kLayoutMinGap) << "the pad is within reach";
        EXPECT_LT(gate.side1 + body.halfWidth, -1.f) << "a player on the centre line passes it";
        const float enter = Along(track, entrance->transform()->position());
        EXPECT_LT(std::fabs(Side(*side, entrance->transform()->position())), kLayoutSideRoom)
            << "the side path starts where the pad takes the insect";

        const Vector3 exit = entrance->resetPath->transform()->position();
        const float exitAlong = Along(track, exit);
        EXPECT_NEAR(Side(track, exit), 0.f, 0.1f) << "the exit sits on the track's centre line";
        EXPECT_LT(Along(*side, exit), side->length() - 2.f) << "the side path runs past its exit";
        for (float d = Along(*side, exit); d <= side->length(); d += 0.5f) {
            EXPECT_NEAR(Side(track, side->GetPointAtDistance(d)), 0.f, 0.1f)
                << "the side path runs on the centre line from its exit on";
        }
        float endRun = 0.f;
        if (auto* placer = l.root->GetComponent<LevelObjectsPlacer>();
            placer && placer->endPointAttachedTarget) {
            endRun = Along(track, placer->endPointAttachedTarget->position());
        } else {
            auto ends = All<InteractSyetem::EndPoint>(l.root);
            ASSERT_EQ(ends.size(), 1u);
            endRun = Along(track, ends[0]->transform()->position());
        }
        EXPECT_LT(exitAlong, endRun - 1.f) << "the insect is back before the end run";

        Transform* items = sideRoot->Find("Items");
        ASSERT_NE(items, nullptr);
        ASSERT_GE(items->childCount(), 8);
        for (int c = 0; c < items->childCount(); ++c) {
            GameObject* go = items->GetChild(c)->gameObject();
            SCOPED_TRACE(go->name);
            const Vector3 p = go->transform()->position();
            ASSERT_NE(go->GetComponent<Collectable>(), nullptr);
            EXPECT_LT(std::fabs(Side(*side, p)), kLayoutSideRoom) << "on the side path";
            const float d = Along(*side, p);
            EXPECT_GT(Along(track, p), enter);
            EXPECT_LT(d, Along(*side, exit));
            EXPECT_LT(Footprint(track, go).side1 + body.halfWidth, lo - kLayoutItemRoom)
                << "the side path's food is for those who paid for it";
        }
    }
}

// The real game scene on a fresh install, level 1, with a player who never steers: it presses
// the lesson's resume button and holds a finger still where the insect waits, nothing more.
TEST_F(LevelLayoutTest, APlayerWhoNeverSteersStillFinishesLevelOne) {
    GameBoot::InstallServices();
    ASSERT_TRUE(SceneManager::LoadSceneNow("InsectScene"));
    // Paid offers are the player's choice; this one makes none.
    if (AdController* ads = AdController::instance) Destroy(ads->gameObject());
    ASSERT_TRUE(UIManager::instance && UIManager::instance->progressionBar);
    Engine::Get().Tick(1.f / 60.f);
    auto* insect = FindObjectOfType<CharacterController>();
    ASSERT_NE(insect, nullptr);
    ASSERT_EQ(FindObjectOfType<LevelManager>()->levelNo, 0);
    SplineFollower* follower = insect->pathFollower.get();
    ASSERT_NE(follower, nullptr);
    const float startX = insect->transform()->localPosition().x;

    GameController::changeGameState(GameState::Gameplay);
    InputFeed& feed = InputSystem::Instance().feed();
    const Vector2 still{static_cast<float>(Screen::width()) * 0.5f,
                        static_cast<float>(Screen::height()) * 0.3f};
    bool failed = false, held = false;
    float lastDistance = -1.f;
    int waiting = 0;
    for (int frame = 0; frame < 60 * 120 && GameController::gameState != GameState::Complete;
         ++frame) {
        Engine::Get().Tick(1.f / 60.f);
        failed = failed || GameController::gameState == GameState::Fail;
        if (failed) break;
        EXPECT_NEAR(insect->transform()->localPosition().x, startX, 1e-3f) << "nobody steers";
        waiting = follower->distance() == lastDistance ? waiting + 1 : 0;
        lastDistance = follower->distance();
        if (waiting < 30) continue;
        // The insect waits for the player: a lesson to dismiss, or a finger to hold.
        waiting = 0;
        TutorialManager* lesson = FindObjectOfType<TutorialManager>();
        if (lesson && lesson->canPlay) {
            lesson->Restart();
        } else {
            if (held) feed.PointerUp(still);
            feed.PointerDown(still);
            held = true;
        }
    }
    if (held) feed.PointerUp(still);
    EXPECT_FALSE(failed) << "failed " << follower->distance() << " m along level 1";
    EXPECT_EQ(GameController::gameState, GameState::Complete);
    EXPECT_GE(insect->currentLevelCount, 3) << "the food on the straight line was eaten";
}

}  // namespace
