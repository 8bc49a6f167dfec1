#pragma once
#include <array>
#include <span>

#include "game/data/EnumNames.h"

// How an ObjectPool keeps its idle copies.
enum class PoolBehaviour {
    // Idle copies are deactivated.
    GameObject = 0,
    // Idle copies stay active and are hidden through their canvas group (alpha 0, not interactive, not
    // hit-testable), which spares UI rows the cost of deactivation.
    CanvasGroup = 1,
};

inline constexpr std::array<CsvHandle::EnumEntry, 2> kPoolBehaviourNames{{
    {"GameObject", 0},
    {"CanvasGroup", 1},
}};
inline std::span<const CsvHandle::EnumEntry> EnumEntries(PoolBehaviour) {
    return kPoolBehaviourNames;
}
inline std::string_view EnumTypeName(PoolBehaviour) {
    return "PoolBehaviour";
}
