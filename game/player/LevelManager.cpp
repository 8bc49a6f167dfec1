/*
 * Keeps the progress through the defend levels in step with the preferences and the level table.
 * PreLoad has to run before Init, because Init loads the data of the selection that PreLoad
 * restores. A win outside attack and replay moves the selection up, stores a new top level and
 * reloads the data. LoadLevelData sets the previous data aside, and LevelData hands that out
 * during a replay.
 */
#include "game/player/LevelManager.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <string>

#include "game/app/DebugCommand.h"
#include "game/data/LevelDataModel.h"
#include "game/data/Table.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"

void LevelManager::PreLoad() {
    currentMaxLevel = CPlayerPrefs::GetInt(PrefKeys::CurrentMaxLevel, PrefKeys::LevelDefault);
    // The clamped number is also written back: 0 becomes 1, 900 becomes 150.
    if (currentMaxLevel < 1 || currentMaxLevel > MAX_LEVEL_COUNT) {
        const int kept = std::clamp(currentMaxLevel, 1, MAX_LEVEL_COUNT);
        engine::Log::WarnAlways("the level progress read as " + std::to_string(currentMaxLevel) +
                                ", outside 1-" + std::to_string(MAX_LEVEL_COUNT) + "; it is set to " +
                                std::to_string(kept));
        currentMaxLevel = kept;
        CPlayerPrefs::SetInt(PrefKeys::CurrentMaxLevel, currentMaxLevel);
    }
    currentSelectLevel = currentMaxLevel;
    currentAttackMaxLevel = CPlayerPrefs::GetInt(PrefKeys::CurrentAttackMaxLevel, PrefKeys::LevelDefault);
    currentAttackSelectLevel = currentAttackMaxLevel;
}

void LevelManager::Init() {
    LoadLevelData();
    AddCommands();
}

void LevelManager::LoadLevelData() {
    lastLevelData = levelData;
    levelData = LoadLevelData(currentSelectLevel);
}

std::shared_ptr<LevelDataModel> LevelManager::LoadLevelData(int level) {
    auto table = Tessel::Table::Table<LevelDataModel>::Ins();
    return table ? table->GetModel(level) : nullptr;
}

std::shared_ptr<LevelDataModel> LevelManager::LevelData() {
    if (!isReplay)
        return levelData;
    // The load in Init sets aside a null, so a replay straight after start-up fetches the level
    // below the selection: 8 selected gives 7.
    if (!lastLevelData)
        lastLevelData = LoadLevelData(currentSelectLevel - 1);
    return lastLevelData;
}

void LevelManager::GameWin() {
    if (isAttack || isReplay)
        return;
    if (currentSelectLevel < MAX_LEVEL_COUNT) {
        ++currentSelectLevel;
        // Winning an older level moves only the selection: with 12 unlocked, winning 5 selects 6
        // and stores nothing.
        if (currentSelectLevel > currentMaxLevel) {
            currentMaxLevel = currentSelectLevel;
            CPlayerPrefs::SetInt(PrefKeys::CurrentMaxLevel, currentMaxLevel);
            CPlayerPrefs::Save();
        }
        EvtLevelChange(currentSelectLevel);
    }
    LoadLevelData();
}

void LevelManager::SetSelectLevel(int level) {
    if (level > MAX_LEVEL_COUNT)
        return;
    currentSelectLevel = level;
    LoadLevelData();
}

// Level 20 costs 20 * 50 - 750 = 250; from level 150 up the cost stays at 6750.
int LevelManager::GetAutoBattleCost(int level) {
    return std::min(level, MAX_LEVEL_COUNT) * 50 - 750;
}

void LevelManager::AddCommands() {
    using Tessel::DebugConsole::Command;
    using Tessel::DebugConsole::DC;
    DC::AddCommand(Command(
        "跳关",
        [this] {
            // GameWin does nothing while isAttack is set.
            isAttack = false;
            GameWin();
            DC::Print("当前关卡" + std::to_string(currentSelectLevel));
        },
        false));
}
