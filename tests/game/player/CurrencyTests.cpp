/*
 * Checks the currency manager against the preferences that hold its balances and the slots that
 * announce them. A change stores the new balance and passes it to the slot of that currency;
 * contracts have no slot, and props are counted per id. The manager is one object for the whole
 * process, so the fixture empties its slots before each test, while the balances start again with
 * the new data directory. The last test drives the same balances through the debug console.
 */
#include <gtest/gtest.h>
#include <vector>

#include "engine/io/TempDataDir.h"
#include "game/app/AppEventType.h"
#include "game/app/DebugCommand.h"
#include "game/app/EventListener.h"
#include "game/app/Reg.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/CurrencyManager.h"

namespace {

class CurrencyTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        auto& m = CurrencyManager::Instance();
        // Subscribers of an earlier test point into a fixture that is gone, so they must be
        // dropped before a balance changes.
        for (auto* slot : {&m.EvtMoneyChange, &m.EvtGemChange, &m.EvtHintsChange, &m.EvtPointsChange})
            slot->Clear();
    }
    static CurrencyManager& mgr() { return CurrencyManager::Instance(); }

    // Records every call of every slot as "<slot>:<value>".
    std::vector<std::string> Calls() {
        // The lambdas write through this pointer into the member. The returned vector is a copy
        // taken before any call arrives, so tests read the member instead.
        std::vector<std::string>* out = &calls;
        mgr().EvtMoneyChange.Subscribe([out](int v) { out->push_back("money:" + std::to_string(v)); });
        mgr().EvtGemChange.Subscribe([out](int v) { out->push_back("gem:" + std::to_string(v)); });
        mgr().EvtHintsChange.Subscribe([out](int v) { out->push_back("hints:" + std::to_string(v)); });
        mgr().EvtPointsChange.Subscribe([out](int v) { out->push_back("points:" + std::to_string(v)); });
        return calls;
    }
    std::vector<std::string> calls;
};

TEST_F(CurrencyTest, FreshInstallBalances) {
    EXPECT_EQ(mgr().Coins(), 0);
    EXPECT_EQ(mgr().Diamond(), 0);
    EXPECT_EQ(mgr().Points(), 0);
    EXPECT_EQ(mgr().Contract(), 0);
    EXPECT_EQ(mgr().PropByID(1), 3);
    // A prop with nothing stored counts as 3, whatever its id; the sums in the prop test below
    // start from that.
    EXPECT_EQ(mgr().PropByID(42), 3);
}

TEST_F(CurrencyTest, EachCurrencyStoresItsKeyAndTellsItsOwnSlot) {
    struct Case {
        UnitType type;
        const char* key;
        const char* slot; // nullptr: contracts tell nobody
    };
    const Case cases[] = {
        {UnitType::Coin, "Coins", "money"},
        {UnitType::Diamond, "Diamond", "gem"},
        {UnitType::Points, "Points", "points"},
        {UnitType::Contract, "Contract", nullptr},
    };
    Calls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        calls.clear();
        // From 0, adding 30 gives 30 and taking 50 gives -20. The slot hears these new balances,
        // not the amounts.
        mgr().Add(c.type, 30);
        mgr().Reduce(c.type, 50);
        // Balances are not bounded: callers must check a price first.
        EXPECT_EQ(CPlayerPrefs::GetInt(c.key, 99), -20);
        if (c.slot)
            EXPECT_EQ(calls,
                      (std::vector<std::string>{std::string(c.slot) + ":30", std::string(c.slot) + ":-20"}));
        else
            EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(mgr().Coins(), -20);
    EXPECT_EQ(mgr().Diamond(), -20);
    EXPECT_EQ(mgr().Points(), -20);
    EXPECT_EQ(mgr().Contract(), -20);
}

TEST_F(CurrencyTest, SettersTellTheSlotAndBalancesAreReadFromThePreferences) {
    Calls();
    mgr().SetCoins(500);
    mgr().SetDiamond(7);
    mgr().SetPoints(2);
    mgr().SetContract(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"money:500", "gem:7", "points:2"}));
    // Nothing is cached: a balance written elsewhere is what the manager reads next.
    CPlayerPrefs::SetInt("Coins", 12);
    EXPECT_EQ(mgr().Coins(), 12);
}

TEST_F(CurrencyTest, SubscribersAreCalledInOrder) {
    std::vector<int> order;
    mgr().EvtMoneyChange.Subscribe([&](int) { order.push_back(1); });
    mgr().EvtMoneyChange.Subscribe([&](int) { order.push_back(2); });
    mgr().Add(UnitType::Coin, 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(CurrencyTest, PropsAreCountedApartAndNeverGoBelowZero) {
    Calls();
    // Operate ignores props: no slot is called, and no key appears for prop 5, as it would if the
    // amount were taken for an id.
    mgr().Operate(UnitType::Prop, 5, true);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(CPlayerPrefs::HasKey("PlayerProp_5"));

    // The last argument picks the direction: false takes away and true adds. Prop 7 goes from 3 -
    // 5 to 0, where it is held, and then to 4; prop 8 goes from 3 + 2 to 5.
    mgr().ReducePropByID(7, 5, false);
    EXPECT_EQ(CPlayerPrefs::GetInt("PlayerProp_7", -1), 0);
    mgr().ReducePropByID(7, 4, true);
    mgr().ReducePropByID(8, 2, true);
    EXPECT_EQ(mgr().PropByID(7), 4);
    EXPECT_EQ(mgr().PropByID(8), 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"hints:0", "hints:4", "hints:5"}));
}

TEST_F(CurrencyTest, HugeAmountsStopAtTheEdgeInsteadOfWrapping) {
    mgr().SetCoins(2'000'000'000);
    // The true sum is 4,000,000,000. The limit has to be applied without adding in plain int,
    // because signed overflow is undefined in C++.
    mgr().Add(UnitType::Coin, 2'000'000'000);
    EXPECT_EQ(mgr().Coins(), 2147483647);
    mgr().SetPoints(-2'000'000'000);
    mgr().Reduce(UnitType::Points, 2'000'000'000);
    // Written as a subtraction because 2147483648 is too large for an int literal, even with a
    // minus sign in front.
    EXPECT_EQ(mgr().Points(), -2147483647 - 1);
}

TEST_F(CurrencyTest, OnlyOperateOnDiamondsRaisesTheAppEvent) {
    std::vector<std::string> seen;
    mgr().EvtGemChange.Subscribe([&](int v) { seen.push_back("gem:" + std::to_string(v)); });
    // Kept in a variable because the same listener must be handed to RemoveEventListener. It
    // captures a local, and the bus lives on after the test.
    auto listener = Core::Events::EventListener([&](Core::Events::AppEvent&) { seen.push_back("bus"); });
    auto& bus = Core::Reg::EventDispatcher();
    bus.AddEventListener(Core::Events::AppEventType::DIAMOND_CHANGE, listener);
    mgr().Add(UnitType::Diamond, 10);
    mgr().SetDiamond(3);
    bus.RemoveEventListener(Core::Events::AppEventType::DIAMOND_CHANGE, listener);
    // Add tells the slot first and the bus second, while SetDiamond tells the slot alone.
    EXPECT_EQ(seen, (std::vector<std::string>{"gem:10", "bus", "gem:3"}));
}

TEST_F(CurrencyTest, ConsoleAddsTheNumberToEachChosenCurrency) {
    using namespace Tessel::DebugConsole;
    DC::Reset();
    mgr().AddCommands();
    const Command* found = DC::FindCommand("增加货币");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->args.size(), 5u); // three switches, the number field and the send button

    auto send = [&](const char* coin, const char* diamond, const char* points, const char* number) {
        // Fills in a copy, so the registered command keeps its own argument values from one send
        // to the next.
        Command form = *found;
        form.args[0].data = coin;
        form.args[1].data = diamond;
        form.args[2].data = points;
        form.args[3].data = number;
        form.Send();
    };
    send("True", "False", "True", "250");
    EXPECT_EQ(mgr().Coins(), 250);
    EXPECT_EQ(mgr().Diamond(), 0);
    EXPECT_EQ(mgr().Points(), 250);

    // A number that is not one changes nothing and says so.
    send("True", "True", "True", "lots");
    // Still 250 although all three switches were on: the number is checked before any balance is
    // touched.
    EXPECT_EQ(mgr().Coins(), 250);
    EXPECT_EQ(mgr().Diamond(), 0);
    EXPECT_FALSE(DC::OutputLines().empty());
}

} // namespace
