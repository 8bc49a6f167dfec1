#include <gtest/gtest.h>

#include <vector>

#include "game/battle/SoldierUtil.h"

namespace {

struct IndexCase {
    int total;
    int xCount;
    int count;
    std::vector<int> slots;
};

class FormationIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(FormationIndexTest, SlotsFillWholeRowsThenTheNextRowFromItsMiddle) {
    const IndexCase c = GetParam();
    EXPECT_EQ(SoldierUtil::GetIndexByDir(c.total, c.xCount, c.count), c.slots);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormationIndexTest,
    ::testing::Values(
        // A single-file formation and a one-slot formation keep every unit.
        IndexCase{4, 1, 4, {0, 1, 2, 3}}, IndexCase{1, 1, 1, {0}}, IndexCase{20, 10, 3, {5, 4, 6}},
        IndexCase{5, 5, 5, {0, 1, 2, 3, 4}}, IndexCase{20, 10, 7, {5, 4, 6, 3, 7, 2, 8}},
        IndexCase{20, 10, 15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 14, 16, 13, 17}},
        IndexCase{20, 10, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        // More asked than there are slots: whole rows only.
        IndexCase{20, 10, 25, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        IndexCase{20, 10, 0, {}},
        // A short last row (3 slots) is centred on its own middle.
        IndexCase{13, 10, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10}}));

TEST(FormationPositionTest, RowsAreCentredAndAShortRowSpreadsItsUnitsOverTheWidth) {
    // 5 units in rows of 3 within 3 by 2: two rows, the second holding 2 units in cells of 1.5.
    const auto pos = SoldierUtil::GetMatrixPos(5, 3, 3, 2);
    ASSERT_EQ(pos.size(), 6u);
    EXPECT_FLOAT_EQ(pos[0].x, -1);
    EXPECT_FLOAT_EQ(pos[1].x, 0);
    EXPECT_FLOAT_EQ(pos[2].x, 1);
    EXPECT_FLOAT_EQ(pos[0].z, -0.5f);
    EXPECT_FLOAT_EQ(pos[3].x, -0.75f);
    EXPECT_FLOAT_EQ(pos[4].x, 0.75f);
    EXPECT_FLOAT_EQ(pos[3].z, 0.5f);
    EXPECT_FLOAT_EQ(pos[5].y, 0);
    EXPECT_TRUE(SoldierUtil::GetMatrixPos(0, 3, 3, 2).empty());
}

} // namespace
