// Buying automatic battle: the price of the level, the currency tabs, the purchase or the tip, and the
// battle held still behind the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/AutoBattleModel.h"
#include "game/player/CurrencyManager.h"
#include "game/screens/AutoBattleConfirmDialog.h"
#include "tests/game/screens/ScreenDialogFixture.h"

namespace screens_test {
namespace {

// Opens the auto-battle purchase dialog at a chosen level and balance, then checks its prices,
// tabs, purchase and closing. Open puts the level, both balances and a time scale of 1.7 in place
// before showing the dialog, so 1.7 is what must return when it goes away. The callback handed to
// the dialog counts its runs and notes the time scale it saw, and the tip hook gathers messages in
// a list; tests read these after a tap. The price and purse tables reuse the same helper through
// parameterised subclasses.
class AutoBattleConfirmDialogTest : public ScreenDialogTest {
protected:
    void SetUp() override {
        ScreenDialogTest::SetUp();
        UnitHooks::showTip = [this](const std::string& text) { tips.push_back(text); };
    }

    // A scale of 1.7 differs from both the stopped 0 and the normal 1, so a dialog that merely
    // reset the speed to 1 would be caught. The result can be null, which is why callers assert it
    // first.
    AutoBattleConfirmDialog* Open(int level, int coins, int diamonds) {
        LevelManager::currentSelectLevel = level;
        CurrencyManager::Instance().SetCoins(coins);
        CurrencyManager::Instance().SetDiamond(diamonds);
        engine::Time::SetTimeScale(1.7f);
        AutoBattleConfirmDialog* dialog = AutoBattleConfirmDialog::ShowDialog([this] {
            ++callBacks;
            scaleInCallBack = engine::Time::timeScale();
        });
        // Let it appear (on real time) so that its buttons take taps.
        Run(0.6);
        return dialog;
    }
    // An unbound reference counts as hidden instead of being dereferenced.
    static bool Shown(const engine::Ref<engine::Image>& i) { return i && i->gameObject()->activeSelf(); }

    std::vector<std::string> tips;
    int callBacks = 0;
    // Starts at a value the tests never set as a time scale, so a callback that did not run cannot
    // pass for one that saw 1.7.
    float scaleInCallBack = -1;
};

struct PriceCase {
    int level;
    int coins;
    int gems;
};

class AutoBattlePriceTest : public AutoBattleConfirmDialogTest,
                            public ::testing::WithParamInterface<PriceCase> {};

// The expected coins fit 50 × (level − 15): level 25 gives 500 and level 150 gives 6750. Both
// balances are zero, so the price must not depend on what the player owns.
TEST_P(AutoBattlePriceTest, CoinsComeFromTheLevelFormulaAndGemsFromTheTable) {
    const PriceCase c = GetParam();
    AutoBattleConfirmDialog* dialog = Open(c.level, 0, 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->autoBattleModel);
    EXPECT_EQ(dialog->autoBattleModel->coin, c.coins);
    EXPECT_EQ(dialog->autoBattleModel->gem, c.gems);
    EXPECT_EQ(dialog->numTxt->text(), std::to_string(c.coins));
    dialog->ChooseGem();
    EXPECT_EQ(dialog->numTxt->text(), std::to_string(c.gems));
}

// Levels 149 and 150 straddle a step in the gem price, from 7 to 8, while the coins rise by the
// usual 50.
INSTANTIATE_TEST_SUITE_P(Levels, AutoBattlePriceTest,
                         ::testing::Values(PriceCase{25, 500, 3}, PriceCase{150, 6750, 8},
                                           PriceCase{149, 6700, 7}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(AutoBattleConfirmDialogTest, TheBattleWaitsBehindItAndTheTabsMoveTheMasksAndThePrice) {
    AutoBattleConfirmDialog* dialog = Open(30, 0, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(dialog->timeScale, 1.7f);
    EXPECT_TRUE(dialog->chooseCoin);
    EXPECT_FALSE(Shown(dialog->coinMaskImg));
    EXPECT_TRUE(Shown(dialog->gemMaskImg));
    EXPECT_FALSE(Shown(dialog->addIconImg));
    EXPECT_EQ(dialog->iconImg->sprite(), dialog->coinSprite->id());

    Click(dialog->gemButton.get());
    EXPECT_FALSE(dialog->chooseCoin);
    EXPECT_TRUE(Shown(dialog->coinMaskImg));
    EXPECT_FALSE(Shown(dialog->gemMaskImg));
    EXPECT_EQ(dialog->iconImg->sprite(), dialog->gemSprite->id());
    EXPECT_NE(dialog->coinSprite->id(), dialog->gemSprite->id());

    // Returning to the coin tab must bring the coin price back: 50 × (30 − 15) = 750. Switching
    // tabs leaves the battle stopped.
    Click(dialog->coinButton.get());
    EXPECT_TRUE(dialog->chooseCoin);
    EXPECT_EQ(dialog->numTxt->text(), "750");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

// A null tip means that no message may appear.
struct BuyCase {
    bool gems;
    int coins;
    int diamonds;
    bool bought;
    const char* tip;
};

class AutoBattleBuyTest : public AutoBattleConfirmDialogTest,
                          public ::testing::WithParamInterface<BuyCase> {};

TEST_P(AutoBattleBuyTest, ConfirmTakesTheChosenPriceOrShowsTheTipAndTakesNothing) {
    const BuyCase c = GetParam();
    // Level 40: 1250 coins or 3 gems.
    AutoBattleConfirmDialog* dialog = Open(40, c.coins, c.diamonds);
    ASSERT_NE(dialog, nullptr);
    if (c.gems)
        dialog->ChooseGem();
    // Confirming destroys the dialog, so the raw pointer is not used after the tap. The Ref tests
    // false once the object is gone.
    engine::Ref<engine::GameObject> obj = dialog->gameObject();
    Click(dialog->confirmButton.get());

    CurrencyManager& money = CurrencyManager::Instance();
    EXPECT_EQ(money.Coins(), c.bought && !c.gems ? c.coins - 1250 : c.coins);
    EXPECT_EQ(money.Diamond(), c.bought && c.gems ? c.diamonds - 3 : c.diamonds);
    EXPECT_EQ(Core::Reg::IsAutoBattle, c.bought);
    // The null check comes first because a std::string cannot be built from a null pointer.
    EXPECT_EQ(tips, c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
    // Closed either way; the time scale is back before the HUD's callback runs.
    EXPECT_FALSE(obj);
    EXPECT_EQ(callBacks, 1);
    EXPECT_FLOAT_EQ(scaleInCallBack, 1.7f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
}

// The purses sit on the price and one below it: 1250 against 1249 coins, 3 against 2 gems. The
// short cases hold plenty of the other currency, which must not be spent instead.
INSTANTIATE_TEST_SUITE_P(Purses, AutoBattleBuyTest,
                         ::testing::Values(BuyCase{false, 1250, 0, true, nullptr},
                                           BuyCase{false, 1249, 50, false, "Coins not enough"},
                                           BuyCase{true, 99999, 3, true, nullptr},
                                           BuyCase{true, 99999, 2, false, "Gems not enough"}),
                         [](const auto& info) {
                             // Test names must be unique within a suite; the four pairs of
                             // currency and outcome give four different ones.
                             return std::string(info.param.gems ? "Gems" : "Coins") +
                                    (info.param.bought ? "Enough" : "Short");
                         });

TEST_F(AutoBattleConfirmDialogTest, TheCloseButtonBuysNothingAndRunsTheCallBackOnce) {
    AutoBattleConfirmDialog* dialog = Open(40, 5000, 50);
    ASSERT_NE(dialog, nullptr);
    Click(dialog->closeButton.get());
    // The close button takes the dialog down, so the pointer is dropped before more frames run.
    dialog = nullptr;
    Run(0.1);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 5000);
    EXPECT_FALSE(Core::Reg::IsAutoBattle);
    EXPECT_EQ(callBacks, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
}

// At level 5 the formula gives 50 × (5 − 15) = −500, and taking that away would add 500 coins. The
// price stops at 0, so the balance stays at 100 and auto battle is still granted.
TEST_F(AutoBattleConfirmDialogTest, BelowLevelFifteenTheFormulaIsNoPaymentToThePlayer) {
    AutoBattleConfirmDialog* dialog = Open(5, 100, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->autoBattleModel->coin, 0);
    dialog->Confirm();
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 100);
    EXPECT_TRUE(Core::Reg::IsAutoBattle);
}

TEST_F(AutoBattleConfirmDialogTest, TakenDownWithItsSceneItDoesNotLeaveTheGameFrozen) {
    AutoBattleConfirmDialog* dialog = Open(40, 0, 0);
    ASSERT_NE(dialog, nullptr);
    // Destroying the object bypasses both Confirm and the close button, so the time scale has to
    // be restored by the teardown itself.
    engine::Destroy(dialog->gameObject());
    Run(0.1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
}

} // namespace
} // namespace screens_test
