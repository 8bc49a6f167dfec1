// The battle statistics: the empty notice, rows sorted by damage with their formats, and the row icons.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/BattleStatsDialog.h"
#include "game/screens/BattleStatsItem.h"
#include "tests/game/screens/ScreenDialogFixture.h"

namespace screens_test {
namespace {

// Feeds BattleStatsMagr with made-up figures, opens the dialog and reads the result back from the
// live objects. Rows walks the scroll view's children in their order, so an index into its result
// is a place on screen and the order itself is under test. The figures go in first, CalRate runs
// after the last of them, and only then is the dialog opened. The two static format functions are
// checked on their own, without a dialog.
class BattleStatsDialogTest : public ScreenDialogTest {
protected:
    // The rows under the scroll view's content, top first.
    static std::vector<BattleStatsItem*> Rows(BattleStatsDialog* dialog) {
        std::vector<BattleStatsItem*> rows;
        for (engine::Transform* child : dialog->allTilesScrollView->content()->transform()->children())
            if (auto* row = child->gameObject()->GetComponent<BattleStatsItem>())
                rows.push_back(row);
        return rows;
    }
};

TEST_F(BattleStatsDialogTest, BeforeAnyBattleOnlyTheNoticeShows) {
    BattleStatsDialog* dialog = BattleStatsDialog::ShowDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText->text(), "Battle Stats");
    EXPECT_TRUE(dialog->tipText->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->allTilesScrollView->gameObject()->activeSelf());
    EXPECT_TRUE(Rows(dialog).empty());
}

TEST_F(BattleStatsDialogTest, RowsGoLargestFirstWithTheirNameFormatsAndShare) {
    // The front end knows the towers' own pictures.
    engine::Image::SetSpriteLookup([](const std::string& id) -> std::optional<engine::SpriteInfo> {
        // rfind with start 0 can only match at the beginning, so this is a prefix test:
        // "unit_10001" is known, "icons/hero/30001" is not.
        if (id.rfind("unit_", 0) == 0)
            return engine::SpriteInfo{100, 100};
        return std::nullopt;
    });
    // The entries go in as 2, 30001, 10001, which is not the expected order, so the rows must
    // really be sorted. The three figures add up to 20,000.
    BattleStatsMagr::AddData(true, 2, 5234.4f, EStatsType::Atk);
    BattleStatsMagr::AddData(true, 30001, 12890.6f, EStatsType::Atk);
    BattleStatsMagr::AddData(true, 10001, 1875, EStatsType::Atk);
    // The enemy side and other figures stay out.
    BattleStatsMagr::AddData(false, 20001, 99999, EStatsType::Atk);
    BattleStatsMagr::CalRate();

    BattleStatsDialog* dialog = BattleStatsDialog::ShowDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->tipText->gameObject()->activeSelf());
    const std::vector<BattleStatsItem*> rows = Rows(dialog);
    // An assertion, because the rows are indexed below. The enemy's 99999 would be a fourth row
    // and would come first.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->data.id, 30001);
    EXPECT_EQ(rows[1]->data.id, 2);
    EXPECT_EQ(rows[2]->data.id, 10001);

    // 12890.6 rounds up to 12,891.
    EXPECT_EQ(rows[0]->val->text(), "12,891");
    EXPECT_EQ(rows[1]->nameText->text(), "Wall Archer");
    EXPECT_EQ(rows[2]->nameText->text(), "Cannon");
    const float share = 5234.4f / (5234.4f + 12890.6f + 1875);
    // 5234.4 / 20,000 is 0.26172, shown as 26.17%.
    EXPECT_EQ(rows[1]->valRate->text(), "26.17%");
    EXPECT_NEAR(rows[1]->progress->value(), share, 1e-5f);
    // The archers' own sprite; a hero's portrait; a tower's own picture, not somebody's face.
    EXPECT_EQ(rows[1]->icon->sprite(), "icons/hero/archer");
    EXPECT_EQ(rows[0]->icon->sprite(), "icons/hero/30001");
    EXPECT_EQ(rows[2]->icon->sprite(), "unit_10001");
    // The lookup is set through a static call and would outlast this test, so it is taken out
    // again.
    engine::Image::SetSpriteLookup(nullptr);
}

TEST_F(BattleStatsDialogTest, ASecondRequestWhileOneIsUpIsIgnored) {
    ASSERT_NE(BattleStatsDialog::ShowDialog(), nullptr);
    EXPECT_EQ(BattleStatsDialog::ShowDialog(), nullptr);
    EXPECT_EQ(Dialog::dialogs.size(), 1u);
}

TEST(BattleStatsItemFormat, TotalsAreWholeNumbersWithSeparatorsAndSharesPercentagesWithTwoDecimals) {
    // 0.5 must give "1", so a half goes up and not to the even neighbour 0. 999.4 stays just below
    // the first separator.
    const std::pair<float, const char*> totals[] = {
        {0, "0"}, {0.5f, "1"}, {999.4f, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (const auto& [value, text] : totals)
        EXPECT_EQ(BattleStatsItem::FormatVal(value), text) << value;
    // The share comes in as a fraction: 0.26174 times 100 is 26.174, cut to two decimals as
    // 26.17%.
    const std::pair<float, const char*> shares[] = {
        {0, "0.00%"}, {0.004f, "0.40%"}, {0.26174f, "26.17%"}, {0.5f, "50.00%"}, {1, "100.00%"}};
    for (const auto& [value, text] : shares)
        EXPECT_EQ(BattleStatsItem::FormatRate(value), text) << value;
}

} // namespace
} // namespace screens_test
