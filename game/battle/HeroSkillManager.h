#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "game/app/ClassSingleton.h"
#include "game/battle/Damage.h"
#include "game/data/AttributeType.h"

class HeroSkillInfo;
class SoldierBase;

// Where a hero's skill comes from: the skill table row at the hero's level.
class HeroSkillManager : public ClassSingleton<HeroSkillManager> {
public:
    // The skill skillId at level; none when the table has no such skill (or no skill table is loaded).
    std::shared_ptr<HeroSkillInfo> GetHeroSkill(int skillId, int level) const;

    // A hero's cast was committed (its MP and cooldown taken): the battle tallies and the tests listen.
    static inline engine::Event<SoldierBase*> onSkillCast;

    // Gives hero the skill its model names, at the hero's level; a model without a skill leaves none.
    static void InitHeroSkill(SoldierBase& hero);
    // The hit of an area skill: the hero's attack times the skill value, truncated toward zero, from the
    // hero and its object, never a critical hit. Made before the battle bonuses apply.
    static Damage CreateSkillDamage(SoldierBase& hero);
    // Adds hero's skill value to the battle's attribute total of type (the kill bonuses of the passive
    // heroes); when the battle has already turned its totals into kill rates, the rate takes it too.
    static void AddBattleBonus(SoldierBase& hero, AttributeType type);
    // The named effect at hero's feet, so a skill whose work lands elsewhere (or nowhere a player looks)
    // still shows on the hero who cast it.
    static void ShowCastEffect(const SoldierBase& hero, const char* effectName);

private:
    friend class ClassSingleton<HeroSkillManager>;
    HeroSkillManager() = default;
};
