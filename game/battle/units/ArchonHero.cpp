/*
 * Casts in two steps: a point is chosen first, then the area effect is shown there and the base
 * cast runs.
 */
#include "game/battle/units/ArchonHero.h"

#include "engine/core/Object.h"
#include "game/battle/HeroSkillArea.h"
#include "game/battle/HeroSkillManager.h"

void ArchonHero::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    ShooterAnimHero::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
    skillDamage = HeroSkillManager::CreateSkillDamage(*this);
}

void ArchonHero::ReleaseSkill(int /*index*/, float mpCost) {
    // The answer may come after the hero is gone, so the callback holds a Ref and checks it.
    engine::Ref<ArchonHero> self(this);
    HeroSkillArea::ChoosePoint(*this, [self, mpCost](engine::Vector3 pos) {
        if (ArchonHero* h = self.get())
            h->ShowEffect(pos, mpCost);
    });
}

void ArchonHero::ShowEffect(engine::Vector3 pos, float mpCost) {
    HeroSkillArea::ShowAreaEffect(*this, SKILL_EFFECT_NAME, pos, SKILL_RANGE, skillDamage, SKILL_START_TIME,
                                  {});
    // Runs only once a point is known, so an unanswered choice never reaches the base cast.
    ShooterAnimHero::ReleaseSkill(0, mpCost);
}
