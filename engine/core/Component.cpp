/*
 * Connects components to their object and world: names and tags are read from the object, while
 * enabling and routines are passed on to the world. A component not yet attached has no object, so
 * these methods check for one and fall back to an empty or false result, or do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// name() and tag() return references, so the fallback must outlive the call.
const std::string kEmpty;
}

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : kEmpty;
}
const std::string& Component::tag() const {
    return gameObject_ ? gameObject_->tag() : kEmpty;
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_ && gameObject_->CompareTag(t);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before any delivery, so callbacks see the new value. On an inactive object only the
    // flag changes; GameObject delivers the enabling when the object is activated.
    enabled_ = enabled;
    if (gameObject_ && gameObject_->transform()->isUi())
        GameObject::UiChanged();
    if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy())
        return;
    if (enabled)
        gameObject_->world_->DeliverAwakeAndEnable(this);
    else
        gameObject_->world_->DeliverDisable(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::Warn("a routine cannot start on an inactive or destroyed object: " + name());
        return {};
    }
    // The behaviour's id marks it as owner, which is how StopOwnedBy later finds its routines.
    return gameObject_->world_->routines().Start(std::move(routine), id());
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (gameObject_)
        gameObject_->world_->routines().Stop(handle);
}

bool Behaviour::IsCoroutineRunning(RoutineHandle handle) const {
    return handle && gameObject_ && gameObject_->world_->routines().IsRunning(handle);
}

void Behaviour::StopAllCoroutines() {
    if (gameObject_)
        gameObject_->world_->routines().StopOwnedBy(id());
}

} // namespace engine
