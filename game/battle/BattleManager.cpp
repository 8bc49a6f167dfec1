#include "game/battle/BattleManager.h"

#include <algorithm>

#include "engine/core/Routine.h"
#include "game/battle/SoldierBase.h"

#include "game/player/AttributeData.h"
#include "game/player/LevelManager.h"

namespace {
engine::Routine StartNextFrame(engine::Ref<BattleManager> self) {
    co_await engine::WaitForSeconds{0};
    if (BattleManager* m = self.get())
        m->StartBattle();
}
} // namespace

void BattleManager::Awake() {
    if (engine::Transform* parent = transform()->parent())
        if (engine::Transform* pos = parent->Find("createSoldierPos"))
            createSoldierPos = pos;
    defenceSoldiers.clear();
    attackSoldiers.clear();
    startBattle = false;
    isGameEnd = false;
}

void BattleManager::Start() {
    StartCoroutine(StartNextFrame(engine::Ref<BattleManager>(this)));
}

void BattleManager::StartBattle() {
    isGameEnd = false;
    startBattle = true;
    killExpRate += GetAttributeByType(AttributeType::BonusExp);
    killCoinRate += GetAttributeByType(AttributeType::BonusGold);
}

void BattleManager::OnDie(SoldierBase* soldier) {
    if (soldier)
        RemoveFrom(SideListOf(soldier), soldier);
}

void BattleManager::GameOver(bool win, bool /*isBossLevel*/, bool /*isAttack*/) {
    BroadcastOver(win);
    if (isGameEnd)
        return;
    isGameEnd = true;
    startBattle = false;
}

float BattleManager::GetAttributeByType(AttributeType type) const {
    return attributeData ? attributeData->GetValueByType(type) : 0.0f;
}

bool BattleManager::CheckExitAndRateType(AttributeType type) const {
    return type != AttributeType::CastleTotalHpAdd && type != AttributeType::MpTotalAdd && attributeData;
}

void BattleManager::AddAttributeByType(AttributeType type, float& value) const {
    if (CheckExitAndRateType(type))
        value = value * (1 + GetAttributeByType(type));
}

void BattleManager::AddAttributeByType(AttributeType type, int& value) const {
    if (CheckExitAndRateType(type))
        value = static_cast<int>(static_cast<float>(value) * (1 + GetAttributeByType(type)));
}

std::vector<SoldierBase*> BattleManager::OnAOEDamageHappen(engine::Vector3 centre, float range,
                                                           const Damage& damage) {
    std::vector<SoldierBase*> hit;
    const SideList snapshot = attackSoldiers;
    for (const auto& ref : snapshot)
        if (SoldierBase* s = ref.get())
            if (s->OnEnemyAOEInjured(centre, range, damage))
                hit.push_back(s);
    return hit;
}

BattleManager* BattleManager::Current() {
    return hasIns() ? Instance() : nullptr;
}

bool BattleManager::IsAttackLevel() {
    return LevelManager::isAttack;
}

BattleManager::SideList& BattleManager::SideListOf(const SoldierBase* e) {
    return e->isEnemy == IsAttackLevel() ? defenceSoldiers : attackSoldiers;
}

BattleManager::SideList& BattleManager::OpposingListOf(const SoldierBase* e) {
    return e->isEnemy == IsAttackLevel() ? attackSoldiers : defenceSoldiers;
}

void BattleManager::RemoveFrom(SideList& list, const SoldierBase* unit) {
    // Also drops units whose objects are gone.
    std::erase_if(list, [unit](const engine::Ref<SoldierBase>& r) {
        SoldierBase* s = r.get();
        return !s || s == unit;
    });
}

bool BattleManager::Contains(const SideList& list, const SoldierBase* unit) {
    return std::any_of(list.begin(), list.end(),
                       [unit](const engine::Ref<SoldierBase>& r) { return r.get() == unit; });
}

void BattleManager::AddUnique(SideList& list, SoldierBase* unit) {
    if (unit && !Contains(list, unit))
        list.emplace_back(unit);
}
