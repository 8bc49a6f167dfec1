#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/TemplateRef.h"
#include "game/app/ScripTableSingleton.h"
#include "game/ui/ObjectPoolT.h"

// One visual effect: the name the battle shows it by and its object template.
struct EffectAssetConfig {
    std::string name;
    engine::TemplateRef prefab;

    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("name", &EffectAssetConfig::name).Field("prefab", &EffectAssetConfig::prefab);
    }
};

// The action that puts a shown effect back into the cache under the name it was taken by; the effect
// runs it when it finishes.
class EffectRecycle : public engine::Component {
public:
    void Recycle() {
        if (action)
            action();
    }
    std::function<void()> action;
};

// The visual effects by name (content/Asset/EffectCacheAsset.json), pooled.
class EffectCacheAsset : public Halden::ScripTableSingleton<EffectCacheAsset> {
public:
    // Effect objects are pooled by their transform, which every object has.
    using EffectPool = Halden::ObjectPool<engine::Transform>;

    std::vector<EffectAssetConfig> effectConfigs;

    // Registers every configured template with the effect pool under its name.
    void Init() override;
    // An effect object from the pool under that name (a new copy when none is free), with an
    // EffectRecycle that pushes it back under the same name; nothing when the name is not registered.
    engine::GameObject* PopEffect(const std::string& effectName);
    // Returns the effect to the pool under that name.
    void PushEffect(const std::string& effectName, engine::GameObject* effect);
    void Preload() {}

    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("effectConfigs", &EffectCacheAsset::effectConfigs);
    }
};
