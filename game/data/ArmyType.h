/*
 * Pairs each unit kind's number with its name, and offers the table and the enum's own name
 * through overloads picked by argument type, so a value of ArmyType is enough to reach them.
 */
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/data/EnumNames.h"

// A unit kind; each value is the unit id of that kind.
enum class ArmyType : int32_t {
    // The numbers run in separate blocks with gaps, so a value cannot index the name table:
    // ThunderKing is 30001 but sits at index 21.
    None = 0,
    Wall = 1,
    WallArcher = 2,
    Cannon = 10001,
    MagicTowerIce = 10002,
    Crossbow = 10003,
    MagicTowerFire = 10004,
    Tree = 10005,
    Barracks = 10006,
    Infantry = 20001,
    IronGuard = 20002,
    Catapult = 20003,
    Ninja = 20004,
    TemplarKnight = 20005,
    Viking = 20006,
    Ogre = 20007,
    Necromancer = 20008,
    Archer = 20009,
    Master = 20010,
    BombGoblin = 20011,
    Demon = 20012,
    ThunderKing = 30001,
    Archon = 30002,
    MoonGod = 30003,
    Zeus = 30004,
    TarotMaster = 30005,
    ElementalEnvoy = 30006,
    Dracula = 30007,
    RobinHood = 30008,
    Apollo = 30009,
    Machinist = 30010,
    Alchemist = 30011,
    FrostEarl = 30012,
    Dante = 30013,
    SoulHunter = 40001,
    MeteorGolem = 40002,
    YeCha = 40003,
    UnDead = 40004,
    WolfMan = 40005,
    Azrael = 40006,
    DieEragon = 40007,
    ThunderKingSummon = 50001,
};

// A new kind needs an enumerator, a row here and a larger size: with 42 kept, a 43rd row does not
// compile, and an enumerator without a row has no name in the table.
inline constexpr std::array<CsvHandle::EnumEntry, 42> kArmyTypeNames{{
    {"None", 0},
    {"Wall", 1},
    {"WallArcher", 2},
    {"Cannon", 10001},
    {"MagicTowerIce", 10002},
    {"Crossbow", 10003},
    {"MagicTowerFire", 10004},
    {"Tree", 10005},
    {"Barracks", 10006},
    {"Infantry", 20001},
    {"IronGuard", 20002},
    {"Catapult", 20003},
    {"Ninja", 20004},
    {"TemplarKnight", 20005},
    {"Viking", 20006},
    {"Ogre", 20007},
    {"Necromancer", 20008},
    {"Archer", 20009},
    {"Master", 20010},
    {"BombGoblin", 20011},
    {"Demon", 20012},
    {"ThunderKing", 30001},
    {"Archon", 30002},
    {"MoonGod", 30003},
    {"Zeus", 30004},
    {"TarotMaster", 30005},
    {"ElementalEnvoy", 30006},
    {"Dracula", 30007},
    {"RobinHood", 30008},
    {"Apollo", 30009},
    {"Machinist", 30010},
    {"Alchemist", 30011},
    {"FrostEarl", 30012},
    {"Dante", 30013},
    {"SoulHunter", 40001},
    {"MeteorGolem", 40002},
    {"YeCha", 40003},
    {"UnDead", 40004},
    {"WolfMan", 40005},
    {"Azrael", 40006},
    {"DieEragon", 40007},
    {"ThunderKingSummon", 50001},
}};
// The argument only selects the overload and its value is ignored; the span views the static
// table, so it stays valid without a copy.
inline std::span<const CsvHandle::EnumEntry> EnumEntries(ArmyType) {
    return kArmyTypeNames;
}
inline std::string_view EnumTypeName(ArmyType) {
    return "ArmyType";
}
