#pragma once
#include "game/battle/ShooterBuilding.h"

// A tower that lobs stones at the ground where its target stands; they splash like cannon balls. It leaves
// the wall's attackers for any enemy within its range.
class CatapultDefenseBuilding : public ShooterBuilding {
public:
    CatapultDefenseBuilding();
    // The part that turns; it becomes the unit's body.
    engine::Ref<engine::Transform> rotateBody;

    void Awake() override;
    // Aims at ground level, then shoots.
    void Attack(Damage damage) override;
    void OnBallAttacked(Bullet* bullet, SoldierBase* enemy, Damage damage) override;
    void FindLogic() override;

    static void Reflect(engine::TypeBuilder<CatapultDefenseBuilding>& t);
};
