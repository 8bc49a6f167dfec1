#pragma once
#include "game/battle/ShooterBuilding.h"

// A fast-shooting tower whose bow turns after its target every frame while it attacks.
class CrossbowBuilding : public ShooterBuilding {
public:
    CrossbowBuilding();
    // The part that turns; it becomes the unit's body.
    engine::Ref<engine::Transform> rotateBody;

    void Awake() override;
    void OnAttacking() override;

    static void Reflect(engine::TypeBuilder<CrossbowBuilding>& t);
};
