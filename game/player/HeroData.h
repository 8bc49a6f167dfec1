#pragma once

// One unit kind the player can own: the wall, a tower, a soldier kind or a hero.
struct HeroData {
    int heroId = 0; // unit id
    int lv = 0;     // 0: not owned
    bool unlock = false;
    int pos = -1; // deployment slot; -1: not placed

    HeroData() = default;
    HeroData(int heroId, int lv, bool unlock, int pos) : heroId(heroId), lv(lv), unlock(unlock), pos(pos) {}

    bool operator==(const HeroData&) const = default;
};
