/*
 * Makes the unit classes known under the names that templates use, and builds the path a unit's
 * template is loaded from. A constant at namespace scope runs Register as the program starts, and
 * a local static inside it keeps the work to a single run. Shared core types and the animator are
 * registered first, then the kinds.
 */
#include "game/battle/units/UnitKinds.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/TypeRegistry.h"
#include "game/battle/UnitCoreTypes.h"
#include "game/battle/units/Alchemist.h"
#include "game/battle/units/ApolloHero.h"
#include "game/battle/units/ArcherHero.h"
#include "game/battle/units/ArchonHero.h"
#include "game/battle/units/AzraelBoss.h"
#include "game/battle/units/BombGoblinSoldier.h"
#include "game/battle/units/BurrowSoldier.h"
#include "game/battle/units/CatapultSoldier.h"
#include "game/battle/units/Dante.h"
#include "game/battle/units/DemonSoldier.h"
#include "game/battle/units/DieEragonBoss.h"
#include "game/battle/units/Dracula.h"
#include "game/battle/units/ElementalEnvoy.h"
#include "game/battle/units/FrostEarl.h"
#include "game/battle/units/InfantryHero.h"
#include "game/battle/units/IronGuardSoldier.h"
#include "game/battle/units/Machinist.h"
#include "game/battle/units/MagicApprenticeSoldier.h"
#include "game/battle/units/MasterSoldier.h"
#include "game/battle/units/MeteorGolemBoss.h"
#include "game/battle/units/MoonGod.h"
#include "game/battle/units/NecromancerSoldier.h"
#include "game/battle/units/NinjaSoldier.h"
#include "game/battle/units/OgreHero.h"
#include "game/battle/units/RobinHood.h"
#include "game/battle/units/SoulHunterBoss.h"
#include "game/battle/units/TarotMaster.h"
#include "game/battle/units/TemplarKnightSoldier.h"
#include "game/battle/units/ThunderKing.h"
#include "game/battle/units/ThunderKingSummon.h"
#include "game/battle/units/UnDeadBoss.h"
#include "game/battle/units/WallArcherHero.h"
#include "game/battle/units/WolfManBoss.h"
#include "game/battle/units/YechaBoss.h"
#include "game/battle/units/Zeus.h"
#include "game/data/SoldierModel.h"
#include "game/ui/BloodStrand.h"

namespace {

// Unit templates name the animator that plays their controller.
void RegisterAnimator() {
    using engine::Animator;
    // A filled add slot means Animator is already registered, so its fields are not listed a
    // second time. def is a reference, so the fields added below land on the registry's own entry.
    engine::TypeDef& def = engine::TypeRegistry::Instance().Declare(typeid(Animator), "Animator", true);
    if (def.add)
        return;
    engine::RegisterComponent<Animator>("Animator");
    // Just these two values can be set from a template through this entry; another Animator member
    // would need its own Field call.
    engine::TypeBuilder<Animator>(def)
        .Field("controller", &Animator::controller)
        .Field("unscaledTime", &Animator::unscaledTime);
}

} // namespace

// The work sits in the initialiser of a local static, which C++ runs once even when several
// threads arrive together; later calls skip it. A new unit class needs its include and its own
// line here, and the string must match the name its templates use, so changing one breaks the
// templates that carry the old name.
void UnitKinds::Register() {
    static const bool done = [] {
        // Comes ahead of the kinds, so that the shared types they build on are already known.
        RegisterUnitCoreTypes();
        RegisterAnimator();
        // Each kind takes the authored fields of its base (and its own, where it has any).
        engine::RegisterComponent<InfantryHero>("InfantryHero");
        engine::RegisterComponent<IronGuardSoldier>("IronGuardSoldier");
        engine::RegisterComponent<NinjaSoldier>("NinjaSoldier");
        engine::RegisterComponent<TemplarKnightSoldier>("TemplarKnightSoldier");
        engine::RegisterComponent<OgreHero>("OgreHero");
        engine::RegisterComponent<NecromancerSoldier>("NecromancerSoldier");
        engine::RegisterComponent<MasterSoldier>("MasterSoldier");
        engine::RegisterComponent<BombGoblinSoldier>("BombGoblinSoldier");
        engine::RegisterComponent<DemonSoldier>("DemonSoldier");
        engine::RegisterComponent<MagicApprenticeSoldier>("MagicApprenticeSoldier");
        engine::RegisterComponent<BurrowSoldier>("BurrowSoldier");
        engine::RegisterComponent<SoulHunterBoss>("SoulHunterBoss");
        engine::RegisterComponent<MeteorGolemBoss>("MeteorGolemBoss");
        engine::RegisterComponent<YechaBoss>("YechaBoss");
        engine::RegisterComponent<UnDeadBoss>("UnDeadBoss");
        engine::RegisterComponent<WolfManBoss>("WolfManBoss");
        engine::RegisterComponent<AzraelBoss>("AzraelBoss");
        engine::RegisterComponent<DieEragonBoss>("DieEragonBoss");
        engine::RegisterComponent<ThunderKing>("ThunderKing");
        engine::RegisterComponent<ElementalEnvoy>("ElementalEnvoy");
        engine::RegisterComponent<Machinist>("Machinist");
        engine::RegisterComponent<Alchemist>("Alchemist");
        engine::RegisterComponent<FrostEarl>("FrostEarl");
        engine::RegisterComponent<Dante>("Dante");
        engine::RegisterComponent<CatapultSoldier>("CatapultSoldier");
        engine::RegisterComponent<ArcherHero>("ArcherHero");
        engine::RegisterComponent<ArchonHero>("ArchonHero");
        engine::RegisterComponent<MoonGod>("MoonGod");
        engine::RegisterComponent<Zeus>("Zeus");
        engine::RegisterComponent<TarotMaster>("TarotMaster");
        engine::RegisterComponent<Dracula>("Dracula");
        engine::RegisterComponent<RobinHood>("RobinHood");
        engine::RegisterComponent<ApolloHero>("ApolloHero");
        // The guards are registered like any other kind because the Thunder King creates them from
        // ordinary soldier data; their lifeTime is an authored field.
        engine::RegisterComponent<ThunderKingSummon>("ThunderKingSummon");
        // Adds upgradePs, the flash to play on a refresh, to the fields of the shooter base.
        engine::RegisterComponent<WallArcherHero>("WallArcherHero");
        // The value carries no result; it gives the static something to hold, which is what makes
        // the block run once.
        return true;
    }();
    (void)done;
}

namespace {
// The game library links every object file, so the kinds are known before any template loads.
const bool kRegistered = (UnitKinds::Register(), true);
} // namespace

// Uses the model's prefab name alone and leaves the joining to the overload below.
std::string UnitKinds::PrefabPath(const SoldierModel& model) {
    return PrefabPath(model.prefab);
}

// Joins the two parts without looking whether such a template exists: "Knight" gives
// "Prefabs/Units/Knight", and an empty name gives the folder alone.
std::string UnitKinds::PrefabPath(const std::string& prefab) {
    (void)kRegistered;
    return std::string(PREFAB_FOLDER) + prefab;
}
