/*
 * Builds the player's talents and gear by joining stored id and level records with rows of the
 * attribute table, and writes defaults when nothing usable is stored. Each piece lives twice, as a
 * playable object and as a save record, and a change updates both before the whole list is stored.
 * Gear adds a third view, the slot array, which must agree with the pieces' own positions. The
 * sums at the end read only the playable objects.
 */
#include "game/player/AttributeManager.h"

#include <string>

#include "engine/log/Log.h"
#include "game/data/Table.h"
#include "game/player/FileUtils.h"
#include "game/player/KVStorage.h"

namespace {

// The stored list under `key`: nothing when absent or empty. A text that is not such a list is kept under
// "<key>.corrupt" for rescue, logged, and counts as absent, so the game starts with fresh levels instead of
// failing.
std::optional<std::vector<AttributeSaveInfo>> ReadSaved(const char* key) {
    const std::string text = KVStorage::GetString(key, "");
    if (text.empty())
        return std::nullopt;
    try {
        return FileUtils::ParseToObject<std::vector<AttributeSaveInfo>>(text);
    } catch (const FileUtils::ParseError& e) {
        // The copy is made before returning, because the caller then stores default levels over
        // the original key.
        const std::string aside = std::string(key) + ".corrupt";
        KVStorage::SetString(aside, text);
        engine::Log::Error(std::string("stored ") + key + " cannot be read (" + e.what() + "); kept as " +
                           aside + " and started again");
        return std::nullopt;
    }
}

// Writes the manager's whole list, not one entry, so a manager kept around while another changes
// the same list would write its older values back.
void Store(const char* key, const std::vector<AttributeSaveInfo>& list) {
    KVStorage::SetString(key, FileUtils::ParseToJson(list));
    KVStorage::Flush();
}

} // namespace

AttributeManager AttributeManager::Instance() {
    return AttributeManager();
}

// The rows must be in place before either load: stored records are matched to them by id, and the
// defaults are made from them.
AttributeManager::AttributeManager() {
    if (auto table = Tessel::Table::Table<AttributeModel>::Ins(); table && table->Data)
        allAttributeModels = *table->Data;
    LoadTalents();
    LoadGear();
}

namespace {

// Returns the first row with the id. Each row is dereferenced, so the table may hold no null rows.
std::shared_ptr<AttributeModel> FindModel(const std::vector<std::shared_ptr<AttributeModel>>& models,
                                          int id) {
    for (const auto& m : models)
        if (m->id == id)
            return m;
    return nullptr;
}

} // namespace

void AttributeManager::LoadTalents() {
    if (auto saved = ReadSaved(TALENT_INFO)) {
        allTalentSaveInfos = std::move(*saved);
        // A record whose id has no table row gives no talent but stays in the save list, so the
        // next store keeps its level.
        for (const auto& entry : allTalentSaveInfos)
            if (auto model = FindModel(allAttributeModels, entry.id))
                allTalents.emplace_back(model, entry.level);
        return;
    }
    if (allAttributeModels.empty()) {
        // Storing an empty list now would hide the talents for good once the table is back.
        engine::Log::Error("the attribute table has no rows; talents are not set up");
        return;
    }
    // The table's order matters: its first TALENT_COUNT rows are talents and the rest gear. All
    // start at level 0, which means locked.
    for (size_t i = 0; i < allAttributeModels.size() && i < TALENT_COUNT; ++i) {
        allTalents.emplace_back(allAttributeModels[i], 0);
        allTalentSaveInfos.push_back({allAttributeModels[i]->id, 0, 0, -1});
    }
    StoreTalents();
}

void AttributeManager::LoadGear() {
    equipPos.fill(-1);
    if (auto saved = ReadSaved(GEAR_INFO)) {
        allGearSaveInfos = std::move(*saved);
        for (const auto& entry : allGearSaveInfos) {
            auto model = FindModel(allAttributeModels, entry.id);
            if (!model)
                continue;
            int pos = entry.pos;
            // Valid positions are -1 to 4. A stored 5 would index past the slot array, so the
            // piece is loaded as not worn; its save record keeps the 5 until EquipGear rewrites
            // it.
            if (pos >= EQUIP_COUNT || pos < -1) {
                engine::Log::Warn("gear " + std::to_string(entry.id) + " is stored in slot " +
                                  std::to_string(pos) + ", which does not exist; it is not worn");
                pos = -1;
            }
            allGear.emplace_back(model, entry.level, pos);
            if (pos >= 0)
                equipPos[static_cast<size_t>(pos)] = entry.id;
        }
        return;
    }
    // Nothing is stored here either, so a later manager can still set up the gear once the table
    // has rows.
    if (allAttributeModels.empty())
        return;
    // With 12 rows, those at index 8 to 11 become gear, locked and unworn.
    for (size_t i = TALENT_COUNT; i < allAttributeModels.size(); ++i) {
        allGear.emplace_back(allAttributeModels[i], 0, -1);
        allGearSaveInfos.push_back({allAttributeModels[i]->id, 0, 0, -1});
    }
    StoreGear();
}

void AttributeManager::StoreTalents() {
    Store(TALENT_INFO, allTalentSaveInfos);
}
void AttributeManager::StoreGear() {
    Store(GEAR_INFO, allGearSaveInfos);
}

namespace {

// The pointer leads into the list itself, so it is good only while the list is neither resized nor
// destroyed. The upgrade methods hand such pointers to their callers.
template <typename Info> Info* FindInfo(std::vector<Info>& list, int id) {
    for (auto& info : list)
        if (info.Id() == id)
            return &info;
    return nullptr;
}

AttributeSaveInfo* FindSaved(std::vector<AttributeSaveInfo>& list, int id) {
    for (auto& entry : list)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace

// Takes no payment and knows no top level; both are up to the caller. The first upgrade, from 0 to
// 1, unlocks the talent.
AttributeInfo* AttributeManager::UpgradeTalent(int id) {
    AttributeInfo* talent = FindInfo(allTalents, id);
    if (!talent)
        return nullptr;
    talent->SetLevel(talent->Level() + 1);
    // The save record is a separate copy of the level and has to be raised too, or the new level
    // would be lost on the next load.
    if (auto* saved = FindSaved(allTalentSaveInfos, id))
        saved->level += 1;
    StoreTalents();
    return talent;
}

GearInfo* AttributeManager::UpgradeGear(int id) {
    GearInfo* gear = FindInfo(allGear, id);
    if (!gear)
        return nullptr;
    gear->SetLevel(gear->Level() + 1);
    if (auto* saved = FindSaved(allGearSaveInfos, id))
        saved->level += 1;
    StoreGear();
    return gear;
}

// Only suggests a slot and changes nothing. With slots {7, 3, -1, 5, -1} a gear piece gets 2; with
// slots 1 to 4 all taken it gets 1. A weapon gets 0 even when that slot is in use.
int AttributeManager::GetGearEquipPos(const GearInfo& gear) const {
    switch (gear.UseType()) {
    case AttributeUseType::Weapon:
        return 0;
    case AttributeUseType::Gear:
        for (int slot = 1; slot < EQUIP_COUNT; ++slot)
            if (equipPos[static_cast<size_t>(slot)] == -1)
                return slot;
        return 1;
    default:
        return 1;
    }
}

void AttributeManager::EquipGear(int id, int pos) {
    if (pos < -1 || pos >= EQUIP_COUNT) {
        engine::Log::Warn("gear slot " + std::to_string(pos) + " does not exist");
        return;
    }
    GearInfo* gear = FindInfo(allGear, id);
    if (!gear)
        return;
    // The old slot is freed before the new one is set, so a piece moved from slot 2 to 4 is not
    // listed in both. For -1 this is the step that empties the slot.
    for (int& worn : equipPos)
        if (worn == id)
            worn = -1;
    gear->equippedPos = pos;
    if (pos >= 0)
        equipPos[static_cast<size_t>(pos)] = id;
    if (auto* saved = FindSaved(allGearSaveInfos, id))
        saved->pos = pos;
    StoreGear();
}

// Only finds the piece; EquipGear with -1 takes it off. Unworn pieces hold position -1, so without
// the check for negative slots the search would return one of them.
GearInfo* AttributeManager::GetRemoveGear(int pos) {
    if (pos < 0)
        return nullptr;
    for (auto& gear : allGear)
        if (gear.equippedPos == pos)
            return &gear;
    return nullptr;
}

// The unlock test is needed because a level 0 talent already has its start value as CurValue and
// would otherwise count.
float AttributeManager::GetListTotalValueByType(const std::vector<AttributeInfo>& talents,
                                                AttributeType type) {
    float sum = 0;
    for (const auto& t : talents)
        if (t.IsUnlock() && t.AttributeType() == type)
            sum += t.CurValue();
    return sum;
}

// Gear has to be both unlocked and worn to count; an upgraded piece in no slot adds nothing.
float AttributeManager::GetGearValueByType(AttributeType type) const {
    float sum = 0;
    for (const auto& g : allGear)
        if (g.IsUnlock() && g.equippedPos >= 0 && g.AttributeType() == type)
            sum += g.CurValue();
    return sum;
}

float AttributeManager::GetTalentAndGearValue(AttributeType type) const {
    return GetListTotalValueByType(allTalents, type) + GetGearValueByType(type);
}

// The result is a snapshot taken now; later upgrades or gear changes do not reach it.
AttributeData AttributeManager::GetAllAttributeData() const {
    AttributeData data;
    for (const auto& entry : kAttributeTypeNames) {
        const auto type = static_cast<AttributeType>(entry.value);
        data.AddAttribute(type, GetTalentAndGearValue(type));
    }
    return data;
}
