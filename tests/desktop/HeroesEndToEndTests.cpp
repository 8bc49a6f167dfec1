// Heroes, talents and the deployment grid through the real game: a script buys a hero from a tapped position,
// drags it to another position, raises a talent and wins a battle with it standing there, tapping it when the
// first battle's skill guide points at it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"
#include "support/GameProcess.h"

using testsupport::GameDataDir;
using testsupport::RunScript;

namespace {

// Seeds the preference store from the test process, before the game is started on the same
// directory. The persistent data path is global to the process, so it is pointed at the test's
// directory only for these writes and then put back.
void SeedPrefs(const GameDataDir& data, std::initializer_list<std::pair<const char*, int>> values) {
    std::filesystem::create_directories(data.path());
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(data.str());
    for (const auto& [key, value] : values)
        CPlayerPrefs::SetInt(key, value);
    CPlayerPrefs::Save();
    // Closing comes after the save and before the path changes back, so the writes are finished
    // with while the path still names the test's directory.
    engine::PlayerPrefs::Close();
    engine::Application::SetPersistentDataPath(before);
}

// Reads the whole file as text. A file that cannot be opened gives an empty string, so the
// searches in the test then fail.
std::string ReadRecord(const GameDataDir& data) {
    std::ifstream in(data.path() / "PlayerData.json");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(HeroesEndToEnd, BuyAHeroDragItToAnotherPositionRaiseATalentAndWinWithIt) {
    GameDataDir data;
    // The coins pay for the hero. The single point is spent by one upgrade, which is why the
    // script expects the points value to read "0" afterwards.
    SeedPrefs(data, {{PrefKeys::Coins, 5000}, {PrefKeys::Points, 1}, {PrefKeys::StartGameGuide, 1}});
    auto run = RunScript(data, R"(
wait-scene Camp 5
wait 0.5
# position 2 holds the archon; the moon goddess takes her place
tap Pos2
wait 0.6
expect-dialog HeroSelectDialog
tap HeroSelectItem_30003
wait 0.6
expect-dialog HeroDetailDialog
tap Frame/BuyButton
wait 0.3
tap HeroDetailDialog/Frame/CloseButton
wait 0.6
tap HeroSelectDialog/Frame/CloseButton
wait 0.6
# the goddess changes places with the thunder king on position 1
drag Pos2 Pos1
wait 0.5
tap talentBtn
wait 0.6
expect-dialog TalentsListDialog
tap TalentItem_3
tap Frame/Bottom/UpgradeButton
wait 0.3
expect-text TalentItem_3/Level "1"
expect-text Frame/Points/Value "0"
tap TalentsListDialog/Frame/CloseButton
wait 0.6
tap startBtn
wait-scene EnemyAttack 5
# the skill guide points at whoever stands on position 1, the goddess now, and lets her be tapped
wait-dialog DuriduriDragGuideDialog 15
expect-text DuriduriDragGuideDialog/Frame/MsgBg/Msg "Tap the hero to use skill"
# another hero is held back while the guide is up
tap Pos3
wait 0.3
expect-dialog DuriduriDragGuideDialog
tap Pos1
wait-dialog GameEndDialog 120
wait-scene Camp 10
wait 1
expect-text levelTxt "Level 2"
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string record = ReadRecord(data);
    // The searches match exact text, so key order and spacing count. Hero 30003 was bought into
    // position 2 and then dragged to 1, which moved 30001 from 1 to 2. Hero 30002, replaced by the
    // purchase, stays unlocked with position -1.
    EXPECT_NE(record.find(R"({"heroId":30003,"lv":1,"unlock":true,"pos":1})"), std::string::npos) << record;
    EXPECT_NE(record.find(R"({"heroId":30001,"lv":1,"unlock":true,"pos":2})"), std::string::npos) << record;
    EXPECT_NE(record.find(R"({"heroId":30002,"lv":1,"unlock":true,"pos":-1})"), std::string::npos) << record;
}
