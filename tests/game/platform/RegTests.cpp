#include <gtest/gtest.h>

#include <type_traits>

#include "game/app/Reg.h"
#include "game/platform/AndroidAPI.h"

TEST(Reg, HostClassNamesStartWithThePackage) {
    EXPECT_EQ(Core::Reg::GetJavaClassName("util.Utility"),
              "com.vandrel.rerirade.duriduri.battle.util.Utility");
    EXPECT_EQ(Core::Reg::GetJavaClassName(""), "com.vandrel.rerirade.duriduri.battle.");
}

TEST(Reg, FlagsStartAtTheirRunValues) {
    EXPECT_TRUE(Core::Reg::IsWin);
    EXPECT_FALSE(Core::Reg::IsInGuide);
    EXPECT_FALSE(Core::Reg::IsAutoBattle);
    EXPECT_EQ(Core::Reg::GuideUpgHero, 0);
    EXPECT_FALSE(Core::Reg::IsNOAdFree);
}

TEST(Reg, TheBridgeIsOneAndroidApiForTheWholeRun) {
    IPlatformAPI& first = Core::Reg::PlatformAPI();
    EXPECT_EQ(&first, &Core::Reg::PlatformAPI());
    EXPECT_NE(dynamic_cast<AndroidAPI*>(&first), nullptr);
}
