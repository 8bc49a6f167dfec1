#include "game/battle/units/BombGoblinSoldier.h"

#include "engine/core/World.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitHooks.h"
#include "game/battle/units/UnitTargetRules.h"

void BombGoblinSoldier::FindLogic() {
    SetEnemy(UnitTargetRules::WallOnly(*this));
}

void BombGoblinSoldier::Attack(Damage damage) {
    AnimHeroBase::Attack(std::move(damage));
    OnDie();
}

void BombGoblinSoldier::OnDie() {
    // The strike and a lethal hit in the same frame would otherwise blow it up (and pay for it) twice.
    if (exploded_)
        return;
    exploded_ = true;
    // Dead before the controller hears of it: its win check runs now, while the object still exists.
    isDead = true;
    const engine::Vector3 p = transform()->position();
    if (UnitHooks::showEffect)
        UnitHooks::showEffect(BOMB_EFFECT, engine::Vector3(p.x, BOMB_EXP_HEIGHT, p.z), nullptr,
                              BOMB_EXP_SCALE);
    if (BattleManager* bm = BattleManager::Current())
        bm->OnDie(this);
    SetState(ERoleState::End);
    engine::Destroy(gameObject());
}
