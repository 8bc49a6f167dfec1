/*
 * Sorts units into kinds by the range their id falls in, with a block of ten thousand ids each for
 * towers, monsters, heroes, bosses and summoned units.
 */
#pragma once

// Unit id ranges and the named ids the rules test against.
class IDS {
public:
    static constexpr int wall = 1;
    static constexpr int wallArcher = 2;
    // This id and the three below lie in the monster range, so IsMonster holds for them too.
    static constexpr int Infantry = 20001;
    static constexpr int Archer = 20009;
    static constexpr int Demon = 20014;
    static constexpr int Burrow = 20020;

    static constexpr bool Wall(int id) { return id == wall; }
    static constexpr bool WallArcher(int id) { return id == wallArcher; }
    static constexpr bool Tower(int id) { return id >= 10000 && id <= 19999; }
    // An enemy soldier.
    static constexpr bool IsMonster(int id) { return id >= 20000 && id <= 29999; }
    static constexpr bool Hero(int id) { return id >= 30000 && id <= 39999; }
    // Unlike Hero, this leaves out 30000: Hero(30000) is true, IsHero(30000) is false.
    static constexpr bool IsHero(int id) { return id >= 30001 && id <= 39999; }
    static constexpr bool NonRemote(int id) { return id == 30001; }
    static constexpr bool IsBoss(int id) { return id >= 40000 && id <= 49999; }
    static constexpr bool SummonedUnit(int id) { return id >= 50000 && id <= 59999; }
};
