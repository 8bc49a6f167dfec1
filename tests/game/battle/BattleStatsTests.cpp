/*
 * Checks the battle statistics, which are static. AddData collects numbers for the battle in
 * progress, CalRate closes that battle and works out the rates, and GetData reads the closed one.
 * Because this state outlives a test, it is cleared before and after each one.
 */
#include <gtest/gtest.h>

#include "game/battle/BattleStatsMagr.h"

namespace {

class BattleStatsTest : public ::testing::Test {
protected:
    void SetUp() override { BattleStatsMagr::Clear(); }
    void TearDown() override { BattleStatsMagr::Clear(); }
};

TEST_F(BattleStatsTest, BeforeAnyBattleEndsThereIsNothingToShow) {
    // Not yet closed by CalRate, so GetData by type gives an empty map and GetData by id gives no
    // value.
    BattleStatsMagr::AddData(true, 30001, 12, EStatsType::Atk);
    EXPECT_TRUE(BattleStatsMagr::GetData(true, EStatsType::Atk).empty());
    EXPECT_FALSE(BattleStatsMagr::GetData(true, 30001).has_value());
}

TEST_F(BattleStatsTest, RatesAreSharesOfTheSideTotalPerType) {
    BattleStatsMagr::AddData(true, 30001, 10, EStatsType::Atk);
    BattleStatsMagr::AddData(true, 30001, 20, EStatsType::Atk);
    BattleStatsMagr::AddData(true, 2, 90, EStatsType::Atk);
    BattleStatsMagr::AddData(true, 2, 4, EStatsType::Cure);
    BattleStatsMagr::AddData(false, 20001, 0, EStatsType::Atk);
    BattleStatsMagr::CalRate();
    const auto atk = BattleStatsMagr::GetData(true, EStatsType::Atk);
    ASSERT_EQ(atk.size(), 2u);
    EXPECT_FLOAT_EQ(atk.at(30001).val, 30);
    // The side's attack total is 10 + 20 + 90 = 120, so the rates are 30 / 120 and 90 / 120.
    EXPECT_FLOAT_EQ(atk.at(30001).rate, 0.25f);
    EXPECT_FLOAT_EQ(atk.at(2).rate, 0.75f);
    // Cure has its own total, 4 of 4, untouched by the attack numbers.
    EXPECT_FLOAT_EQ(BattleStatsMagr::GetData(true, 2)->at(EStatsType::Cure).rate, 1);
    // A side whose total is 0 gets rates of 0, not a division by zero.
    EXPECT_FLOAT_EQ(BattleStatsMagr::GetData(false, EStatsType::Atk).at(20001).rate, 0);
}

TEST_F(BattleStatsTest, ANewBattleStartsEmptyAndKeepsTheLastOneUntilItEnds) {
    BattleStatsMagr::AddData(true, 30001, 10, EStatsType::Atk);
    BattleStatsMagr::CalRate();
    BattleStatsMagr::ResetData();
    BattleStatsMagr::AddData(true, 30002, 5, EStatsType::Atk);
    EXPECT_EQ(BattleStatsMagr::GetData(true, EStatsType::Atk).count(30001), 1u);
    // Closing also uses up the running records, which is why the second CalRate below finds
    // nothing to publish.
    BattleStatsMagr::CalRate();
    const auto atk = BattleStatsMagr::GetData(true, EStatsType::Atk);
    EXPECT_EQ(atk.count(30001), 0u);
    EXPECT_FLOAT_EQ(atk.at(30002).rate, 1);
    // With nothing recorded the last maps are empty.
    BattleStatsMagr::CalRate();
    EXPECT_TRUE(BattleStatsMagr::GetData(true, EStatsType::Atk).empty());
}

} // namespace
