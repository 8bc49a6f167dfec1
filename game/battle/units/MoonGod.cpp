/*
 * Casts an area skill that also slows. ReleaseSkill only asks for a point; ShowEffect then starts
 * the area effect with the damage made in InitData and runs the base cast. The units hit come back
 * through a callback to AddIceSlowBuff.
 */
#include "game/battle/units/MoonGod.h"

#include "engine/core/Object.h"
#include "game/battle/HeroSkillArea.h"
#include "game/battle/HeroSkillManager.h"
#include "game/battle/IceBuff.h"

void MoonGod::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    ShooterAnimHero::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
    skillDamage = HeroSkillManager::CreateSkillDamage(*this);
}

void MoonGod::ReleaseSkill(int /*index*/, float mpCost) {
    // The hero may be gone when the point arrives, so the callback checks a Ref.
    engine::Ref<MoonGod> self(this);
    HeroSkillArea::ChoosePoint(*this, [self, mpCost](engine::Vector3 pos) {
        if (MoonGod* h = self.get())
            h->ShowEffect(pos, mpCost);
    });
}

void MoonGod::ShowEffect(engine::Vector3 pos, float mpCost) {
    engine::Ref<MoonGod> self(this);
    HeroSkillArea::ShowAreaEffect(*this, SKILL_EFFECT_NAME, pos, SKILL_RANGE, skillDamage, SKILL_START_TIME,
                                  [self](const std::vector<SoldierBase*>& hit) {
                                      if (MoonGod* h = self.get())
                                          h->AddIceSlowBuff(hit);
                                  });
    ShooterAnimHero::ReleaseSkill(0, mpCost);
}

void MoonGod::AddIceSlowBuff(const std::vector<SoldierBase*>& hitSoldier) {
    for (SoldierBase* s : hitSoldier) {
        // The hit itself may have killed a unit, so each is checked again.
        if (!s || s->isDead || !s->CanBeHit())
            continue;
        // A unit that already has an IIceBuffer keeps it; the slow neither stacks nor starts anew.
        if (s->HasBuff<IIceBuffer>())
            continue;
        s->AddBuff<IceBuff>();
    }
}
