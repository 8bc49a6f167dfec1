/*
 * Passes pointer enter and exit on to cancelAction, which MoveSkill::Show installs; while no
 * callback is set, both events do nothing.
 */
#include "game/battle/MoveSkillCancel.h"

#include "engine/template/TypeRegistry.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<MoveSkillCancel>("MoveSkillCancel"), true);
} // namespace

void MoveSkillCancel::Reflect(engine::TypeBuilder<MoveSkillCancel>& /*t*/) {
    (void)kRegistered;
}

void MoveSkillCancel::OnPointerEnter(engine::PointerEventData& /*eventData*/) {
    if (cancelAction)
        cancelAction(true);
}

void MoveSkillCancel::OnPointerExit(engine::PointerEventData& /*eventData*/) {
    if (cancelAction)
        cancelAction(false);
}
