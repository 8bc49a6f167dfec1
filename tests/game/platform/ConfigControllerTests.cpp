/*
 * Checks how ConfigController turns a JSON text into switches and what it gives when the text or a
 * single value is unusable. Most cases build a controller straight from a literal; the last one
 * lets GetTrigger fetch the text through the shared app bridge, which must therefore be bound
 * first and unbound afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/host/Host.h"
#include "game/app/Reg.h"
#include "game/platform/AndroidAPI.h"
#include "game/platform/ConfigController.h"

TEST(ConfigController, DefaultsWhenThereAreNoSwitches) {
    // Covers empty text, broken JSON, JSON that is not an object, and an object without switches;
    // all of them must give the same defaults.
    for (const char* text : {"", "not json", "[1,2]", "42", "{\"verify_iap\":", "{}"}) {
        SCOPED_TRACE(text);
        ConfigController config(text);
        EXPECT_EQ(config.VerifyIap(), 0);
        EXPECT_FALSE(config.IsDebugMode());
        EXPECT_FALSE(config.IsBigBrick());
        EXPECT_FALSE(config.IsAutoMove());
        EXPECT_EQ(config.InterstialInterval(), 60);
        EXPECT_EQ(config.InterstialIntervalEnable(), 1);
        EXPECT_FALSE(config.Trigger("verify_iap").has_value());
    }
    // IsValid is what separates an empty but proper object from unusable text; an array parses as
    // JSON and is still refused.
    EXPECT_TRUE(ConfigController("{}").IsValid());
    EXPECT_FALSE(ConfigController("[]").IsValid());
}

TEST(ConfigController, ReadsTheSwitches) {
    ConfigController config(R"({"verify_iap":1,"is_debug_mode":"2","is_bigbrick":0,"is_automove":true,
                               "interstial":{"interval":90,"interval_enable":0},"name":"castle"})");
    EXPECT_EQ(config.VerifyIap(), 1);
    EXPECT_TRUE(config.IsDebugMode()); // a number written as text still counts
    EXPECT_FALSE(config.IsBigBrick());
    EXPECT_TRUE(config.IsAutoMove());
    EXPECT_EQ(config.InterstialInterval(), 90);
    EXPECT_EQ(config.InterstialIntervalEnable(), 0);
    // Trigger returns a text value without its quotes and a nested object as compact JSON.
    EXPECT_EQ(config.Trigger("name"), "castle");
    EXPECT_EQ(config.Trigger("interstial"), R"({"interval":90,"interval_enable":0})");
}

TEST(ConfigController, SwitchesOfTheWrongShapeFallBack) {
    ConfigController config(R"({"verify_iap":"yes","is_debug_mode":-1,"is_automove":null,
                               "interstial":"often","is_bigbrick":99999999999})");
    // Text that is not a number gives the default, unlike the "2" accepted above.
    EXPECT_EQ(config.VerifyIap(), 0);
    EXPECT_FALSE(config.IsDebugMode()); // on only above 0
    EXPECT_FALSE(config.IsAutoMove());
    EXPECT_TRUE(config.IsBigBrick()); // beyond the integer range is still above 0
    EXPECT_EQ(config.InterstialInterval(), 60);
    // The nested fields fall back one by one: the interval is read from "30", while the absent
    // interval_enable keeps its default of 1.
    ConfigController partial(R"({"interstial":{"interval":"30"}})");
    EXPECT_EQ(partial.InterstialInterval(), 30);
    EXPECT_EQ(partial.InterstialIntervalEnable(), 1);
}

TEST(ConfigController, GetTriggerAsksTheAppBridge) {
    engine::Host::Reset();
    EXPECT_FALSE(ConfigController::GetTrigger("verify_iap").has_value()); // no host: none

    std::string asked;
    const std::string main = AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY);
    // The handler writes to a local variable by reference, so the Reset at the end must run before
    // this test returns.
    engine::Host::RegisterCall(main, AndroidAPI::Method::GET_CONFIG_STRING,
                               [&](const engine::HostArgs& args) {
                                   asked = args.at(0);
                                   return engine::HostValue{std::string(R"({"verify_iap":3})")};
                               });
    Core::Reg::PlatformAPI().Initialize();
    EXPECT_EQ(ConfigController::GetTrigger("verify_iap"), "3");
    // GetTrigger asks with false, which the bridge passes on as the text "False".
    EXPECT_EQ(asked, "False");
    EXPECT_EQ(ConfigController::Current().VerifyIap(), 3);

    engine::Host::Reset();
    Core::Reg::PlatformAPI().Initialize(); // leave the app bridge unbound for other tests
}
