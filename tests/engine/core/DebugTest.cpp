#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "support/EngineFixture.h"

namespace {
using DebugTest = EngineFixture;

TEST_F(DebugTest, SwitchedOffLogKeepsWarningsAndErrors) {
    // The game scene switches the log off; a failed save after that must still be seen.
    Debug::SetLogEnabled(false);
    Debug::Log("chatter");
    Debug::LogWarning("store is read-only");
    Debug::LogError("save failed: {}", "disk full");
    EXPECT_FALSE(Logged("chatter"));
    EXPECT_TRUE(Logged("store is read-only"));
    EXPECT_TRUE(Logged("save failed: disk full"));
    Debug::SetLogEnabled(true);
    Debug::Log("chatter again");
    EXPECT_TRUE(Logged("chatter again"));
}
}  // namespace
