/*
 * Checks that the log's global switch reads back as set, ending switched off.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"

TEST(Log, SwitchesOffAsAWhole) {
    engine::Log::SetEnabled(false);
    EXPECT_FALSE(engine::Log::Enabled());
    engine::Log::Info("not written");
    engine::Log::SetEnabled(true);
    EXPECT_TRUE(engine::Log::Enabled());
    engine::Log::SetEnabled(false);
}
