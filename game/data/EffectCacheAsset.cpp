/*
 * Lends visual effects out of a pool by name and takes them back. PopEffect gives null for a name
 * the pool does not know, so Init has to register the templates first. An effect returns through
 * PushEffect or through the action PopEffect sets on it.
 */
#include "game/data/EffectCacheAsset.h"

#include "engine/core/GameObject.h"

void EffectCacheAsset::Init() {
    for (const auto& config : effectConfigs)
        EffectPool::AddObjectPrefab(config.name, config.prefab);
}

engine::GameObject* EffectCacheAsset::PopEffect(const std::string& effectName) {
    if (!EffectPool::HasObjectPrefab(effectName))
        return nullptr;
    engine::Transform* t = EffectPool::PopObject(effectName);
    if (!t)
        return nullptr;
    engine::GameObject* effect = t->gameObject();
    auto* recycle = effect->GetComponent<EffectRecycle>();
    // A reused object may still carry the component from an earlier use, so it is added just once,
    // while the action is replaced on each pop.
    if (!recycle)
        recycle = effect->AddComponent<EffectRecycle>();
    engine::Ref<engine::GameObject> ref(effect);
    // Straight to the pool, so the action stays good even if the asset is reloaded meanwhile.
    recycle->action = [effectName, ref] {
        if (engine::GameObject* go = ref.get())
            EffectPool::PushObject(effectName, go->transform());
    };
    return effect;
}

void EffectCacheAsset::PushEffect(const std::string& effectName, engine::GameObject* effect) {
    if (effect)
        EffectPool::PushObject(effectName, effect->transform());
}
