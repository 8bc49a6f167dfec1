/*
 * Switches the "_SELF_FLICKER" keyword on and off across a list of materials and checks the logged
 * shader names and that another keyword survives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "game/util/ShaderUtil.h"
#include "support/LogCapture.h"

TEST(ShaderUtil, FlickerKeywordTogglesOnEveryMaterialAndLogsItsShader) {
    auto body = std::make_shared<engine::Material>("body", "Custom/Unit");
    auto weapon = std::make_shared<engine::Material>("weapon", "Sprites/Default");
    body->EnableKeyword("_OUTLINE");
    // The null entry sits in the middle on purpose: it has to be skipped without ending the loop,
    // so weapon still gets the keyword and three entries log two names.
    std::vector<engine::Material*> mats{body.get(), nullptr, weapon.get()};
    {
        LogCapture capture;
        ShaderUtil::SetFlickerKeyword(true, mats);
        EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"Custom/Unit", "Sprites/Default"}));
    }
    EXPECT_TRUE(body->IsKeywordEnabled("_SELF_FLICKER"));
    EXPECT_TRUE(weapon->IsKeywordEnabled("_SELF_FLICKER"));

    // The second overload takes shared pointers; both lists refer to the same two materials.
    std::vector<std::shared_ptr<engine::Material>> shared{body, weapon};
    ShaderUtil::SetFlickerKeyword(false, shared);
    EXPECT_FALSE(body->IsKeywordEnabled("_SELF_FLICKER"));
    EXPECT_FALSE(weapon->IsKeywordEnabled("_SELF_FLICKER"));
    EXPECT_TRUE(body->IsKeywordEnabled("_OUTLINE")) << "other keywords stay";
    ShaderUtil::SetFlickerKeyword(false, shared); // switching off twice is harmless
    EXPECT_FALSE(body->IsKeywordEnabled("_SELF_FLICKER"));
}
