// The result window: what it settles as it opens (level, diamond, contract, the camp's flag, analytics,
// the cue), what it shows, and how it leaves for the camp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/template/Template.h"
#include "engine/ui/Text.h"
#include "game/player/CurrencyManager.h"
#include "game/screens/GameEndDialog.h"
#include "game/screens/GamePauseDialog.h"
#include "tests/game/screens/ScreenDialogFixture.h"

namespace screens_test {
namespace {

using Strings = std::vector<std::string>;

// Sets up a finished battle through LevelManager's static fields, opens the result window and
// checks both the player's state and what is on screen. Starting from 5 diamonds and 2 contracts
// makes every reward visible as a difference. The handler on onShow copies each context into
// shown, so its size tells how often a result was really presented. Finish is the usual way in;
// Run then moves the window through its timed steps.
class GameEndDialogTest : public ScreenDialogTest {
protected:
    void SetUp() override {
        ScreenDialogTest::SetUp();
        CurrencyManager::Instance().SetDiamond(5);
        CurrencyManager::Instance().SetContract(2);
        token =
            GameEndDialog::onShow.Subscribe([this](const GameEndDialogContext& c) { shown.push_back(c); });
    }
    void TearDown() override {
        // onShow is static and the handler holds this fixture, so it must go before the fixture
        // does, or the next test's window would call into a dead object.
        GameEndDialog::onShow.Unsubscribe(token);
        ScreenDialogTest::TearDown();
    }

    // Level `level` was just fought (as a replay when asked: the current level is one above it).
    GameEndDialog* Finish(int level, bool win, bool boss, int coins = 40, bool replay = false) {
        // Finish(6, ..., replay) sets the current level to 7, so the level played and the current
        // level differ and a mix-up shows.
        LevelManager::currentSelectLevel = replay ? level + 1 : level;
        LevelManager::currentMaxLevel = LevelManager::currentSelectLevel;
        LevelManager::isReplay = replay;
        GameEndDialog::ShowDialog(coins, win, boss, false);
        // Null when the window could not be made; tests that need it assert on that.
        return GameEndDialog::Showing();
    }
    // An unbound reference counts as not active, so a positive check also proves the binding.
    static bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    // The placeholder makes a missing binding fail as a readable text difference, not as a crash.
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<unbound>"; }

    engine::EventToken token;
    std::vector<GameEndDialogContext> shown;
};

// One won battle. contracts is how many contracts it should add, and label is the level text
// expected in the analytics event.
struct WinCase {
    int level;
    bool boss;
    int contracts;
    const char* label;
};

class GameEndWinTest : public GameEndDialogTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(GameEndWinTest, AWinMovesTheLevelOnAndPaysADiamondAndABossContractFromLevelTen) {
    const WinCase c = GetParam();
    GameEndDialog* dialog = Finish(c.level, true, c.boss, 120);
    ASSERT_NE(dialog, nullptr);
    CurrencyManager& money = CurrencyManager::Instance();
    // 5 at the start plus 1 for the win.
    EXPECT_EQ(money.Diamond(), 6);
    EXPECT_EQ(money.Contract(), 2 + c.contracts);
    EXPECT_EQ(LevelManager::currentSelectLevel, c.level + 1);
    EXPECT_TRUE(Core::Reg::IsWin);

    EXPECT_TRUE(Active(dialog->winTran));
    EXPECT_FALSE(Active(dialog->loseTran));
    EXPECT_EQ(TextOf(dialog->winTitle), "Defend Victory");
    EXPECT_EQ(TextOf(dialog->levelNum), std::to_string(c.level));
    EXPECT_EQ(TextOf(dialog->coinText), "+120");
    EXPECT_TRUE(Active(dialog->diamondContainer));
    EXPECT_EQ(TextOf(dialog->gemText), "+1");
    // Compares both ways: the container must be visible when a contract is paid and hidden when
    // not.
    EXPECT_EQ(Active(dialog->contractContainer), c.contracts == 1);
    if (c.contracts == 1) {
        EXPECT_EQ(TextOf(dialog->contractText), "+1");
    }

    // The whole list is compared, so a second real-time event would fail too. The label is the
    // level in four digits, written twice: level 9 gives L0009:0009.
    EXPECT_EQ(RealTimeEvents(), (std::vector<Strings>{{"level_finish", "def", c.label}}));
    ASSERT_FALSE(NamedEvents().empty());
    // Only the first named event is fixed here; others may follow it.
    EXPECT_EQ(NamedEvents()[0], "level_up");
    EXPECT_EQ(Plays("victory"), 1);
    EXPECT_EQ(Plays("defeat"), 0);
}

// 9 and 10 with a boss stand on either side of the limit, 10 without a boss shows that the level
// alone is not enough, and 42 that the rule holds further up.
INSTANTIATE_TEST_SUITE_P(
    Levels, GameEndWinTest,
    ::testing::Values(WinCase{9, true, 0, "L0009:0009"}, WinCase{10, true, 1, "L0010:0010"},
                      WinCase{10, false, 0, "L0010:0010"}, WinCase{42, true, 1, "L0042:0042"}),
    [](const auto& info) {
        // Test names in a suite must differ, and level 10 appears twice, so the boss adds a
        // suffix: Level10Boss and Level10.
        return "Level" + std::to_string(info.param.level) + (info.param.boss ? "Boss" : "");
    });

TEST_F(GameEndDialogTest, ALossAtLevelSevenReportsItPaysNothingAndReturnsToTheCampAfterFourSeconds) {
    GameEndDialog* dialog = Finish(7, false, false, 33);
    ASSERT_NE(dialog, nullptr);
    CurrencyManager& money = CurrencyManager::Instance();
    EXPECT_EQ(money.Diamond(), 5);
    EXPECT_EQ(money.Contract(), 2);
    // A loss leaves the player on the same level, to be tried again.
    EXPECT_EQ(LevelManager::currentSelectLevel, 7);
    EXPECT_FALSE(Core::Reg::IsWin);
    EXPECT_EQ(RealTimeEvents(), (std::vector<Strings>{{"level_fail", "def", "L0007:0007"}}));
    EXPECT_EQ(NamedEvents(), Strings{"level_fail"});
    EXPECT_EQ(Plays("defeat"), 1);

    EXPECT_TRUE(Active(dialog->loseTran));
    EXPECT_FALSE(Active(dialog->winTran));
    EXPECT_EQ(TextOf(dialog->failTitle), "Defend Defeat");
    EXPECT_EQ(TextOf(dialog->coinText), "+33");
    EXPECT_FALSE(Active(dialog->diamondContainer));
    EXPECT_FALSE(Active(dialog->contractContainer));

    // The rewards come half a second after the banner.
    EXPECT_FALSE(Active(dialog->middle));
    // 0.45 seconds is just short of the half second, and the 0.1 after it is just past.
    Run(0.45);
    EXPECT_FALSE(Active(dialog->middle));
    Run(0.1);
    EXPECT_TRUE(Active(dialog->middle));

    // Held as a Ref so that it can still be asked after the window is destroyed; a plain pointer
    // would dangle.
    engine::Ref<engine::GameObject> obj = dialog->gameObject();
    // 0.55 seconds have already run, so this reaches 3.85, still before the leave. The next 0.2
    // goes to 4.05 and past it.
    Run(3.3);
    EXPECT_TRUE(obj);
    EXPECT_FALSE(CampRequested());
    Run(0.2);
    EXPECT_FALSE(obj);
    EXPECT_TRUE(CampRequested());
    EXPECT_TRUE(Dialog::dialogs.empty());
    // No dialog-open cue: the window fades in silently.
    EXPECT_EQ(Plays("dialogOpen"), 0);
}

TEST_F(GameEndDialogTest, WinningAReplayKeepsTheCurrentLevelAndShowsTheLevelPlayed) {
    GameEndDialog* dialog = Finish(6, true, false, 10, true);
    ASSERT_NE(dialog, nullptr);
    // The replay started with the current level at 7; a normal win would have made it 8.
    EXPECT_EQ(LevelManager::currentSelectLevel, 7);
    EXPECT_EQ(TextOf(dialog->levelNum), "6");
    // A replay still pays the diamond.
    EXPECT_EQ(CurrencyManager::Instance().Diamond(), 6);
}

TEST_F(GameEndDialogTest, AReplayedLevelNineBossPaysNoContractThoughTheCurrentLevelIsTen) {
    GameEndDialog* dialog = Finish(9, true, true, 10, true);
    ASSERT_NE(dialog, nullptr);
    // The rule looks at the level played, 9, and not at the current one, 10, which would have
    // paid.
    EXPECT_EQ(CurrencyManager::Instance().Contract(), 2);
    EXPECT_FALSE(Active(dialog->contractContainer));
}

TEST_F(GameEndDialogTest, ASecondRequestIsIgnoredAndCreditsNothingMore) {
    Finish(3, true, false);
    // One further win with a boss and one loss: both kinds of request must be dropped before
    // anything is settled.
    GameEndDialog::ShowDialog(99, true, true, false);
    GameEndDialog::ShowDialog(99, false, false, true);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(CurrencyManager::Instance().Diamond(), 6);
    // 3 moved to 4 once; a second settled win would have made it 5.
    EXPECT_EQ(LevelManager::currentSelectLevel, 4);
    EXPECT_EQ(Dialog::dialogs.size(), 1u);
}

TEST_F(GameEndDialogTest, ItClosesEveryOpenDialogAndPresentsTheBattleAsADefence) {
    // The pause window is opened first so that the result finds a dialog on the stack and a
    // stopped clock.
    ASSERT_NE(GamePauseDialog::ShowDialog(nullptr), nullptr);
    LevelManager::currentSelectLevel = 4;
    GameEndDialog::ShowDialog(5, false, false, true);
    EXPECT_FALSE(Dialog::CheckDialogShowing("GamePauseDialog"));
    ASSERT_NE(GameEndDialog::Showing(), nullptr);
    // The request was made with true as its last argument, yet the context carries IsAttack as
    // false, both in the window and in what onShow passed on.
    EXPECT_FALSE(GameEndDialog::Showing()->dialogContext.IsAttack);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].IsAttack);
    EXPECT_EQ(shown[0].RewardCoins, 5);
    Run(0.1);
    // The pause dialog gave the time back as it went.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameEndDialogTest, HomeLeavesAtOnceWithTheButtonSound) {
    GameEndDialog* dialog = Finish(2, true, false);
    ASSERT_NE(dialog, nullptr);
    // Goes past the half second after which the rewards appear, while the four-second leave is
    // still pending.
    Run(0.6);
    engine::Ref<engine::GameObject> obj = dialog->gameObject();
    Click(dialog->homeButton.get());
    // Checked without a Run after the click, so the window goes within the click itself.
    EXPECT_FALSE(obj);
    EXPECT_TRUE(CampRequested());
    EXPECT_EQ(Plays("btn_click"), 1);
    // The four-second leave died with the window.
    Run(4);
    // Level 2 was won once; the time that has passed since did not move it again.
    EXPECT_EQ(LevelManager::currentSelectLevel, 3);
}

TEST_F(GameEndDialogTest, WithoutItsTemplateTheResultIsStillSettledAndTheCampLoaded) {
    const std::string shipped = engine::Application::contentPath();
    // Points the content path at a folder where the window's template is not found.
    engine::Application::SetContentPath(dir);
    // Without this a template loaded by an earlier test could still be served from the cache.
    engine::Template::ClearCache();
    Finish(12, true, true);
    // The path and cache are put back before the first assertion, so a failed check cannot leave
    // later tests without their templates.
    engine::Application::SetContentPath(shipped);
    engine::Template::ClearCache();

    EXPECT_EQ(GameEndDialog::Showing(), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].IsWin);
    EXPECT_EQ(CurrencyManager::Instance().Diamond(), 6);
    // Level 12 with a boss pays one contract on top of the 2, though no window ever showed it.
    EXPECT_EQ(CurrencyManager::Instance().Contract(), 3);
    EXPECT_EQ(LevelManager::currentSelectLevel, 13);
    EXPECT_TRUE(CampRequested());
}

} // namespace
} // namespace screens_test
