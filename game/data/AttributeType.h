/*
 * Gives each attribute a fixed number and the text by which tables may name it. Both the
 * enumerators and the name table spell out the numbers, so a new attribute needs an entry in each,
 * with the same value.
 */
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/data/EnumNames.h"

// The attribute a talent or gear piece raises.
enum class AttributeType : int32_t {
    BonusGold = 0,
    BonusExp = 1,
    CriticalChance = 2,
    HeroDamage = 3,
    HeroCoolDown = 4,
    SummonedUnitDamage = 5,
    SummonedUnitHp = 6,
    SummonedUnitDefense = 7,
    ArcherDamage = 8,
    ArcherAttackSpeed = 9,
    ArcherAttackRange = 10,
    CastleDefense = 11,
    CastleTotalHpAdd = 12,
    CastleHpAddRate = 13,
    MpTotalAdd = 14,
    MpAddRate = 15,
    MpRecoverAddRate = 16,
};

// The size is written by hand: one entry too many does not compile, while one too few leaves a
// value-initialized entry at the end.
inline constexpr std::array<CsvHandle::EnumEntry, 17> kAttributeTypeNames{{
    {"BonusGold", 0},
    {"BonusExp", 1},
    {"CriticalChance", 2},
    {"HeroDamage", 3},
    {"HeroCoolDown", 4},
    {"SummonedUnitDamage", 5},
    {"SummonedUnitHp", 6},
    {"SummonedUnitDefense", 7},
    {"ArcherDamage", 8},
    {"ArcherAttackSpeed", 9},
    {"ArcherAttackRange", 10},
    {"CastleDefense", 11},
    {"CastleTotalHpAdd", 12},
    {"CastleHpAddRate", 13},
    {"MpTotalAdd", 14},
    {"MpAddRate", 15},
    {"MpRecoverAddRate", 16},
}};
inline std::span<const CsvHandle::EnumEntry> EnumEntries(AttributeType) {
    return kAttributeTypeNames;
}
inline std::string_view EnumTypeName(AttributeType) {
    return "AttributeType";
}
