/*
 * Walks a figure from target to target. Next picks a target and sends the agent there, Update
 * watches the distance and reports the arrival, and the subscriber must call Next again or the
 * figure stays where it is.
 */
#include "game/camp/CitizenBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/template/TypeRegistry.h"
#include "game/battle/AnimHeroAnim.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<CitizenBase>("CitizenBase"), true);
} // namespace

void CitizenBase::Reflect(engine::TypeBuilder<CitizenBase>& t) {
    (void)kRegistered;
    t.Field("anim", &CitizenBase::anim);
}

void CitizenBase::Awake() {
    agent = GetComponent<engine::NavMeshAgent>();
    if (!anim)
        anim = GetComponentInChildren<AnimHeroAnim>();
}

void CitizenBase::Run(bool random) {
    run = true;
    Next(random);
}

void CitizenBase::Next(bool random) {
    end = false;
    if (AnimHeroAnim* a = anim.get())
        a->Run();
    if (targets.empty())
        return;
    const int count = static_cast<int>(targets.size());
    // index starts at 0, so a first Run(false) over four targets heads for target 1, then 2, 3 and
    // back to 0.
    index = random ? engine::Random::Range(0, count) : (index + 1) % count;
    if (engine::NavMeshAgent* a = agent.get()) {
        a->SetIsStopped(false);
        a->SetDestination(targets[static_cast<size_t>(index)]);
    }
}

void CitizenBase::Update() {
    if (!run || end || index < 0 || index >= static_cast<int>(targets.size()))
        return;
    const engine::Vector3 d = transform()->position() - targets[static_cast<size_t>(index)];
    if (d.x * d.x + d.y * d.y + d.z * d.z > kReachSqr)
        return;
    // Set before the callback, because a subscriber may call Next at once, which clears it for the
    // new target.
    end = true;
    TargetCallBack(this, index);
}
