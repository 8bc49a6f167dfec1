#pragma once
#include <string>

#include "engine/math/Vector3.h"
#include "game/app/ClassSingleton.h"

namespace engine {
class Transform;
}
class BaseEffect;

// Where the battle shows its pooled effects by name (the names and templates of the effect cache asset).
class GameEffectManager : public ClassSingleton<GameEffectManager> {
public:
    static constexpr const char* KILL_COIN_EFFECT = "KillCoinEffect";
    // The coin reward floats this far in front of its unit, toward the camera, and a little to the left.
    static constexpr float KILL_COIN_TOWARD_CAMERA = 10;
    static constexpr float KILL_COIN_LEFT = 0.2f;

    // Takes the effect from the cache, puts it under parent (none: the scene root), scales it, places it and
    // plays it. None when the name is not configured or its template has no effect on its root.
    BaseEffect* ShowEffect(const std::string& name, engine::Vector3 position, engine::Transform* parent,
                           float scale);
    BaseEffect* ShowEffect(const std::string& name, engine::Vector3 position, float scale) {
        return ShowEffect(name, position, nullptr, scale);
    }
    BaseEffect* ShowEffect(const std::string& name, engine::Vector3 position) {
        return ShowEffect(name, position, nullptr, 1);
    }
    // A buff aura; it shows for UpSpeedEffect::SHOW_TIME whatever t says.
    BaseEffect* ShowUpSpeedEffect(const std::string& name, engine::Vector3 position, float t);
    // "+coin" floating in front of target, facing the battle camera.
    BaseEffect* ShowKillCoinEffect(engine::Transform* target, int coin);

    // Makes the unit core show and recycle its effects here, and its shooters launch through the projectile
    // emitter. Safe to call again (each battle scene does).
    static void InstallHooks();
    // Registers the buildings, projectiles and effects with the template registry, so their templates can
    // name them. Safe to call again.
    static void RegisterTypes();

private:
    friend class ClassSingleton<GameEffectManager>;
    GameEffectManager() = default;
    // The effect object for name from the cache as effect type T with its recycle action; an object that is
    // not a T goes straight back.
    template <typename T> T* Pop(const std::string& name);
};
