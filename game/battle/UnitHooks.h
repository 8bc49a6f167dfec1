#pragma once
#include <functional>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class Behaviour;
class Transform;
} // namespace engine
class SoldierBase;

// The battle services the unit core calls without owning them: the effect manager, the HUD, the sound cues,
// the damage statistics, the battle camera, the castle wall and the mana pool. Each service installs its
// function when it starts; the unit core skips a hook that is not installed, so a unit also fights in a
// bare test scene.
struct UnitHooks {
    // Shows the named pooled effect at a world position, under parent (none: the scene root), scaled; gives
    // the effect behaviour, or none when there is no such effect.
    static inline std::function<engine::Behaviour*(const std::string& name, engine::Vector3 position,
                                                   engine::Transform* parent, float scale)>
        showEffect;
    // Gives an effect shown by showEffect back to its pool.
    static inline std::function<void(engine::Behaviour* effect)> recycleEffect;

    // The HUD hears of every health loss (it keeps the wall and boss bars).
    static inline std::function<void(SoldierBase* unit, float reduceHp, bool crit)> onReduceHp;
    // The injury sound cue of a unit that was hit.
    static inline std::function<void(SoldierBase* unit)> playInjuredSound;
    // Damage statistics of the running battle: side (true for the player's), unit id, amount, attack.
    static inline std::function<void(bool self, int id, float val, float atk)> addStats;

    // Forward direction of the battle camera, for aiming at the wall's walkway height; the main camera's when
    // not installed.
    static inline std::function<engine::Vector3()> cameraForward;
    // Height of the castle wall's walkway; 0 until a wall sets it.
    static inline std::function<float()> wallHeight;

    // The shared mana pool of the HUD: what it holds, and spending from it.
    static inline std::function<float()> currentMp;
    static inline std::function<void(float cost)> spendMp;
    // A two-second refusal tip ("Mp not enough").
    static inline std::function<void(const std::string& text)> showTip;

    // Forgets every installed hook (tests, leaving the battle scene).
    static void Clear() {
        showEffect = {};
        recycleEffect = {};
        onReduceHp = {};
        playInjuredSound = {};
        addStats = {};
        cameraForward = {};
        wallHeight = {};
        currentMp = {};
        spendMp = {};
        showTip = {};
    }
};
