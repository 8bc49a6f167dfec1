#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/battle/BattleStatsMagr.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Image;
class Slider;
class Text;
} // namespace engine

// One row of the battle statistics: who (icon and name), how much damage, and the share of the side's
// total as a number and a bar.
class BattleStatsItem : public MonoForDebug {
public:
    static constexpr int ArcherId = 2;

    static void Reflect(engine::TypeBuilder<BattleStatsItem>& t);

    // Set in the template.
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> val;
    engine::Ref<engine::Text> valRate;
    engine::Ref<engine::Slider> progress;

    BattleStatsMagr::Data data;

    void SetData(const BattleStatsMagr::Data& record);

    // A whole number with group separators: 12345.6 -> "12,346".
    static std::string FormatVal(float value);
    // A share as a percentage with two decimals: 0.1234 -> "12.34%".
    static std::string FormatRate(float rate);
};
