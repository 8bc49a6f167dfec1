// The camp's top bar on its shipped template: coin and gem counters that count to a new balance, and the
// level with its experience bar.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/template/Instantiate.h"
#include "engine/ui/UiComponents.h"
#include "game/data/TableBindings.h"
#include "game/player/CurrencyManager.h"
#include "game/player/PlayerExpManager.h"
#include "game/screens/CurrencyCanvas.h"
#include "game/screens/PlayerExpCanvas.h"
#include "game/ui/SliderEasing.h"
#include "support/DialogWorld.h"

namespace {

// Builds the bar from its template and drives it only through the two player managers, so each
// check covers the path from a changed balance to the text or slider. SetUp binds the tables, sets
// known balances and starts the experience manager before a bar exists. MakeBar is called by each
// test itself, which lets a test change the player's state first and see what a new bar shows.
// Time moves only through Run, so the checks can stop in the middle of an animation.
class CurrencyBarTest : public testutil::DialogWorldTest {
protected:
    void SetUp() override {
        DialogWorldTest::SetUp();
        BindAllTables();
        CurrencyManager::Instance().SetCoins(100);
        CurrencyManager::Instance().SetDiamond(7);
        PlayerExpManager::Instance().Init();
    }

    // The bar under a screen canvas, after its first frame.
    void MakeBar() {
        engine::GameObject* canvas = world->CreateGameObject("CampCanvas");
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        bar = engine::Instantiate("Prefabs/UI/CurrencyBar", canvas->transform());
        ASSERT_NE(bar, nullptr);
        // The conditional yields one of the two fields itself, so the assignment fills gems or
        // coins according to the counter's own flag.
        for (CurrencyCanvas* c : bar->GetComponentsInChildren<CurrencyCanvas>())
            (c->isGem ? gems : coins) = c;
        exp = bar->GetComponentInChildren<PlayerExpCanvas>();
        // MakeBar returns nothing because a fatal assertion needs a void function. It leaves only
        // this helper, not the test that called it.
        ASSERT_TRUE(coins && gems && exp);
        ASSERT_TRUE(coins->uiText && gems->uiText && exp->levelText);
        // The template binds a plain slider; the cast is needed to reach TrailingValue.
        slider = dynamic_cast<SliderEasing*>(exp->expSlider.get());
        ASSERT_NE(slider, nullptr) << "the experience bar is an easing slider";
        Run(0.02);
    }
    // Needs digits at the start of the text, as std::stoi throws when it finds none.
    static int Shown(const CurrencyCanvas* c) { return std::stoi(c->uiText->text()); }

    engine::GameObject* bar = nullptr;
    CurrencyCanvas* coins = nullptr;
    CurrencyCanvas* gems = nullptr;
    PlayerExpCanvas* exp = nullptr;
    SliderEasing* slider = nullptr;
};

TEST_F(CurrencyBarTest, TwoCoinChangesWithinACountEndAtTheLaterAmount) {
    MakeBar();
    EXPECT_EQ(coins->uiText->text(), "100");
    EXPECT_EQ(gems->uiText->text(), "7");

    CurrencyManager::Instance().SetCoins(200);
    Run(0.15);
    // 0.15 seconds after the change the old figure still stands; at 0.4 seconds it is somewhere
    // between 100 and 200.
    EXPECT_EQ(Shown(coins), 100) << "a change waits a moment before counting";
    Run(0.25);
    EXPECT_GT(Shown(coins), 100);
    EXPECT_LT(Shown(coins), 200) << "and then counts";
    // The second change comes in mid-count and lies below both earlier amounts, so the running
    // count must turn round and must not finish at 200.
    CurrencyManager::Instance().SetCoins(50);
    Run(1);
    EXPECT_EQ(coins->uiText->text(), "50");
    EXPECT_EQ(coins->curAmount, 50);
    EXPECT_EQ(gems->uiText->text(), "7") << "the gem counter follows gems only";
}

TEST_F(CurrencyBarTest, WithoutAnimationAChangeShowsAtOnceAndAGoneCounterStopsListening) {
    MakeBar();
    gems->isAnim = false;
    CurrencyManager::Instance().SetDiamond(3500);
    // There is no Run since the change, so the text was set inside SetDiamond's own call.
    EXPECT_EQ(gems->uiText->text(), "3500");
    EXPECT_EQ(gems->curAmount, 3500);

    // Other listeners may be on the event, so the test compares with the count before and not with
    // zero.
    const size_t before = CurrencyManager::Instance().EvtMoneyChange.Count();
    engine::Destroy(bar);
    Run(0.05);
    EXPECT_EQ(CurrencyManager::Instance().EvtMoneyChange.Count(), before - 1);
    // A counter still subscribed would now be called after its object was destroyed.
    CurrencyManager::Instance().SetCoins(1);
    Run(1);
}

TEST_F(CurrencyBarTest, TheBarRisesSmoothlyAndALevelGainSetsItBackAtOnce) {
    PlayerExpManager::Instance().AddExp(20); // 20 of 27 toward level 2
    MakeBar();
    EXPECT_EQ(exp->levelText->text(), "1");
    // value is where the bar is heading and TrailingValue what is drawn. Both start at 20/27,
    // about 0.741.
    EXPECT_NEAR(slider->value(), 20.0f / 27, 1e-4f);
    EXPECT_NEAR(slider->TrailingValue(), 20.0f / 27, 1e-4f) << "shown at once when the bar is made";

    PlayerExpManager::Instance().AddExp(2);
    EXPECT_NEAR(slider->value(), 22.0f / 27, 1e-4f);
    Run(0.3);
    // The target is now 22/27, about 0.815. The margin of 0.001 at both ends shows the trailing
    // value is truly under way and not just rounded.
    EXPECT_GT(slider->TrailingValue(), 20.0f / 27 + 1e-3f);
    EXPECT_LT(slider->TrailingValue(), 22.0f / 27 - 1e-3f) << "the rise slides in";
    Run(1.2);
    EXPECT_NEAR(slider->TrailingValue(), 22.0f / 27, 1e-4f);

    // 22 + 8 is 30; level 2 takes 27 of it and 3 remain.
    PlayerExpManager::Instance().AddExp(8); // level 2, 3 toward the next
    const float need = PlayerExpManager::Instance().levelUpExp;
    EXPECT_EQ(exp->levelText->text(), "2");
    EXPECT_NEAR(slider->value(), 3 / need, 1e-4f);
    // No Run in between: a level gain moves the drawn value directly, where an ordinary gain
    // slides.
    EXPECT_NEAR(slider->TrailingValue(), 3 / need, 1e-4f) << "back at once, not draining";
}

TEST_F(CurrencyBarTest, ANeedOfZeroOrNoNextLevelShowsAnEmptyBar) {
    MakeBar();
    // Zero would be a division by zero, and infinity stands for a level with no next one. Both
    // must read as 0.
    for (float need : {0.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(need);
        // Writing the fields directly tells nobody, so UpdateUI is called by hand below.
        PlayerExpManager::Instance().exp = 10;
        PlayerExpManager::Instance().levelUpExp = need;
        exp->UpdateUI(false);
        EXPECT_FLOAT_EQ(slider->value(), 0);
        EXPECT_FLOAT_EQ(PlayerExpCanvas::Progress(), 0);
    }
    PlayerExpManager::Instance().exp = 40;
    PlayerExpManager::Instance().levelUpExp = 24;
    // 40/24 is about 1.67 and is cut to 1.
    EXPECT_FLOAT_EQ(PlayerExpCanvas::Progress(), 1) << "held to a full bar";
}

} // namespace
