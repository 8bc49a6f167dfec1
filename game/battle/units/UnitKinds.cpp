#include "game/battle/units/UnitKinds.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/TypeRegistry.h"
#include "game/battle/AnimHeroAnim.h"
#include "game/battle/AnimHeroBase.h"
#include "game/battle/AnimStateListener.h"
#include "game/battle/AtkIdleState.h"
#include "game/battle/ShooterAnimHero.h"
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
#include "game/data/StateResRef.h"
#include "game/ui/BloodStrand.h"

namespace {

using engine::TypeBuilder;
using engine::TypeDef;

// The declaration of component C under name; fields are added by the caller only the first time, so a type
// that another part of the game registered as well keeps one set of fields.
template <typename C> TypeDef* Declare(const std::string& name) {
    engine::RegisterComponent<C>(name);
    TypeDef& def = engine::TypeRegistry::Instance().Declare(typeid(C), name, true);
    return def.fields.empty() ? &def : nullptr;
}

// What every unit template sets on its unit: who may pick it, how it moves, how it dies, its bar and the
// part that turns.
template <typename C> void SoldierFields(TypeDef& def) {
    TypeBuilder<C>(def)
        .Field("isTarget", &SoldierBase::isTarget)
        .Field("OnlySetOneTarget", &SoldierBase::OnlySetOneTarget)
        .Field("unitType", &SoldierBase::unitType)
        .Field("hasDieAni", &SoldierBase::hasDieAni)
        .Field("moveSpeedRate", &SoldierBase::moveSpeedRate)
        .Field("bloodStrand", &SoldierBase::bloodStrand)
        .Field("body", &SoldierBase::body);
}

template <typename C> void ShooterFields(TypeDef& def) {
    SoldierFields<C>(def);
    TypeBuilder<C>(def)
        .Field("bulletPoint", &ShooterAnimHero::bulletPoint)
        .Field("bullet", &ShooterAnimHero::bullet)
        .Field("ballSpeed", &ShooterAnimHero::ballSpeed);
}

template <typename C> void Unit(const std::string& name) {
    if (TypeDef* def = Declare<C>(name))
        SoldierFields<C>(*def);
}

template <typename C> void Shooter(const std::string& name) {
    if (TypeDef* def = Declare<C>(name))
        ShooterFields<C>(*def);
}

// The engine registers its colliders and agents itself; the animator is registered here for the units.
void RegisterEngineParts() {
    using engine::Animator;
    if (TypeDef* def = Declare<Animator>("Animator"))
        TypeBuilder<Animator>(*def)
            .Field("controller", &Animator::controller)
            .Field("unscaledTime", &Animator::unscaledTime);
}

void RegisterUnitCoreParts() {
    if (TypeDef* def = Declare<AnimHeroAnim>("AnimHeroAnim"))
        TypeBuilder<AnimHeroAnim>(*def)
            .Field("animatorSpeed", &AnimHeroAnim::animatorSpeed)
            .Field("m_animator", &AnimHeroAnim::m_animator);
    if (TypeDef* def = Declare<BloodStrand>("BloodStrand"))
        TypeBuilder<BloodStrand>(*def)
            .Field("move", &BloodStrand::move)
            .Field("bgRenderer", &BloodStrand::bgRenderer)
            .Field("bloodStrand", &BloodStrand::bloodStrand)
            .Field("cdMask", &BloodStrand::cdMask)
            .Field("cdOriginWidth", &BloodStrand::cdOriginWidth)
            .Field("originWidth", &BloodStrand::originWidth)
            .Field("originHeight", &BloodStrand::originHeight);
    engine::RegisterComponent<StateResRef>("StateResRef");
    // Kinds without rules of their own use the bases as they are.
    Unit<AnimHeroBase>("AnimHeroBase");
    Shooter<ShooterAnimHero>("ShooterAnimHero");
    engine::StateMachineBehaviour::Register("AtkIdleState", [] { return std::make_unique<AtkIdleState>(); });
    engine::StateMachineBehaviour::Register("AnimStateListener",
                                            [] { return std::make_unique<AnimStateListener>(); });
}

void RegisterKinds() {
    Unit<InfantryHero>("InfantryHero");
    Unit<IronGuardSoldier>("IronGuardSoldier");
    Unit<NinjaSoldier>("NinjaSoldier");
    Unit<TemplarKnightSoldier>("TemplarKnightSoldier");
    Unit<OgreHero>("OgreHero");
    Unit<NecromancerSoldier>("NecromancerSoldier");
    Unit<MasterSoldier>("MasterSoldier");
    Unit<BombGoblinSoldier>("BombGoblinSoldier");
    Unit<DemonSoldier>("DemonSoldier");
    Unit<MagicApprenticeSoldier>("MagicApprenticeSoldier");
    Unit<BurrowSoldier>("BurrowSoldier");
    Unit<SoulHunterBoss>("SoulHunterBoss");
    Unit<MeteorGolemBoss>("MeteorGolemBoss");
    Unit<YechaBoss>("YechaBoss");
    Unit<UnDeadBoss>("UnDeadBoss");
    Unit<WolfManBoss>("WolfManBoss");
    Unit<AzraelBoss>("AzraelBoss");
    Unit<DieEragonBoss>("DieEragonBoss");
    Unit<ThunderKing>("ThunderKing");
    Unit<ElementalEnvoy>("ElementalEnvoy");
    Unit<Machinist>("Machinist");
    Unit<Alchemist>("Alchemist");
    Unit<FrostEarl>("FrostEarl");
    Unit<Dante>("Dante");
    Shooter<CatapultSoldier>("CatapultSoldier");
    Shooter<ArcherHero>("ArcherHero");
    Shooter<ArchonHero>("ArchonHero");
    Shooter<MoonGod>("MoonGod");
    Shooter<Zeus>("Zeus");
    Shooter<TarotMaster>("TarotMaster");
    Shooter<Dracula>("Dracula");
    Shooter<RobinHood>("RobinHood");
    Shooter<ApolloHero>("ApolloHero");
    if (TypeDef* def = Declare<ThunderKingSummon>("ThunderKingSummon")) {
        SoldierFields<ThunderKingSummon>(*def);
        TypeBuilder<ThunderKingSummon>(*def).Field("lifeTime", &ThunderKingSummon::lifeTime);
    }
    if (TypeDef* def = Declare<WallArcherHero>("WallArcherHero")) {
        ShooterFields<WallArcherHero>(*def);
        TypeBuilder<WallArcherHero>(*def).Field("upgradePs", &WallArcherHero::upgradePs);
    }
}

// The game library links every object file, so the kinds are known before any template loads.
const bool kRegistered = (UnitKinds::Register(), true);

} // namespace

void UnitKinds::Register() {
    static const bool done = [] {
        RegisterEngineParts();
        RegisterUnitCoreParts();
        RegisterKinds();
        return true;
    }();
    (void)done;
}

std::string UnitKinds::PrefabPath(const SoldierModel& model) {
    return PrefabPath(model.prefab);
}

std::string UnitKinds::PrefabPath(const std::string& prefab) {
    (void)kRegistered;
    return std::string(PREFAB_FOLDER) + prefab;
}
