#pragma once
#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
template <typename C> class TypeBuilder;
} // namespace engine

// A part of the castle wall's model that reacts to the wall's level. The wall sets up every one among its
// children when its data is set.
class WallLvItem : public engine::Behaviour {
public:
    // The level this part belongs to.
    int lv = 0;
    // Plays when a refresh reaches exactly this level (optional).
    engine::Ref<engine::ParticleSystem> par;

    virtual void SetUp(int curLv, bool isRefresh);

    static void Reflect(engine::TypeBuilder<WallLvItem>& t);

protected:
    // Only the concrete parts are placed on a wall.
    WallLvItem() = default;
};
