/*
 * Forwards an agent's requests to the NavigationScene it is registered with. OnEnable registers
 * the agent, which makes the scene set scene_; OnDisable or the destructor unregisters it, which
 * clears the pointer again. While scene_ is null a destination is just remembered, and the
 * position and motion queries answer from the transform or with zero.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavigationScene.h"

namespace engine {

NavMeshAgent::~NavMeshAgent() {
    // The scene keeps a raw pointer to the agent, so it must be told before the agent goes. scene_
    // is already null if the scene was destroyed first.
    if (scene_)
        scene_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    NavigationScene::For(gameObject()->world()).Register(this);
}

void NavMeshAgent::OnDisable() {
    if (scene_)
        scene_->Unregister(this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    destination_ = target;
    if (!scene_) {
        // Remembered although the call returns false: the scene plans the path when it places the
        // agent.
        hasDestination_ = true;
        arrived_ = false;
        return false;
    }
    return scene_->AgentSetDestination(this);
}

Vector3 NavMeshAgent::destination() const {
    return hasDestination_ ? destination_ : (scene_ ? scene_->AgentPosition(this) : transform()->position());
}

void NavMeshAgent::ResetPath() {
    if (scene_)
        scene_->AgentResetPath(this);
    else
        hasDestination_ = false;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!scene_)
        return false;
    return scene_->AgentWarp(this, position);
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
    path.ClearCorners();
    if (!scene_ || !isOnNavMesh())
        return false;
    return scene_->CalculatePath(scene_->AgentPosition(this), target, path);
}

bool NavMeshAgent::IsPathPartial(Vector3 target) const {
    NavMeshPath path;
    return CalculatePath(target, path) && path.status == NavMeshPathStatus::PathPartial;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Repeating the same state must not reach the scene, where resuming plans the path anew.
    if (isStopped_ == stopped)
        return;
    isStopped_ = stopped;
    if (scene_)
        scene_->AgentSetStopped(this, stopped);
}

Vector3 NavMeshAgent::velocity() const {
    return scene_ ? scene_->AgentVelocity(this, false) : Vector3{};
}

void NavMeshAgent::SetVelocity(Vector3 v) {
    if (scene_)
        scene_->AgentSetVelocity(this, v);
}

Vector3 NavMeshAgent::desiredVelocity() const {
    return scene_ ? scene_->AgentVelocity(this, true) : Vector3{};
}

float NavMeshAgent::remainingDistance() const {
    return scene_ ? scene_->AgentRemainingDistance(this) : 0.0f;
}

bool NavMeshAgent::hasPath() const {
    return hasDestination_ && !arrived_ && isOnNavMesh() && pathStatus_ != NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::isOnNavMesh() const {
    return scene_ && scene_->AgentOnMesh(this);
}

} // namespace engine
