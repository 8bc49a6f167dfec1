// The shop: its cards, diamond packs through the store's answer, coin packs paid with diamonds, and the
// coin page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/platform/PaymentController.h"
#include "game/player/CurrencyManager.h"
#include "game/screens/CoinIap.h"
#include "game/screens/GemIap.h"
#include "game/screens/ShopDialog.h"
#include "game/screens/TipsDialog.h"
#include "tests/game/screens/ScreenDialogFixture.h"

namespace screens_test {
namespace {

// Adds the store to the shared fixture: purchase requests are recorded, and a test plays the
// store's part by calling Answer.
class ShopDialogTest : public ScreenDialogTest {
protected:
    void SetUp() override {
        ScreenDialogTest::SetUp();
        Record(AndroidAPI::MAIN_ACTIVITY, AndroidAPI::Method::BUY_CREDITS);
        // Lets messages sent through the host reach objects in the test's world; Answer depends on
        // it.
        engine::Host::SetMessageDelivery(&engine::Host::DeliverToCurrentWorld);
        // The base SetUp has already initialized the platform layer, so this is repeated now that
        // BUY_CREDITS is registered too.
        Core::Reg::PlatformAPI().Initialize();
        // Known balances, 100 coins and 20 diamonds, which the sums in the tests start from.
        CurrencyManager::Instance().SetCoins(100);
        CurrencyManager::Instance().SetDiamond(20);
    }

    ShopDialog* Open(bool isCoin = false) {
        ShopDialog* shop = ShopDialog::ShowDialog(isCoin);
        Run(0.1);
        return shop;
    }
    // Collects the cards of one type under the shop, in the order the component search yields
    // them. The tests rely on that order when they pick a pack by index.
    template <typename Card> std::vector<Card*> Cards(ShopDialog* shop) const {
        std::vector<Card*> cards;
        for (auto* c : shop->gameObject()->template GetComponentsInChildren<Card>())
            cards.push_back(c);
        return cards;
    }
    static int Diamonds() { return CurrencyManager::Instance().Diamond(); }
    static int Coins() { return CurrencyManager::Instance().Coins(); }
    // The store's answer, as the host sends it.
    static void Answer(const char* method, const std::string& sku) {
        engine::Host::SendMessage("PaymentController", method, sku);
    }
    // Gives an empty string when no tip is showing, so comparing with an expected text fails
    // cleanly instead of crashing.
    static std::string TipText() {
        auto* tip = dynamic_cast<TipsDialog*>(Dialog::GetShowingDialog("TipsDialog"));
        return tip && tip->tipsTxt ? tip->tipsTxt->text() : std::string();
    }
};

TEST_F(ShopDialogTest, ShowsTheSixDiamondPacksThenTheThreeCoinPacksOnce) {
    ShopDialog* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(ShopDialog::ShowDialog(true), nullptr) << "a second shop while one is up";
    // Covers both ShowDialog calls above: the shop that opened clicked once and the refused one
    // stayed silent.
    EXPECT_EQ(Plays("btn_click"), 1);

    std::vector<std::string> skus, rewards, prices;
    for (GemIap* card : Cards<GemIap>(shop)) {
        skus.push_back(card->unit.Sku);
        rewards.push_back(card->rewardTxt->text());
        prices.push_back(card->priceTxt->text());
    }
    EXPECT_EQ(skus, (std::vector<std::string>{"gem_5", "gem_10", "gem_20", "gem_50", "gem_70", "gem_100"}));
    EXPECT_EQ(rewards, (std::vector<std::string>{"250", "500", "1,100", "3,000", "4,500", "6,500"}));
    EXPECT_EQ(prices, (std::vector<std::string>{"4.99", "9.99", "19.99", "49.99", "69.99", "99.99"}));

    rewards.clear();
    prices.clear();
    for (CoinIap* card : Cards<CoinIap>(shop)) {
        rewards.push_back(card->rewardTxt->text());
        prices.push_back(card->priceTxt->text());
    }
    EXPECT_EQ(rewards, (std::vector<std::string>{"450", "4,500", "45,000"}));
    // Coin pack prices are plain digits, while rewards have a thousands separator: the same 4500
    // reads "4,500" as a reward and "4500" as a price.
    EXPECT_EQ(prices, (std::vector<std::string>{"450", "4500", "45000"}));
}

// One diamond pack: its place among the cards, the product id sent to the store and the diamonds
// it grants.
struct GemCase {
    size_t index;
    std::string sku;
    int gems;
};

class ShopGemPackTest : public ShopDialogTest, public ::testing::WithParamInterface<GemCase> {};

// Plays a whole purchase from tap to answer. For gem_5 the balance goes from 20 to 270 on the
// first success and stays there through the repeat and the declined order.
TEST_P(ShopGemPackTest, AnApprovedPurchaseGrantsItsDiamondsOnceAndADeclinedOneNothing) {
    const GemCase c = GetParam();
    ShopDialog* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto cards = Cards<GemIap>(shop);
    // Guards the indexing below, which would read past the end if a card were missing.
    ASSERT_GT(cards.size(), c.index);

    Click(cards[c.index]);
    ASSERT_EQ(Calls(AndroidAPI::Method::BUY_CREDITS).size(), 1u);
    EXPECT_EQ(Calls(AndroidAPI::Method::BUY_CREDITS)[0].at(0), c.sku);
    EXPECT_EQ(Diamonds(), 20) << "nothing before the store answers";
    Answer(PaymentController::PAYMENT_SUCCESS, c.sku);
    EXPECT_EQ(Diamonds(), 20 + c.gems);
    Answer(PaymentController::PAYMENT_SUCCESS, c.sku);
    EXPECT_EQ(Diamonds(), 20 + c.gems) << "a repeated answer grants nothing";

    // A new order is placed before the failure is sent, so the refusal answers an open purchase
    // and not the one already settled.
    Click(cards[c.index]);
    Answer(PaymentController::PAYMENT_FAILURE, c.sku);
    EXPECT_EQ(Diamonds(), 20 + c.gems) << "a declined purchase grants nothing";
    EXPECT_EQ(Coins(), 100);
}

// The product id doubles as the test name suffix, so the ids have to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Packs, ShopGemPackTest,
                         ::testing::Values(GemCase{0, "gem_5", 250}, GemCase{1, "gem_10", 500},
                                           GemCase{2, "gem_20", 1100}, GemCase{3, "gem_50", 3000},
                                           GemCase{4, "gem_70", 4500}, GemCase{5, "gem_100", 6500}),
                         [](const auto& info) { return info.param.sku; });

TEST_F(ShopDialogTest, ACoinPackTakesItsDiamondsAndGivesItsCoins) {
    CurrencyManager::Instance().SetDiamond(5000);
    ShopDialog* shop = Open(true);
    ASSERT_NE(shop, nullptr);
    auto cards = Cards<CoinIap>(shop);
    ASSERT_EQ(cards.size(), 3u);
    Click(cards[1]);
    // The second pack costs 4500 diamonds: 5000 - 4500 leaves 500, and the coins rise from 100 to
    // 4600.
    EXPECT_EQ(Diamonds(), 500);
    EXPECT_EQ(Coins(), 4600);
    ASSERT_FALSE(RealTimeEvents().empty());
    EXPECT_EQ(RealTimeEvents().back(), (std::vector<std::string>{"shop", "buycoins", "4500"}));
    EXPECT_TRUE(Calls(AndroidAPI::Method::BUY_CREDITS).empty()) << "coin packs never reach the store";
}

TEST_F(ShopDialogTest, ShortOfDiamondsACoinPackShowsTheTipAndChangesNothing) {
    // One diamond short of the third pack's 45000, so the check is tested right at its edge.
    CurrencyManager::Instance().SetDiamond(44999);
    ShopDialog* shop = Open(true);
    ASSERT_NE(shop, nullptr);
    auto cards = Cards<CoinIap>(shop);
    ASSERT_EQ(cards.size(), 3u);
    // Called directly and not tapped, so the refusal can be read from the return value.
    EXPECT_FALSE(cards[2]->OnClick());
    EXPECT_EQ(Diamonds(), 44999);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(TipText(), "not enough diamond");
    EXPECT_TRUE(RealTimeEvents().empty());
}

// Opens the shop both ways, so the test also fails if the coin packs are in view regardless of the
// argument.
TEST_F(ShopDialogTest, OpenedOnCoinsTheCoinPacksAreInView) {
    for (bool isCoin : {false, true}) {
        ShopDialog* shop = Open(isCoin);
        ASSERT_NE(shop, nullptr);
        Run(0.5);
        auto* viewport = shop->scrollRect->viewport();
        auto* coins = shop->coinContainer.get();
        ASSERT_NE(viewport, nullptr);
        // The top of the coin cards against the viewport, in canvas space.
        auto view = viewport->GetWorldCorners();
        auto block = coins->GetWorldCorners();
        // Corner 1 gives the top edge and corner 0 the bottom edge. The extra 1 allows for
        // rounding: in a viewport from 0 to 800 a block top at 800.5 still counts as in view,
        // while one at -10 lies below it.
        const bool coinTopInView = block[1].y <= view[1].y + 1 && block[1].y >= view[0].y;
        EXPECT_EQ(coinTopInView, isCoin) << (isCoin ? "opened on coins" : "opened on diamonds");
        // A second shop is refused while one is up, so this one must close before the next pass
        // can open its own.
        shop->Close({}, false);
        Run(0.1);
    }
}

} // namespace
} // namespace screens_test
