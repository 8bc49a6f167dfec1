/*
 * Builds a hero's skill from the skill table and turns its value into area damage or battle-wide
 * bonuses. InitHeroSkill has to come first, because the other steps read the skill from the hero:
 * without one, the damage has zero attack and no bonus is added.
 */
#include "game/battle/HeroSkillManager.h"

#include "engine/core/Transform.h"
#include "game/battle/BattleManager.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/UnitHooks.h"
#include "game/data/HeroSkillModel.h"
#include "game/data/Table.h"
#include "game/player/AttributeData.h"

std::shared_ptr<HeroSkillInfo> HeroSkillManager::GetHeroSkill(int skillId, int level) const {
    auto table = Tessel::Table::Table<HeroSkillModel>::Ins();
    if (!table)
        return nullptr;
    std::shared_ptr<HeroSkillModel> model = table->GetModel(skillId);
    if (!model)
        return nullptr;
    return std::make_shared<HeroSkillInfo>(std::move(model), level);
}

void HeroSkillManager::InitHeroSkill(SoldierBase& hero) {
    const int skillId = hero.soldierModel ? hero.soldierModel->skillId : 0;
    // Skill id 0 means no skill; the assignment then clears any skill the hero had.
    hero.heroSkillInfo = skillId != 0 ? Instance().GetHeroSkill(skillId, hero.soldierData.heroLv) : nullptr;
}

Damage HeroSkillManager::CreateSkillDamage(SoldierBase& hero) {
    Damage d;
    d.valid = true;
    d.damageRole = &hero;
    d.damageSource = hero.gameObject();
    d.crit = false;
    const float value = hero.HeroSkillInfo() ? hero.HeroSkillInfo()->value : 0.0f;
    // An attack of 15 with a skill value of 1.5 gives 22.5, stored as 22.
    d.atk = static_cast<float>(static_cast<int>(hero.Atk() * value));
    return d;
}

void HeroSkillManager::AddBattleBonus(SoldierBase& hero, AttributeType type) {
    BattleManager* bm = BattleManager::Current();
    const ::HeroSkillInfo* skill = hero.HeroSkillInfo();
    if (!bm || !skill)
        return;
    // The battle's own copy of the totals: the player's talents and gear are not changed.
    if (!bm->attributeData)
        bm->attributeData = std::make_shared<AttributeData>();
    // While the kill rates are not yet taken, adding to the total is enough. Afterwards a change
    // to the total would no longer reach them, so gold and experience bonuses are also added to
    // their rate directly.
    bm->attributeData->AddAttribute(type, skill->value);
    if (!bm->killRatesTaken)
        return;
    if (type == AttributeType::BonusGold)
        bm->killCoinRate += skill->value;
    else if (type == AttributeType::BonusExp)
        bm->killExpRate += skill->value;
}

void HeroSkillManager::ShowCastEffect(const SoldierBase& hero, const char* effectName) {
    // With no hook installed nothing is shown. The null parent means the effect stays where the
    // hero stood at the cast.
    if (UnitHooks::showEffect)
        UnitHooks::showEffect(effectName, hero.transform()->position(), nullptr, 1);
}
