#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace Core::Events {
class AppEvent;
}
namespace engine {
class Animator;
template <typename C> class TypeBuilder;
} // namespace engine

// The gate in the castle wall: it opens while any of the player's units (or citizens) stands in its
// trigger, and closes behind the last one that leaves or dies there.
class CityGate : public engine::Behaviour {
public:
    static constexpr const char* OPEN_TRIGGER = "Open";
    static constexpr const char* CLOSE_TRIGGER = "Close";
    static constexpr const char* CITIZEN_TAG = "Citizen";

    // The gate's animator (found among the children when the template leaves it empty).
    engine::Ref<engine::Animator> _animator;
    // The defenders inside the trigger.
    std::vector<engine::Ref<engine::GameObject>> _soldierBases;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnSoldierDie(Core::Events::AppEvent& evt);

    static void Reflect(engine::TypeBuilder<CityGate>& t);

private:
    bool IsDefender(engine::GameObject* obj) const;
    // Takes obj out of the list; closes when that emptied it.
    void Leave(engine::GameObject* obj);
    void Trigger(const char* name);
};
