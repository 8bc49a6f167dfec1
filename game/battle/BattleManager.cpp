/*
 * Keeps the attacking and defending units of a battle in two lists and applies battle-wide
 * effects: area damage, defence reduction, wall archer buffs and hero cooldowns. Awake empties the
 * lists and clears the flags, and Start puts StartBattle off through a routine, after which the
 * bonus rates are added. List entries can lose their unit at any time, so they are checked before
 * use. Which list a unit belongs to depends on both its side and the kind of level.
 */
#include "game/battle/BattleManager.h"

#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/battle/AtkSpeedBuff.h"
#include "game/battle/AttackBuff.h"
#include "game/battle/BaseEffect.h"
#include "game/battle/DefenceDeBuff.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/UnitHooks.h"
#include "game/battle/WallBuilding.h"
#include "game/data/IDS.h"
#include "game/ui/BloodStrand.h"

#include "game/player/AttributeData.h"
#include "game/player/LevelManager.h"

namespace {
// Takes a Ref, not a pointer, because the manager may be destroyed during the wait; the reference
// is checked again afterwards.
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
    // Added rather than assigned, so a bonus that a building has already put into a rate is kept.
    killExpRate += GetAttributeByType(AttributeType::BonusExp);
    killCoinRate += GetAttributeByType(AttributeType::BonusGold);
    killRatesTaken = true;
}

void BattleManager::OnDie(SoldierBase* soldier) {
    if (soldier)
        RemoveFrom(SideListOf(soldier), soldier);
}

void BattleManager::GameOver(bool win, bool /*isBossLevel*/, bool /*isAttack*/) {
    // Sent on every call, even after the end, so receivers have to cope with repeats, as
    // ArcherTowerBuilding does with its state check.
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
    // These two types are never applied as a rate: their values pass through AddAttributeByType
    // unchanged, as does everything without attribute data.
    return type != AttributeType::CastleTotalHpAdd && type != AttributeType::MpTotalAdd && attributeData;
}

void BattleManager::AddAttributeByType(AttributeType type, float& value) const {
    if (CheckExitAndRateType(type))
        value = value * (1 + GetAttributeByType(type));
}

void BattleManager::AddAttributeByType(AttributeType type, int& value) const {
    // The cast cuts the fraction off: 15 with a bonus of 0.1 gives 16, and 5 stays 5.
    if (CheckExitAndRateType(type))
        value = static_cast<int>(static_cast<float>(value) * (1 + GetAttributeByType(type)));
}

std::vector<SoldierBase*> BattleManager::OnAOEDamageHappen(engine::Vector3 centre, float range,
                                                           const Damage& damage) {
    std::vector<SoldierBase*> hit;
    // Copied because a unit that dies from the hit can be taken out of attackSoldiers by OnDie,
    // which would invalidate a loop over the list itself.
    const SideList snapshot = attackSoldiers;
    for (const auto& ref : snapshot)
        if (SoldierBase* s = ref.get())
            if (s->OnEnemyAOEInjured(centre, range, damage))
                hit.push_back(s);
    return hit;
}

void BattleManager::AddDefenceDeBuff(float value) {
    const SideList snapshot = attackSoldiers;
    for (const auto& ref : snapshot) {
        SoldierBase* s = ref.get();
        if (!s)
            continue;
        s->AddBuff<DefenceDeBuff>([value](DefenceDeBuff* b) { b->SetReduceDefence(value); });
        if (UnitHooks::showEffect) {
            BloodStrand* bar = s->Bar();
            const engine::Vector3 at = bar ? bar->transform()->position() : s->transform()->position();
            UnitHooks::showEffect("FearEffect", at, s->transform(), 1);
        }
    }
}

std::vector<SoldierBase*> BattleManager::WallArchers() const {
    std::vector<SoldierBase*> out;
    SoldierBase* wall = wallBuilding.get();
    if (!wall)
        return out;
    // A WallBuilding lists its archers itself; under any other wall they are found by hero id
    // among the child units, leaving out the wall.
    if (auto* castle = dynamic_cast<WallBuilding*>(wall)) {
        for (const auto& ref : castle->archers)
            if (SoldierBase* s = ref.get())
                out.push_back(s);
        return out;
    }
    for (SoldierBase* s : wall->GetComponentsInChildren<SoldierBase>(true))
        if (s != wall && IDS::WallArcher(s->soldierData.heroId))
            out.push_back(s);
    return out;
}

namespace {
// The archers' aura lasts as long as their buff.
void ShowAura(const char* name, SoldierBase* archer, float duration) {
    if (!UnitHooks::showEffect)
        return;
    if (auto* effect = dynamic_cast<BaseEffect*>(
            UnitHooks::showEffect(name, archer->transform()->position(), nullptr, 1)))
        effect->ChangeDuration(duration);
}
} // namespace

void BattleManager::AddWallArcherAttack(float value, float duration) {
    for (SoldierBase* archer : WallArchers()) {
        archer->AddBuff<AttackBuff>([value, duration](AttackBuff* b) { b->SetValue(value, duration); });
        ShowAura("UpAttackEffect", archer, duration);
    }
}

void BattleManager::AddWallArcherAttackSpeed(float value, float duration) {
    for (SoldierBase* archer : WallArchers()) {
        archer->AddBuff<AtkSpeedBuff>([value, duration](AtkSpeedBuff* b) { b->SetValue(value, duration); });
        ShowAura("UpSpeedEffect", archer, duration);
    }
}

std::vector<SoldierBase*> BattleManager::ReduceHeroCd(float value) {
    // The heroes standing on deployment positions are the ones whose bar is a cooldown bar: the position
    // makes it one when the battle starts.
    std::vector<SoldierBase*> raised;
    engine::World* world = engine::World::Current();
    if (!world)
        return raised;
    for (SoldierBase* s : world->FindObjectsOfType<SoldierBase>())
        if (IDS::Hero(s->soldierData.heroId))
            if (BloodStrand* bar = s->Bar(); bar && bar->isCD) {
                bar->ReduceHp(-value);
                raised.push_back(s);
            }
    return raised;
}

BattleManager* BattleManager::Current() {
    // Asks hasIns first, so without a manager the caller gets null and must check for it.
    return hasIns() ? Instance() : nullptr;
}

bool BattleManager::IsAttackLevel() {
    return LevelManager::isAttack;
}

BattleManager::SideList& BattleManager::SideListOf(const SoldierBase* e) {
    // On an attack level enemies defend (true == true); on other levels they attack (true ==
    // false), and the player's units take the other list.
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
    // A null unit would match an entry whose object is gone, so AddUnique rules null out first.
    return std::any_of(list.begin(), list.end(),
                       [unit](const engine::Ref<SoldierBase>& r) { return r.get() == unit; });
}

void BattleManager::AddUnique(SideList& list, SoldierBase* unit) {
    if (unit && !Contains(list, unit))
        list.emplace_back(unit);
}

float BattleManager::GameSpeed() {
    return engine::Time::timeScale();
}

void BattleManager::SetGameSpeed(float speed) {
    // Applies to what is counted in deltaTime: at speed 2 a 4 s attack buff is over after 2 s of
    // real time.
    engine::Time::SetTimeScale(speed);
}
