/*
 * Checks that a Ref handle can stand in for a raw component pointer: it compares equal to the
 * pointer it was made from, converts to a handle of the base type, and reads as null once the
 * object is destroyed.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/EngineTest.h"
#include "engine/scene/Objects.h"

namespace {
class Thing : public Component {};

using RefTest = EngineTest;

TEST_F(RefTest, ComparesWithPointersAndFindsInLists) {
    Thing* a = GameObject::Create("a")->AddComponent<Thing>();
    Thing* b = GameObject::Create("b")->AddComponent<Thing>();
    std::vector<Ref<Thing>> refs = {a, b};
    // Services keep lists of handles and look raw pointers up in them.
    EXPECT_EQ(std::find(refs.begin(), refs.end(), b) - refs.begin(), 1);
    const Thing* constA = a;
    EXPECT_TRUE(refs[0] == constA);
    EXPECT_TRUE(refs[0] != b);
    EXPECT_TRUE(Ref<Thing>() == nullptr);
    Ref<Component> base = refs[1];
    EXPECT_TRUE(base == b);

    Destroy(a->gameObject());
    Frames(1);
    EXPECT_TRUE(refs[0] == nullptr);  // gone reads as empty
    EXPECT_EQ(std::find(refs.begin(), refs.end(), nullptr) - refs.begin(), 0);
    // The id outlives the object, so looking it up again must give null and not a stale pointer.
    EXPECT_EQ(Ref<Thing>::FromId(refs[0].id()).get(), nullptr);
}
}  // namespace
