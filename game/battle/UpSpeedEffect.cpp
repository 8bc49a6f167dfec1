/*
 * Reflects the aura with its base's fields and none of its own.
 */
#include "game/battle/UpSpeedEffect.h"

#include "engine/template/TypeRegistry.h"

void UpSpeedEffect::Reflect(engine::TypeBuilder<UpSpeedEffect>& t) {
    t.Base<BaseEffect>();
}
