#include "game/battle/HeroSkillArea.h"

#include <utility>

#include "game/app/Reg.h"
#include "game/app/Timer.h"
#include "game/battle/AOEDamageEffect.h"
#include "game/battle/AnimHeroBase.h"
#include "game/battle/BattleManager.h"
#include "game/battle/MoveSkill.h"
#include "game/battle/UnitHooks.h"

bool HeroSkillArea::ChoosePoint(AnimHeroBase& hero, std::function<void(engine::Vector3)> cast) {
    const bool hasTarget = hero.Enemy() != nullptr;
    MoveSkill* chooser = MoveSkill::Current();
    // A tap in automatic battle without a target still lets the player choose.
    if (hasTarget && (Core::Reg::IsAutoBattle || !chooser)) {
        cast(hero.GetAutoSkillPos());
        return true;
    }
    if (!chooser)
        return false;
    engine::Ref<SoldierBase> self(&hero);
    chooser->Show([self, cast = std::move(cast)](engine::Vector3 pos) {
        // The hero may have gone while the battle was paused (its scene unloaded).
        if (self.get())
            cast(pos);
    });
    return true;
}

void HeroSkillArea::ShowAreaEffect(SoldierBase& hero, const std::string& name, engine::Vector3 pos,
                                   float range, const Damage& damage, float startTime, HitAction onHit) {
    engine::Behaviour* shown = UnitHooks::showEffect ? UnitHooks::showEffect(name, pos, nullptr, 1) : nullptr;
    if (auto* area = dynamic_cast<AOEDamageEffect*>(shown)) {
        area->SetDamageData(range, damage, startTime, std::move(onHit));
        return;
    }
    // No area effect to carry the hit: it lands on time all the same.
    Timer::Schedule(
        startTime,
        [pos, range, damage, onHit = std::move(onHit)] {
            BattleManager* bm = BattleManager::Current();
            if (!bm)
                return;
            std::vector<SoldierBase*> hit = bm->OnAOEDamageHappen(pos, range, damage);
            if (onHit)
                onHit(hit);
        },
        &hero);
}
