/*
 * Runs the three library registration functions on the shared registry, then looks up a table of
 * type and field names in it. For a row to pass, the type must be known by name, the field must be
 * found on it, and the type's ability to be created must match the table.
 */
#include <gtest/gtest.h>

#include "engine/scene/Registry.h"
#include "game/economy/EconomyTypes.h"
#include "game/interaction/InteractionTypes.h"
#include "game/utils/UtilsTypes.h"

namespace {

// Content names these types and their fields; effectors reach "id" through their base.
TEST(GameLibraryRegistrationTest, ContentCanCreateTheComponentsAndReachEveryField) {
    Registry& r = Registry::Get();
    RegisterUtilsTypes(r);
    RegisterEconomyTypes(r);
    RegisterInteractionTypes(r);
    struct Case {
        const char* type;
        const char* field;
        bool creatable;
    };
    const Case cases[] = {
        {"TriggerEffector", "id", true},
        {"CollideEffector", "triggered", true},
        {"SwitchController", "id", true},
        {"SwitchController", "characterController", true},
        {"OpenWorld", "characterController", true},
        {"EffectorBase", "id", false},
        {"CoinsManager", "easeType", true},
        {"StateMachine", "currentStateName", false},
        {"RangeBy", "from", false},
        {"HealthSystem", "m_MaxHealth", false},
        {"CameraTransition", "m_exitTime", false},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = r.Find(c.type);
        // The assertion ends the test on an unknown type, because the two checks after it
        // dereference t.
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_NE(t->FindField(c.field), nullptr) << c.type << "." << c.field;
        // An empty create reads as false, so EffectorBase can be found and searched for fields,
        // yet not created.
        EXPECT_EQ(static_cast<bool>(t->create), c.creatable) << c.type;
    }
}
}  // namespace
