/*
 * Tracks experience and level, reading both from the preferences in Init and writing them back as
 * they change. levelUpExp holds the amount that reaches the next level and must be refreshed after
 * a level change, as AddExp does. AddExp runs the whole path: add, level up when the amount is
 * reached, store, then tell listeners through EvtExpChange.
 */
#include "game/player/PlayerExpManager.h"
#include "engine/log/Log.h"

#include <cmath>
#include <limits>

#include "game/data/PlayerExpModel.h"
#include "game/data/Table.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/CurrencyManager.h"
#include "game/player/PrefKeys.h"
#include "game/screens/BattleCanvas.h"

// Infinity for a level without a row ends the climb, since no finite experience reaches it.
float PlayerExpManager::ExpToReach(int level) {
    auto table = Tessel::Table::Table<PlayerExpModel>::Ins();
    auto row = table ? table->GetModel(level) : nullptr;
    return row ? static_cast<float>(row->exp) : std::numeric_limits<float>::infinity();
}

void PlayerExpManager::Init() {
    exp = CPlayerPrefs::GetFloat(PrefKeys::PlayerExp, PrefKeys::PlayerExpDefault);
    playerLevel = CPlayerPrefs::GetInt(PrefKeys::PlayerLevel, PrefKeys::PlayerLevelDefault);
    // Values no play can reach are damage or a hand edit: kept within range, with a warning.
    if (playerLevel < 1) {
        engine::Log::WarnAlways("the player level read as " + std::to_string(playerLevel) +
                                "; it is set to 1");
        playerLevel = 1;
        CPlayerPrefs::SetInt(PrefKeys::PlayerLevel, playerLevel);
    }
    // NaN < 0 is false, so the sign test alone would let NaN through.
    if (!std::isfinite(exp) || exp < 0) {
        engine::Log::WarnAlways("the experience read as " + std::to_string(exp) + "; it is set to 0");
        exp = 0;
        CPlayerPrefs::SetFloat(PrefKeys::PlayerExp, exp);
    }
    levelUpExp = ExpToReach(playerLevel + 1);
}

void PlayerExpManager::AddExp(float add) {
    exp += add;
    if (exp >= levelUpExp) {
        // What is left over carries on: 90 plus 30 with 100 needed raises the level and leaves 20.
        // LevelUp comes before ExpToReach, which needs the new level.
        const float needed = levelUpExp;
        LevelUp();
        exp -= needed;
        levelUpExp = ExpToReach(playerLevel + 1);
        if (BattleCanvas::hasIns())
            BattleCanvas::Instance()->ShowPlayerLevelUp();
        CurrencyManager::Instance().Add(UnitType::Points, 1);
    }
    CPlayerPrefs::SetFloat(PrefKeys::PlayerExp, exp);
    CPlayerPrefs::Save();
    EvtExpChange();
}

void PlayerExpManager::LevelUp() {
    ++playerLevel;
    CPlayerPrefs::SetInt(PrefKeys::PlayerLevel, playerLevel);
    CPlayerPrefs::Save();
}

float PlayerExpManager::GetExpProgress() const {
    // With no further level the progress reads as full; dividing by infinity would give 0.
    if (std::isinf(levelUpExp))
        return 1.0f;
    if (levelUpExp <= 0)
        return 1.0f;
    return exp / levelUpExp;
}
