/*
 * Checks the shared state that Reg hands out: the Java class name prefix, the starting flags, the
 * platform bridge and the event bus. The bridge and the bus are compared by address, since
 * repeated calls must return the same object. The flag checks hold only while nothing earlier in
 * the process has changed those flags.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "game/app/EventDispatcher.h"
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

TEST(Reg, TheBusIsOneDispatcherWithoutTarget) {
    auto& bus = Core::Reg::EventDispatcher();
    EXPECT_EQ(&bus, &Core::Reg::EventDispatcher());
    int heard = 0;
    // Starts non-null, so the nullptr check at the end proves the listener overwrote it.
    Core::Events::IEventDispatcher* target = &bus;
    Core::Events::EventListener listener = [&](Core::Events::AppEvent& evt) {
        ++heard;
        target = evt.Target();
    };
    bus.AddEventListener(Core::Events::AppEventType::GAME_SCREEN_BACK, listener);
    Core::Events::AppEvent evt(Core::Events::AppEventType::GAME_SCREEN_BACK);
    bus.DispatchEvent(evt);
    // The bus outlives this test while the listener captures locals by reference, so it must be
    // removed here.
    bus.RemoveEventListener(Core::Events::AppEventType::GAME_SCREEN_BACK, listener);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(target, nullptr); // a dispatcher made with no target does not stamp one
}
