/*
 * Registers the unit components and animator state behaviours under the names that templates and
 * controllers use. The work sits in one function, run by this file's own static initialiser and
 * open to explicit calls.
 */
#include "game/battle/UnitCoreTypes.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/TypeRegistry.h"
#include "game/battle/AnimHeroAnim.h"
#include "game/battle/AnimHeroBase.h"
#include "game/battle/AnimStateListener.h"
#include "game/battle/AtkIdleState.h"
#include "game/battle/EmptyAnim.h"
#include "game/battle/ShieldBuff.h"
#include "game/battle/ShooterAnimHero.h"
#include "game/battle/SoldierBase.h"
#include "game/ui/BloodStrand.h"

void RegisterUnitCoreTypes() {
    // A local static is initialised once, on the first call, so later calls register nothing
    // again, even if another file's initialiser got here first.
    static const bool done = [] {
        engine::RegisterComponent<SoldierBase>("SoldierBase");
        engine::RegisterComponent<AnimHeroBase>("AnimHeroBase");
        engine::RegisterComponent<ShooterAnimHero>("ShooterAnimHero");
        engine::RegisterComponent<AnimHeroAnim>("AnimHeroAnim");
        engine::RegisterComponent<EmptyAnim>("EmptyAnim");
        engine::RegisterComponent<BloodStrand>("BloodStrand");
        engine::RegisterComponent<ShieldBuff>("ShieldBuff");
        // Behaviours are registered with a factory, which makes a new object at each call.
        engine::StateMachineBehaviour::Register(AnimStateListener::TYPE_NAME,
                                                [] { return std::make_unique<AnimStateListener>(); });
        engine::StateMachineBehaviour::Register(AtkIdleState::TYPE_NAME,
                                                [] { return std::make_unique<AtkIdleState>(); });
        return true;
    }();
    (void)done;
}

namespace {
// The comma expression runs the registration during static initialisation and yields true.
const bool kRegistered = (RegisterUnitCoreTypes(), true);
} // namespace
