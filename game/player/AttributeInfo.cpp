/*
 * Derives a talent's current value, next value and upgrade cost from its table row and level,
 * again on each level change.
 */
#include "game/player/AttributeInfo.h"

#include <algorithm>

namespace {
const std::string kEmpty;
}

// The parameter is read for valueType before it is moved from, because valueType is declared ahead
// of the model member.
AttributeInfo::AttributeInfo(std::shared_ptr<const AttributeModel> model, int level)
    : valueType(model ? model->valueType : ValueFormatType::None), model(std::move(model)), level(level) {
    InitValues();
}

const std::string& AttributeInfo::Name() const {
    return model ? model->name : kEmpty;
}
const std::string& AttributeInfo::Description() const {
    return model ? model->description : kEmpty;
}

void AttributeInfo::SetLevel(int value) {
    level = value;
    InitValues();
}

void AttributeInfo::InitValues() {
    if (!model)
        return;
    // With startValue 10 and valueAdded 2, level 3 gives 14 now and 16 next; level 0 gives 10 for
    // both.
    const int n = std::max(level - 1, 0);
    curValue = model->startValue + model->valueAdded * static_cast<float>(n);
    nextValue = model->startValue + model->valueAdded * static_cast<float>(level);
    upgradeCost = model->startCost + n * model->costAdded;
}
