/*
 * Holds five integers that start at zero; two records are equal only when all five match.
 */
#pragma once

// One soldier card of the player record.
struct PlayerSoldierData {
    int id = 0;
    int level = 0;
    int maxLevel = 0;
    int count = 0;
    int maxCount = 0;

    PlayerSoldierData() = default;
    PlayerSoldierData(int id, int lv, int maxLv, int cnt, int maxCnt)
        : id(id), level(lv), maxLevel(maxLv), count(cnt), maxCount(maxCnt) {}

    bool operator==(const PlayerSoldierData&) const = default;
};
