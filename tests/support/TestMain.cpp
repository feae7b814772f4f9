#include <gtest/gtest.h>

#include "engine/core/Debug.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read what was logged; the terminal stays readable.
    Debug::SetEcho(std::getenv("CHITIN_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
