/*
 * Takes named effect objects out of the effect cache, places them in the battle and plays them.
 * The Show methods share one path: Pop finds the wanted effect component and gives it a recycle
 * action, then the caller sets parent, scale and position and calls Play last. Unit code reaches
 * this path through the function hooks that InstallHooks fills in, so until that call those hooks
 * do not lead here. Type registration runs on its own during static initialization and again from
 * InstallHooks.
 */
#include "game/battle/GameEffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/template/TypeRegistry.h"
#include "game/battle/AOEDamageEffect.h"
#include "game/battle/ArcherTowerBuilding.h"
#include "game/battle/BarracksBuilding.h"
#include "game/battle/BaseEffect.h"
#include "game/battle/Bullet.h"
#include "game/battle/BulletEmitter.h"
#include "game/battle/CannonBuilding.h"
#include "game/battle/CatapultDefenseBuilding.h"
#include "game/battle/CityGate.h"
#include "game/battle/CrossbowBuilding.h"
#include "game/battle/KillCoinEffect.h"
#include "game/battle/MagicTowerFire.h"
#include "game/battle/MagicTowerIce.h"
#include "game/battle/TreeBuilding.h"
#include "game/battle/UnitHooks.h"
#include "game/battle/UpSpeedEffect.h"
#include "game/battle/WallBuilding.h"
#include "game/battle/WallLvItemActive.h"
#include "game/battle/WallLvItemMat.h"
#include "game/battle/ZeusSkillEffect.h"
#include "game/data/EffectCacheAsset.h"

namespace {
// Templates may name these types as soon as the game runs.
const bool kTypesRegistered = (GameEffectManager::RegisterTypes(), true);
} // namespace

// The component is looked up only after the object has left the cache, so a mismatch must push it
// back under the same name or the pool would lose it. Null means no cache, no object for the name,
// or an object without a T; callers check for it before touching the effect.
template <typename T> T* GameEffectManager::Pop(const std::string& name) {
    EffectCacheAsset* cache = EffectCacheAsset::Instance();
    engine::GameObject* go = cache ? cache->PopEffect(name) : nullptr;
    if (!go)
        return nullptr;
    T* effect = go->GetComponent<T>();
    if (!effect) {
        engine::Log::Error("effect \"" + name + "\" has no " + engine::ReadableTypeName(typeid(T)));
        cache->PushEffect(name, go);
        return nullptr;
    }
    // The callback keeps a Ref instead of the raw pointer and resolves it when it runs, because
    // the object may be gone by then; in that case recycling does nothing.
    engine::Ref<engine::GameObject> ref(go);
    effect->SetupRecycle([ref] {
        if (engine::GameObject* g = ref.get())
            if (auto* r = g->GetComponent<EffectRecycle>())
                r->Recycle();
    });
    return effect;
}

BaseEffect* GameEffectManager::ShowEffect(const std::string& name, engine::Vector3 position,
                                          engine::Transform* parent, float scale) {
    BaseEffect* effect = Pop<BaseEffect>(name);
    if (!effect)
        return nullptr;
    // The parent is set before the scale and position, so the values given here are applied under
    // the new parent and are not disturbed by the move.
    effect->transform()->SetParent(parent, true);
    effect->SetScale(scale);
    effect->transform()->SetPosition(position);
    effect->Play();
    return effect;
}

BaseEffect* GameEffectManager::ShowUpSpeedEffect(const std::string& name, engine::Vector3 position,
                                                 float /*t*/) {
    UpSpeedEffect* effect = Pop<UpSpeedEffect>(name);
    if (!effect)
        return nullptr;
    // Written on each show and before Play, so a reused object does not depend on the duration it
    // had before.
    effect->duration = UpSpeedEffect::SHOW_TIME;
    effect->transform()->SetParent(nullptr, true);
    effect->SetScale(1);
    effect->transform()->SetPosition(position);
    effect->Play();
    return effect;
}

BaseEffect* GameEffectManager::ShowKillCoinEffect(engine::Transform* target, int coin) {
    // Checked before Pop, so a missing target never takes an object out of the cache that would
    // then not be shown.
    if (!target)
        return nullptr;
    KillCoinEffect* effect = Pop<KillCoinEffect>(KILL_COIN_EFFECT);
    if (!effect)
        return nullptr;
    engine::Transform* t = effect->transform();
    t->SetParent(nullptr, true);
    // World axes stand in when there is no main camera, so the effect still gets a defined
    // rotation and offset.
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 forward = engine::Vector3::forward();
    engine::Vector3 right = engine::Vector3::right();
    if (engine::Camera* cam = engine::Camera::main()) {
        rotation = cam->transform()->rotation();
        forward = cam->transform()->forward();
        right = cam->transform()->right();
    }
    t->SetRotation(rotation);
    const engine::Vector3 at = target->position();
    // Subtracting forward moves the effect toward the viewer, and subtracting right moves it left.
    // With forward (0, 0, 1) and right (1, 0, 0), a target at (5, 2, 30) puts it at (4.8, 2, 20).
    t->SetPosition(at - forward * KILL_COIN_TOWARD_CAMERA - right * KILL_COIN_LEFT);
    // The effect is given the target's own position, not the shifted one, and has its data before
    // Setup and Play run.
    effect->SetData(coin, at);
    effect->Setup();
    effect->Play();
    return effect;
}

void GameEffectManager::InstallHooks() {
    RegisterTypes();
    // The lambda captures nothing and asks for the instance on each call, so the hook holds no
    // pointer to the manager.
    UnitHooks::showEffect = [](const std::string& name, engine::Vector3 position, engine::Transform* parent,
                               float scale) -> engine::Behaviour* {
        return Instance().ShowEffect(name, position, parent, scale);
    };
    UnitHooks::recycleEffect = [](engine::Behaviour* effect) {
        // The hook accepts any behaviour; null or one that is not a BaseEffect fails the cast and
        // is ignored.
        if (auto* e = dynamic_cast<BaseEffect*>(effect))
            e->RecycleEffect();
    };
    BulletEmitter::InstallFactory();
}

// Each string is the name by which a template refers to the type, so changing one breaks the
// templates that use it, and a new component that templates should name needs its own line here.
// Since this runs more than once, registering a name again has to be harmless.
void GameEffectManager::RegisterTypes() {
    (void)kTypesRegistered;
    using engine::RegisterComponent;
    RegisterComponent<WallBuilding>("WallBuilding");
    RegisterComponent<ArcherTowerBuilding>("ArcherTowerBuilding");
    RegisterComponent<CannonBuilding>("CannonBuilding");
    RegisterComponent<CatapultDefenseBuilding>("CatapultDefenseBuilding");
    RegisterComponent<CrossbowBuilding>("CrossbowBuilding");
    RegisterComponent<MagicTowerFire>("MagicTowerFire");
    RegisterComponent<MagicTowerIce>("MagicTowerIce");
    RegisterComponent<TreeBuilding>("TreeBuilding");
    RegisterComponent<BarracksBuilding>("BarracksBuilding");
    RegisterComponent<CityGate>("CityGate");
    RegisterComponent<WallLvItemActive>("WallLvItemActive");
    RegisterComponent<WallLvItemMat>("WallLvItemMat");
    RegisterComponent<Bullet>("Bullet");
    RegisterComponent<BaseEffect>("BaseEffect");
    RegisterComponent<AOEDamageEffect>("AOEDamageEffect");
    RegisterComponent<ZeusSkillEffect>("ZeusSkillEffect");
    RegisterComponent<KillCoinEffect>("KillCoinEffect");
    RegisterComponent<UpSpeedEffect>("UpSpeedEffect");
}
