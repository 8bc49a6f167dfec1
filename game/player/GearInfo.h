#pragma once
#include "game/player/AttributeInfo.h"

// One gear piece in play: a talent-like record that counts only while worn.
class GearInfo : public AttributeInfo {
public:
    GearInfo() = default;
    GearInfo(std::shared_ptr<const AttributeModel> model, int level, int equippedPos)
        : AttributeInfo(std::move(model), level), equippedPos(equippedPos) {}

    // The slot 0 … 4 it is worn in; -1 when not worn.
    int equippedPos = -1;
};
