#pragma once
#include <array>
#include <memory>
#include <vector>

#include "game/data/AttributeModel.h"
#include "game/player/AttributeData.h"
#include "game/player/AttributeInfo.h"
#include "game/player/AttributeSaveInfo.h"
#include "game/player/GearInfo.h"

// Talents and gear: a view built from the stored lists ("talent_info" and "gear_info" in the encrypted
// store). Every change is stored and flushed at once, so each manager built sees the current state.
class AttributeManager {
public:
    static constexpr int TALENT_COUNT = 8;
    static constexpr int EQUIP_COUNT = 5;
    static constexpr const char* TALENT_INFO = "talent_info";
    static constexpr const char* GEAR_INFO = "gear_info";

    // A new manager each time, built from the stored lists (a fresh install stores the defaults).
    static AttributeManager Instance();

    std::vector<std::shared_ptr<AttributeModel>> allAttributeModels;
    std::vector<AttributeInfo> allTalents;
    std::vector<GearInfo> allGear;
    std::vector<AttributeSaveInfo> allTalentSaveInfos;
    std::vector<AttributeSaveInfo> allGearSaveInfos;
    // The gear id worn in each slot; -1 for an empty slot.
    std::array<int, EQUIP_COUNT> equipPos{-1, -1, -1, -1, -1};

    const std::vector<AttributeInfo>& AllTalents() const { return allTalents; }
    const std::vector<GearInfo>& AllGear() const { return allGear; }

    // One level more, stored and flushed; nothing (and nothing stored) for an unknown id.
    AttributeInfo* UpgradeTalent(int id);
    GearInfo* UpgradeGear(int id);

    // The slot a piece goes to: a weapon slot 0; other gear the first free slot 1 … 4, else slot 1.
    int GetGearEquipPos(const GearInfo& gear) const;
    // Wears the piece in `pos` (-1 takes it off), stored and flushed.
    void EquipGear(int id, int pos);
    // The piece worn in `pos`, or nothing.
    GearInfo* GetRemoveGear(int pos);

    static float GetListTotalValueByType(const std::vector<AttributeInfo>& talents, AttributeType type);
    float GetGearValueByType(AttributeType type) const;
    float GetTalentAndGearValue(AttributeType type) const;
    // The talent plus gear sum of every attribute, zeros included.
    AttributeData GetAllAttributeData() const;

private:
    AttributeManager();

    void LoadTalents();
    void LoadGear();
    void StoreTalents();
    void StoreGear();
};
