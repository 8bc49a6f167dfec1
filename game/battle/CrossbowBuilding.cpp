#include "game/battle/CrossbowBuilding.h"

#include "engine/template/TypeRegistry.h"

CrossbowBuilding::CrossbowBuilding() {
    attacker = true;
    bulletSpeed = 30;
}

void CrossbowBuilding::Reflect(engine::TypeBuilder<CrossbowBuilding>& t) {
    t.Base<ShooterBuilding>().Field("rotateBody", &CrossbowBuilding::rotateBody);
}

void CrossbowBuilding::Awake() {
    ShooterBuilding::Awake();
    if (rotateBody)
        body = rotateBody;
}

void CrossbowBuilding::OnAttacking() {
    // The bow follows its target whatever the building's own turning flag says.
    AnimHeroBase::Towards(true);
}
