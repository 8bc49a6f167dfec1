#include <gtest/gtest.h>

#include "engine/log/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests keep the engine logger quiet unless they switch it on themselves.
    engine::Log::SetEnabled(false);
    return RUN_ALL_TESTS();
}
