#pragma once
#include <functional>
#include <vector>

#include "game/battle/BaseEffect.h"
#include "game/battle/Damage.h"

class SoldierBase;

// An effect that deals area damage once, a fixed time after it is shown: every computer-side unit within
// range of the effect's position takes the hit.
class AOEDamageEffect : public BaseEffect {
public:
    float range = 0;
    Damage damage;
    float startTime = 0;
    float damageTimer = 0;
    // True once the damage is dealt (and before any damage data is given).
    bool isDamaged = true;
    // Hears which units were reached.
    std::function<void(const std::vector<SoldierBase*>&)> onHitAction;

    // The effect lives at least until startTime.
    virtual void SetDamageData(float range, Damage damage, float startTime,
                               std::function<void(const std::vector<SoldierBase*>&)> onHitAction);
    virtual void OnDamage();
    void Update() override;

    static void Reflect(engine::TypeBuilder<AOEDamageEffect>& t);
};
