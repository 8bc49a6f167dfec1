#pragma once
#include <memory>
#include <string>

#include "game/data/AttributeModel.h"
#include "game/data/AttributeType.h"
#include "game/data/AttributeUseType.h"
#include "game/data/ValueFormatType.h"

// One talent in play: its table row at a level, with the values that follow from the level.
class AttributeInfo {
public:
    AttributeInfo() = default;
    AttributeInfo(std::shared_ptr<const AttributeModel> model, int level);

    int Id() const { return model ? model->id : 0; }
    const std::string& Name() const;
    const std::string& Description() const;
    ::AttributeType AttributeType() const {
        return model ? model->attributeType : ::AttributeType::BonusGold;
    }
    AttributeUseType UseType() const { return model ? model->useType : AttributeUseType::Talent; }
    ValueFormatType valueType = ValueFormatType::None;

    // 0: not unlocked. Setting it recomputes the values below.
    int Level() const { return level; }
    void SetLevel(int value);

    bool IsUnlock() const { return level > 0; }
    float CurValue() const { return curValue; }
    float NextValue() const { return nextValue; }
    // Coins or points for the next level (levels 0 and 1 cost the same).
    int UpgradeCost() const { return upgradeCost; }

    const AttributeModel* Model() const { return model.get(); }

private:
    void InitValues();

    std::shared_ptr<const AttributeModel> model;
    int level = 0;
    float curValue = 0;
    float nextValue = 0;
    int upgradeCost = 0;
};
