#include "game/ui/AutoDestroy.h"

#include "engine/core/World.h"
#include "engine/template/TypeRegistry.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<AutoDestroy>("AutoDestroy"), true);

} // namespace

void AutoDestroy::Reflect(engine::TypeBuilder<AutoDestroy>& t) {
    (void)kRegistered;
    t.Field("time", &AutoDestroy::time);
}

void AutoDestroy::OnEnable() {
    // A routine of this behaviour: disabling the object stops the countdown, enabling starts a new one.
    StartCoroutine(DestroyLater(time));
}

engine::Routine AutoDestroy::DestroyLater(float delay) {
    co_await engine::WaitForSeconds{delay};
    engine::Destroy(gameObject());
}
