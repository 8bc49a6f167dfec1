/*
 * Registers the type with its base's fields and adds none.
 */
#include "game/battle/ZeusSkillEffect.h"

#include "engine/template/TypeRegistry.h"

void ZeusSkillEffect::Reflect(engine::TypeBuilder<ZeusSkillEffect>& t) {
    t.Base<AOEDamageEffect>();
}
